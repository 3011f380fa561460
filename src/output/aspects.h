// Aspects without orbs: the separations from 0 to 180 degrees are cut into
// 99 adjacent zones, one per aspect fraction of the start-up table, so every
// separation belongs to exactly one aspect. Aspects whose harmonic (the
// fraction's denominator) is at most 8 are drawn as lines inside the wheel
// and counted by family against what random positions would give; every
// point is scored by how exact its aspects are.
//
// The classification and the scores are pure (the aspect table and the
// longitudes come in as arguments); the procedures at the end draw and print
// them over the chart state on the graphics screen.
#pragma once

#include <array>
#include <cstdint>

#include "state/chart_state.h"

namespace orvel::output {

// The aspect table of the start-up tables.
struct AspectTable {
  const Bounded<int16_t, 99>& denominator;
  const Bounded<float, 99>& angle;
  const Bounded<float, 99>& boundary;  // boundary[99] is 0
};
AspectTable ChartAspectTable();

// Which side of a boundary a separation equal to it falls on. The
// combination's score table, and only it, counts a boundary to the smaller
// aspect below it.
enum class ZoneEdge { kBelow, kAtOrBelow };

// The separation of two longitudes, folded into 0..180.
float Separation(float a, float b);

// The aspect k in 1..99 whose zone holds the separation s: the first k with
// boundary[k] < s (or <= s); a separation of 0 is the conjunction, 99.
int AspectZone(const AspectTable& table, float s, ZoneEdge edge = ZoneEdge::kBelow);

// 10 at the exact aspect angle down to 0 at the zone's edge, rounded halves
// to even.
int AspectStrength(const AspectTable& table, float s, int k);

// Harmonics up to 8 are drawn and scored.
inline constexpr int kLastDrawnHarmonic = 8;

// The family code of a drawn harmonic: 1 (conjunction), 2 (2, 4, 8),
// 3 (3, 6), 5, 7; 0 for a harmonic that is not drawn.
int AspectFamily(int harmonic);
// The family codes in the order of the family table.
inline constexpr std::array<int, 5> kFamilies = {1, 2, 3, 5, 7};
// The line colour of a family.
int FamilyColour(int family);
// Harmonics 7 and above are dotted lines.
inline bool DottedHarmonic(int harmonic) { return harmonic >= 7; }
// Dots of a dotted line for a separation: s/3 beyond 60 degrees, else s/2.
int DottedSteps(float separation);

// Oppositions to the Ascendant, the nodes, Selena, Lilith and the Midheaven
// are never drawn (Rahu and Ketu always stand 180 degrees apart).
bool OppositionSuppressed(int i, int j);

// Whether the aspect of harmonic h between points i and j is drawn at the
// depth of the aspect tables (harmonics up to 4 times it: 8 at depth 2),
// the suppressed oppositions left out.
bool AspectDrawn(int harmonic, int i, int j, float aspect_level);

// The aspect between point i at longitude a and point j at b: the
// separation, its zone and harmonic, and whether it is drawn, with its
// family when it is.
struct PairAspect {
  float separation = 0;
  int zone = 0;
  int harmonic = 0;
  bool drawn = false;
  int family = 0;
};
PairAspect ClassifyPair(const AspectTable& table, float a, float b, int i, int j, float aspect_level);

// The expected number of drawn aspects per family code (index 0: the
// total), for separations falling uniformly between 0 and 180 degrees: the
// pairs among the points first_point..table_last_point of a single chart,
// or table_last_point squared for a combination (each point of one chart
// against every point of the other).
std::array<float, 10> ExpectedCounts(float chart_kind, float table_last_point, int first_point);

// The deviation printed beside a count, in tenths: 0 as many as chance
// gives, 10 twice as many, -10 none.
float Deviation(float count, float expected);

// The deviation printed beside the score total.
inline float ScoreDeviation(float total) { return total / 11 - 10; }

// Longitudes in the drawing order of the wheel, 0..20.
using WheelLongitudes = Bounded<float, 20>;
using PointScores = Bounded<int16_t, 20>;

struct SingleScores {
  PointScores score{};  // points 1..11, and with 19 points also 12 and 14..19
  float total = 0;      // over the pairs of points 1..11
};
// The score column of a single chart; with_extra_points adds the scores of
// points 12 and 14..19 (the synastry horoscope).
SingleScores ScoreSingleChart(const AspectTable& table, const WheelLongitudes& points, bool with_extra_points);

struct OverlayScores {
  PointScores this_chart{};   // the chart shown over the first
  PointScores first_chart{};
  float total = 0;
};
// The score columns of a combination: every point 1..11 of the chart shown
// against every point 1..11 of the first, by the <= form of the zones.
OverlayScores ScoreOverlay(const AspectTable& table, const WheelLongitudes& shown, const WheelLongitudes& first,
                           bool with_extra_points);

// --- Drawing over the chart state ---------------------------------------

// Classifies the pair (point i of the chart shown, point j of the same chart
// or, while a combination is shown, of the first chart); draws and counts
// its line when it is due. Records separation, harmonic, family and line.
void AspectPair(int i, int j);
// About n dots from (x1, y1) towards (x2, y2), plus (x2, y2) itself. The two
// points differ.
void DottedLine(int x1, int y1, int x2, int y2, int n, int colour);
// Draws the line of a recorded pair again in `colour` (0 erases it).
void RedrawPairLine(int i, int j, int colour);
// family_expected for the chart about to be drawn.
void ExpectedAspectCounts();
// The boxes beside the family rows and the frame of the family table.
void AspectLegend();
// The family rows and the total, then the counts cleared.
void AspectFamilyTable();
// The score column of a single chart, then the scores cleared.
void PointScoreTable();
// The two score columns of a combination, then the scores cleared.
void OverlayScoreTable();
// The score rows of points 12 and 14..19, shown with 19 points.
void ExtraScoreRows();

}  // namespace orvel::output
