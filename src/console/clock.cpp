#include "console/clock.h"

#include <cstdio>
#include <ctime>

namespace orvel {

ClockReading ReadClock() {
  const std::time_t now = std::time(nullptr);
  std::tm local{};
  localtime_r(&now, &local);
  ClockReading r;
  r.year = local.tm_year + 1900;
  r.month = local.tm_mon + 1;
  r.day = local.tm_mday;
  r.hours = local.tm_hour;
  r.minutes = local.tm_min;
  r.seconds = local.tm_sec;
  r.seconds_since_midnight = r.hours * 3600.0 + r.minutes * 60.0 + r.seconds;
  return r;
}

int64_t ReadUtcSeconds() { return static_cast<int64_t>(std::time(nullptr)); }

std::string ClockTimeText(const ClockReading& now) {
  char buf[16];
  std::snprintf(buf, sizeof buf, "%02d:%02d:%02d", now.hours, now.minutes, now.seconds);
  return buf;
}

std::string ClockDateText(const ClockReading& now) {
  char buf[16];
  std::snprintf(buf, sizeof buf, "%02d-%02d-%04d", now.month, now.day, now.year);
  return buf;
}

}  // namespace orvel
