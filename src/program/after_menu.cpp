#include "program/after_menu.h"

#include <cstddef>
#include <utility>

#include "console/console.h"
#include "output/aspects.h"
#include "output/wheel.h"
#include "output/wheel_screen.h"
#include "program/chart_sheet.h"
#include "state/chart_state.h"
#include "text/cp866.h"

namespace orvel {

using namespace orvel::literals;

Stage DispatchAnswer() {
  ChartState& c = chart;
  const float answer = c.display_mode;
  if (answer == DisplayMode::kYears) {
    c.step_days = 1;
    c.run_days = 365;
    c.first_point = 1;
  } else if (answer == DisplayMode::kMonths) {
    c.step_days = 0.07f;
    c.run_days = 30;
    c.first_point = 1;
  } else if (answer == DisplayMode::kDays) {
    c.step_days = 1.0f / 360;
    c.run_days = 7;
    c.first_point = 0;
  } else if (answer == DisplayMode::kSynastry) {
    // Synastry continues as the day mode; the 19 set below is what WheelScreen later recognises it
    // by.
    c.display_mode = DisplayMode::kDays;
    c.table_last_point = 19;
    c.first_point = 1;
  } else {
    return Stage::kHandOver;
  }
  output::ExpectedAspectCounts();
  if (c.chart_kind == ChartKind::kCombination) return SaveFirstChart();
  return Stage::kWheel;
}

Stage SaveFirstChart() {
  ChartState& c = chart;
  KeepFirstChartForSheet(c);
  // The first chart's points in the drawing order (Moon, Mercury, Venus,
  // Sun), its angles and cusps.
  Bounded<float, 20> first = c.point_longitude;
  output::ReorderIntoDrawingOrder(first);
  output::AnglesFromCusps(first, c.house_cusp);
  for (std::size_t i = 0; i <= 19; ++i) c.other_chart_longitude[i] = first[i];
  for (std::size_t i = 1; i <= 13; ++i) c.saved_longitude[i] = c.house_cusp[i];
  for (std::size_t i = 17; i <= 19; ++i) c.saved_longitude[i] = first[i];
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
  output::DrawWheelScreen();
  if (chart.table_last_point == 19) return Stage::kFixedStars;
  return Stage::kContinue;
}

Stage ContinuePrompt() {
  // The still wheel waits for Enter; F2 meanwhile writes the chart's sheet.
  WaitForEnterWritingSheets();
  console::Locate(1, 1);
  // Any number other than 0 and 1 starts the motion, not just 2.
  const float answer = console::InputNumber("Движение=2  ещё=1  END=<ENTER>"_cp, console::Question::kNo);
  if (answer == 0) return Stage::kEnd;
  if (answer == 1) {
    console::LeaveGraphics();
    return Stage::kInitialise;
  }
  // The date line covers the prompt for the run.
  output::PrintDateAndClock().Text("  ");
  return Stage::kMotion;
}

}  // namespace orvel
