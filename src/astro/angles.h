// Angle and time routines of the astronomy engine: the constants, the
// reduction of an angle into one turn, the short way between two angles,
// the two-argument arctangent, the
// arithmetic of the degrees-minutes-seconds printer, the arcsine in degrees
// and Kepler's equation by the Newton rule.
//
// Every longitude handed out of the engine is in degrees. Radians appear only
// as the argument of a sine, cosine or tangent and as the result of an
// arctangent; the conversion always goes through the single-precision
// kDegToRad, and the products it enters are formed in double precision.
#pragma once

#include <cmath>

namespace orvel::astro {

inline constexpr double kPi = 3.14159265358979323846;  // 4 atan(1)
inline constexpr double kTwoPi = 2.0 * kPi;
// pi / 180 rounded to single precision: the only degree-radian factor.
inline constexpr float kDegToRad = static_cast<float>(kPi / 180.0);
inline constexpr double kArcsecPerRadian = 206264.8062470964;

// sin, cos and tan of an angle in degrees, through kDegToRad, and the
// arctangent in degrees, atan(x) / kDegToRad. Inline, so that the compiler
// can evaluate the sine and cosine of one angle together.
inline double SinDeg(double degrees) { return std::sin(degrees * static_cast<double>(kDegToRad)); }
inline double CosDeg(double degrees) { return std::cos(degrees * static_cast<double>(kDegToRad)); }
inline double TanDeg(double degrees) { return std::tan(degrees * static_cast<double>(kDegToRad)); }
inline double AtanDeg(double x) { return std::atan(x) / static_cast<double>(kDegToRad); }

// Reduces x into 0 <= x <= 360 in one step: a positive x above 360 into
// 0 < x <= 360 (a positive exact multiple of 360 stays 360), a negative x
// into 0 <= x <= 360 (-360 becomes 0; a negative x within a rounding of a
// multiple of 360 becomes 360). The same number as subtracting or adding
// 9000 and then 360 while out of range, for every |x| < 2^56, where each
// such step is exact. Infinity and NaN give NaN.
double NormaliseDegrees(double x);

// now - earlier taken the short way round the circle, in -180 < d <= 180:
// the change of a longitude, or (earlier the target) the signed distance of
// a longitude from a target.
double ShortWay(double earlier, double now);

// Two-argument arctangent in degrees, 0 <= result < 360: its sine has the
// sign of n and its cosine the sign of d; (0, 0) gives 0.
double QuadrantArctan(double n, double d);

// The three numbers that PrintDegMinSec shows with the mask "-## ## ##":
// whole units (truncated toward zero), whole minutes and floored seconds.
// The minutes are held in single precision, and the seconds are never
// carried into the next minute (5.999 gives 5, 59, 56).
struct DegMinSec {
  double whole = 0;
  float minutes = 0;
  double seconds = 0;
};
DegMinSec DegMinSecFields(double x);

// Arcsine in degrees, atan(x / sqrt(1 - x*x)) / kDegToRad, single result;
// |x| < 1.
float ArcSinDeg(double x);

// Kepler's equation by the Newton rule, in degrees: mean anomaly m_deg and
// eccentricity e give the eccentric anomaly. Iterates while successive
// values differ by more than 0.00001 degree, at most kKeplerMaxSteps times:
// for eccentricities up to 0.3 (the series stay below 0.21) it converges
// within 4 steps from any mean anomaly (a grid of 0.01 degree), so the cap
// only ends a Newton rule that diverges, at an eccentricity of 1 or more
// far outside the years of the series.
inline constexpr int kKeplerMaxSteps = 50;
double SolveKeplerDeg(double m_deg, double e);

// True anomaly in degrees, normalised: 2 atan(tan(E/2) sqrt((1+e)/(1-e))).
double TrueAnomalyDeg(double eccentric_anomaly_deg, double e);

}  // namespace orvel::astro
