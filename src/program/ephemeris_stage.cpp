#include "program/ephemeris_stage.h"

#include "astro/ephemeris.h"
#include "console/console.h"
#include "program/archive_stage.h"
#include "program/sky_engine.h"
#include "state/chart_state.h"

namespace orvel {

namespace {

astro::PassInput PassInputFromChart() {
  const ChartState& c = chart;
  return {c.jd,        c.day_offset, c.birth_year, c.birth_month, c.birth_day, c.frame_year,
          c.DayMode(), c.house_cusp[1]};
}

void StoreBodies(const astro::EngineBodies& b) {
  ChartState& c = chart;
  c.point_longitude = b.longitude;
  c.motion_flag = b.motion_flag;
  c.lunar_day = b.lunar_day;
  c.house_cusp[19] = b.ascendant_plus_elongation;
}

// One engine pass for chart.jd by the chart's engine, its results stored in
// the chart; the precise engine's sky of the moment, for its marks.
astro::Sky RunPass() {
  astro::EngineBodies b;
  b.longitude = chart.point_longitude;
  b.motion_flag = chart.motion_flag;
  astro::Sky sky;
  if (chart.ephemeris == Ephemeris::kPrecise) {
    sky = SkyAt(Ephemeris::kPrecise, chart.jd, chart.day_offset, chart.frame_year);
    astro::PassOfSky(PassInputFromChart(), sky, b);
  } else {
    astro::EnginePass(PassInputFromChart(), b);
  }
  StoreBodies(b);
  return sky;
}

// Name and longitude of each body, 20 columns each, four to a screen line.
void ListBodies() {
  Printer& out = console::Out();
  for (int k = 1; k <= static_cast<int>(chart.body_count); ++k) {
    const auto i = static_cast<std::size_t>(k);
    out.Text(chart.point_name[i]).Masked("  ###.## ", {chart.point_longitude[i]}).Text("     ");
  }
}

}  // namespace

Stage ComputeEphemeris() {
  ChartState& c = chart;
  // The motion modes replace the birth date step by step; Pluto and Chiron
  // stay in the frame of the chart's own year for the whole run.
  c.frame_year = c.birth_year;
  if (c.chart_kind <= ChartKind::kStarChart) {
    // Every chart is also computed for the day before, so that a body whose
    // longitude decreased can be marked retrograde. The first chart after
    // start-up keeps those values in saved_longitude; later charts of the
    // run (a changed time, the second chart of a combination) compare with
    // their own day before and leave saved_longitude to the output stages.
    astro::Longitudes day_before = c.saved_longitude;
    c.jd -= 1;
    RunPass();
    astro::KeepForMotionTest(c.point_longitude, day_before);
    c.jd += 1;
    if (c.ephemeris_pass == 0) {
      c.ephemeris_pass = 1;
      astro::KeepForMotionTest(c.point_longitude, c.saved_longitude);
    }
    const astro::Sky sky = RunPass();
    // The classic engine marks by the change since the day before, the
    // precise engine by the speed of the moment.
    if (c.ephemeris == Ephemeris::kPrecise) {
      astro::MotionFromSpeed(sky, c.motion_flag);
    } else {
      astro::MotionTest(day_before, c.point_longitude, c.motion_flag);
    }
    ListBodies();
    // The listing reaches the operator first; the chart is archived while
    // it is read.
    console::ShowNow();
    ArchiveListedChart();
    c.pen_on = 1;
    c.ephemeris_pass = 2;
  } else {
    RunPass();
  }
  // The second chart of a combination goes on to the wheel after Enter,
  // every other chart to the mode menu.
  if (c.SecondChart()) {
    console::WaitForEnter();
    return Stage::kWheel;
  }
  return Stage::kModeMenu;
}

void ComputeEphemerisStep() { RunPass(); }

}  // namespace orvel
