// The calendar of the charts: the civil date, weekday and clock of a count
// of local minutes, across the calendar switch of October 1582.
#include "astro/calendar.h"

#include <gtest/gtest.h>

#include <cmath>

namespace orvel::astro {
namespace {

TEST(StepMoment, CivilDateAndClockOfTheLocalMinutes) {
  struct Case {
    double jd_midnight;  // 0 h of the civil date
    int minutes;
    float year, month, day;
    int weekday;
    float hours, minute;
  };
  const Case cases[] = {
      {2451604.5, 23 * 60 + 58, 2000, 3, 1, 3, 23, 58},
      {2451604.5, 24 * 60 + 2, 2000, 3, 2, 4, 0, 2},
      {2451543.5, 0, 1999, 12, 31, 5, 0, 0},
      {2299159.5, 12 * 60, 1582, 10, 4, 4, 12, 0},   // the last Julian day, a Thursday
      {2299160.5, 12 * 60, 1582, 10, 15, 5, 12, 0},  // the first Gregorian one, a Friday
      {2447958.5, 7 * 60 + 15, 1990, 3, 8, 4, 7, 15},
  };
  for (const Case& c : cases) {
    const StepMoment m = MomentOfLocalMinutes((c.jd_midnight + 0.5) * 1440 + c.minutes);
    EXPECT_EQ(m.year, c.year) << c.jd_midnight;
    EXPECT_EQ(m.month, c.month) << c.jd_midnight;
    EXPECT_EQ(std::trunc(m.day), c.day) << c.jd_midnight;
    EXPECT_NEAR(m.day - std::trunc(m.day), (c.minutes % 1440) / 1440.0, 1e-5) << c.jd_midnight;
    EXPECT_EQ(m.weekday, c.weekday) << c.jd_midnight;
    EXPECT_EQ(m.hours, c.hours) << c.jd_midnight;
    EXPECT_EQ(m.minutes, c.minute) << c.jd_midnight;
  }
}

}  // namespace
}  // namespace orvel::astro
