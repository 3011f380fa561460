#include "astro/calendar.h"

#include <cmath>

namespace orvel::astro {

double JulianDayAtMidnight(float year, float month, float day) {
  float y = year;
  float m = month;
  if (month < 3) {
    y = year - 1;
    m = month + 12;
  }
  // The calendar switch is made by the date: 4 October 1582 (Julian) was
  // followed by 15 October 1582 (Gregorian). The days 5 to 14 October 1582
  // are read as Julian dates.
  const bool gregorian = year > 1582 || (year == 1582 && (month > 10 || (month == 10 && day >= 15)));
  float b = 0;
  if (gregorian) {
    const float a = std::trunc(y / 100);
    b = 2 - a + std::trunc(a / 4);
  }
  const double q = y < 0 ? 0.75 : 0;
  return std::trunc(365.25 * y - q) + b + std::trunc(30.6001 * (m + 1)) + day + 1720994.5;
}

int DaysInMonth(int year, int month) {
  static constexpr int kDays[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  if (month != 2) return kDays[month - 1];
  const auto divides = [year](int n) { return year % n == 0; };  // 0 remainder, sign aside
  const bool leap = year <= 1582 ? divides(4) : divides(4) && (!divides(100) || divides(400));
  return leap ? 29 : 28;
}

int Weekday(double jd_midnight) {
  // Julian day 0 fell on a Monday: the weekday is the day number
  // jd_midnight + 1.5 modulo 7.
  const double n = std::nearbyint(jd_midnight + 1.5);
  return static_cast<int>(n - 7 * std::floor(n / 7));
}

double Centuries1900(double jd, float day_offset) {
  return (jd + static_cast<double>(day_offset) - kJd1900) / 36525;
}

double LocalMinutes(double jd, float greenwich_difference, double offset_days) {
  return std::nearbyint((jd + 0.5 + greenwich_difference / 24.0 + offset_days) * 1440);
}

StepMoment MomentOfLocalMinutes(double local_minutes) {
  const double j = local_minutes / 1440;
  const double z = std::floor(j), f = j - z;
  double a = z;
  if (z >= 2299161) {
    const double alpha = std::floor((z - 1867216.25) / 36524.25);
    a = z + 1 + alpha - std::floor(alpha / 4);
  }
  const double b = a + 1524;
  const double c = std::floor((b - 122.1) / 365.25);
  const double d = std::floor(365.25 * c);
  const double e = std::floor((b - d) / 30.6001);
  StepMoment m;
  m.day = static_cast<float>(b - d - std::floor(30.6001 * e) + f);
  m.month = static_cast<float>(e < 13.5 ? e - 1 : e - 13);
  m.year = static_cast<float>(m.month > 2.5f ? c - 4716 : c - 4715);
  // z is the day number of the civil date, 0 h of which is z - 0.5.
  m.weekday = Weekday(z - 0.5);
  const double of_day = local_minutes - z * 1440;
  m.hours = static_cast<float>(std::floor(of_day / 60));
  m.minutes = static_cast<float>(of_day - 60 * std::floor(of_day / 60));
  return m;
}

}  // namespace orvel::astro
