#include "astro/sidereal.h"

#include <gtest/gtest.h>

#include <cmath>

#include "astro/calendar.h"
#include "astro/houses.h"

namespace {

using orvel::astro::ConvertTime;
using orvel::astro::JulianDayAtMidnight;
using orvel::astro::TimeInput;

// Julian days of civil dates: the documented figures, and the calendar
// switch by the date (4 October 1582 Julian is followed by 15 October 1582
// Gregorian; 15 January 1583 lies 92 days after 15 October 1582).
TEST(TimeConvert, JulianDayOfCivilDates) {
  const struct {
    float year, month, day;
    double jd;
  } cases[] = {
      {2000, 1, 1, 2451544.5},   // J2000.0 is 2451545.0 at 12 h
      {1582, 10, 4, 2299159.5},  // last Julian day
      {1582, 10, 15, 2299160.5}, // first Gregorian day
      {1582, 10, 10, 2299165.5}, // 5..14 October are read as Julian dates
      {1583, 1, 15, 2299252.5},  // Gregorian, though the year of the formula is 1582
      {1583, 3, 1, 2299297.5},   // B = -10
      {-999, 3, 1, 1356232.5},
      {1900, 1, 0.5f, 2415020.0},
  };
  for (const auto& c : cases)
    EXPECT_DOUBLE_EQ(JulianDayAtMidnight(c.year, c.month, c.day), c.jd) << c.year << "-" << c.month << "-" << c.day;
}

TEST(TimeConvert, NoonOfFirstJanuary2000) {
  const auto r = ConvertTime({2000, 1, 1, 12, 0, 0});
  EXPECT_DOUBLE_EQ(r.jd_midnight, 2451544.5);
  EXPECT_DOUBLE_EQ(r.jd, 2451545.0);
  EXPECT_EQ(r.weekday_index, 6);  // Saturday
  EXPECT_FLOAT_EQ(r.universal_hours, 12);
}

TEST(TimeConvert, WeekdaysOverTheYears) {
  const struct {
    float year, month, day;
    int weekday;
  } cases[] = {
      {-999, 3, 1, 5},     // documented: Friday
      {1961, 4, 12, 3},    // a Wednesday
      {1991, 8, 19, 1},    // a Monday
      {3333, 12, 31, 4},   // proleptic Gregorian, a Thursday
      {1582, 10, 4, 4},    // Thursday, followed by Friday 15 October
      {1582, 10, 15, 5},
  };
  for (const auto& c : cases)
    EXPECT_EQ(ConvertTime({c.year, c.month, c.day, 12, 0, 0}).weekday_index, c.weekday) << c.year;
}

// Greenwich mean sidereal time (Meeus, Astronomical Algorithms, 12.4) in
// degrees: the independent yardstick for the right ascension of the
// midheaven.
double MeeusLocalSiderealDeg(double jd_ut, double longitude) {
  const double t = (jd_ut - 2451545.0) / 36525;
  double gmst = 280.46061837 + 360.98564736629 * (jd_ut - 2451545.0) + 0.000387933 * t * t - t * t * t / 38710000;
  gmst = std::fmod(gmst + longitude, 360.0);
  return gmst < 0 ? gmst + 360 : gmst;
}

double AngleDiff(double a, double b) {
  double d = std::fmod(a - b, 360.0);
  if (d > 180) d -= 360;
  if (d < -180) d += 360;
  return std::fabs(d);
}

TEST(TimeConvert, MidheavenAgreesWithMeeusSiderealTime) {
  const TimeInput cases[] = {
      {2000, 1, 1, 12, 0, 0},
      {1985, 6, 15, 9.5f, 4, 37.5833f},        // Moscow, summer time
      {1990, 9, 23, 0.1667f, -4, -73.95f},     // New York: the sum is negative before reduction
      {1956, 3, 14, 7.6667f, 3, 30.25f},
      {2024, 12, 31, 23.99f, -8, -122.4f},
      {1905, 2, 28, 1.5f, 3, 44.5f},           // universal time on the day before
      {2010, 7, 1, 3.0f, 3, 60.6f},            // the clock equals the difference
      {2050, 11, 11, 20, 10, 150.8f},
  };
  for (const TimeInput& in : cases) {
    const auto r = ConvertTime(in);
    const float ramc = orvel::astro::ReduceRamc(r.ramc_raw, 0);
    EXPECT_GE(ramc, 0) << in.birth_year;
    EXPECT_LE(ramc, 360) << in.birth_year;
    EXPECT_LT(AngleDiff(ramc, MeeusLocalSiderealDeg(r.jd, in.longitude)), 0.01) << in.birth_year;
  }
}

TEST(TimeConvert, EarlyClockUsesTheUniversalDayBefore) {
  const auto r = ConvertTime({1985, 6, 15, 1.5f, 3, 0});
  EXPECT_FLOAT_EQ(r.universal_hours, 22.5f);
  EXPECT_FLOAT_EQ(r.midnight_centuries, static_cast<float>((r.jd_midnight - 2415021) / 36525));
}

// A clock time equal to the difference is 0 h UT of the civil day, shown as
// 24 h of the day before: the midheaven runs on continuously across it.
TEST(TimeConvert, ClockEqualToTheDifference) {
  const auto at = ConvertTime({1985, 1, 10, 3.0f, 3, 37.5833f});
  const auto before = ConvertTime({1985, 1, 10, 2.99f, 3, 37.5833f});
  const auto after = ConvertTime({1985, 1, 10, 3.01f, 3, 37.5833f});
  EXPECT_FLOAT_EQ(at.universal_hours, 24);
  EXPECT_NEAR(at.ramc_raw - before.ramc_raw, 0.01 * 15 * 1.0027, 0.01);
  EXPECT_NEAR(AngleDiff(after.ramc_raw, at.ramc_raw), 0.01 * 15 * 1.0027, 0.01);
}

TEST(TimeConvert, LatitudeIsLimitedToSixtyFourDegrees) {
  EXPECT_EQ(orvel::astro::LimitLatitude(70), 64);
  EXPECT_EQ(orvel::astro::LimitLatitude(-70), -64);
  EXPECT_EQ(orvel::astro::LimitLatitude(64), 64);
  EXPECT_EQ(orvel::astro::LimitLatitude(-33.9f), -33.9f);
}

TEST(TimeConvert, ObliquityFromTheMoment) {
  // 23.4523 - 0.013 T, T in centuries from 1900 January 0.5 of the moment.
  const auto r = ConvertTime({2000, 1, 1, 12, 0, 0});
  EXPECT_FLOAT_EQ(r.obliquity, static_cast<float>(23.4523 - 0.013 * (2451545.0 - 2415020) / 36525));
}

}  // namespace
