#include "astro/angles.h"

#include <cmath>

namespace orvel::astro {

namespace {

constexpr double kRad = static_cast<double>(kDegToRad);

// x - 360 trunc(x / 360), exactly, as std::fmod(x, 360) gives it. Below
// 2^40 the quotient's whole part times 360 is exact, and so is the
// difference (a multiple of the ulp of x smaller than 720); a quotient that
// rounded to the next whole number is set right by one turn, also exactly.
// That is many times quicker than fmod's long division of large angles.
double Remainder360(double x) {
  if (!(std::fabs(x) < 0x1p40)) return std::fmod(x, 360.0);
  double r = x - 360.0 * std::trunc(x / 360.0);
  if (x > 0) {
    if (r < 0) r += 360;
    else if (r >= 360) r -= 360;
  } else {
    if (r > 0) r -= 360;
    else if (r <= -360) r += 360;
  }
  return r;
}

}  // namespace

double NormaliseDegrees(double x) {
  // The remainder is exact. So was each subtraction of 9000 or 360 that
  // this reduction used to repeat: it kept a multiple of the ulp of x below
  // |x| (exact while |x| < 2^56). Only the last addition of 360 to a
  // negative remainder rounds, and it is made here the same way.
  if (x > 360) {
    const double r = Remainder360(x);
    return r == 0 ? 360 : r;
  }
  if (x < 0) {
    const double r = Remainder360(x);
    return r == 0 ? 0 : r + 360;
  }
  return x;
}

double ShortWay(double earlier, double now) {
  double d = std::fmod(now - earlier, 360.0);
  if (d > 180) d -= 360;
  if (d <= -180) d += 360;
  return d;
}

double QuadrantArctan(double n, double d) {
  if (d > 0) {
    const double a = AtanDeg(n / d);
    return a < 0 ? a + 360 : a;
  }
  if (d < 0) return AtanDeg(n / d) + 180;
  if (n > 0) return 90;
  if (n < 0) return 270;
  return 0;
}

DegMinSec DegMinSecFields(double x) {
  DegMinSec out;
  out.whole = std::trunc(x);
  const float m = static_cast<float>(60 * (x - out.whole));
  out.seconds = std::floor(60 * (static_cast<double>(m) - std::trunc(static_cast<double>(m))));
  out.minutes = std::trunc(m);
  return out;
}

float ArcSinDeg(double x) { return static_cast<float>(std::atan(x / std::sqrt(1 - x * x)) / kRad); }

double SolveKeplerDeg(double m_deg, double e) {
  const double e_deg = e / kRad;
  double e0 = m_deg;
  double e1 = e0;
  for (int step = 0; step < kKeplerMaxSteps; ++step) {
    e1 = e0 + (m_deg + e_deg * SinDeg(e0) - e0) / (1 - e * CosDeg(e0));
    if (std::fabs(e1 - e0) <= 0.00001) return e1;
    e0 = e1;
  }
  return e1;
}

double TrueAnomalyDeg(double eccentric_anomaly_deg, double e) {
  const double t = TanDeg(eccentric_anomaly_deg / 2) * std::sqrt((1 + e) / (1 - e));
  return NormaliseDegrees(2 * std::atan(t) / kRad);
}

}  // namespace orvel::astro
