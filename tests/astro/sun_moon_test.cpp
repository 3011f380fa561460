// Sun and Moon: the documented values at T = 0 and the lunar-day rule.
#include "astro/sun_moon.h"

#include <gtest/gtest.h>

#include "astro/angles.h"
#include "astro/calendar.h"

namespace orvel::astro {
namespace {

TEST(SunMoon, MeanValuesAtTheEpoch) {
  // Documented figures for T = 0 (JD 2415020.0).
  EXPECT_NEAR(SunElements(0).mean_longitude, 279.69668, 1e-9);
  EXPECT_NEAR(MoonMeanNode(0), 259.183275, 1e-9);
  EXPECT_NEAR(MoonMeanApogee(Centuries1900(2415020.0, 0)), 154.329556, 1e-9);
  // The values that go into the chart are the same, stored as singles.
  const MoonPosition moon = ComputeMoon(0);
  EXPECT_EQ(moon.node, 259.183275f);
  EXPECT_EQ(moon.mean_apogee, 154.329556f);
}

TEST(SunMoon, NodeMovesBackAbout0053DegreesADay) {
  // Documented figure; the mean node's period is 18.6 years (19.35 degrees a year).
  for (double jd : {2415020.0, 2451545.0, 2488070.0}) {
    const float a = ComputeMoon(Centuries1900(jd, 0)).node;
    const float b = ComputeMoon(Centuries1900(jd + 1, 0)).node;
    EXPECT_NEAR(static_cast<double>(b) - static_cast<double>(a), -0.053, 0.0005) << jd;
  }
}

TEST(SunMoon, LunarDayBoundaries) {
  struct Case {
    double elongation;
    float day;
  };
  // Documented figures; 30 only from 353.53175 on (29 x 12.19075).
  constexpr Case kCases[] = {
      {0, 1}, {12.19, 1}, {12.2, 2}, {359.9, 30}, {353.53, 29}, {353.54, 30}, {360, 30},
  };
  for (const Case& c : kCases) EXPECT_EQ(LunarDay(c.elongation), c.day) << c.elongation;
}

TEST(SunMoon, ElongationIsMoonMinusSunWithinOneTurn) {
  EXPECT_DOUBLE_EQ(Elongation(10.0f, 350.0f), 20.0);   // across 0 Aries
  EXPECT_DOUBLE_EQ(Elongation(350.0f, 10.0f), 340.0);
  EXPECT_DOUBLE_EQ(Elongation(42.5f, 42.5f), 0.0);     // new moon: lunar day 1
}

}  // namespace
}  // namespace orvel::astro
