// The engine pass: the computed points and their marks, the early return of
// the day mode, the south node, the frame switch of Pluto and Chiron at
// 1986 and the motion test.
#include "astro/ephemeris.h"

#include <gtest/gtest.h>

#include <cmath>

#include "astro/sun_moon.h"

namespace orvel::astro {
namespace {

PassInput Moment(double jd, float year, float month = 1, float day = 1) {
  PassInput in;
  in.jd = jd;
  in.birth_year = year;
  in.birth_month = month;
  in.birth_day = day;
  in.frame_year = year;
  return in;
}

double Separation(float a, float b) {
  double d = std::fabs(static_cast<double>(a) - static_cast<double>(b));
  return d > 180 ? 360 - d : d;
}

TEST(ComputedPoints, LinearFormulas) {
  struct Case {
    const char* what;
    float value;
    double expected;
  };
  // Expected values worked by hand from the documented formulas.
  const Case kCases[] = {
      // (90 x 51.429 + 134.7 + 5 x 4.286 + 20 x 0.141) - 13 x 360
      {"Selena 1990-05-20", SelenaLongitude(1990, 5, 20), 107.56},
      // documented case, birth year 1899: 99 x 51.429 + 31.85 + 6 x 4.286 + 15 x 0.141 - 14 x 360
      {"Selena 1899-06-15", SelenaLongitude(1899, 6, 15), 111.152},
      // 50 x 40.69 + 41.91 + 3 x 3.391 + 10 x 0.1114 - 5 x 360
      {"Lilith 1850-03-10", LilithLongitude1800(1850, 3, 10), 287.697},
      // 90 x 0.5105 + 168.7 + 5 x 0.043
      {"Proserpina 1990-05", ProserpinaLongitude(1990, 5), 214.86},
      // documented case, birth year 1750: -50 x 0.5105 + 119.65 + 3 x 0.043
      {"Proserpina 1750-03", ProserpinaLongitude(1750, 3), 94.254},
      // birth year 1899 uses the 1800 formula: 99 x 0.5105 + 119.65 + 6 x 0.043
      {"Proserpina 1899-06", ProserpinaLongitude(1899, 6), 170.4475},
      // -300 x 0.5105 + 119.65 + 0.043 = -33.457, shown within one turn
      {"Proserpina 1500-01", ProserpinaLongitude(1500, 1), 326.543},
      // before 1800 Selena continues the 1800 formula: -2525.332 + 8 x 360
      {"Selena 1750-03-10", SelenaLongitude(1750, 3, 10), 354.668},
  };
  for (const Case& c : kCases) EXPECT_NEAR(c.value, c.expected, 2e-4) << c.what;
}

TEST(ComputedPoints, MarksByDistanceFromTheSun) {
  struct Case {
    float sun, point;
    int16_t lilith, proserpina;
  };
  // Documented figures: Lilith 120 from the Sun is "S" (2), 130 is "R" (1);
  // Proserpina 100 is 2, 110 is 1. Distances fold to 0..180.
  constexpr Case kCases[] = {
      {0, 120, kStationary, kRetrograde},  {0, 130, kRetrograde, kRetrograde},
      {10, 250, kStationary, kRetrograde}, {200, 100, kDirect, kStationary},
      {50, 160, kDirect, kRetrograde},     {300, 10, kDirect, kDirect},
  };
  for (const Case& c : kCases) {
    EXPECT_EQ(LilithMark(c.sun, c.point), c.lilith) << c.sun << " " << c.point;
    EXPECT_EQ(ProserpinaMark(c.sun, c.point), c.proserpina) << c.sun << " " << c.point;
  }
}

TEST(ComputedPoints, SelenaCarriesLilithsMarkInThePass) {
  struct Case {
    double jd;
    int16_t mark;
  };
  // Sun to mean apogee from swetest: 132.2 (2000), 122.1 (1947), 11.9 (1908).
  constexpr Case kCases[] = {
      {2451787.852550, kRetrograde}, {2432309.131190, kStationary}, {2418186.208204, kDirect}};
  for (const Case& c : kCases) {
    EngineBodies b;
    b.motion_flag[kLilith] = b.motion_flag[kSelena] = 9;  // stale marks are replaced
    EnginePass(Moment(c.jd, 1990), b);
    EXPECT_EQ(b.longitude[kLilith], b.mean_apogee);
    EXPECT_EQ(b.motion_flag[kLilith], c.mark) << c.jd;
    EXPECT_EQ(b.motion_flag[kSelena], c.mark) << c.jd;
  }
}

TEST(ComputedPoints, NoMarksFromThe1800Formulas) {
  EngineBodies b;
  b.motion_flag[kLilith] = b.motion_flag[kSelena] = kRetrograde;
  EnginePass(Moment(2451787.852550, 1850, 3, 10), b);
  EXPECT_EQ(b.longitude[kLilith], LilithLongitude1800(1850, 3, 10));
  EXPECT_EQ(b.longitude[kSelena], SelenaLongitude(1850, 3, 10));
  EXPECT_EQ(b.motion_flag[kLilith], kDirect);
  EXPECT_EQ(b.motion_flag[kSelena], kDirect);
}

TEST(EnginePass, SouthNodeOppositeNorthNodeOnEveryPass) {
  for (double jd = 2415020.5; jd < 2488070; jd += 1733.3) {
    for (bool day_mode_step : {false, true}) {
      EngineBodies b;
      b.longitude[kKetu] = -1;
      PassInput in = Moment(jd, 1990);
      in.day_offset = 0.25f;  // the motion modes
      in.day_mode_step = day_mode_step;
      EnginePass(in, b);
      EXPECT_NEAR(Separation(b.longitude[kRahu], b.longitude[kKetu]), 180, 1e-4) << jd << " day mode " << day_mode_step;
      EXPECT_GE(b.longitude[kKetu], 0.0f);
      EXPECT_LE(b.longitude[kKetu], 360.0f);
    }
  }
}

TEST(EnginePass, DayModeReturnsAfterMars) {
  constexpr float kUntouched = -7.5f;
  constexpr int16_t kUntouchedFlag = 9;
  struct Case {
    float day_offset;
    bool day_mode_step;
    PassEnd end;
  };
  // Documented: only a motion call (day_offset > 0) in the day mode ends after Mars.
  constexpr Case kCases[] = {{0.0028f, true, PassEnd::kAfterMars},
                             {0, true, PassEnd::kComplete},
                             {0.0028f, false, PassEnd::kComplete}};
  for (const Case& c : kCases) {
    EngineBodies b;
    b.longitude.fill(kUntouched);
    b.motion_flag.fill(kUntouchedFlag);
    PassInput in = Moment(2451545.0, 1990);
    in.day_offset = c.day_offset;
    in.day_mode_step = c.day_mode_step;
    ASSERT_EQ(EnginePass(in, b), c.end);
    for (int k : {kSun, kMoon, kMercury, kVenus, kMars, kRahu, kKetu}) EXPECT_NE(b.longitude[k], kUntouched) << k;
    // Bodies 1 to 13 keep their flags: the motion test sets those.
    for (int k = 1; k <= kLastComparedBody; ++k) EXPECT_EQ(b.motion_flag[k], kUntouchedFlag) << k;
    const bool after_mars = c.end == PassEnd::kAfterMars;
    for (int k : {kJupiter, kSaturn, kUranus, kNeptune, kPluto, kChiron, kSelena, kLilith, kProserpina}) {
      EXPECT_EQ(b.longitude[k] == kUntouched, after_mars) << "body " << k << " day mode " << c.day_mode_step;
    }
    for (int k : {kSelena, kLilith, kProserpina}) {
      EXPECT_EQ(b.motion_flag[k] == kUntouchedFlag, after_mars) << "flag " << k;
    }
  }
}

TEST(EnginePass, BirthYear1986SwitchesPlutoAndChironFromB1950ToJ2000) {
  // Same moment (1986 January 29), birth years 1985 and 1986. Expected:
  // the precession from B1950 to J2000, 50.29" a year over 50 years, about
  // 0.70 degree (swetest at this moment, -j2000 minus -sidt020: Pluto
  // 0.6998, Chiron 0.6985).
  const double jd = 2446459.8;
  EngineBodies b85, b86;
  EnginePass(Moment(jd, 1985, 6, 15), b85);
  EnginePass(Moment(jd, 1986, 6, 15), b86);
  for (int k : {kPluto, kChiron}) {
    const double step = static_cast<double>(b86.longitude[k]) - static_cast<double>(b85.longitude[k]);
    EXPECT_NEAR(step, 0.70, 0.02) << "body " << k;
  }
  // Every point that follows the moment alone is the same (Lilith is the
  // mean apogee for both years).
  for (int k : {kSun, kMoon, kMercury, kVenus, kMars, kJupiter, kSaturn, kUranus, kNeptune, kRahu, kKetu, kLilith}) {
    EXPECT_EQ(b85.longitude[k], b86.longitude[k]) << "body " << k;
  }
  // Selena and Proserpina follow the birth year: one year of each formula.
  EXPECT_NEAR(static_cast<double>(b86.longitude[kSelena]) - b85.longitude[kSelena], 51.429, 1e-3);
  EXPECT_NEAR(static_cast<double>(b86.longitude[kProserpina]) - b85.longitude[kProserpina], 0.5105, 1e-3);
}

TEST(EnginePass, EveryMomentOfTheDialoguesYearsGivesLongitudesWithinOneTurn) {
  // The dialogue takes the years -999 to 3333 and Greenwich differences of
  // -12 to +14 hours; the day before and a motion run of up to a year lie
  // around them. Julian days of -999-01-01 and 3333-12-31 at midnight by
  // the chart's calendar rule: 1356173.5 and 2938777.5.
  constexpr double kFirst = 1356173.5 - 1 - 14.0 / 24, kLast = 2938777.5 + 1 + 12.0 / 24 + 366;
  int passes = 0;
  for (double jd = kFirst; jd <= kLast; jd += 37.3) {
    const float year = static_cast<float>(std::floor(-999 + (jd - kFirst) / 365.25));
    PassInput in = Moment(jd, year, 1 + static_cast<float>(passes % 12), 1 + static_cast<float>(passes % 28));
    in.day_offset = static_cast<float>(passes % 366);
    in.jd -= in.day_offset;
    EngineBodies b;
    EnginePass(in, b);
    for (int k = kSun; k <= kProserpina; ++k) {
      const float l = b.longitude[static_cast<std::size_t>(k)];
      ASSERT_TRUE(l >= 0 && l <= 360) << "body " << k << " at JD " << jd << ": " << l;
    }
    ++passes;
  }
  EXPECT_GT(passes, 40000);
}

TEST(MotionTest, RetrogradeWhenTheChangeTheShortWayRoundIsNegative) {
  struct Case {
    float earlier, now;
    int16_t flag;
  };
  // 359.9 -> 0.1 goes forward through 0 Aries: direct. The rule that once
  // read every decrease from above 348 as such a passage left a body
  // retrograde at 359 unmarked (350 -> 349.8, Neptune in the autumn of 2024)
  // and one going back through 0 Aries (0.1 -> 359.9) unmarked too.
  constexpr Case kCases[] = {
      {359.9f, 0.1f, kDirect},      {350, 349.8f, kRetrograde}, {10, 9.9f, kRetrograde},
      {9.9f, 10, kDirect},          {200, 200, kDirect},        {348, 347.9f, kRetrograde},
      {0.1f, 359.9f, kRetrograde},  {359.05f, 359.03f, kRetrograde}, {90, 269, kDirect},
      {269, 90, kRetrograde},
  };
  for (const Case& c : kCases) EXPECT_EQ(MotionFlag(c.earlier, c.now), c.flag) << c.earlier << " -> " << c.now;
}

TEST(MotionTest, ComparesBodiesOneToThirteenAndKeepsThePointMarks) {
  Longitudes earlier{}, now{};
  MotionFlags flags{};
  for (int k = 1; k <= kBodyCount; ++k) {
    earlier[k] = 100;
    now[k] = 99;
  }
  flags[kSelena] = kStationary;
  flags[kLilith] = kStationary;
  flags[kProserpina] = kDirect;
  MotionTest(earlier, now, flags);
  for (int k = 1; k <= kKetu; ++k) EXPECT_EQ(flags[k], kRetrograde) << k;
  EXPECT_EQ(flags[kSelena], kStationary);
  EXPECT_EQ(flags[kLilith], kStationary);
  EXPECT_EQ(flags[kProserpina], kDirect);
}

}  // namespace
}  // namespace orvel::astro

namespace orvel::astro {
namespace {

constexpr std::size_t At(int i) { return static_cast<std::size_t>(i); }

// The sky of a moment from the classic engine: the pass's longitudes, and
// speeds that agree with swetest's (2024-09-01 12:00 UT, swetest -fls, as in
// tests/sky/data/precise_reference.csv) to what the series reach.
TEST(Sky, ClassicSpeedsAgreeWithSwetest) {
  const double jd = 2460555.0;
  const Sky sky = ClassicSky(jd, 0, 2024);
  EngineBodies pass;
  EnginePass(Moment(jd, 2024), pass);
  struct Case {
    int body;
    double speed, limit;  // degrees a day
  };
  constexpr Case kCases[] = {
      {kSun, 0.9681166, 0.0005},   {kMoon, 12.1743334, 0.05},  {kMercury, 0.5000509, 0.005},
      {kSaturn, -0.0757723, 0.002}, {kNeptune, -0.0256659, 0.0005}, {kPluto, -0.0169915, 0.001},
      {kRahu, -0.0529697, 0.0005},
  };
  for (const Case& c : kCases) {
    EXPECT_NEAR(sky.body[At(c.body)].speed, c.speed, c.limit) << "body " << c.body;
    EXPECT_EQ(static_cast<float>(sky.body[At(c.body)].longitude), pass.longitude[At(c.body)]) << "body " << c.body;
  }
  EXPECT_NEAR(sky.mean_apogee.speed, 0.1107254, 0.001);
}

// The skies of whole days that a search samples are each the sky of its
// moment, to the bit: the passes shared between neighbours are the right
// days' passes.
TEST(Sky, DailySkiesAreTheSkiesOfTheirDays) {
  const double jd = 2460555.5;
  const std::vector<Sky> skies = ClassicDailySkies(jd, 4, 2024);
  ASSERT_EQ(skies.size(), 4u);
  for (std::size_t i = 0; i < skies.size(); ++i) {
    const Sky one = ClassicSky(jd + static_cast<double>(i), 0, 2024);
    for (int b = kSun; b <= kRahu; ++b) {
      EXPECT_EQ(skies[i].body[At(b)].longitude, one.body[At(b)].longitude) << "day " << i << " body " << b;
      EXPECT_EQ(skies[i].body[At(b)].speed, one.body[At(b)].speed) << "day " << i << " body " << b;
    }
    EXPECT_EQ(skies[i].mean_apogee.speed, one.mean_apogee.speed) << "day " << i;
  }
  EXPECT_TRUE(ClassicDailySkies(jd, 0, 2024).empty());
}

// A pass made of a given sky (the precise engine's): its bodies as given,
// Ketu opposite Rahu, Lilith the mean apogee in every year (1850 too, where
// the classic engine has its linear formula) with the Sun-distance marks,
// Selena and Proserpina by their formulas, the lunar day from the Sun and
// the Moon given.
TEST(Sky, APassOfAGivenSky) {
  Sky sky;
  for (int b = kSun; b <= kRahu; ++b) sky.body[At(b)] = {10.0 * b + 0.25, b == kSaturn ? -0.05 : 0.1};
  sky.body[kSun].longitude = 0;
  sky.body[kMoon].longitude = 100;
  sky.mean_apogee = {130, 0.11};  // 130 from the Sun: marked retrograde
  PassInput in = Moment(2396758.5, 1850, 3, 8);
  in.ascendant = 50;
  EngineBodies b;
  PassOfSky(in, sky, b);
  for (int k = kMercury; k <= kRahu; ++k) EXPECT_FLOAT_EQ(b.longitude[At(k)], 10.0f * k + 0.25f) << k;
  EXPECT_FLOAT_EQ(b.longitude[kKetu], 300.25f);
  EXPECT_FLOAT_EQ(b.longitude[kLilith], 130);
  EXPECT_EQ(b.motion_flag[kLilith], kRetrograde);
  EXPECT_EQ(b.motion_flag[kSelena], kRetrograde);
  EXPECT_FLOAT_EQ(b.longitude[kSelena], SelenaLongitude(1850, 3, 8));
  EXPECT_FLOAT_EQ(b.longitude[kProserpina], ProserpinaLongitude(1850, 3));
  EXPECT_EQ(b.motion_flag[kProserpina], ProserpinaMark(0, b.longitude[kProserpina]));
  EXPECT_DOUBLE_EQ(b.elongation, Elongation(100, 0));
  EXPECT_FLOAT_EQ(b.lunar_day, LunarDay(b.elongation));
  EXPECT_FLOAT_EQ(b.ascendant_plus_elongation, 150);

  MotionFlags flags{};
  flags[kLilith] = kStationary;
  MotionFromSpeed(sky, flags);
  for (int k = kSun; k <= kRahu; ++k) EXPECT_EQ(flags[At(k)], k == kSaturn ? kRetrograde : kDirect) << k;
  EXPECT_EQ(flags[kKetu], flags[kRahu]);
  EXPECT_EQ(flags[kLilith], kStationary);  // the points keep their own marks
}

}  // namespace
}  // namespace orvel::astro
