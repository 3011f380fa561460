// The angle routines against the figures the system documents for them.
#include "astro/angles.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <limits>
#include <random>
#include <vector>

namespace orvel::astro {
namespace {

bool SameBits(double a, double b) { return std::memcmp(&a, &b, sizeof a) == 0; }

TEST(NormaliseDegrees, DocumentedFigures) {
  struct Case {
    double in, out;
  };
  // Documented figures: a positive multiple of 360 stays 360, -360 gives 0.
  constexpr Case kCases[] = {
      {360, 360}, {720, 360},     {9000, 360}, {-360, 0},
      {-0.5, 359.5}, {370.25, 10.25}, {-9000, 0}, {481267.8831, 307.8831},
  };
  for (const Case& c : kCases) EXPECT_NEAR(NormaliseDegrees(c.in), c.out, 1e-9) << c.in;
}

// The reduction as it was made before it took one step: 9000 and 360 at a
// time. It took about x / 9000 rounds, so near 1e14 it never returned.
double SteppedNormalise(double x) {
  while (x > 9000) x -= 9000;
  while (x > 360) x -= 360;
  while (x < -9000) x += 9000;
  while (x < 0) x += 360;
  return x;
}

TEST(NormaliseDegrees, OneStepGivesTheNumberOfTheSteppedReduction) {
  std::vector<double> values = {0.0, -0.0, 360, 720, 9000, 9360, -360, -720, -9000, -9360, 359.99999999999994,
                                360.00000000000006, -1e-20, -1e-300, 1e-300, -4.9e-324, -359.99999999999994,
                                std::nextafter(-360.0, 0.0), std::nextafter(-360.0, -1e9), 481267.8831,
                                -1934.142 * 29, 2.5e7 + 0.25};
  // Moon-like arguments over the centuries of the dialogue's years, and
  // values of every magnitude up to ten million in both directions.
  std::mt19937_64 random(12);
  std::uniform_real_distribution<double> centuries(-29, 15);
  for (int k = 0; k < 20000; ++k) values.push_back(270.434164 + 481267.8831 * centuries(random));
  std::uniform_real_distribution<double> exponent(-30, 7);
  for (int k = 0; k < 20000; ++k) {
    const double magnitude = std::pow(10.0, exponent(random));
    values.push_back(k % 2 == 0 ? magnitude : -magnitude);
  }
  // Next to whole turns, where the quotient x / 360 rounds to a whole number.
  std::uniform_int_distribution<int64_t> turns(1, 30000);
  for (int k = 0; k < 20000; ++k) {
    const double turn = 360.0 * static_cast<double>(turns(random));
    const double near = std::nextafter(turn, k % 4 < 2 ? 0.0 : 1e300);
    values.push_back(k % 2 == 0 ? near : -near);
  }
  for (const double x : values) {
    const double stepped = SteppedNormalise(x);
    const double one_step = NormaliseDegrees(x);
    EXPECT_TRUE(SameBits(one_step, stepped)) << std::hexfloat << x << ": " << one_step << ", not " << stepped;
  }
}

TEST(NormaliseDegrees, HugeAnglesReturnAtOnce) {
  // Greenwich differences of 1e15 hours once made longitudes near 1e14.
  for (const double x : {1e14, -1e14, 3e17, -3e17, 1e300, -1e300, std::numeric_limits<double>::max()}) {
    const double r = NormaliseDegrees(x);
    EXPECT_TRUE(r >= 0 && r <= 360) << x << " gave " << r;
  }
  EXPECT_TRUE(std::isnan(NormaliseDegrees(std::numeric_limits<double>::infinity())));
  EXPECT_TRUE(std::isnan(NormaliseDegrees(std::nan(""))));
}

TEST(QuadrantArctan, AllEightSigns) {
  struct Case {
    double n, d, out;
  };
  // Documented figures.
  constexpr Case kCases[] = {
      {1, 1, 45}, {1, -1, 135}, {-1, -1, 225}, {-1, 1, 315},
      {0, 1, 0},  {0, -1, 180}, {1, 0, 90},    {-1, 0, 270},
  };
  for (const Case& c : kCases) EXPECT_NEAR(QuadrantArctan(c.n, c.d), c.out, 1e-5) << c.n << ", " << c.d;
}

TEST(QuadrantArctan, ZeroOverZeroIsZero) {  // documented: 0 when N is also 0
  EXPECT_EQ(QuadrantArctan(0, 0), 0);
}

TEST(DegMinSec, SecondsAreFlooredNotCarried) {
  struct Case {
    double in, whole, minutes, seconds;
  };
  // Documented figures: 12.5 prints 12 30 0, 5.999 prints 5 59 56.
  constexpr Case kCases[] = {{12.5, 12, 30, 0}, {5.999, 5, 59, 56}};
  for (const Case& c : kCases) {
    const DegMinSec f = DegMinSecFields(c.in);
    EXPECT_EQ(f.whole, c.whole) << c.in;
    EXPECT_EQ(f.minutes, c.minutes) << c.in;
    EXPECT_EQ(f.seconds, c.seconds) << c.in;
  }
}

TEST(Kepler, NewtonRuleSolvesTheEquation) {
  // Kepler's equation M = E - e sin E (e in radians): for the largest
  // eccentricity of the series (Mercury, 0.2056) and the Sun's.
  for (double e : {0.2056, 0.01675}) {
    for (double m = 0; m < 360; m += 17.5) {
      const double ecc = SolveKeplerDeg(m, e);
      const double back = ecc - e * std::sin(ecc * static_cast<double>(kDegToRad)) / static_cast<double>(kDegToRad);
      EXPECT_NEAR(back, m, 2e-5) << "e " << e << " M " << m;
    }
  }
}

TEST(Kepler, EndsWhereTheNewtonRuleDiverges) {
  // Eccentricities beyond 1, which the series give only for years far
  // outside the dialogue's: without a cap the rule wandered on for ever
  // from these mean anomalies (past two million steps).
  struct Case {
    double m, e;
  };
  for (const Case c : {Case{77.5, 2}, Case{56.5, 5}, Case{266.5, 5}, Case{287.5, 5}}) SolveKeplerDeg(c.m, c.e);
  SUCCEED() << "every call returned";
}

TEST(Kepler, CircularOrbitGivesTheMeanAnomaly) {
  EXPECT_EQ(SolveKeplerDeg(123.25, 0), 123.25);
  EXPECT_NEAR(TrueAnomalyDeg(123.25, 0), 123.25, 1e-9);
}

TEST(DegToRad, IsPiOver180InSinglePrecision) {
  // pi/180 = 0.017453292519943295; its nearest float is 0.0174532924.
  EXPECT_EQ(kDegToRad, 0.0174532924f);
  EXPECT_NE(static_cast<double>(kDegToRad), 3.14159265358979323846 / 180.0);
}

}  // namespace
}  // namespace orvel::astro
