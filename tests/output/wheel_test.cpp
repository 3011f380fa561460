#include "output/wheel.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "console/console.h"
#include "console/cp866.h"
#include "console/fatal.h"
#include "console/front_end.h"
#include "frame/startup_tables.h"
#include "grid_text.h"
#include "output/display_modes.h"
#include "output/mode_menu.h"
#include "scratch_directory.h"
#include "scripted_console.h"
#include "state/chart_state.h"

namespace orvel::output {
namespace {

using orvel::testing::GridShows;
using orvel::testing::RunScripted;

const console::GraphicsScreen& Pixels() { return *console::ShownScreen().pixels; }

int CountColour(int colour) {
  int n = 0;
  for (int y = 0; y < console::kGraphicsHeight; ++y)
    for (int x = 0; x < console::kGraphicsWidth; ++x) n += Pixels().At(x, y) == colour;
  return n;
}

class Wheel : public ::testing::Test {
 protected:
  void SetUp() override {
    InitialiseChartState(chart);
    chart.pen_on = 1;
  }
};

TEST_F(Wheel, GeometryPutsAriesAtTheLeftAndTheZodiacCounterClockwise) {
  EXPECT_EQ(WheelPoint(0, 162), (ScreenPoint{158, 240}));
  EXPECT_EQ(WheelPoint(90, 162), (ScreenPoint{320, 402}));
  EXPECT_EQ(WheelPoint(180, 162), (ScreenPoint{482, 240}));
  EXPECT_EQ(WheelPoint(270, 162), (ScreenPoint{320, 78}));
  EXPECT_EQ(SymbolCorner(0, 180), (ScreenPoint{134, 232}));
  // Halves go to the even neighbour.
  EXPECT_EQ(WheelPoint(0, 0.5f).x, 320);  // 319.5
  EXPECT_EQ(WheelPoint(0, 1.5f).x, 318);  // 318.5
  EXPECT_EQ(WheelPoint(180, 0.5f).x, 320);  // 320.5
}

TEST_F(Wheel, APointGetsItsSymbolAtItsRadiusAndItsDotOnTheRing) {
  chart.point_longitude[1] = 0;  // the Moon on 0 Aries
  chart.glyph_radius = SingleChartRadius(1, false);
  RunScripted({}, [] {
    console::EnterGraphics();
    PlacePoint(1);
  });
  EXPECT_EQ(chart.dot_x[1], 158);
  EXPECT_EQ(chart.dot_y[1], 240);
  EXPECT_EQ(Pixels().At(158, 240), 11);
  EXPECT_EQ(chart.glyph_x[1], 314 - 180);
  EXPECT_EQ(chart.glyph_y[1], 232);
  const GlyphBitmap& moon = SymbolBitmap(Symbol::kMoon);
  for (int r = 0; r < moon.height; ++r)
    for (int c = 0; c < moon.width; ++c)
      EXPECT_EQ(Pixels().At(134 + c, 232 + r), moon.On(c, r) ? 15 : 0) << c << ", " << r;
}

TEST_F(Wheel, PointsOfEqualLongitudeShareTheirDotButNotTheirSymbolPlace) {
  chart.point_longitude[5] = chart.point_longitude[6] = 45;
  RunScripted({}, [] {
    console::EnterGraphics();
    for (int i = 5; i <= 6; ++i) {
      chart.glyph_radius = SingleChartRadius(i, false);
      PlacePoint(i);
    }
  });
  EXPECT_EQ(chart.dot_x[5], chart.dot_x[6]);
  EXPECT_EQ(chart.dot_y[5], chart.dot_y[6]);
  EXPECT_EQ(CountColour(11), 1);
  // 196 and 200 pixels out along 45 degrees.
  EXPECT_EQ(ScreenPoint(chart.glyph_x[5], chart.glyph_y[5]), SymbolCorner(45, 196));
  EXPECT_EQ(ScreenPoint(chart.glyph_x[6], chart.glyph_y[6]), SymbolCorner(45, 200));
  EXPECT_NE(chart.glyph_x[5], chart.glyph_x[6]);
}

TEST_F(Wheel, PointsBeyondTheBodiesAreAlwaysAtTheAnglesRadius) {
  chart.point_longitude[18] = 90;
  chart.glyph_radius = 250;
  RunScripted({}, [] {
    console::EnterGraphics();
    PlacePoint(18);
  });
  EXPECT_EQ(chart.glyph_radius, 179);
  EXPECT_EQ(ScreenPoint(chart.glyph_x[18], chart.glyph_y[18]), SymbolCorner(90, 179));
}

TEST_F(Wheel, ErasingDrawsTheSameSymbolInBlack) {
  chart.point_longitude[4] = 123;
  chart.glyph_radius = 192;
  RunScripted({}, [] {
    console::EnterGraphics();
    PlacePoint(4);
  });
  EXPECT_GT(CountColour(14), 0);
  chart.pen_on = 0;
  RunScripted({}, [] { DrawPointGlyph(4); });
  EXPECT_EQ(CountColour(14), 0);
}

TEST_F(Wheel, DotCirclesHaveTheirDotsAndTheCusp) {
  RunScripted({}, [] {
    console::EnterGraphics();
    chart.draw_colour = 9;
    DrawDotCircle(320, 240, 100, 12);
  });
  EXPECT_EQ(CountColour(9), 12);  // a dot at 2 pi, when reached, falls on the first
  EXPECT_EQ(Pixels().At(420, 240), 9);
  EXPECT_EQ(Pixels().At(320, 140), 9);  // y upwards for positive angles
}

TEST_F(Wheel, HouseTicksAndTheAnglesFromTheCusps) {
  for (std::size_t i = 1; i <= 12; ++i) chart.house_cusp[i] = 30.0f * (i - 1) + 5;
  chart.house_cusp[19] = 77;
  RunScripted({}, [] {
    console::EnterGraphics();
    DrawHouseTicks();
  });
  EXPECT_EQ(chart.point_longitude[0], 5);
  EXPECT_EQ(chart.point_longitude[17], 5);
  EXPECT_EQ(chart.point_longitude[18], 275);
  EXPECT_EQ(chart.point_longitude[19], 77);
  // Cusp 4 in red from radius 173 to 184, cusp 7 in light blue, the others magenta.
  const ScreenPoint in4 = WheelPoint(95, 173), out4 = WheelPoint(95, 184);
  EXPECT_EQ(chart.house_tick[0][4], in4.x);
  EXPECT_EQ(chart.house_tick[3][4], out4.y);
  EXPECT_EQ(Pixels().At(in4.x, in4.y), 4);
  EXPECT_EQ(Pixels().At(out4.x, out4.y), 4);
  const ScreenPoint in7 = WheelPoint(185, 173);
  EXPECT_EQ(Pixels().At(in7.x, in7.y), 9);
  const ScreenPoint in2 = WheelPoint(35, 178);
  EXPECT_EQ(Pixels().At(in2.x, in2.y), 5);
  // No tick for cusps 1 and 10: they carry the Ac and Mc symbols.
  EXPECT_EQ(chart.house_tick[0][1], 0);
  EXPECT_EQ(chart.house_tick[0][10], 0);
  EXPECT_EQ(Pixels().At(WheelPoint(5, 162).x, WheelPoint(5, 162).y), 11);
}

TEST_F(Wheel, TheFixedScreenReordersThePointsWithTheirMarks) {
  // The engine's order: 1 Sun, 2 Moon, 3 Mercury (retrograde), 4 Venus.
  chart.point_longitude = {0, 10, 20, 30, 40, 50};
  chart.motion_flag = {0, 0, 0, 1, 0, 0};
  chart.house_cusp[1] = 111;
  chart.house_cusp[10] = 22;
  chart.house_cusp[19] = 33;
  chart.birth_year = 1990;
  chart.birth_month = 3;
  chart.birth_day = 8;
  chart.clock_hhmm = 12.48f;
  chart.weekday_index = 4;
  chart.lunar_day = 12;
  RunScripted({}, [] { FixedScreen(); });
  EXPECT_EQ(chart.point_longitude[1], 20);  // Moon
  EXPECT_EQ(chart.point_longitude[2], 30);  // Mercury
  EXPECT_EQ(chart.point_longitude[3], 40);  // Venus
  EXPECT_EQ(chart.point_longitude[4], 10);  // Sun
  EXPECT_EQ(chart.point_longitude[5], 50);
  EXPECT_EQ(chart.motion_flag[2], 1);  // Mercury's mark went with it
  EXPECT_EQ(chart.motion_flag[3], 0);
  EXPECT_EQ(chart.point_longitude[0], 111);
  EXPECT_EQ(chart.point_longitude[17], 111);
  EXPECT_EQ(chart.point_longitude[18], 22);
  EXPECT_EQ(chart.point_longitude[19], 33);
  // Whole minutes: 12.48 is 12 h 48 min.
  EXPECT_EQ(chart.wheel_hours, 12);
  EXPECT_EQ(chart.wheel_minutes, 48);
  const auto& p = Pixels();
  EXPECT_TRUE(GridShows(p, 1, 1, cp866::FromUtf8(" 1990  3  8    12 ч  48 м")));
  EXPECT_TRUE(GridShows(p, 1, 56, cp866::FromUtf8("чтв")));
  EXPECT_TRUE(GridShows(p, 1, 66, cp866::FromUtf8("день Луны 12 й")));
  // The sign symbols at the top touch the screen's edge.
  bool sagittarius = false, capricorn = false;
  for (int x = 384; x < 384 + 11; ++x) sagittarius |= p.At(x, 0) == 12;
  for (int x = 251; x < 251 + 11; ++x) capricorn |= p.At(x, 0) == 2;
  EXPECT_TRUE(sagittarius);
  EXPECT_TRUE(capricorn);
  // The centre star and the legend boxes.
  EXPECT_EQ(p.At(319, 240), 1);
  EXPECT_EQ(p.At(1, 82), 8);    // the hollow box's corner
  EXPECT_EQ(p.At(6, 87), 0);    // and its inside
  EXPECT_EQ(p.At(6, 103), 7);   // the filled boxes
  EXPECT_EQ(p.At(6, 119), 12);
  EXPECT_EQ(p.At(6, 135), 2);
  EXPECT_EQ(p.At(6, 151), 9);
}

TEST_F(Wheel, ClockOfTheHeaderInWholeMinutes) {
  struct Case {
    float hhmm, hours, minutes;
  };
  const Case cases[] = {{12.48f, 12, 48}, {0, 0, 0}, {23.59f, 23, 59}, {7.05f, 7, 5}, {24, 24, 0}};
  for (const Case& c : cases) {
    const WheelClock clock = ClockOfHhmm(c.hhmm);
    EXPECT_EQ(clock.hours, c.hours) << c.hhmm;
    EXPECT_EQ(clock.minutes, c.minutes) << c.hhmm;
  }
}

class Modes : public Wheel {};

TEST_F(Modes, MenuAnswersSetTheDisplayFields) {
  struct Case {
    float answer;
    Stage stage;
    float step_days, run_days, display_mode, last;
    int16_t first_point;
  };
  const Case cases[] = {
      {1, Stage::kWheel, 1, 365, 1, 15, 1},
      {2, Stage::kWheel, 0.07f, 30, 2, 15, 1},
      {3, Stage::kWheel, 1.0f / 360, 7, 3, 15, 0},
      {4, Stage::kWheel, 0, 0, 3, 19, 1},  // the synastry horoscope is drawn as the day mode draws
      {0, Stage::kHandOver, 0, 0, 0, 15, 0},
      {7, Stage::kHandOver, 0, 0, 7, 15, 0},
  };
  for (const Case& c : cases) {
    InitialiseChartState(chart);
    chart.display_mode = c.answer;
    EXPECT_EQ(DispatchAnswer(), c.stage) << c.answer;
    EXPECT_EQ(chart.step_days, c.step_days) << c.answer;
    EXPECT_EQ(chart.run_days, c.run_days) << c.answer;
    EXPECT_EQ(chart.display_mode, c.display_mode) << c.answer;
    EXPECT_EQ(chart.table_last_point, c.last) << c.answer;
    EXPECT_EQ(chart.first_point, c.first_point) << c.answer;
    EXPECT_EQ(chart.family_expected[0] > 0, c.stage == Stage::kWheel) << c.answer;
  }
}

TEST_F(Modes, TheFirstChartOfACombinationIsKeptInTheDrawingOrder) {
  chart.chart_kind = ChartKind::kCombination;
  chart.display_mode = 1;
  for (std::size_t i = 1; i <= 16; ++i) chart.point_longitude[i] = 10.0f * i;
  for (std::size_t i = 1; i <= 13; ++i) chart.house_cusp[i] = 100.0f + i;
  chart.house_cusp[19] = 55;
  chart.birth_year = 1970;
  chart.clock_hhmm = 9.3f;
  chart.lunar_day = 3;
  Stage next = Stage::kEnd;
  const auto r = RunScripted({}, [&] { next = DispatchAnswer(); });
  EXPECT_EQ(next, Stage::kPerson);
  EXPECT_EQ(chart.chart_kind, ChartKind::kSecondChart);
  EXPECT_EQ(r.transcript, "+\n");
  const float expected[] = {101, 20, 30, 40, 10, 50, 60, 70, 80, 90, 100, 110, 120, 130, 140, 150, 160, 101, 110, 55};
  for (std::size_t i = 0; i <= 19; ++i) EXPECT_EQ(chart.other_chart_longitude[i], expected[i]) << i;
  for (std::size_t i = 1; i <= 13; ++i) EXPECT_EQ(chart.saved_longitude[i], 100.0f + i) << i;
  EXPECT_EQ(chart.saved_longitude[17], 101);
  EXPECT_EQ(chart.saved_longitude[18], 110);
  EXPECT_EQ(chart.saved_longitude[19], 55);
  EXPECT_EQ(chart.first_birth_year, 1970);
  EXPECT_EQ(chart.first_clock_hhmm, 9.3f);
  EXPECT_EQ(chart.first_lunar_day, 3);
  // The expected counts were made for the combination's N x N pairs.
  EXPECT_NEAR(chart.family_expected[1], 12.414 * 225 / 180, 1e-3);
}

TEST_F(Modes, ContinuationPromptEndsRestartsOrMoves) {
  struct Case {
    std::string answer;
    Stage stage;
    bool graphics_after;
  };
  const Case cases[] = {{"", Stage::kEnd, true}, {"0", Stage::kEnd, true}, {"1", Stage::kInitialise, false},
                        {"2", Stage::kMotion, true}, {"7", Stage::kMotion, true}};
  for (const Case& c : cases) {
    chart.birth_year = 2001;
    Stage next = Stage::kEnd;
    const auto r = RunScripted({"", c.answer}, [&] {
      console::EnterGraphics();
      next = ContinuePrompt();
    });
    EXPECT_FALSE(r.reached_end);
    EXPECT_EQ(next, c.stage) << c.answer;
    EXPECT_EQ(console::GraphicsShown(), c.graphics_after) << c.answer;
    EXPECT_NE(r.transcript.find("Движение=2  ещё=1  END=<ENTER>"), std::string::npos);
    if (c.stage == Stage::kMotion) {
      // The run's date line covers the prompt.
      EXPECT_TRUE(GridShows(Pixels(), 1, 1, cp866::FromUtf8(" 2001  0  0     0 ч   0 м  ")));
    }
    if (console::GraphicsShown()) RunScripted({}, [] { console::LeaveGraphics(); });
  }
}

TEST_F(Modes, ChangingTheTimeTouchesNoFile) {
  const orvel::testing::ScratchDirectory scratch;
  const auto& dir = scratch.path();
  Stage next = Stage::kEnd;
  const auto r = RunScripted({"5"}, [&] { next = ModeMenu(); });
  EXPECT_EQ(next, Stage::kTimePrompt);
  EXPECT_TRUE(std::filesystem::is_empty(dir));
  EXPECT_NE(r.transcript.find("ГОРОСКОП = 4  ИЗМЕНИТЬ ВРЕМЯ = 5 5"), std::string::npos);
  RunScripted({"1"}, [&] { next = ModeMenu(); });
  EXPECT_EQ(next, Stage::kDispatch);
  for (int house = 1; house <= 12; ++house)
    EXPECT_TRUE(std::filesystem::exists(dir / (std::to_string(house) + ".PRN"))) << house;
}

TEST_F(Modes, HouseHeadingsKeepTheirSpacesAndLatinLetters) {
  const auto& headings = HouseHeadings();
  ASSERT_EQ(headings.size(), 35u);
  // Lengths as they stand, one line per house file in order.
  const int lengths[] = {61, 59, 41, 61, 62, 65, 68, 74, 70, 77, 75, 73, 66, 65, 67, 72, 66, 52,
                         67, 72, 68, 77, 78, 65, 62, 74, 44, 71, 61, 62, 60, 67, 63, 68, 68};
  int previous = 1;
  for (std::size_t k = 0; k < headings.size(); ++k) {
    EXPECT_EQ(static_cast<int>(headings[k].second.size()), lengths[k]) << k;
    EXPECT_GE(headings[k].first, previous);
    previous = headings[k].first;
  }
  // The Latin B in the fourth house and the Latin C that opens the ninth's last line.
  EXPECT_NE(headings[10].second.find(cp866::FromUtf8("ПРОЯ") + "B" + cp866::FromUtf8("ЛЕНИЯ")), std::string::npos);
  EXPECT_EQ(headings[26].second.substr(0, 3), " C ");
}

TEST_F(Modes, AMissingAfetikaProgramIsNamed) {
  const orvel::testing::ScratchDirectory scratch;
  chart.lunar_day = 9;
  const ChartSteps steps{nullptr, nullptr, [](float) { return 3.0f; }};
  try {
    RunScripted({}, [&] { HandOver(steps); });
    ADD_FAILURE() << "the hand-over returned";
  } catch (const FatalError& e) {
    EXPECT_EQ(e.file(), "ZEV.TBC");
    EXPECT_EQ(e.reason(), "No such file or directory");
  }
  EXPECT_EQ(chart.place_memory[71], 9);
}

}  // namespace
}  // namespace orvel::output
