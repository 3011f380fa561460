// The chart wheel on the 640 x 480 graphics screen: 0 Aries at the left of
// the centre (320, 240), the zodiac running counter-clockwise and fixed (it
// does not turn with the Ascendant), dotted rings and spokes, the scale, the
// twelve sign symbols, a dot and a symbol for every chart point, ticks for
// the house cusps, the legend column at the right edge and the header lines.
//
// From the moment the fixed screen is drawn, points 1..4 are in the drawing
// order: 1 Moon, 2 Mercury, 3 Venus, 4 Sun (the engine delivers 1 Sun,
// 2 Moon, 3 Mercury, 4 Venus); 0 and 17 are the Ascendant, 18 the Midheaven,
// 19 the Part of Fortune.
#pragma once

#include <algorithm>
#include <cstdint>

#include "console/printer.h"
#include "output/glyphs.h"
#include "state/chart_state.h"

namespace orvel::output {

struct ScreenPoint {
  int x = 0;
  int y = 0;
  bool operator==(const ScreenPoint&) const = default;
};

// The point of longitude `longitude` at `radius` pixels from the centre,
// rounded halves to even.
ScreenPoint WheelPoint(float longitude, float radius);
// The top-left corner that centres a symbol of about 12 x 16 pixels on the
// point at `radius`.
ScreenPoint SymbolCorner(float longitude, float radius);

// Radii of the wheel.
inline constexpr float kDotRadius = 162;        // dots of the chart shown
inline constexpr float kFirstChartDotRadius = 163;
inline constexpr float kAngleSymbolRadius = 179;  // symbols of points 17..19
inline constexpr float kTickInner = 173, kTickOuter = 184;
inline constexpr float kFirstTickInner = 230, kFirstTickOuter = 239;
inline constexpr float kAspectRadius = 160;    // ends of the aspect lines
inline constexpr int kDotColour = 11;
inline constexpr int kFirstChartDotColour = 13;

// Symbol and colour of chart point 1..19 in the drawing order.
Symbol PointSymbol(int point);
int PointColour(int point);
// Colour of the tick of cusp 2..12.
int CuspColour(int cusp);
// Colour of the symbol of sign 0 (Aries) .. 11 (Pisces) on the fixed screen.
int SignColour(int sign);

// Reorders points 1..4 of an array in the engine's order (Sun, Moon,
// Mercury, Venus) into the drawing order (Moon, Mercury, Venus, Sun).
template <typename Points>
void ReorderIntoDrawingOrder(Points& points) {
  std::rotate(points.begin() + 1, points.begin() + 2, points.begin() + 5);
}

// Points 0 and 17..19 from the cusps: the Ascendant (twice), the Midheaven
// and the Part of Fortune; in the chart state's points, or in `points`.
void AnglesFromCusps();
void AnglesFromCusps(Bounded<float, 20>& points, const Bounded<float, 20>& cusps);

// The symbol radius of point i of a single chart: stepping outwards with the
// index so that the symbols of close points do not cover each other.
float SingleChartRadius(int i, bool day_mode);

// --- Drawing over the chart state ------------------------------------------

// n dots on the circle of radius r about (xc, yc), in draw_colour.
void DrawDotCircle(int xc, int yc, int r, int n);
// A symbol with its top-left corner at (x, y); colour 0 while pen_on is 0.
void DrawGlyph(int x, int y, int colour, Symbol symbol);
// The symbol of point i at (glyph_x[i], glyph_y[i]) in the point's colour.
void DrawPointGlyph(int i);
// Positions and draws the symbol (at glyph_radius; 179 beyond body_count)
// and the dot of point i.
void PlacePoint(int i);
// Points 0 and 17..19 from the cusps, the symbols and dots of 17..19, and
// the cusp ticks (kept in house_tick for erasing).
void DrawHouseTicks();
// A tick of `cusp` at `longitude` from inner to outer radius; its end points
// go into house_tick.
void DrawCuspTick(int cusp, float longitude, float inner, float outer);
// The fixed part of the wheel screen, drawn once per chart: the graphics
// screen entered, rings, scale, signs, the centre star and the legend column
// with the header lines (the points are reordered on the way). The aspect
// legend follows it (output/aspects).
void FixedScreen();

// A date and clock on the first line (row 1, column 1).
Printer& PrintDateAndClock(float year, float month, float day, float hours, float minutes);
// The chart's date and the wheel's clock there.
Printer& PrintDateAndClock();

// Whole hours and minutes of a clock time written hours.minutes.
struct WheelClock {
  float hours = 0;
  float minutes = 0;
};
WheelClock ClockOfHhmm(float clock_hhmm);

}  // namespace orvel::output
