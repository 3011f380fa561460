/*
 * Turns ecliptic longitudes into pixels and draws the wheel's rings, ticks, symbols and dots.
 * Chart positions go through OnCircle, about one centre for dots and ticks and a shifted one for
 * symbol corners. The drawing routines share the global chart state: they read longitudes, pen,
 * ring colour and symbol radius from it and write pixel positions back. FixedScreen has to come
 * first for a chart, since it enters graphics mode and puts points 1 to 4 into the order by which
 * symbols and colours are looked up; PlacePoint and DrawHouseTicks then draw over it.
 */
#include "output/wheel.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstddef>
#include <utility>

#include "astro/angles.h"
#include "console/console.h"
#include "state/chart_state.h"
#include "text/cp866.h"

namespace orvel::output {

using namespace orvel::literals;

namespace {

constexpr int kCentreX = 320, kCentreY = 240;
// Half a 12 x 16 symbol to the left of and above the centre: 320 - 6 and 240 - 8.
constexpr int kSymbolX = 314, kSymbolY = 232;

int RoundToInt(double v) { return static_cast<int>(std::nearbyint(v)); }

// Screen y grows downwards, so subtracting the cosine and adding the sine puts 0 degrees at the
// left and runs counter-clockwise: about (320, 240) at radius 162, longitude 0 gives (158, 240)
// and 90 gives (320, 402).
ScreenPoint OnCircle(int x0, int y0, float longitude, float radius) {
  const float angle = longitude * astro::kDegToRad;
  return {RoundToInt(x0 - static_cast<double>(radius) * std::cos(static_cast<double>(angle))),
          RoundToInt(y0 + static_cast<double>(radius) * std::sin(static_cast<double>(angle)))};
}


struct Placed {
  Symbol symbol;
  int x, y, colour;
};

// The sign symbols near the middle of their signs at about radius 250, by
// element: fire, earth, air, water.
constexpr std::array<Placed, 12> kSigns = {{
    {Symbol::kAries, 71, 298, 12},
    {Symbol::kLeo, 492, 410, 12},
    {Symbol::kSagittarius, 384, 0, 12},
    {Symbol::kTaurus, 140, 412, 2},
    {Symbol::kVirgo, 557, 298, 2},
    {Symbol::kCapricorn, 251, 0, 2},
    {Symbol::kGemini, 250, 469, 14},
    {Symbol::kLibra, 557, 173, 14},
    {Symbol::kAquarius, 134, 63, 14},
    {Symbol::kCancer, 382, 469, 9},
    {Symbol::kScorpio, 493, 63, 9},
    {Symbol::kPisces, 76, 167, 9},
}};

// Indexed by point number in the drawing order, so entries 1 to 4 fit the longitudes only once
// ReorderIntoDrawingOrder has run on them.
constexpr std::array<std::pair<Symbol, int>, 20> kPoints = {{
    {Symbol::kCount, 0},  // point 0, the Ascendant, has no symbol
    {Symbol::kMoon, 15},
    {Symbol::kMercury, 10},
    {Symbol::kVenus, 2},
    {Symbol::kSun, 14},
    {Symbol::kMars, 12},
    {Symbol::kJupiter, 3},
    {Symbol::kSaturn, 7},
    {Symbol::kUranus, 6},
    {Symbol::kNeptune, 9},
    {Symbol::kPluto, 4},
    {Symbol::kChiron, 11},
    {Symbol::kAscendingNode, 3},
    {Symbol::kDescendingNode, 8},
    {Symbol::kSelena, 15},
    {Symbol::kLilith, 8},
    {Symbol::kProserpina, 5},
    {Symbol::kAscendant, 11},
    {Symbol::kMidheaven, 12},
    {Symbol::kFortune, 13},
}};

void DrawLegendSymbol(int point, int x, int y) {
  DrawGlyph(x, y, PointColour(point), PointSymbol(point));
}

}  // namespace

ScreenPoint WheelPoint(float longitude, float radius) { return OnCircle(kCentreX, kCentreY, longitude, radius); }

ScreenPoint SymbolCorner(float longitude, float radius) { return OnCircle(kSymbolX, kSymbolY, longitude, radius); }

Symbol PointSymbol(int point) { return kPoints[At(point)].first; }

int PointColour(int point) { return kPoints[At(point)].second; }

// kSigns is grouped by element, so the sign is searched by its symbol; this relies on the Symbol
// values following kAries in zodiac order. Sign 1 becomes Taurus and gives 2.
int SignColour(int sign) {
  const Symbol symbol = static_cast<Symbol>(static_cast<int>(Symbol::kAries) + sign);
  for (const Placed& placed : kSigns)
    if (placed.symbol == symbol) return placed.colour;
  return 0;
}

int CuspColour(int cusp) {
  if (cusp == 4) return 4;
  if (cusp == 7) return 9;
  return 5;
}

// Element 19 of the cusp array is no house cusp: it carries the Part of Fortune.
void AnglesFromCusps(Bounded<float, 20>& points, const Bounded<float, 20>& cusps) {
  points[0] = cusps[1];
  points[17] = cusps[1];
  points[18] = cusps[10];
  points[19] = cusps[19];
}

void AnglesFromCusps() { AnglesFromCusps(chart.point_longitude, chart.house_cusp); }

// Point 1 stands at 180 and point 16 at 240; in day mode they stand at 197.5 and 235, which leaves
// room inside for the angle symbols at 179.
float SingleChartRadius(int i, bool day_mode) {
  const float index = static_cast<float>(i);
  return day_mode ? 2.5f * index + 195 : 4 * index + 176;
}

void DrawDotCircle(int xc, int yc, int r, int n) {
  const float step = static_cast<float>(astro::kTwoPi / n);
  const float limit = static_cast<float>(astro::kTwoPi);
  const int colour = chart.draw_colour;
  // The bound is inclusive and t is a running float sum, so a last dot near 360 degrees may or may
  // not be plotted; it would fall on the first one, and the ring looks the same. n must be
  // positive for t to advance.
  for (float t = 0; t <= limit; t += step) {
    console::SetPixel(xc + RoundToInt(r * std::cos(static_cast<double>(t))),
                      yc - RoundToInt(r * std::sin(static_cast<double>(t))), colour);
  }
}

// Only the set bits are plotted, so the picture shows through the gaps, and a repeat with the pen
// off gives exactly the same pixels colour 0.
void DrawGlyph(int x, int y, int colour, Symbol symbol) {
  const int shown = chart.pen_on == 0 ? 0 : colour;
  const GlyphBitmap& glyph = SymbolBitmap(symbol);
  for (int row = 0; row < glyph.height; ++row)
    for (int column = 0; column < glyph.width; ++column)
      if (glyph.On(column, row)) console::SetPixel(x + column, y + row, shown);
}

void DrawPointGlyph(int i) {
  if (i <= 0) return;
  DrawGlyph(chart.glyph_x[At(i)], chart.glyph_y[At(i)], PointColour(i), PointSymbol(i));
}

void PlacePoint(int i) {
  ChartState& c = chart;
  // This overwrites the shared radius, which stays at 179 afterwards, so callers set glyph_radius
  // anew before each point.
  if (static_cast<float>(i) > c.body_count) c.glyph_radius = kAngleSymbolRadius;
  const float longitude = c.point_longitude[At(i)];
  const ScreenPoint corner = SymbolCorner(longitude, c.glyph_radius);
  c.glyph_x[At(i)] = static_cast<int16_t>(corner.x);
  c.glyph_y[At(i)] = static_cast<int16_t>(corner.y);
  DrawPointGlyph(i);
  const ScreenPoint dot = WheelPoint(longitude, kDotRadius);
  c.dot_x[At(i)] = static_cast<int16_t>(dot.x);
  c.dot_y[At(i)] = static_cast<int16_t>(dot.y);
  console::SetPixel(dot.x, dot.y, kDotColour);
}

void DrawCuspTick(int cusp, float longitude, float inner, float outer) {
  ChartState& c = chart;
  const ScreenPoint a = WheelPoint(longitude, inner);
  const ScreenPoint b = WheelPoint(longitude, outer);
  // Rows 0 and 1 hold the end at `inner`, rows 2 and 3 the end at `outer`. There is one slot per
  // cusp, so a later tick of the same cusp replaces the stored ends.
  c.house_tick[0][At(cusp)] = static_cast<int16_t>(a.x);
  c.house_tick[1][At(cusp)] = static_cast<int16_t>(a.y);
  c.house_tick[2][At(cusp)] = static_cast<int16_t>(b.x);
  c.house_tick[3][At(cusp)] = static_cast<int16_t>(b.y);
  console::DrawLine(a.x, a.y, b.x, b.y, CuspColour(cusp));
}

void DrawHouseTicks() {
  ChartState& c = chart;
  // Must precede the loop: PlacePoint reads the longitudes of points 17 to 19 that are filled in
  // here.
  AnglesFromCusps();
  for (int i = 17; i <= 19; ++i) {
    c.glyph_radius = kAngleSymbolRadius;
    PlacePoint(i);
  }
  // Cusps 1 and 10 carry the Ac and Mc symbols.
  for (int cusp = 2; cusp <= 12; ++cusp) {
    if (cusp == 10) continue;
    DrawCuspTick(cusp, c.house_cusp[At(cusp)], kTickInner, kTickOuter);
  }
}

WheelClock ClockOfHhmm(float clock_hhmm) {
  const float hours = std::trunc(clock_hhmm);
  // Whole minutes, rounded once: 12.48 is 12 h 48 min, not 47.99995.
  return {hours, std::nearbyint(100 * (clock_hhmm - hours))};
}

Printer& PrintDateAndClock(float year, float month, float day, float hours, float minutes) {
  return console::OutAt(1, 1).Masked("-#### ## ##    ## ч  ## м"_cp, {year, month, day, hours, minutes});
}

Printer& PrintDateAndClock() {
  const ChartState& c = chart;
  return PrintDateAndClock(c.birth_year, c.birth_month, c.birth_day, c.wheel_hours, c.wheel_minutes);
}

void FixedScreen() {
  ChartState& c = chart;
  console::EnterGraphics();

  // Dotted spokes on the twelve sign boundaries, the outer ring a dot every
  // 2.5 degrees, the scale every 10, 5 and 1 degrees.
  c.draw_colour = 7;
  // Fifteen circles of 12 dots line up into spokes because each starts at angle 0 and steps by 30
  // degrees.
  for (int r = 166; r <= 236; r += 5) DrawDotCircle(320, 240, r, 12);
  c.draw_colour = 1;
  DrawDotCircle(320, 240, 239, 144);
  c.draw_colour = 15;
  // The three rings share their starting angle, so a 10 degree mark shows three dots in a row, a 5
  // degree mark two and a single degree one.
  DrawDotCircle(320, 240, 170, 36);
  DrawDotCircle(320, 240, 168, 72);
  DrawDotCircle(320, 240, 166, 360);

  for (const Placed& sign : kSigns) DrawGlyph(sign.x, sign.y, sign.colour, sign.symbol);
  DrawGlyph(314, 235, 1, Symbol::kStar);

  // The legend column, one symbol about a text row apart, with the header
  // lines between them.
  DrawLegendSymbol(1, 604, 45);
  // Each motion mark moves with its point, so that every "R" of the score
  // column stands beside its own symbol.
  ReorderIntoDrawingOrder(c.point_longitude);
  // The rotation is done in place, and a second pass would shift the points again, so it may run
  // only once on a chart's fresh data.
  ReorderIntoDrawingOrder(c.motion_flag);
  c.point_longitude[0] = c.house_cusp[1];
  DrawLegendSymbol(2, 607, 62);
  DrawLegendSymbol(3, 608, 79);
  AnglesFromCusps();
  DrawLegendSymbol(4, 604, 96);
  const WheelClock clock = ClockOfHhmm(c.clock_hhmm);
  // Stored before the header line is printed, because PrintDateAndClock() takes the clock from
  // these fields; 9.05 gives 9 and 5.
  c.wheel_hours = clock.hours;
  c.wheel_minutes = clock.minutes;
  DrawLegendSymbol(5, 607, 111);
  console::OutAt(4, 68).Text("Aфет"_cp);
  DrawLegendSymbol(6, 607, 128);
  DrawLegendSymbol(7, 607, 144);
  PrintDateAndClock();
  DrawLegendSymbol(8, 608, 160);
  console::OutAt(1, 56).Text(c.weekday_abbrev[At(c.weekday_index)]);
  DrawLegendSymbol(9, 607, 176);
  console::OutAt(1, 66).Masked("день Луны ## й"_cp, {c.lunar_day});
  DrawLegendSymbol(10, 607, 192);
  console::OutAt(15, 73).Text("------");
  DrawLegendSymbol(11, 608, 208);
}

}  // namespace orvel::output
