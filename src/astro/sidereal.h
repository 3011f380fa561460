// Civil time to universal time: the Julian day, the weekday, universal and
// sidereal time, the obliquity used by the houses and the right ascension
// of the midheaven.
#pragma once

#include <cstdint>

namespace orvel::astro {

struct TimeInput {
  float birth_year = 0, birth_month = 0, birth_day = 0;
  float clock_hours = 0;
  float greenwich_difference = 0;
  float longitude = 0;
};

struct TimeResult {
  double jd_midnight = 0;
  double jd = 0;
  int16_t weekday_index = 0;  // 0 Sunday .. 6 Saturday
  float midnight_centuries = 0;
  double sidereal_midnight = 0;  // hours, at 0 h UT of the universal day
  float universal_hours = 0;
  float obliquity = 0;
  float ramc_raw = 0;  // degrees, not reduced
};

TimeResult ConvertTime(const TimeInput& in);

}  // namespace orvel::astro
