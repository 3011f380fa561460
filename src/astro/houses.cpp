#include "astro/houses.h"

#include <cmath>

#include "astro/angles.h"

namespace orvel::astro {

namespace {

constexpr double kRad = static_cast<double>(kDegToRad);

// The arcsine atan(x / sqrt(1 - x*x)) in radians. For |x| >= 1 (only where
// the semi-arcs are not defined) it gives the limit +-pi/2 instead of the
// square root of a negative number; NaN stays NaN.
double GuardedArcSin(double x) {
  const double s = 1 - x * x;
  if (!(s > 0)) {
    if (x >= 1) return kPi / 2;
    if (x <= -1) return -kPi / 2;
    return x;  // NaN
  }
  return std::atan(x / std::sqrt(s));
}

// ArcSinDeg with the same guard.
float GuardedArcSinDeg(double x) {
  if (x > -1 && x < 1) return ArcSinDeg(x);
  return static_cast<float>(GuardedArcSin(x) / kRad);
}

// Semi-arc in degrees of a point whose cos(semi-arc) is x, with 1.5708 for
// pi/2: (1.5708 - asin x) / deg_to_rad.
double SemiArcDeg(double x) { return (1.5708 - GuardedArcSin(x)) / kRad; }

// b - a reduced into 0 <= result < 360: how far b lies ahead of a.
double AheadOf(double a, double b) {
  double d = std::fmod(b - a, 360.0);
  if (d < 0) d += 360;
  return d;
}

// Angular distance of a and b, 0..180.
double AngularDistance(double a, double b) {
  const double d = AheadOf(a, b);
  return d > 180 ? 360 - d : d;
}

// The two longitudes whose right ascension has tangent tan g: 0 <= lambda
// < 180 and lambda + 180.
struct LongitudePair {
  float lambda = 0;
  float opposite = 0;
};

LongitudePair LongitudesOfRightAscension(float g, float cos_e) {
  LongitudePair r;
  r.lambda = static_cast<float>(AtanDeg(TanDeg(g) / cos_e));
  if (r.lambda < 0) r.lambda += 180;
  r.opposite = r.lambda + 180;
  if (r.opposite > 360) r.opposite -= 360;
  return r;
}

struct IntermediateCusp {
  int index;
  float offset;  // start value: ramc + offset
  float divisor;
  SemiArc side;
};

constexpr IntermediateCusp kPlacidusOrder[] = {
    {11, 30, 3, SemiArc::kUpper}, {12, 60, 1.5f, SemiArc::kUpper}, {1, 90, 1, SemiArc::kLower},
    {2, 120, 1.5f, SemiArc::kLower}, {3, 150, 3, SemiArc::kLower},
};

// Koch cusps 2 and 3 lie between the ascendant and the IC, 5 and 6 between
// the IC and the descendant. A cusp outside its quadrant whose opposite
// point is inside is replaced by that point.
void KeepInQuadrant(float& cusp, float from, float to) {
  const double span = AheadOf(from, to);
  if (AheadOf(from, cusp) <= span) return;
  float other = cusp + 180;
  if (other >= 360) other -= 360;
  if (AheadOf(from, other) <= span) cusp = other;
}

}  // namespace

float WrapAbove360(float x) { return x > 360 ? x - 360 : x; }

float ReduceRamc(float ramc_raw, float day_offset) {
  const float ramc = 360 * day_offset + ramc_raw;
  if (ramc > 360) {
    // The same as subtracting 360 while above 360: below 2^26 every such
    // subtraction is exact, and fmod is exact.
    const float r = static_cast<float>(std::fmod(static_cast<double>(ramc), 360.0));
    return r == 0 ? 360.0f : r;
  }
  if (ramc < 0) {
    float r = static_cast<float>(std::fmod(static_cast<double>(ramc), 360.0)) + 360;
    if (r >= 360) r -= 360;
    return r;
  }
  return ramc;
}

float MidheavenLongitude(float ramc, float obliquity) {
  const float tan_ramc = static_cast<float>(TanDeg(ramc));
  const float cos_e = static_cast<float>(CosDeg(obliquity));
  float mc = static_cast<float>(AtanDeg(tan_ramc / cos_e));
  if (mc < 0) mc += 180;
  if (ramc > 180) mc += 180;
  return mc;
}

SemiArcResult PlacidusSemiArc(float ramc, float p, float start, float divisor, SemiArc side) {
  SemiArcResult r;
  float g = start;
  while (r.steps < kMaxSemiArcSteps) {
    const float sin_g = static_cast<float>(SinDeg(g));
    const float x = side == SemiArc::kUpper ? -p * sin_g : p * sin_g;
    const double arc = SemiArcDeg(x) / divisor;
    const float next = side == SemiArc::kUpper ? static_cast<float>(ramc + arc) : static_cast<float>(180 + ramc - arc);
    ++r.steps;
    if (!(std::fabs(next - g) >= 0.005f)) break;
    g = next;
  }
  r.right_ascension = g;
  return r;
}

PlacidusResult PlacidusHouses(float ramc, float obliquity, float latitude) {
  PlacidusResult r;
  const float p = static_cast<float>(TanDeg(obliquity) * TanDeg(latitude));
  const float cos_e = static_cast<float>(CosDeg(obliquity));
  const float mc = MidheavenLongitude(ramc, obliquity);
  r.cusp[10] = mc;
  r.chain[0] = mc;
  std::size_t k = 0;
  for (const IntermediateCusp& c : kPlacidusOrder) {
    const float g = PlacidusSemiArc(ramc, p, ramc + c.offset, c.divisor, c.side).right_ascension;
    const LongitudePair pair = LongitudesOfRightAscension(g, cos_e);
    // The cusp is the longitude whose right ascension is g, the one of the
    // two on g's side of the circle (a longitude and its right ascension
    // never differ by more than 2.5 degrees). Where no house is wider than
    // 90 degrees this is the candidate at most 90 degrees ahead of the
    // previous cusp.
    const float cusp = AngularDistance(pair.lambda, g) <= 90 ? pair.lambda : pair.opposite;
    r.chain[++k] = cusp;
    r.cusp[static_cast<std::size_t>(c.index)] = cusp;
  }
  r.cusp[4] = WrapAbove360(180 + r.cusp[10]);
  r.cusp[5] = WrapAbove360(180 + r.cusp[11]);
  r.cusp[6] = WrapAbove360(180 + r.cusp[12]);
  r.cusp[7] = WrapAbove360(180 + r.cusp[1]);
  r.cusp[8] = WrapAbove360(180 + r.cusp[2]);
  r.cusp[9] = WrapAbove360(180 + r.cusp[3]);
  return r;
}

CuspTable EqualHousesFromAries() {
  CuspTable c{};
  for (std::size_t i = 1; i <= 12; ++i) c[i] = 30.0f * static_cast<float>(i - 1);
  return c;
}

CuspTable KochHouses(float ramc, float obliquity, float latitude, float placidus_asc, float placidus_mc) {
  const double tan_phi = TanDeg(latitude);
  const double sin_e = SinDeg(obliquity);
  const double cos_e = CosDeg(obliquity);
  // Ascensional difference of the midheaven.
  const float k = GuardedArcSinDeg(tan_phi * SinDeg(ramc) * TanDeg(obliquity));

  CuspTable c{};
  float addend = 180;
  for (int i = 1; i <= 6; ++i) {
    const float o = static_cast<float>(30 * i + 60);
    const float s = o < 180 ? 1.0f : -1.0f;
    const float m = o < 180 ? o / 90 - 1 : o / 90 - 3;
    const float h = o + ramc + k * m;
    const double sin_h = SinDeg(h);
    if (sin_h < 0) addend = 360;  // and not set back for the following cusps
    float v = static_cast<float>(AtanDeg(sin_h / (cos_e * CosDeg(h) - s * tan_phi * sin_e)));
    // An arctangent is at least -90 degrees: one addend brings it up.
    if (v < 0) v += addend;
    c[static_cast<std::size_t>(i)] = v;
  }

  c[10] = placidus_mc;
  // The ascendant is turned by 180 degrees when it is more than 5 degrees
  // from the Placidus ascendant, measured around the circle (an ascendant
  // just below 360 is next to one just above 0).
  if (AngularDistance(placidus_asc, c[1]) > 5) c[1] = WrapAbove360(c[1] + 180);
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

  // The repairs above assume houses of at most 90 degrees. Where a house is
  // wider they can leave a cusp 180 degrees off, outside its quadrant.
  const float descendant = WrapAbove360(c[1] + 180);
  KeepInQuadrant(c[2], c[1], c[4]);
  KeepInQuadrant(c[3], c[1], c[4]);
  KeepInQuadrant(c[5], c[4], descendant);
  KeepInQuadrant(c[6], c[4], descendant);
  for (std::size_t i : {2, 3, 5, 6})
    if (c[i] < 0) c[i] += 360;

  c[7] = WrapAbove360(180 + c[1]);
  c[8] = WrapAbove360(180 + c[2]);
  c[9] = WrapAbove360(180 + c[3]);
  c[11] = WrapAbove360(180 + c[5]);
  c[12] = WrapAbove360(180 + c[6]);
  return c;
}

float HouseOfLongitude(float x, std::array<float, 21>& house_cusp, float previous) {
  house_cusp[13] = house_cusp[1];
  for (std::size_t h = 1; h <= 12; ++h)
    if (house_cusp[h] <= x && house_cusp[h + 1] > x) return static_cast<float>(h);
  for (std::size_t k = 1; k <= 12; ++k)
    if (house_cusp[k] > 360) house_cusp[k] -= 360;
  for (std::size_t k = 1; k <= 12; ++k)
    if (house_cusp[k + 1] < house_cusp[k]) return static_cast<float>(k);
  return previous;
}

float LimitLatitude(float latitude) {
  // Beyond 64 degrees the semi-arcs of the houses are not defined for every
  // point of the ecliptic; the south is limited as the north is.
  if (latitude > 64) return 64;
  if (latitude < -64) return -64;
  return latitude;
}

}  // namespace orvel::astro
