#include "gazetteer/zone_record.h"

#include <date/tz.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <exception>
#include <string>

#include "console/fatal.h"

namespace orvel::gazetteer {

namespace {

const date::time_zone& Zone(std::string_view name) {
  try {
    return *date::locate_zone(name);
  } catch (const std::exception&) {
    // Also when the database itself is missing.
    throw FatalError(std::string(name), "time zone not found in the system's tz database (package tzdata)");
  }
}

float Hours(std::chrono::seconds offset) { return static_cast<float>(offset.count() / 3600.0); }

}  // namespace

RecordOffset RecordOffsetAt(std::string_view zone, int year, int month, int day, double clock_hours) {
  const date::local_days midnight{date::year{year} / month / day};
  const auto clock = std::chrono::seconds{std::llround(clock_hours * 3600)};
  const date::local_info info = Zone(zone).get_info(midnight + clock);
  switch (info.result) {
    case date::local_info::unique:
      return {Hours(info.first.offset), LocalReading::kUnique};
    case date::local_info::nonexistent:
      return {Hours(std::min(info.first.offset, info.second.offset)), LocalReading::kSkipped};
    case date::local_info::ambiguous:
      return {Hours(std::min(info.first.offset, info.second.offset)), LocalReading::kRepeated};
  }
  return {Hours(info.first.offset), LocalReading::kUnique};
}

LocalClock LocalClockAt(std::string_view zone, int64_t utc_seconds) {
  const date::sys_seconds instant{std::chrono::seconds{utc_seconds}};
  const std::chrono::seconds offset = Zone(zone).get_info(instant).offset;
  const auto local = date::local_seconds{instant.time_since_epoch() + offset};
  const auto day = date::floor<date::days>(local);
  const date::year_month_day ymd{day};
  const date::hh_mm_ss<std::chrono::seconds> time{local - day};
  return {static_cast<int>(ymd.year()),
          static_cast<int>(static_cast<unsigned>(ymd.month())),
          static_cast<int>(static_cast<unsigned>(ymd.day())),
          static_cast<int>(time.hours().count()),
          static_cast<int>(time.minutes().count()),
          static_cast<int>(time.seconds().count()),
          Hours(offset)};
}

}  // namespace orvel::gazetteer
