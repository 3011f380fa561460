// Civil time to universal time, Julian day, weekday, sidereal time,
// obliquity and the right ascension of the midheaven.
#pragma once

#include <cstdint>

namespace orvel {

// Julian day of 0 h of a civil date by the 365.25 / 30.6001 rule: Julian
// calendar up to 14 October 1582, Gregorian from 15 October 1582 on.
double JulianDayAtMidnight(float year, float month, float day);

// Days in a month of a whole year: February by the Julian leap rule up to
// 1582, by the Gregorian rule from 1583 on.
int DaysInMonth(int year, int month);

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

// The latitude the chart uses: limited to 64 degrees north and south.
float LimitLatitude(float latitude);

// The stage: settles the Greenwich difference, converts the time, prints
// the summary and writes the chart header files.
void TimeConversion();

}  // namespace orvel
