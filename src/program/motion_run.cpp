#include "program/motion_run.h"

#include "astro/calendar.h"
#include "astro/ephemeris.h"
#include "console/console.h"
#include "output/wheel.h"
#include "output/wheel_screen.h"
#include "program/ephemeris_stage.h"
#include "program/house_stage.h"
#include "state/chart_state.h"

namespace orvel {

namespace {

// The motion marks of a single chart against the previous step, the change
// taken the short way round the circle (forwards through 0 Aries is direct,
// backwards through it retrograde).
void MarkMotion() {
  ChartState& c = chart;
  for (int i = c.first_point; i <= static_cast<int>(c.table_last_point); ++i) {
    const float before = c.other_chart_longitude[At(i)], now = c.point_longitude[At(i)];
    c.motion_flag[At(i)] = astro::MotionFlag(before, now);
    c.other_chart_longitude[At(i)] = now;
  }
}

// One step of a motion run: the moved moment, its date and clock on the
// first line, the houses in day mode.
void MotionStep(int step) {
  ChartState& c = chart;
  c.display_offset_days += c.step_days;
  ComputeEphemerisStep();
  if (console::PollKey() == console::kEnter) console::WaitForEnter();
  output::ReorderIntoDrawingOrder(c.point_longitude);

  // The date and the clock of the step, at the clock's own Greenwich
  // difference, so that the date changes when the clock passes midnight. The
  // day mode counts 4 minutes a step from the clock of the fixed screen.
  const double start = astro::LocalMinutes(c.jd, c.greenwich_difference, 0);
  const double minutes = chart.DayMode() ? start + 4.0 * step
                                           : astro::LocalMinutes(c.jd, c.greenwich_difference, c.display_offset_days);
  const astro::StepMoment moment = astro::MomentOfLocalMinutes(minutes);
  c.birth_year = moment.year;
  c.birth_month = moment.month;
  c.birth_day = moment.day;

  output::DrawMotionStepFrame(moment);
  if (chart.DayMode()) {
    c.pen_on = 1;
    HouseRecomputeEntry();
    output::AnglesFromCusps();
  }
}

}  // namespace

Stage MotionRun() {
  ChartState& c = chart;
  int step = 0;
  // A chart that came to the wheel without the menu (chart type 1 typed at
  // the first prompt) has no step, and no motion to run.
  for (float offset = c.step_days; c.step_days > 0 && offset <= c.run_days; offset += c.step_days) {
    c.day_offset = offset;
    MotionStep(++step);
    if (!c.SecondChart()) MarkMotion();
    output::DrawChartLayer();
    console::PresentFrame();
  }
  console::WaitForEnter();
  console::LeaveGraphics();
  return Stage::kInitialise;
}

}  // namespace orvel
