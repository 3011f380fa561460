// Exact aspects of a moving body to fixed longitudes (the points of a
// natal chart), found between two samples of the body's longitude and
// speed. Pure: the caller samples the sky with the chart's engine and
// refines each moment on it (program/forecast); here the samples are
// joined by the cubic that matches both longitudes and both speeds, the
// cubic is cut where its speed changes sign (a station), and on every
// piece, which runs one way, each aspect longitude it passes is a moment.
// So a retrograde loop gives its three passes, each on its own piece.
//
// The aspects are those the wheel draws: every fraction k/n of the circle
// with a harmonic n of 8 or less, taken either way from the natal point
// (0 and 1/2 once).
#pragma once

#include <array>
#include <cstddef>
#include <span>
#include <vector>

namespace orvel::astro {

struct AspectFraction {
  int numerator = 0;
  int harmonic = 1;
  double Degrees() const { return 360.0 * numerator / harmonic; }
};
inline constexpr std::size_t kTransitAspectCount = 12;
inline constexpr std::array<AspectFraction, kTransitAspectCount> kTransitAspects = {{
    {0, 1}, {1, 2}, {1, 3}, {1, 4}, {1, 5}, {2, 5}, {1, 6}, {1, 7}, {2, 7}, {3, 7}, {1, 8}, {3, 8},
}};

// The longitudes at which a moving body stands in one of the aspects to
// one of the points: each point's longitude plus and minus each aspect,
// reduced into 0..360 and sorted.
struct AspectTarget {
  double longitude = 0;
  int point = 0;   // the index of the point in the longitudes given
  int aspect = 0;  // into kTransitAspects
};
std::vector<AspectTarget> AspectTargets(std::span<const double> point_longitudes);

// A body's longitude (degrees) and speed (degrees a day) at a moment.
struct MotionSample {
  double jd = 0;
  double longitude = 0;
  double speed = 0;
};

// A moment at which the body stands exactly on a target.
struct Crossing {
  double jd = 0;       // by the cubic between the samples
  double speed = 0;    // the cubic's, degrees a day
  double target = 0;   // the target's longitude, 0..360
  std::size_t target_index = 0;  // into the targets given
  double piece_start = 0, piece_end = 0;  // the moments of the one-way piece it lies on
};

// The crossings between samples a and b (a.jd < b.jd; the body moves less
// than 180 degrees between them), in time order, appended to `out`. A
// crossing exactly at b counts, one exactly at a does not, so that
// consecutive intervals count each moment once.
void CrossingsBetween(const MotionSample& a, const MotionSample& b, std::span<const AspectTarget> targets,
                      std::vector<Crossing>& out);

// The signed distance of a longitude from a target, ShortWay(target,
// longitude): -180 < distance <= 180.
double DistanceFrom(double longitude, double target);

}  // namespace orvel::astro
