/*
 * Checks the zodiac wheel by drawing on the graphics screen and then reading back both the pixels
 * and the fields of the shared chart. A test fills in longitudes, cusps, radius or pen, lets
 * RunScripted() make the drawing calls, and looks at the result afterwards, since the shown screen
 * outlasts the run. Tests of single drawing steps enter graphics first. The geometry is checked
 * against plain numbers, after which WheelPoint() and SymbolCorner() serve to give the expected
 * places in the other tests.
 */
#include "output/wheel.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "console/console.h"
#include "console/fatal.h"
#include "console/front_end.h"
#include "grid_text.h"
#include "output/aspects.h"
#include "scratch_directory.h"
#include "scripted_console.h"
#include "state/chart_state.h"
#include "state/initial_state.h"
#include "text/cp866.h"

namespace orvel::output {
namespace {

using orvel::testing::GridShows;
using orvel::testing::RunScripted;

// Refers to the screen shown at the moment of the call, so graphics must have been entered before.
const console::GraphicsScreen& Pixels() { return *console::ShownScreen().pixels; }

// Scans the whole screen, so a count of 1 proves that no other pixel anywhere has the colour, and
// 0 that none is left.
int CountColour(int colour) {
  int n = 0;
  for (int y = 0; y < console::kGraphicsHeight; ++y)
    for (int x = 0; x < console::kGraphicsWidth; ++x) n += Pixels().At(x, y) == colour;
  return n;
}

class Wheel : public ::testing::Test {
 protected:
  // The chart is shared by the tests, so each starts from a reset one; the pen is put on after the
  // reset, which thus cannot undo it.
  void SetUp() override {
    InitialiseChartState(chart);
    chart.pen_on = 1;
  }
};

TEST_F(Wheel, GeometryPutsAriesAtTheLeftAndTheZodiacCounterClockwise) {
  // The centre is 320, 240: 0 degrees lies 162 to its left (320 - 162 = 158) and 90 degrees 162
  // below it, as rows count downwards.
  EXPECT_EQ(WheelPoint(0, 162), (ScreenPoint{158, 240}));
  EXPECT_EQ(WheelPoint(90, 162), (ScreenPoint{320, 402}));
  EXPECT_EQ(WheelPoint(180, 162), (ScreenPoint{482, 240}));
  EXPECT_EQ(WheelPoint(270, 162), (ScreenPoint{320, 78}));
  // The corner is 6 left of and 8 above the point at that radius: 320 - 180 - 6 = 134 and 240 - 8
  // = 232.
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
  // The dot sits on the ring of radius 162, whatever radius the symbol has.
  EXPECT_EQ(chart.dot_x[1], 158);
  EXPECT_EQ(chart.dot_y[1], 240);
  EXPECT_EQ(Pixels().At(158, 240), 11);
  EXPECT_EQ(chart.glyph_x[1], 314 - 180);
  EXPECT_EQ(chart.glyph_y[1], 232);
  const GlyphBitmap& moon = SymbolBitmap(Symbol::kMoon);
  // Pixels that are off in the bitmap must still be black; the dot at x 158 is clear of the box,
  // which ends at 134 + 11 = 145.
  for (int r = 0; r < moon.height; ++r)
    for (int c = 0; c < moon.width; ++c)
      EXPECT_EQ(Pixels().At(134 + c, 232 + r), moon.On(c, r) ? 15 : 0) << c << ", " << r;
}

TEST_F(Wheel, PointsOfEqualLongitudeShareTheirDotButNotTheirSymbolPlace) {
  chart.point_longitude[5] = chart.point_longitude[6] = 45;
  RunScripted({}, [] {
    console::EnterGraphics();
    for (int i = 5; i <= 6; ++i) {
      // PlacePoint() takes the radius of these points from the chart, so it has to be set before
      // each call.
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
  // At 45 degrees 4 pixels of radius make about 2.8 in x, which puts the corners at 175 and 173.
  EXPECT_NE(chart.glyph_x[5], chart.glyph_x[6]);
}

TEST_F(Wheel, PointsBeyondTheBodiesAreAlwaysAtTheAnglesRadius) {
  chart.point_longitude[18] = 90;
  // A radius that must not survive: PlacePoint() replaces it in the chart itself.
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
  // Graphics are not entered again, so this run draws over the pixels the first one left, and the
  // zero below comes from the black symbol covering them.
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
  // Angle 0 points to the right here, 320 + 100, whereas WheelPoint() has 0 degrees at the left.
  EXPECT_EQ(Pixels().At(420, 240), 9);
  EXPECT_EQ(Pixels().At(320, 140), 9);  // y upwards for positive angles
}

TEST_F(Wheel, HouseTicksAndTheAnglesFromTheCusps) {
  // The cusps are 5, 35, 65 and so on up to 335, which puts cusp 4 at 95, cusp 7 at 185 and cusp
  // 10 at 275.
  for (std::size_t i = 1; i <= 12; ++i) chart.house_cusp[i] = 30.0f * (i - 1) + 5;
  chart.house_cusp[19] = 77;
  RunScripted({}, [] {
    console::EnterGraphics();
    DrawHouseTicks();
  });
  // Drawing the ticks also fills the point slots of the angles: cusp 1 goes to both 0 and 17, cusp
  // 10 to 18, and house_cusp[19] to 19.
  EXPECT_EQ(chart.point_longitude[0], 5);
  EXPECT_EQ(chart.point_longitude[17], 5);
  EXPECT_EQ(chart.point_longitude[18], 275);
  EXPECT_EQ(chart.point_longitude[19], 77);
  // Cusp 4 in red from radius 173 to 184, cusp 7 in light blue, the others magenta.
  const ScreenPoint in4 = WheelPoint(95, 173), out4 = WheelPoint(95, 184);
  // The first index picks the coordinate, 0 for the inner x and 3 for the outer y; the second is
  // the cusp number.
  EXPECT_EQ(chart.house_tick[0][4], in4.x);
  EXPECT_EQ(chart.house_tick[3][4], out4.y);
  EXPECT_EQ(Pixels().At(in4.x, in4.y), 4);
  EXPECT_EQ(Pixels().At(out4.x, out4.y), 4);
  const ScreenPoint in7 = WheelPoint(185, 173);
  EXPECT_EQ(Pixels().At(in7.x, in7.y), 9);
  // Radius 178 lies between the ends 173 and 184, so this probes the line between them.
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
  RunScripted({}, [] {
    FixedScreen();
    AspectLegend();
  });
  // Slots 2 to 4 move down by one and slot 1 goes to 4, while slot 5 keeps its place.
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
  // The symbol is 11 columns wide, and one pixel of its colour in row 0 is enough to show that it
  // reaches the edge.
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
  // The float nearest to 12.48 is slightly below it, so the minutes come to about 47.99995 and
  // must be rounded: cut off, they would be 47.
  const Case cases[] = {{12.48f, 12, 48}, {0, 0, 0}, {23.59f, 23, 59}, {7.05f, 7, 5}, {24, 24, 0}};
  for (const Case& c : cases) {
    const WheelClock clock = ClockOfHhmm(c.hhmm);
    EXPECT_EQ(clock.hours, c.hours) << c.hhmm;
    EXPECT_EQ(clock.minutes, c.minutes) << c.hhmm;
  }
}

}  // namespace
}  // namespace orvel::output
