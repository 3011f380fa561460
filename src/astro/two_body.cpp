#include "astro/two_body.h"

#include <cmath>

#include "astro/angles.h"
#include "astro/calendar.h"

namespace orvel::astro {

namespace {

constexpr double kDegreesPerRadian = 57.29578;
constexpr double kEpsilon = 2.220446049250313e-16;
constexpr double kKeplerTolerance = 8 * kEpsilon;
constexpr int kKeplerMaxIterations = 1000;

double Centuries2000(double mjd) { return (mjd - kMjdJ2000) / 36525; }

double MjdOf(double jd, float day_offset) { return jd + static_cast<double>(day_offset) - 2400000.5; }

Vec3 EclipticToEquatorial(const Vec3& v, const SinCos& eps) {
  return {v.x, v.y * eps.cos - v.z * eps.sin, v.y * eps.sin + v.z * eps.cos};
}

double EquinoxMjd(EquinoxCode code) {
  switch (code) {
    case EquinoxCode::kJ2000:
      return kMjdJ2000;
    case EquinoxCode::kB1950:
      return kMjdB1950;
    case EquinoxCode::kB1900:
      return kMjdB1900;
    case EquinoxCode::kOfDate:
      break;
  }
  return 0;
}

}  // namespace

LoadedElements LoadOrbitalElements(TwoBody body, double t2) {
  LoadedElements out;
  OrbitalElements& el = out.elements;
  double mean_longitude = 0;
  double perihelion_longitude = 0;
  switch (body) {
    case TwoBody::kEarth:
      el.a = 1.00000101778;
      el.e = 0.016708617 - 0.00004204 * t2 - 0.0000001236 * t2 * t2;
      el.i = 0;  // 0 arc seconds
      mean_longitude = (361679.215 + 129602771.363 * t2 + 1.0932 * t2 * t2) / kArcsecPerRadian;
      perihelion_longitude = (370574.453 + 6190.339 * t2 + 1.655 * t2 * t2) / kArcsecPerRadian;
      el.node = 0;
      out.equinox = EquinoxCode::kOfDate;
      break;
    case TwoBody::kPluto:
      el.a = 39.33948;
      el.e = 0.2461714;
      el.i = 17.14497 / kDegreesPerRadian;
      // 36525 t2 + 4144.5: days since MJD 47400.0, the epoch of the elements.
      mean_longitude = (222.45888 + 0.003994488 * (36525 * t2 + 4144.5)) / kDegreesPerRadian;
      perihelion_longitude = 224.1099 / kDegreesPerRadian;
      el.node = 110.2736 / kDegreesPerRadian;
      out.equinox = EquinoxCode::kJ2000;
      break;
    case TwoBody::kChiron:
      el.a = 13.6192825;
      el.e = 0.3808285;
      el.i = 6.94403 / kDegreesPerRadian;
      el.node = 208.72482 / kDegreesPerRadian;
      perihelion_longitude = 339.80742 / kDegreesPerRadian + el.node;
      // 36525 t2 + 5544.5: days since MJD 46000.0, the epoch of the elements.
      mean_longitude = 279.236 / kDegreesPerRadian + perihelion_longitude +
                       0.01960978 * (36525 * t2 + 5544.5) / kDegreesPerRadian;
      out.equinox = EquinoxCode::kB1950;
      break;
  }
  el.m = mean_longitude - perihelion_longitude;
  el.omega = perihelion_longitude - el.node;
  return out;
}

double EccentricAnomaly(double mean_anomaly, double e) {
  const double m = mean_anomaly - kTwoPi * std::floor(mean_anomaly / kTwoPi);
  const double s = std::sin(m);
  const double sign = s > 0 ? 1.0 : (s < 0 ? -1.0 : 0.0);
  double e0 = m + 0.85 * e * sign;
  for (int n = 0; n < kKeplerMaxIterations; ++n) {
    const double e1 = m + e * std::sin(e0);
    const double e2 = m + e * std::sin(e1);
    const double d = e0 - 2 * e1 + e2;
    if (std::fabs(d) < kKeplerTolerance) break;
    const double delta = (e1 - e0) * (e1 - e0) / d;
    e0 = e0 - delta;
    if (std::fabs(delta) < kKeplerTolerance) break;
  }
  return e0;
}

Vec3 ElementsToPosition(const OrbitalElements& el) {
  const double e = el.e;
  const double ecc = EccentricAnomaly(el.m, e);
  const double q = 1 - e * std::cos(ecc);
  const double sin_nu = std::sin(ecc) * std::sqrt(1 - e * e) / q;
  const double cos_nu = (std::cos(ecc) - e) / q;
  const double r = el.a * q;
  const double sin_w = std::sin(el.omega), cos_w = std::cos(el.omega);
  const double sin_u = cos_w * sin_nu + sin_w * cos_nu;
  const double cos_u = cos_w * cos_nu - sin_w * sin_nu;
  const double sin_node = std::sin(el.node), cos_node = std::cos(el.node);
  const double sin_i = std::sin(el.i), cos_i = std::cos(el.i);
  return {r * (cos_node * cos_u - sin_node * sin_u * cos_i), r * (sin_node * cos_u + cos_node * sin_u * cos_i),
          r * sin_u * sin_i};
}

SinCos ObliquitySinCos(double mjd) {
  const double t2 = Centuries2000(mjd);
  const double eps =
      (23 * 3600 + 26 * 60 + 21.448 - 46.815 * t2 - 0.00059 * t2 * t2 + 0.001813 * t2 * t2 * t2) / kArcsecPerRadian;
  return {std::sin(eps), std::cos(eps)};
}

Vec3 PrecessVector(const Vec3& v, double t1, double t2) {
  const double t0 = (t1 - kMjdJ2000) / 36525;
  const double t = (t2 - t1) / 36525;
  const double t_2 = t * t, t_3 = t_2 * t;
  const double rate = 2306.2181 + 1.39656 * t0 - 0.000139 * t0 * t0;
  const double zeta = (rate * t + (0.30188 - 0.000344 * t0) * t_2 + 0.017998 * t_3) / kArcsecPerRadian;
  const double z = (rate * t + (1.09468 + 0.000066 * t0) * t_2 + 0.018203 * t_3) / kArcsecPerRadian;
  const double theta = ((2004.3109 - 0.8533 * t0 - 0.000217 * t0 * t0) * t - (0.42665 + 0.000217 * t0) * t_2 -
                        0.041833 * t_3) /
                       kArcsecPerRadian;
  const double cz = std::cos(z), sz = std::sin(z);
  const double ct = std::cos(theta), st = std::sin(theta);
  const double cze = std::cos(zeta), sze = std::sin(zeta);
  Vec3 out;
  out.x = (cz * ct * cze - sz * sze) * v.x - (cz * ct * sze + sz * cze) * v.y - cz * st * v.z;
  out.y = (sz * ct * cze + cz * sze) * v.x - (sz * ct * sze - cz * cze) * v.y - sz * st * v.z;
  out.z = cze * st * v.x - sze * st * v.y + ct * v.z;
  return out;
}

Polar CartesianToPolar(const Vec3& v) {
  Polar p;
  const double rho = std::sqrt(v.x * v.x + v.y * v.y);
  p.distance = std::sqrt(v.x * v.x + v.y * v.y + v.z * v.z);
  p.declination = std::atan(v.z / rho);
  double alpha = std::atan(v.y / v.x);
  if (v.x < 0) alpha += v.y < 0 ? kPi : -kPi;
  if (alpha < 0) alpha += kTwoPi;
  p.right_ascension = alpha;
  return p;
}

Vec3 TwoBodyGeocentric(TwoBody body, double mjd) {
  const double t2 = Centuries2000(mjd);
  const SinCos eps = ObliquitySinCos(mjd);
  const Vec3 earth = EclipticToEquatorial(ElementsToPosition(LoadOrbitalElements(TwoBody::kEarth, t2).elements), eps);
  const LoadedElements loaded = LoadOrbitalElements(body, t2);
  Vec3 v = EclipticToEquatorial(ElementsToPosition(loaded.elements), eps);
  if (loaded.equinox != EquinoxCode::kOfDate) v = PrecessVector(v, EquinoxMjd(loaded.equinox), mjd);
  return {v.x - earth.x, v.y - earth.y, v.z - earth.z};
}

float TwoBodyLongitude(TwoBody body, double jd, float day_offset, float birth_year) {
  const double mjd = MjdOf(jd, day_offset);
  Vec3 g = TwoBodyGeocentric(body, mjd);
  g = PrecessVector(g, mjd, birth_year < 1986 ? kMjdB1950 : kMjdJ2000);
  const Polar p = CartesianToPolar(g);
  const float alpha = static_cast<float>(p.right_ascension * 360 / kTwoPi);
  const float delta = static_cast<float>(p.declination * 360 / kTwoPi);
  const double t = (jd - kJd1900) / 36525;
  const double eps = 23.452294 - 0.0130125 * t - 0.00000164 * t * t;
  return static_cast<float>(
      QuadrantArctan(CosDeg(eps) * SinDeg(alpha) + SinDeg(eps) * TanDeg(delta), CosDeg(alpha)));
}

}  // namespace orvel::astro
