#include "gazetteer/zone_record.h"

#include <cctz/civil_time.h>
#include <cctz/time_zone.h>

#include <chrono>
#include <cmath>
#include <string>

#include "console/fatal.h"
#include "text/messages.h"

namespace orvel::gazetteer {

namespace {

using Seconds = std::chrono::seconds;

// The zone's file alone is read, at its first use in the run; the library
// keeps what it read for the run.
cctz::time_zone Zone(std::string_view name) {
  cctz::time_zone zone;
  // Also when the database itself is missing.
  if (!cctz::load_time_zone(std::string(name), &zone))
    throw FatalError(std::string(name), N_("time zone not found in the system's tz database (package tzdata)"));
  return zone;
}

float Hours(int offset_seconds) { return static_cast<float>(offset_seconds / 3600.0); }

}  // namespace

RecordClock RecordClockAt(std::string_view zone, int year, int month, int day, double clock_hours) {
  const cctz::time_zone tz = Zone(zone);
  // The civil second normalises a clock of 24 h into the next day.
  const cctz::civil_second reading(year, month, day, 0, 0, std::llround(clock_hours * 3600));
  const cctz::time_zone::civil_lookup found = tz.lookup(reading);
  if (found.kind == cctz::time_zone::civil_lookup::UNIQUE) {
    const cctz::time_zone::absolute_lookup at = tz.lookup(found.pre);
    const float hours = Hours(at.offset);
    return {hours, hours, LocalReading::kUnique, at.is_dst, std::string_view(at.abbr) == "LMT"};
  }
  // On a switch: the offsets before and after it, the smaller one taken.
  const cctz::time_zone::absolute_lookup before = tz.lookup(found.trans - Seconds{1});
  const cctz::time_zone::absolute_lookup after = tz.lookup(found.trans);
  const LocalReading kind =
      found.kind == cctz::time_zone::civil_lookup::SKIPPED ? LocalReading::kSkipped : LocalReading::kRepeated;
  const cctz::time_zone::absolute_lookup& taken = before.offset <= after.offset ? before : after;
  return {Hours(std::min(before.offset, after.offset)), Hours(std::max(before.offset, after.offset)), kind,
          taken.is_dst, std::string_view(taken.abbr) == "LMT"};
}

RecordOffset RecordOffsetAt(std::string_view zone, int year, int month, int day, double clock_hours) {
  const RecordClock clock = RecordClockAt(zone, year, month, day, clock_hours);
  return {clock.hours, clock.reading};
}

LocalClock LocalClockAt(std::string_view zone, int64_t utc_seconds) {
  const auto instant = std::chrono::time_point_cast<Seconds>(std::chrono::system_clock::from_time_t(0)) +
                       Seconds{utc_seconds};
  const cctz::time_zone::absolute_lookup local = Zone(zone).lookup(instant);
  const cctz::civil_second& cs = local.cs;
  return {static_cast<int>(cs.year()), cs.month(), cs.day(), cs.hour(), cs.minute(), cs.second(),
          Hours(local.offset)};
}

}  // namespace orvel::gazetteer
