#include "output/wheel_screen.h"

#include <algorithm>
#include <cmath>

#include "console/console.h"
#include "output/aspects.h"
#include "output/wheel.h"
#include "state/chart_state.h"
#include "text/cp866.h"

namespace orvel::output {

using namespace orvel::literals;

namespace {

// The first chart of a combination under the second: its header line, its
// points at the inner radii, in day mode its angles and house ticks at the
// outer rim.
void FirstChartUnder() {
  ChartState& c = chart;
  c.draw_colour = 15;
  DrawDotCircle(320, 240, 200, 144);
  const WheelClock first_clock = ClockOfHhmm(c.first_clock_hhmm);
  console::OutAt(2, 1).Masked("-#### ## ##    ##    ##", {c.first_birth_year, c.first_birth_month, c.first_birth_day,
                                                     first_clock.hours, first_clock.minutes});
  console::OutAt(2, 76).Masked("## й"_cp, {c.first_lunar_day});

  const auto first_point = [&](int i, float longitude, float symbol_radius) {
    const ScreenPoint dot = WheelPoint(longitude, kFirstChartDotRadius);
    console::SetPixel(dot.x, dot.y, kFirstChartDotColour);
    const ScreenPoint corner = SymbolCorner(longitude, symbol_radius);
    DrawGlyph(corner.x, corner.y, PointColour(i), PointSymbol(i));
  };
  if (chart.DayMode()) {
    for (int i = 17; i <= 19; ++i) first_point(i, c.saved_longitude[At(i)], 228);
    for (int cusp = 2; cusp <= 12; ++cusp) {
      if (cusp != 10) DrawCuspTick(cusp, c.saved_longitude[At(cusp)], kFirstTickOuter, kFirstTickInner);
    }
  }
  for (int i = std::max<int>(c.first_point, 1); i <= 16; ++i)
    first_point(i, c.other_chart_longitude[At(i)], chart.DayMode() ? 193 : 1.4f * static_cast<float>(i) + 176);
}

// The second chart of a combination over the first, its aspects to the
// first chart's points and the tables.
void SecondChartLayer() {
  ChartState& c = chart;
  const int last = static_cast<int>(c.table_last_point);
  for (int i = std::max<int>(c.first_point, 1); i <= last; ++i) {
    c.glyph_radius = 1.6f * static_cast<float>(i) + 207;
    PlacePoint(i);
  }
  if (chart.DayMode()) DrawHouseTicks();
  for (int i = c.first_point; i <= last; ++i)
    for (int j = c.first_point; j <= last; ++j) AspectPair(i, j);
  AspectFamilyTable();
  OverlayScoreTable();
}

// A single chart: its points, the aspects among them and the tables.
void SingleChartLayer() {
  ChartState& c = chart;
  const int last = static_cast<int>(c.table_last_point);
  for (int i = c.first_point; i <= last; ++i) {
    c.glyph_radius = SingleChartRadius(i, chart.DayMode());
    // The positions of this picture, which the motion run compares with.
    c.other_chart_longitude[At(i)] = c.point_longitude[At(i)];
    if (i > 0) PlacePoint(i);
    for (int j = i + 1; j <= last; ++j) AspectPair(i, j);
  }
  if (chart.DayMode()) DrawHouseTicks();
  AspectFamilyTable();
  PointScoreTable();
}

}  // namespace

void DrawWheelScreen() {
  // Chart type 1 typed at the first prompt comes here as a second chart
  // without the menu, so without the expected counts that the tables
  // divide by.
  if (chart.family_expected[0] == 0) ExpectedAspectCounts();
  FixedScreen();
  AspectLegend();
  if (chart.SecondChart()) FirstChartUnder();
  // Every step of a motion run is composed afresh on this picture.
  console::KeepPicture();
  DrawChartLayer();
}

void DrawChartLayer() {
  if (chart.SecondChart()) {
    SecondChartLayer();
  } else {
    SingleChartLayer();
  }
}

void DrawMotionStepFrame(const astro::StepMoment& moment) {
  ChartState& c = chart;
  // The picture of the fixed screen comes back: no point and no line of the
  // last step is drawn any more.
  console::RestorePicture();
  for (auto& line : c.pair_line) line = {};
  c.pair_family = {};
  console::OutAt(1, 56).Text(c.weekday_abbrev[At(moment.weekday)]);
  console::OutAt(1, 76).Masked("##", {c.lunar_day});
  const float whole_day = std::trunc(moment.day);
  if (c.display_mode == DisplayMode::kYears) {
    console::OutAt(1, 1).Masked("-#### ## ##", {moment.year, moment.month, whole_day});
  } else {
    PrintDateAndClock(moment.year, moment.month, whole_day, moment.hours, moment.minutes);
  }
}

}  // namespace orvel::output
