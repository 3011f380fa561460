#include "output/display_modes.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdio>
#include <string>
#include <vector>

#include "console/console.h"
#include "console/cp866.h"
#include "console/hand_over.h"
#include "output/aspects.h"
#include "output/wheel.h"
#include "state/chart_state.h"

namespace orvel::output {

using namespace orvel::literals;

namespace {


// The menu answers that show the wheel.
constexpr float kYears = 1, kMonths = 2, kDays = 3, kSynastry = 4;

// Day mode: the motion by days, and the synastry horoscope's 19-point wheel,
// which is drawn the same way.
bool DayMode() { return chart.display_mode == kDays; }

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
  if (DayMode()) {
    for (int i = 17; i <= 19; ++i) first_point(i, c.saved_longitude[At(i)], 228);
    for (int cusp = 2; cusp <= 12; ++cusp) {
      if (cusp != 10) DrawCuspTick(cusp, c.saved_longitude[At(cusp)], kFirstTickOuter, kFirstTickInner);
    }
  }
  for (int i = std::max<int>(c.first_point, 1); i <= 16; ++i)
    first_point(i, c.other_chart_longitude[At(i)], DayMode() ? 193 : 1.4f * static_cast<float>(i) + 176);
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
  if (DayMode()) DrawHouseTicks();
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
    c.glyph_radius = SingleChartRadius(i, DayMode());
    // The positions of this picture, which the motion run compares with.
    c.other_chart_longitude[At(i)] = c.point_longitude[At(i)];
    if (i > 0) PlacePoint(i);
    for (int j = i + 1; j <= last; ++j) AspectPair(i, j);
  }
  if (DayMode()) DrawHouseTicks();
  AspectFamilyTable();
  PointScoreTable();
}

bool Combination() { return chart.chart_kind == ChartKind::kSecondChart; }

// What the still wheel draws over the fixed screen (and the first chart).
void ShownChartLayer() {
  if (Combination()) {
    SecondChartLayer();
  } else {
    SingleChartLayer();
  }
}

// The local clock of the chart in whole minutes, as a count from the epoch
// of the Julian days (the day of the count is the civil date).
double LocalMinutes(double jd, float greenwich_difference, double offset_days) {
  return std::nearbyint((jd + 0.5 + greenwich_difference / 24.0 + offset_days) * 1440);
}

// One step of a motion run: the moved moment, its date and clock on the
// first line, the houses in day mode, then the chart drawn afresh on the
// kept picture.
void MotionStep(const ChartSteps& steps, int step) {
  ChartState& c = chart;
  c.display_offset_days += c.step_days;
  steps.ephemeris();
  if (console::PollKey() == console::kEnter) console::WaitForEnter();
  ReorderIntoDrawingOrder(c.point_longitude);

  // The date and the clock of the step, at the clock's own Greenwich
  // difference, so that the date changes when the clock passes midnight. The
  // day mode counts 4 minutes a step from the clock of the fixed screen.
  const double start = LocalMinutes(c.jd, c.greenwich_difference, 0);
  const double minutes = DayMode() ? start + 4.0 * step : LocalMinutes(c.jd, c.greenwich_difference, c.display_offset_days);
  const StepMoment moment = MomentOfLocalMinutes(minutes);
  c.birth_year = moment.year;
  c.birth_month = moment.month;
  c.birth_day = moment.day;

  // The picture of the fixed screen comes back: no point and no line of the
  // last step is drawn any more.
  console::RestorePicture();
  for (auto& line : c.pair_line) line = {};
  c.pair_family = {};
  console::OutAt(1, 56).Text(c.weekday_abbrev[At(moment.weekday)]);
  console::OutAt(1, 76).Masked("##", {c.lunar_day});
  console::Locate(1, 1);
  const float whole_day = std::trunc(moment.day);
  if (c.display_mode == kYears) {
    console::Out().Masked("-#### ## ##", {moment.year, moment.month, whole_day});
  } else {
    console::Out().Masked(kDateClockMask, {moment.year, moment.month, whole_day, moment.hours, moment.minutes});
  }
  if (DayMode()) {
    c.pen_on = 1;
    steps.houses();
    AnglesFromCusps();
  }
}

// The motion marks of a single chart against the previous step (a passage
// forwards through 0 Aries is not a retrograde one).
void MarkMotion() {
  ChartState& c = chart;
  for (int i = c.first_point; i <= static_cast<int>(c.table_last_point); ++i) {
    const float before = c.other_chart_longitude[At(i)], now = c.point_longitude[At(i)];
    c.motion_flag[At(i)] = before - now > 0 && before <= 348 ? 1 : 0;
    c.other_chart_longitude[At(i)] = now;
  }
}

std::string Decimal(double value, int decimals) {
  char text[48];
  std::snprintf(text, sizeof text, "%.*f", decimals, value);
  return text;
}

}  // namespace

Stage DispatchAnswer() {
  ChartState& c = chart;
  const float answer = c.display_mode;
  if (answer == kYears) {
    c.step_days = 1;
    c.run_days = 365;
    c.first_point = 1;
  } else if (answer == kMonths) {
    c.step_days = 0.07f;
    c.run_days = 30;
    c.first_point = 1;
  } else if (answer == kDays) {
    c.step_days = 1.0f / 360;
    c.run_days = 7;
    c.first_point = 0;
  } else if (answer == kSynastry) {
    c.display_mode = kDays;
    c.table_last_point = 19;
    c.first_point = 1;
  } else {
    return Stage::kHandOver;
  }
  ExpectedAspectCounts();
  if (c.chart_kind == ChartKind::kCombination) return SaveFirstChart();
  return Stage::kWheel;
}

Stage SaveFirstChart() {
  ChartState& c = chart;
  // The first chart's points in the drawing order (Moon, Mercury, Venus,
  // Sun), its angles and cusps.
  for (std::size_t i = 5; i <= 16; ++i) c.other_chart_longitude[i] = c.point_longitude[i];
  for (std::size_t i = 1; i <= 3; ++i) c.other_chart_longitude[i] = c.point_longitude[i + 1];
  c.other_chart_longitude[4] = c.point_longitude[1];
  c.other_chart_longitude[0] = c.house_cusp[1];
  for (std::size_t i = 1; i <= 13; ++i) c.saved_longitude[i] = c.house_cusp[i];
  for (const auto& [point, cusp] : {std::pair<std::size_t, std::size_t>{17, 1}, {18, 10}, {19, 19}}) {
    c.other_chart_longitude[point] = c.house_cusp[cusp];
    c.saved_longitude[point] = c.house_cusp[cusp];
  }
  c.first_birth_year = c.birth_year;
  c.first_birth_month = c.birth_month;
  c.first_birth_day = c.birth_day;
  c.first_clock_hhmm = c.clock_hhmm;
  c.first_lunar_day = c.lunar_day;
  console::Out().Text("+").EndLine();
  c.chart_kind = ChartKind::kSecondChart;
  return Stage::kPerson;
}

Stage WheelScreen() {
  // Chart type 1 typed at the first prompt comes here as a second chart
  // without the menu, so without the expected counts that the tables
  // divide by.
  if (chart.family_expected[0] == 0) ExpectedAspectCounts();
  FixedScreen();
  if (Combination()) FirstChartUnder();
  // Every step of a motion run is composed afresh on this picture.
  console::KeepPicture();
  ShownChartLayer();
  if (chart.table_last_point == 19) return Stage::kFixedStars;
  return Stage::kContinue;
}

Stage ContinuePrompt() {
  console::WaitForEnter();
  console::Locate(1, 1);
  const float answer = console::InputNumber("Движение=2  ещё=1  END=<ENTER>"_cp, console::Question::kNo);
  if (answer == 0) return Stage::kEnd;
  if (answer == 1) {
    console::LeaveGraphics();
    return Stage::kInitialise;
  }
  // The date line covers the prompt for the run.
  PrintDateAndClock().Text("  ");
  return Stage::kMotion;
}

StepMoment MomentOfLocalMinutes(double local_minutes) {
  const double j = local_minutes / 1440;
  const double z = std::floor(j), f = j - z;
  double a = z;
  if (z >= 2299161) {
    const double alpha = std::floor((z - 1867216.25) / 36524.25);
    a = z + 1 + alpha - std::floor(alpha / 4);
  }
  const double b = a + 1524;
  const double c = std::floor((b - 122.1) / 365.25);
  const double d = std::floor(365.25 * c);
  const double e = std::floor((b - d) / 30.6001);
  StepMoment m;
  m.day = static_cast<float>(b - d - std::floor(30.6001 * e) + f);
  m.month = static_cast<float>(e < 13.5 ? e - 1 : e - 13);
  m.year = static_cast<float>(m.month > 2.5f ? c - 4716 : c - 4715);
  const double week = (z + 1.5) / 7;
  m.weekday = static_cast<int>(std::floor(7 * (week - std::floor(week))));
  const double of_day = local_minutes - z * 1440;
  m.hours = static_cast<float>(std::floor(of_day / 60));
  m.minutes = static_cast<float>(of_day - 60 * std::floor(of_day / 60));
  return m;
}

Stage MotionRun(const ChartSteps& steps) {
  ChartState& c = chart;
  int step = 0;
  // A chart that came to the wheel without the menu (chart type 1 typed at
  // the first prompt) has no step, and no motion to run.
  for (float offset = c.step_days; c.step_days > 0 && offset <= c.run_days; offset += c.step_days) {
    c.day_offset = offset;
    MotionStep(steps, ++step);
    if (!Combination()) MarkMotion();
    ShownChartLayer();
    console::PresentFrame();
  }
  console::WaitForEnter();
  console::LeaveGraphics();
  return Stage::kInitialise;
}

Stage HandOver(const ChartSteps& steps) {
  ChartState& c = chart;
  c.place_memory[71] = c.lunar_day;
  std::string longitudes, houses;
  for (std::size_t i = 1; i <= 16; ++i) {
    const float house = steps.house_of(c.point_longitude[i]);
    console::Out().Text(c.point_name[i]).Text(c.house_label[static_cast<std::size_t>(house)]).Text("  ");
    longitudes += (i > 1 ? " " : "") + Decimal(c.point_longitude[i], 2);
    houses += (i > 1 ? " " : "") + Decimal(house, 0);
  }
  std::string cusps;
  for (std::size_t i = 1; i <= 12; ++i) cusps += (i > 1 ? " " : "") + Decimal(c.house_cusp[i], 2);
  const std::string lunar_day = Decimal(c.lunar_day, 0);
  const std::string birth = Decimal(c.birth_year, 0) + " " + Decimal(c.birth_month, 0) + " " +
                            Decimal(c.birth_day, 0) + " " + Decimal(c.clock_hhmm, 2);
  console::Out().EndLine();
  console::StartInPlace("ZEV.TBC", "./ZEV.TBC", {lunar_day},
                        {{"ORVEL_LUNAR_DAY", lunar_day},
                         {"ORVEL_BIRTH", birth},
                         {"ORVEL_POINTS", longitudes},
                         {"ORVEL_HOUSES", houses},
                         {"ORVEL_CUSPS", cusps}});
}

}  // namespace orvel::output
