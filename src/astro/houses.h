// House cusps: Placidus by the semi-arc iteration, Koch by its closed
// formula with quadrant repairs, equal houses for the person code "0", the
// house of a longitude, and the latitude limit of the charts.
//
// The functions take plain arguments (right ascension of the midheaven,
// obliquity, latitude, all in degrees); the house stage of the program
// (program/house_stage) applies them to the chart and prints the cusp tables.
//
// Every value is single precision where it is stored; the trigonometry goes
// through the single-precision kDegToRad. The semi-arc uses 1.5708 in place
// of pi/2 and the arcsine atan(x / sqrt(1 - x*x)), as the chart always has.
//
// Quadrants. Near the 64-degree limit a house can be wider than 90 degrees.
// The cusps are therefore not chosen by "at most 90 degrees ahead of the
// previous cusp" alone: a Placidus cusp is the longitude whose right
// ascension is the iterated one, and a Koch cusp is the one that keeps the
// houses in order. Wherever the plain rules pick the right cusp the result
// is the same number.
//
// Domain. The houses need |tan(latitude) tan(obliquity)| < 1; the chart
// limits the latitude to 64 degrees north and south. Given anything else the
// functions still end and take no square root of a negative number: the
// semi-arc iteration stops after kMaxSemiArcSteps steps and the arcsine
// arguments are held within -1..1 (then the cusps are not meaningful).
#pragma once

#include <array>

namespace orvel::astro {

// Cusps 1..12 of one house system; element 0 is not used.
using CuspTable = std::array<float, 13>;

// Cap of one semi-arc iteration. At 64 degrees a cusp converges in well
// under a hundred steps; the cap only ends the iteration where the
// semi-arcs are not defined.
inline constexpr int kMaxSemiArcSteps = 1000;

// If x > 360, x - 360, otherwise x (one subtraction only).
float WrapAbove360(float x);

// ramc = 360 day_offset + ramc_raw, reduced by whole turns into 0 < ramc <=
// 360 (360 stays 360). A negative sum is brought up into 0 <= ramc < 360.
float ReduceRamc(float ramc_raw, float day_offset);

// Ecliptic longitude of the midheaven: atan(tan ramc / cos obliquity), in
// the half of the circle that ramc is in (0..180 for ramc <= 180).
float MidheavenLongitude(float ramc, float obliquity);

enum class SemiArc { kUpper, kLower };

struct SemiArcResult {
  float right_ascension = 0;  // the value kept when the iteration stopped
  int steps = 0;              // new values computed
};

// One intermediate Placidus cusp: iterates its right ascension g from the
// start value until two successive values differ by less than 0.005 degree
// and keeps the earlier of the two. p = tan(obliquity) tan(latitude);
// divisor 3 or 1.5 (1 for the ascendant).
SemiArcResult PlacidusSemiArc(float ramc, float p, float start, float divisor, SemiArc side);

struct PlacidusResult {
  CuspTable cusp{};
  std::array<float, 6> chain{};  // MC, 11, 12, 1, 2, 3: the chart's cusp_chain[0..5]
};

// Placidus cusps for ramc already reduced into 0..360.
PlacidusResult PlacidusHouses(float ramc, float obliquity, float latitude);

// Equal houses from 0 Aries: cusp i = 30 (i - 1), for the person code "0".
CuspTable EqualHousesFromAries();

// Koch cusps. The midheaven and the ascendant's half of the circle come from
// the Placidus cusps of the same chart (placidus_mc, placidus_asc).
CuspTable KochHouses(float ramc, float obliquity, float latitude, float placidus_asc, float placidus_mc);

// House number 1..12 of longitude x: the house whose cusp is at or below x
// and whose next cusp is above it, or else the house that spans 0 degrees.
// house_cusp is the chart's array of cusps (0..20, cusps 1..12). Writes
// house_cusp[13] (a copy of cusp 1) and reduces cusps above 360 by 360 in
// place. Returns `previous` if no house is found (cusps not around the
// circle).
float HouseOfLongitude(float x, std::array<float, 21>& house_cusp, float previous);

// The latitude the chart uses: limited to 64 degrees north and south.
float LimitLatitude(float latitude);

}  // namespace orvel::astro

