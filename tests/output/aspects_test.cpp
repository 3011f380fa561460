#include "output/aspects.h"

#include <gtest/gtest.h>

#include <cmath>

#include "console/console.h"
#include "console/front_end.h"
#include "grid_text.h"
#include "scripted_console.h"
#include "state/chart_state.h"
#include "state/initial_state.h"
#include "text/cp866.h"

namespace orvel::output {
namespace {

using orvel::testing::GridShows;
using orvel::testing::RunScripted;

class Aspects : public ::testing::Test {
 protected:
  void SetUp() override { InitialiseChartState(chart); }
  static AspectTable Table() { return ChartAspectTable(); }
};

TEST_F(Aspects, ZoneHarmonicAndStrengthOfSeparations) {
  struct Case {
    float separation;
    int harmonic;
    int strength;
  };
  // Zones run between the mediants of neighbouring fractions: the square's
  // from 86.897 (7/27 and 1/4) to 92.903 (1/4 and 6/25).
  const Case cases[] = {
      {88, 4, 4},       // 3.556
      {118, 3, 5},      // 4.833
      {178, 2, 7},      // 6.778
      {5, 1, 6},        // 5.972
      {12.41f, 1, 0},   // the conjunction's zone ends at 360/29 = 12.414
      {12.42f, 28, 0},  // the 1/28 aspect (12.857, zone from 12.414), not drawn
      {0, 1, 10},
      {180, 2, 10},
      {95, 19, 5},      // 5/19 (94.737, zone 93.913 to 95.294), not a square
      {90, 4, 10},
      {51.43f, 7, 10},  // the septile
  };
  for (const Case& c : cases) {
    const int k = AspectZone(Table(), c.separation);
    EXPECT_EQ(chart.aspect_denominator[static_cast<std::size_t>(k)], c.harmonic) << c.separation;
    EXPECT_EQ(AspectStrength(Table(), c.separation, k), c.strength) << c.separation;
  }
  EXPECT_EQ(AspectZone(Table(), 0), 99);
  EXPECT_EQ(AspectZone(Table(), 180), 1);
}

TEST_F(Aspects, ABoundaryBelongsToTheLargerAspectUnlessTheEdgeIsCounted) {
  for (int k = 1; k <= 98; ++k) {
    const float boundary = chart.aspect_boundary[static_cast<std::size_t>(k)];
    EXPECT_EQ(AspectZone(Table(), boundary, ZoneEdge::kBelow), k + 1) << k;
    EXPECT_EQ(AspectZone(Table(), boundary, ZoneEdge::kAtOrBelow), k) << k;
  }
}

TEST_F(Aspects, FamiliesColoursAndLineStyles) {
  struct Case {
    int harmonic, family, colour;
    bool dotted;
  };
  const Case cases[] = {{1, 1, 8, false}, {2, 2, 7, false},  {4, 2, 7, false}, {8, 2, 7, true}, {3, 3, 12, false},
                        {6, 3, 12, false}, {5, 5, 2, false}, {7, 7, 9, true},  {9, 0, 0, true}, {28, 0, 0, true}};
  for (const Case& c : cases) {
    EXPECT_EQ(AspectFamily(c.harmonic), c.family) << c.harmonic;
    EXPECT_EQ(FamilyColour(c.family), c.colour) << c.harmonic;
    if (c.family != 0) {
      EXPECT_EQ(DottedHarmonic(c.harmonic), c.dotted) << c.harmonic;
    }
  }
  // A third of the separation beyond 60 degrees, half of it below; halves to even.
  EXPECT_EQ(DottedSteps(61), 20);
  EXPECT_EQ(DottedSteps(60), 30);
  EXPECT_EQ(DottedSteps(45), 22);
  EXPECT_EQ(DottedSteps(51), 26);
}

TEST_F(Aspects, ExpectedCountsOfSingleChartsAndCombinations) {
  struct Case {
    float chart_kind, last;
    int first;
    float family[5];  // families 1, 2, 3, 5, 7
    float total;
  };
  // Worked by hand: P = pairs / 180 with 105 pairs among points 1..15 (120
  // with the Ascendant), 15 x 15 for a combination; the nodes' (and the
  // angles') oppositions are taken off family 2 at 6.207/180 per partner.
  const Case cases[] = {
      {ChartKind::kNatal, 15, 1, {7.2415f, 9.6293f, 7.0076f, 5.3883f, 5.7313f}, 35.791f},
      {ChartKind::kNatal, 15, 0, {8.2760f, 11.0493f, 8.0087f, 6.1580f, 6.5500f}, 40.904f},
      {ChartKind::kCombination, 15, 1, {15.5175f, 21.4717f, 15.0162f, 11.5463f, 12.2812f}, 76.695f},
      {ChartKind::kNatal, 19, 1, {11.7933f, 15.0426f, 11.4123f, 8.7752f, 9.3337f}, 58.2882f},
      // A star chart is a single chart.
      {ChartKind::kStarChart, 15, 1, {7.2415f, 9.6293f, 7.0076f, 5.3883f, 5.7313f}, 35.791f},
  };
  for (const Case& c : cases) {
    const auto e = ExpectedCounts(c.chart_kind, c.last, c.first);
    const int families[] = {1, 2, 3, 5, 7};
    for (int k = 0; k < 5; ++k) EXPECT_NEAR(e[static_cast<std::size_t>(families[k])], c.family[k], 2e-4) << k;
    EXPECT_NEAR(e[0], c.total, 2e-3);
    for (const std::size_t unused : {4, 6, 8, 9}) EXPECT_EQ(e[unused], 0.0f);
  }
}

TEST_F(Aspects, ScoresOfASingleChartCountEveryPairForBothPoints) {
  WheelLongitudes points{};
  // Eleven points on one degree: 55 conjunctions of strength 10.
  for (std::size_t i = 1; i <= 11; ++i) points[i] = 200;
  SingleScores s = ScoreSingleChart(Table(), points, false);
  EXPECT_EQ(s.total, 550);
  for (std::size_t i = 1; i <= 11; ++i) EXPECT_EQ(s.score[i], 100) << i;
  // Oppositions are scored too, the nodes' included.
  points[11] = 20;
  s = ScoreSingleChart(Table(), points, false);
  EXPECT_EQ(s.score[11], 100);
  EXPECT_EQ(s.total, 550);
}

TEST_F(Aspects, TwoEqualChartsCombinedMeetEachPointWithItsCopy) {
  chart.chart_kind = ChartKind::kSecondChart;
  for (std::size_t i = 0; i <= 19; ++i) chart.point_longitude[i] = chart.other_chart_longitude[i] = 17.5f * i;
  RunScripted({}, [] {
    console::EnterGraphics();
    for (int i = 1; i <= 15; ++i) AspectPair(i, i);
  });
  for (std::size_t i = 1; i <= 15; ++i) {
    EXPECT_EQ(chart.pair_harmonic[i][i], 1) << i;
    EXPECT_EQ(chart.pair_family[i][i], 1) << i;
  }
  EXPECT_EQ(chart.family_count[1], 15);
  // Scored: the Moon at 100 meets only its copy (100 degrees from the other
  // points, all at 0, is the 5/18 aspect, not scored).
  WheelLongitudes both{};
  both[1] = 100;
  const OverlayScores s = ScoreOverlay(Table(), both, both, false);
  EXPECT_EQ(s.this_chart[1], 10);
  EXPECT_EQ(s.first_chart[1], 10);
  EXPECT_EQ(s.this_chart, s.first_chart);
}

TEST_F(Aspects, PairsAreDrawnInTheirFamiliesAndSuppressedOppositionsAreNot) {
  chart.point_longitude[1] = 0;    // Moon
  chart.point_longitude[5] = 90;   // Mars: a square to the Moon
  chart.point_longitude[12] = 40;  // Rahu
  chart.point_longitude[13] = 220; // Ketu, always opposite
  chart.point_longitude[6] = 180;  // Jupiter: opposite the Moon
  RunScripted({}, [] {
    console::EnterGraphics();
    AspectPair(1, 5);
    AspectPair(12, 13);
    AspectPair(1, 6);
  });
  const console::ScreenView view = console::ShownScreen();
  // The square: a solid line from (160, 240) to (320, 400) in light grey.
  EXPECT_EQ(chart.pair_family[5][1], 2);
  EXPECT_EQ(view.pixels->At(160, 240), 7);
  EXPECT_EQ(view.pixels->At(240, 320), 7);
  EXPECT_EQ(view.pixels->At(320, 400), 7);
  EXPECT_EQ(chart.pair_line[2][5][1], 320);
  EXPECT_EQ(chart.pair_line[3][5][1], 400);
  // Rahu and Ketu: classified, never drawn.
  EXPECT_EQ(chart.pair_harmonic[13][12], 2);
  EXPECT_EQ(chart.pair_family[13][12], 0);
  EXPECT_FLOAT_EQ(chart.pair_separation[13][12], 180);
  // The Moon's opposition to Jupiter is drawn.
  EXPECT_EQ(chart.pair_family[6][1], 2);
  EXPECT_EQ(chart.family_count[2], 2);
}

TEST_F(Aspects, DottedLinesStepFromTheFirstPointAndEndOnTheSecond) {
  struct Case {
    int x1, y1, x2, y2, n;
    std::vector<std::pair<int, int>> dots;
  };
  const Case cases[] = {
      {0, 0, 10, 0, 5, {{0, 0}, {2, 0}, {4, 0}, {6, 0}, {8, 0}, {10, 0}}},
      {0, 0, 3, 9, 3, {{0, 0}, {1, 3}, {2, 6}, {3, 9}}},           // the y axis leads
      {10, 10, 0, 5, 4, {{10, 10}, {8, 9}, {5, 8}, {3, 6}, {0, 5}}},  // backwards, halves upwards
  };
  for (const Case& c : cases) {
    RunScripted({}, [&] {
      console::EnterGraphics();
      DottedLine(c.x1, c.y1, c.x2, c.y2, c.n, 9);
    });
    const auto* p = console::ShownScreen().pixels;
    int lit = 0;
    for (int y = 0; y <= 10; ++y)
      for (int x = 0; x <= 10; ++x) lit += p->At(x, y) == 9;
    EXPECT_EQ(lit, static_cast<int>(c.dots.size())) << c.x1 << "," << c.y1 << " -> " << c.x2 << "," << c.y2;
    for (const auto& [x, y] : c.dots) EXPECT_EQ(p->At(x, y), 9) << x << ", " << y;
  }
}

TEST_F(Aspects, AFamilyWithoutAspectsPrintsNoneAndMinusTen) {
  chart.family_expected = {30, 5, 5, 5, 0, 5, 0, 5, 0, 0};
  chart.family_count[1] = 10;  // twice as many conjunctions as chance gives
  RunScripted({}, [] {
    console::EnterGraphics();
    AspectFamilyTable();
  });
  const auto& p = *console::ShownScreen().pixels;
  EXPECT_TRUE(GridShows(p, 6, 4, "10  10"));
  EXPECT_TRUE(GridShows(p, 7, 4, " 0 -10"));
  EXPECT_TRUE(GridShows(p, 10, 4, " 0 -10"));
  EXPECT_TRUE(GridShows(p, 12, 3, " 10  -7"));  // 10 of the 30 expected in all
  for (const int16_t count : chart.family_count) EXPECT_EQ(count, 0);
}

TEST_F(Aspects, TheScoreColumnMarksEachRetrogradePointBesideItsOwnSymbol) {
  for (std::size_t i = 1; i <= 11; ++i) chart.point_longitude[i] = 30.0f * i + 1.3f * i * i;
  chart.motion_flag[2] = 1;  // Mercury in the drawing order
  chart.motion_flag[7] = 2;  // a stationary mark shows no letter here
  RunScripted({}, [] {
    console::EnterGraphics();
    PointScoreTable();
  });
  const auto& p = *console::ShownScreen().pixels;
  for (int i = 1; i <= 11; ++i) EXPECT_TRUE(GridShows(p, 3 + i, 79, i == 2 ? "R" : " ")) << i;
  for (std::size_t i = 1; i <= 11; ++i) EXPECT_EQ(chart.point_score[i], 0);
  EXPECT_EQ(chart.score_total, 0);
}

}  // namespace
}  // namespace orvel::output
