// House cusps: the documented figures, an independent ephemeris and the
// plain rules of the chart.
//
// - data/houses_reference.tsv holds Placidus and Koch cusps from Debian's
//   swetest for 58 charts at -60..60 degrees and 176 at 60 degrees and
//   beyond (made by make_houses_reference.py; see its header). Our cusps
//   are computed from swetest's own ARMC and obliquity, so only the house
//   rules are compared.
// - The plain rules (the Placidus choice "at most 90 degrees ahead of the
//   previous cusp" and the eight Koch repairs, without guards) are written
//   out below. Wherever they give the right cusps ours must be the same
//   numbers; near 64 degrees they put some cusps 180 degrees off, ours not.
// - A textbook evaluation in double precision with atan2 (the
//   "Textbook" namespace) tells right from wrong on dense grids.
#include "astro/houses.h"

#include <gtest/gtest.h>
#include <stdlib.h>
#include <unistd.h>

#include <algorithm>
#include <cfenv>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "astro/angles.h"
#include "houses_reference.h"

namespace orvel::astro {
namespace {

using houses_reference::AngleDifference;
using houses_reference::Row;
using houses_reference::Table;

// --- The plain rules ---------------------------------------------------
namespace plain {

constexpr double kRad = static_cast<double>(kDegToRad);

float SemiArcIteration(float ramc, float p, float g, float divisor, bool upper) {
  for (;;) {
    const float sin_g = static_cast<float>(SinDeg(g));
    const float x = upper ? -p * sin_g : p * sin_g;
    const double arc = (1.5708 - std::atan(x / std::sqrt(1.0 - static_cast<double>(x) * x))) / kRad / divisor;
    const float next = upper ? static_cast<float>(ramc + arc) : static_cast<float>(180 + ramc - arc);
    if (!(std::fabs(next - g) >= 0.005f)) return g;
    g = next;
  }
}

CuspTable Placidus(float ramc, float obliquity, float latitude) {
  CuspTable c{};
  const float p = static_cast<float>(TanDeg(obliquity) * TanDeg(latitude));
  const float tan_ramc = static_cast<float>(TanDeg(ramc));
  const float cos_e = static_cast<float>(CosDeg(obliquity));
  float mc = static_cast<float>(AtanDeg(tan_ramc / cos_e));
  if (mc < 0) mc += 180;
  if (ramc > 180) mc += 180;
  c[10] = mc;
  float previous = mc;
  const std::size_t index[] = {11, 12, 1, 2, 3};
  const float offset[] = {30, 60, 90, 120, 150};
  const float divisor[] = {3, 1.5f, 1, 1.5f, 3};
  for (int n = 0; n < 5; ++n) {
    const float g = SemiArcIteration(ramc, p, ramc + offset[n], divisor[n], n < 2);
    float lambda = static_cast<float>(AtanDeg(TanDeg(g) / cos_e));
    if (lambda < 0) lambda += 180;
    float lambda2 = lambda + 180;
    if (lambda2 > 360) lambda2 -= 360;
    float d = lambda - previous;
    if (d < 0) d += 360;
    previous = d > 90 ? lambda2 : lambda;
    c[index[n]] = previous;
  }
  c[4] = WrapAbove360(180 + c[10]);
  c[5] = WrapAbove360(180 + c[11]);
  c[6] = WrapAbove360(180 + c[12]);
  c[7] = WrapAbove360(180 + c[1]);
  c[8] = WrapAbove360(180 + c[2]);
  c[9] = WrapAbove360(180 + c[3]);
  return c;
}

CuspTable Koch(float ramc, float obliquity, float latitude, float placidus_asc, float placidus_mc) {
  const double tan_phi = TanDeg(latitude), sin_e = SinDeg(obliquity), cos_e = CosDeg(obliquity);
  const float k = ArcSinDeg(tan_phi * SinDeg(ramc) * TanDeg(obliquity));
  CuspTable c{};
  float addend = 180;
  for (int i = 1; i <= 6; ++i) {
    const float o = static_cast<float>(30 * i + 60);
    const float s = o < 180 ? 1.0f : -1.0f;
    const float m = o < 180 ? o / 90 - 1 : o / 90 - 3;
    const float h = o + ramc + k * m;
    const double sin_h = SinDeg(h);
    if (sin_h < 0) addend = 360;
    float v = static_cast<float>(AtanDeg(sin_h / (cos_e * CosDeg(h) - s * tan_phi * sin_e)));
    while (v < 0) v += addend;
    c[static_cast<std::size_t>(i)] = v;
  }
  c[10] = placidus_mc;
  if (std::fabs(placidus_asc - c[1]) > 5) c[1] = WrapAbove360(c[1] + 180);
  c[1] = WrapAbove360(c[1]);
  c[4] = WrapAbove360(180 + c[10]);
  if (c[4] < 290 && c[4] > c[5]) c[5] = WrapAbove360(c[5] + 180);
  if (c[2] - c[1] > 90) c[2] = c[2] - 180;
  if (c[1] < 300 && c[1] > c[2]) c[2] = WrapAbove360(c[2] + 180);
  if (c[3] - c[2] > 90) c[3] = c[3] - 180;
  if (c[2] < 300 && c[2] > c[3]) c[3] = WrapAbove360(c[3] + 180);
  if (c[5] - c[4] > 90) c[5] = c[5] - 180;
  if (c[5] < 300 && c[5] > c[6]) c[6] = WrapAbove360(c[6] + 180);
  if (c[6] - c[5] > 90) c[6] = c[6] - 180;
  c[7] = WrapAbove360(180 + c[1]);
  c[8] = WrapAbove360(180 + c[2]);
  c[9] = WrapAbove360(180 + c[3]);
  c[11] = WrapAbove360(180 + c[5]);
  c[12] = WrapAbove360(180 + c[6]);
  return c;
}

}  // namespace plain

// --- Textbook formulas in double precision ----------------------------
namespace textbook {

using Cusps = std::array<double, 13>;

double Rad(double d) { return d * M_PI / 180; }
double Deg(double r) {
  const double d = std::fmod(r * 180 / M_PI, 360);
  return d < 0 ? d + 360 : d;
}
// Longitude of the ecliptic point with right ascension ra.
double LongitudeOfRa(double ra, double e) { return Deg(std::atan2(std::sin(Rad(ra)), std::cos(Rad(ra)) * std::cos(Rad(e)))); }
// Ascendant for the oblique ascension oa of the east point.
double Ascendant(double oa, double e, double phi) {
  return Deg(std::atan2(std::cos(Rad(oa - 90)), -std::sin(Rad(oa - 90)) * std::cos(Rad(e)) - std::tan(Rad(phi)) * std::sin(Rad(e))));
}
void Opposites(Cusps& c) {
  for (int i = 4; i <= 9; ++i) c[static_cast<std::size_t>(i)] = std::fmod(c[static_cast<std::size_t>(i < 7 ? i + 6 : i - 6)] + 180, 360);
}
// Placidus: the cusp's right ascension is ramc plus a fraction of the
// diurnal semi-arc (cusps 11, 12) or ramc + 180 minus a fraction of the
// nocturnal one (1, 2, 3); solved to 1e-11 degree.
Cusps Placidus(double ramc, double e, double phi) {
  Cusps c{};
  c[10] = LongitudeOfRa(ramc, e);
  const double p = std::tan(Rad(e)) * std::tan(Rad(phi));
  const struct {
    std::size_t index;
    double fraction;
    bool upper;
  } table[] = {{11, 1.0 / 3, true}, {12, 2.0 / 3, true}, {1, 1, false}, {2, 2.0 / 3, false}, {3, 1.0 / 3, false}};
  for (const auto& t : table) {
    double g = ramc + 90;
    for (int n = 0; n < 100000; ++n) {
      const double x = p * std::sin(Rad(g));
      const double next = t.upper ? ramc + t.fraction * Deg(std::acos(-x)) : ramc + 180 - t.fraction * Deg(std::acos(x));
      const bool done = std::fabs(next - g) < 1e-11;
      g = next;
      if (done) break;
    }
    c[t.index] = LongitudeOfRa(g, e);
  }
  Opposites(c);
  return c;
}
// Koch: ascendants at the oblique ascensions ramc + 90 + n (90 + AD)/3, AD
// the ascensional difference of the midheaven.
Cusps Koch(double ramc, double e, double phi) {
  Cusps c{};
  const double ad = Deg(std::asin(std::tan(Rad(phi)) * std::sin(Rad(ramc)) * std::tan(Rad(e))));
  const double k = ad > 180 ? ad - 360 : ad;
  c[10] = LongitudeOfRa(ramc, e);
  c[11] = Ascendant(ramc + 30 - 2 * k / 3, e, phi);
  c[12] = Ascendant(ramc + 60 - k / 3, e, phi);
  c[1] = Ascendant(ramc + 90, e, phi);
  c[2] = Ascendant(ramc + 120 + k / 3, e, phi);
  c[3] = Ascendant(ramc + 150 + 2 * k / 3, e, phi);
  Opposites(c);
  return c;
}

}  // namespace textbook

template <typename A, typename B>
double WorstDifference(const A& a, const B& b) {
  double worst = 0;
  for (std::size_t i = 1; i <= 12; ++i) worst = std::max(worst, AngleDifference(a[i], b[i]));
  return worst;
}

bool SameNumbers(const CuspTable& a, const CuspTable& b) {
  for (std::size_t i = 1; i <= 12; ++i)
    if (a[i] != b[i]) return false;
  return true;
}

bool HighLatitude(const Row& r) { return std::fabs(r.latitude) >= 60; }

// --- Helpers --------------------------------------------------------------

// Documented figures: one subtraction only.
TEST(HousesHelpers, WrapAbove360) {
  const struct {
    float x, expected;
  } cases[] = {{540, 180}, {360, 360}, {720.5f, 360.5f}, {360.25f, 0.25f}, {12.5f, 12.5f}, {-5, -5}};
  for (const auto& c : cases) EXPECT_EQ(WrapAbove360(c.x), c.expected) << c.x;
}

// 360 day_offset + ramc_raw, whole turns off while above 360, 360 stays 360
// (documented); the expected values of the long runs come from the
// subtraction loop itself, which is exact there.
TEST(HousesHelpers, ReduceRamc) {
  EXPECT_EQ(ReduceRamc(360, 0), 360);
  EXPECT_EQ(ReduceRamc(720, 0), 360);
  EXPECT_EQ(ReduceRamc(0, 0), 0);
  EXPECT_EQ(ReduceRamc(715.5f, 0), 355.5f);
  EXPECT_EQ(ReduceRamc(100.25f, 1), 100.25f);
  EXPECT_EQ(ReduceRamc(100.25f, 0.5f), 280.25f);
  for (const float day_offset : {1.0f, 7.25f, 30.5f, 364.75f}) {
    float loop = 360 * day_offset + 123.4f;
    while (loop > 360) loop -= 360;
    EXPECT_EQ(ReduceRamc(123.4f, day_offset), loop) << day_offset;
  }
  // A negative sum (a western place early in the universal day) keeps its
  // place on the circle.
  EXPECT_EQ(ReduceRamc(-29, 0), 331);
  EXPECT_EQ(ReduceRamc(-360, 0), 0);
}

TEST(HousesHelpers, HouseOfLongitude) {
  // Cusps of the Moscow 1900 row of the swetest table, rounded.
  const float cusps[13] = {0, 211.7f, 238.7f, 274.3f, 315.3f, 349.1f, 13.6f, 31.7f, 58.7f, 94.3f, 135.3f, 169.1f, 193.6f};
  const struct {
    float x, house;
  } cases[] = {
      {211.7f, 1},  // on a cusp: the lower bound belongs to the house
      {238.6f, 1},  {238.7f, 2}, {300, 3}, {320, 4},
      {349.0f, 4},  {359.9f, 5},  // house 5 spans 0 degrees
      {0, 5},       {13.5f, 5},  {13.6f, 6}, {100, 9}, {193.6f, 12}, {211.6f, 12},
  };
  for (const auto& c : cases) {
    std::array<float, 21> house_cusp{};
    for (std::size_t i = 1; i <= 12; ++i) house_cusp[i] = cusps[i];
    EXPECT_EQ(HouseOfLongitude(c.x, house_cusp, -1), c.house) << c.x;
    EXPECT_EQ(house_cusp[13], cusps[1]);
  }

  // Cusps above 360 are reduced in place when x lies in no house as given;
  // then the house that spans 0 degrees is 11 (335 to 5).
  std::array<float, 21> raised{};
  for (std::size_t i = 1; i <= 12; ++i) raised[i] = 30.0f * static_cast<float>(i) + 5;  // 35 .. 365
  EXPECT_EQ(HouseOfLongitude(2, raised, -1), 11);
  EXPECT_EQ(raised[12], 5);
  EXPECT_EQ(raised[11], 335);

  // Without twelve cusps around the circle the previous result stays.
  std::array<float, 21> cleared{};
  EXPECT_EQ(HouseOfLongitude(10, cleared, 7), 7);
}

// --- Placidus ---------------------------------------------------------------

// Documented: ramc 0 gives MC 0, ramc 270 gives MC 270; the quadrant follows
// ramc. 90 and 180 are fixed points of the midheaven for every obliquity.
TEST(HousesPlacidus, MidheavenFollowsRamc) {
  const struct {
    float ramc, mc;
  } cases[] = {{0, 0}, {270, 270}, {90, 90}, {180, 180}, {360, 360}};
  for (const auto& c : cases) {
    EXPECT_NEAR(MidheavenLongitude(c.ramc, 23.44f), c.mc, 1e-4) << c.ramc;
    EXPECT_NEAR(PlacidusHouses(c.ramc, 23.44f, 55.75f).cusp[10], c.mc, 1e-4) << c.ramc;
  }
  for (float ramc = 0.5f; ramc < 360; ramc += 7) {
    const float mc = MidheavenLongitude(ramc, 23.44f);
    EXPECT_NEAR(mc, textbook::LongitudeOfRa(ramc, 23.44), 1e-4) << ramc;
    EXPECT_EQ(mc > 180, ramc > 180) << ramc;
  }
}

// Documented: at latitude 0 every semi-arc is 90 degrees and each iteration
// stops after its first new value, so the cusps are the longitudes of the
// right ascensions ramc + 30, + 60, ... (tan lambda = tan alpha / cos e).
TEST(HousesPlacidus, EquatorGivesEqualRightAscensionSteps) {
  for (const float ramc : {0.0f, 45.0f, 123.4f, 200.0f, 270.0f, 355.5f}) {
    const PlacidusResult r = PlacidusHouses(ramc, 23.44f, 0);
    for (int n = 0; n < 12; ++n) {
      const std::size_t cusp = static_cast<std::size_t>((9 + n) % 12 + 1);  // 10, 11, 12, 1, ...
      EXPECT_NEAR(r.cusp[cusp], textbook::LongitudeOfRa(ramc + 30.0 * n, 23.44), 1e-4) << ramc << " cusp " << cusp;
    }
    EXPECT_EQ(PlacidusSemiArc(ramc, 0, ramc + 30, 3, SemiArc::kUpper).steps, 1);
    EXPECT_EQ(PlacidusSemiArc(ramc, 0, ramc + 90, 1, SemiArc::kLower).steps, 1);
  }
}

// Independent ephemeris. Limits: at -60..60 degrees the iteration stop of
// 0.005 degree leaves at most about 0.02 degree; at 64 degrees a step
// shrinks by a factor of up to 0.89 only, and the cusp is left up to about
// 0.05 degree short.
TEST(HousesPlacidus, AgreesWithSwetest) {
  ASSERT_GE(Table().size(), 200u);
  double worst[2] = {0, 0};
  for (const Row& r : Table()) {
    const PlacidusResult ours = PlacidusHouses(r.armc, r.obliquity, r.latitude);
    const double d = WorstDifference(ours.cusp, r.placidus);
    worst[HighLatitude(r)] = std::max(worst[HighLatitude(r)], d);
    EXPECT_LT(d, HighLatitude(r) ? 0.1 : 0.05) << r.name;
  }
  std::printf("Placidus against swetest: worst %.4f degree at -60..60, %.4f at 60..64\n", worst[0], worst[1]);
}

// The chain of cusps 10, 11, 12, 1, 2, 3 and the chart's cusp_chain.
TEST(HousesPlacidus, ChainHoldsMidheavenAndCuspsInOrder) {
  const PlacidusResult r = PlacidusHouses(137.8f, 23.45f, 55.75f);
  const std::size_t order[] = {10, 11, 12, 1, 2, 3};
  for (std::size_t k = 0; k < 6; ++k) EXPECT_EQ(r.chain[k], r.cusp[order[k]]);
}

// The plain rule picks the same number wherever no house is wider than 90
// degrees: everywhere at -60..60, and in most charts at 60..64.
TEST(HousesPlacidus, SameAsThePlainRuleWhereItIsRight) {
  int compared = 0, plain_wrong = 0;
  for (const float obliquity : {23.43f, 23.4523f}) {
    for (float latitude = -64; latitude <= 64; latitude += 1) {
      for (float ramc = 0.05f; ramc < 360; ramc += 1.1f) {
        const CuspTable ours = PlacidusHouses(ramc, obliquity, latitude).cusp;
        const CuspTable literal = plain::Placidus(ramc, obliquity, latitude);
        const textbook::Cusps exact = textbook::Placidus(ramc, obliquity, latitude);
        ASSERT_LT(WorstDifference(ours, exact), 0.06) << latitude << " " << ramc;
        ++compared;
        if (WorstDifference(literal, exact) > 1) {
          ++plain_wrong;
          ASSERT_GT(std::fabs(latitude), 60) << "plain rule wrong at " << latitude << " " << ramc;
          continue;
        }
        ASSERT_TRUE(SameNumbers(ours, literal)) << latitude << " " << ramc;
      }
    }
  }
  EXPECT_GT(plain_wrong, 0);  // the fault is there to be mended
  std::printf("Placidus: plain rule 180 degrees off in %d of %d charts (all beyond 60 degrees)\n", plain_wrong, compared);
}

// --- Koch -----------------------------------------------------------------------

// Koch is a closed formula: our single-precision cusps are within a few
// ten-thousandths of a degree of swetest's.
TEST(HousesKoch, AgreesWithSwetest) {
  double worst = 0;
  for (const Row& r : Table()) {
    const PlacidusResult placidus = PlacidusHouses(r.armc, r.obliquity, r.latitude);
    const CuspTable ours = KochHouses(r.armc, r.obliquity, r.latitude, placidus.cusp[1], placidus.cusp[10]);
    const double d = WorstDifference(ours, r.koch);
    worst = std::max(worst, d);
    EXPECT_LT(d, 0.01) << r.name;
  }
  std::printf("Koch against swetest: worst %.5f degree\n", worst);
}

TEST(HousesKoch, SameAsThePlainRepairsWhereTheyAreRight) {
  int compared = 0, plain_wrong = 0;
  for (const float obliquity : {23.43f, 23.4523f}) {
    for (float latitude = -64; latitude <= 64; latitude += 1) {
      for (float ramc = 0.05f; ramc < 360; ramc += 1.1f) {
        const CuspTable placidus = PlacidusHouses(ramc, obliquity, latitude).cusp;
        const CuspTable ours = KochHouses(ramc, obliquity, latitude, placidus[1], placidus[10]);
        const textbook::Cusps exact = textbook::Koch(ramc, obliquity, latitude);
        ASSERT_LT(WorstDifference(ours, exact), 0.001) << latitude << " " << ramc;
        for (std::size_t i = 1; i <= 12; ++i) ASSERT_TRUE(ours[i] >= 0 && ours[i] <= 360) << i;
        ++compared;
        const CuspTable literal = plain::Koch(ramc, obliquity, latitude, placidus[1], placidus[10]);
        if (WorstDifference(literal, exact) > 1) {
          ++plain_wrong;
          ASSERT_GT(std::fabs(latitude), 60) << "plain repairs wrong at " << latitude << " " << ramc;
          continue;
        }
        ASSERT_TRUE(SameNumbers(ours, literal)) << latitude << " " << ramc;
      }
    }
  }
  EXPECT_GT(plain_wrong, 0);
  std::printf("Koch: plain repairs 180 degrees off in %d of %d charts (all beyond 60 degrees)\n", plain_wrong, compared);
}

// The swetest rows at 60 to 64 degrees include charts where the plain rules
// put a cusp 180 degrees off (Arkhangelsk, Murmansk, Yakutsk among them);
// ours agree with swetest there (AgreesWithSwetest).
TEST(HousesKoch, HighLatitudeRowsShowTheFlip) {
  int placidus_flips = 0, koch_flips = 0;
  for (const Row& r : Table()) {
    if (!HighLatitude(r)) continue;
    const CuspTable p = plain::Placidus(r.armc, r.obliquity, r.latitude);
    const CuspTable k = plain::Koch(r.armc, r.obliquity, r.latitude, p[1], p[10]);
    placidus_flips += WorstDifference(p, r.placidus) > 170;
    koch_flips += WorstDifference(k, r.koch) > 170;
  }
  EXPECT_GT(placidus_flips, 0);
  EXPECT_GT(koch_flips, 0);
  std::printf("swetest rows beyond 60 degrees with a cusp 180 degrees off by the plain rules: Placidus %d, Koch %d\n",
              placidus_flips, koch_flips);
}

// --- Latitude limits and domain -----------------------------------------------

// The time conversion limits the latitude to 64 north and south before the
// houses; the rows of places beyond 64 degrees (Arkhangelsk, Murmansk,
// Reykjavik, McMurdo, ...) were given to swetest at 64.
TEST(HousesDomain, PlacesBeyond64AreComputedAt64) {
  EXPECT_EQ(LimitLatitude(70), 64);
  EXPECT_EQ(LimitLatitude(-70), -64);
  int rows = 0;
  for (const Row& r : Table()) {
    if (std::fabs(r.place_latitude) <= 64) continue;
    ++rows;
    const float latitude = LimitLatitude(r.place_latitude);
    ASSERT_EQ(latitude, r.latitude) << r.name;
    const PlacidusResult p = PlacidusHouses(r.armc, r.obliquity, latitude);
    EXPECT_LT(WorstDifference(p.cusp, r.placidus), 0.1) << r.name;
    EXPECT_LT(WorstDifference(KochHouses(r.armc, r.obliquity, latitude, p.cusp[1], p.cusp[10]), r.koch), 0.01) << r.name;
  }
  EXPECT_GT(rows, 0);
}

// Beyond the limit the semi-arcs are not defined. Whatever they are given,
// the functions end, take no square root of a negative number (FE_INVALID
// stays clear) and return finite numbers for finite input.
TEST(HousesDomain, AnyLatitudeEndsWithoutInvalidOperations) {
  for (const float latitude : {64.5f, 66.0f, 66.6f, 70.0f, 80.0f, 89.9f, 90.0f, -66.6f, -70.0f, -90.0f}) {
    for (float ramc = 0; ramc <= 360; ramc += 15) {
      std::feclearexcept(FE_ALL_EXCEPT);
      const PlacidusResult p = PlacidusHouses(ramc, 23.44f, latitude);
      const CuspTable k = KochHouses(ramc, 23.44f, latitude, p.cusp[1], p.cusp[10]);
      EXPECT_FALSE(std::fetestexcept(FE_INVALID)) << latitude << " " << ramc;
      for (std::size_t i = 1; i <= 12; ++i) {
        ASSERT_TRUE(std::isfinite(p.cusp[i]) && std::isfinite(k[i])) << latitude << " " << ramc << " cusp " << i;
      }
    }
    const float p = static_cast<float>(TanDeg(23.44) * TanDeg(latitude));
    EXPECT_LE(PlacidusSemiArc(100, p, 130, 3, SemiArc::kUpper).steps, kMaxSemiArcSteps);
  }
  // At the limit the iteration is far from its cap.
  int most = 0;
  for (const float latitude : {64.0f, -64.0f}) {
    const float p = static_cast<float>(TanDeg(23.44) * TanDeg(latitude));
    for (float ramc = 0; ramc < 360; ramc += 0.5f)
      for (const float offset : {90.0f, 120.0f, 150.0f})
        most = std::max(most, PlacidusSemiArc(ramc, p, ramc + offset, offset == 90 ? 1 : offset == 120 ? 1.5f : 3,
                                              SemiArc::kLower).steps);
  }
  EXPECT_LT(most, kMaxSemiArcSteps / 10);
  // Not-a-number ends too: the first step is not "at least 0.005 away".
  EXPECT_EQ(PlacidusSemiArc(100, std::nanf(""), 130, 3, SemiArc::kUpper).steps, 1);
  const PlacidusResult nan = PlacidusHouses(100, 23.44f, std::nanf(""));
  KochHouses(100, 23.44f, std::nanf(""), nan.cusp[1], nan.cusp[10]);
}

}  // namespace
}  // namespace orvel::astro
