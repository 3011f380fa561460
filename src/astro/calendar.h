// The calendar of the charts: Julian days of civil dates (the Julian
// calendar up to 4 October 1582, the Gregorian from 15 October 1582), days in
// a month, the day of the week, Julian centuries from 1900, and the civil
// date and clock of a count of local minutes (the moments of a motion run).
#pragma once

namespace orvel::astro {

// Julian day of 1900 January 0.5, the origin of the centuries of the series.
inline constexpr double kJd1900 = 2415020.0;

// Julian day of 0 h of a civil date by the 365.25 / 30.6001 rule: Julian
// calendar up to 14 October 1582, Gregorian from 15 October 1582 on.
double JulianDayAtMidnight(float year, float month, float day);

// Days in a month of a whole year: February by the Julian leap rule up to
// 1582, by the Gregorian rule from 1583 on.
int DaysInMonth(int year, int month);

// Day of the week, 0 Sunday .. 6 Saturday, of the civil day whose 0 h is
// the Julian day jd_midnight (a value ending in .5).
int Weekday(double jd_midnight);

// Julian centuries from 1900 January 0.5: (jd + day_offset - 2415020) / 36525.
double Centuries1900(double jd, float day_offset);

// The local clock of a moment in whole minutes, as a count from the epoch
// of the Julian days (the day of the count is the civil date): the moment
// jd + offset_days on a clock running greenwich_difference hours ahead.
double LocalMinutes(double jd, float greenwich_difference, double offset_days);

// The civil date and clock of a count of local minutes (the Julian calendar
// before 15 October 1582). The day carries the time of day as its fraction.
struct StepMoment {
  float year = 0, month = 0, day = 0;
  int weekday = 0;  // 0 Sunday
  float hours = 0, minutes = 0;
};
StepMoment MomentOfLocalMinutes(double local_minutes);

}  // namespace orvel::astro
