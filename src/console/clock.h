// The system clock, read through the platform layer only. Tests fix it from
// outside with libfaketime.
#pragma once

#include <cstdint>
#include <string>

namespace orvel {

struct ClockReading {
  int year = 0, month = 0, day = 0;
  int hours = 0, minutes = 0, seconds = 0;
  double seconds_since_midnight = 0;
};

// The machine's local clock.
ClockReading ReadClock();
// The present moment in seconds since 1970-01-01 00:00 UTC, whatever the
// machine's own time zone.
int64_t ReadUtcSeconds();

// The clock as the console shows it: the time "HH:MM:SS" and the date
// month-day-year "MM-DD-YYYY".
std::string ClockTimeText(const ClockReading& now);
std::string ClockDateText(const ClockReading& now);

}  // namespace orvel
