// Whole motion runs into the screen model, as the terminal front end runs
// them without saving frames: every step moves the engine (and in day
// steps the houses, with their log line), composes the wheel afresh with
// its aspects and tables, and presents it. The last line gives the steps
// per second of each run.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "astro/sidereal.h"
#include "console/console.h"
#include "console/front_end.h"
#include "program/after_menu.h"
#include "program/ephemeris_stage.h"
#include "program/house_stage.h"
#include "program/motion_run.h"
#include "state/chart_state.h"
#include "state/initial_state.h"
#include "timing_reporter.h"

namespace {

// 8 March 1990, 7.15 at Sochi, computed as the chart flow computes it with
// the engine `ephemeris`, the menu answered with `answer`.
orvel::ChartState PreparedChart(float answer, orvel::Ephemeris ephemeris) {
  orvel::ChartState& c = orvel::chart;
  orvel::InitialiseChartState(c);
  c.ephemeris = ephemeris;
  c.birth_year = 1990;
  c.birth_month = 3;
  c.birth_day = 8;
  c.clock_hhmm = 7.15f;
  c.clock_hours = 7.25f;
  c.latitude = 43.6f;
  c.longitude = 39.75f;
  c.zone_hours = 2;
  c.clock_shift_hours = 1;
  c.greenwich_difference = 3;
  const orvel::astro::TimeResult t = orvel::astro::ConvertTime({1990, 3, 8, 7.25f, 3, 39.75f});
  c.jd = t.jd;
  c.jd_midnight = t.jd_midnight;
  c.ramc_raw = t.ramc_raw;
  c.obliquity = t.obliquity;
  c.weekday_index = t.weekday_index;
  orvel::PlacidusCusps();
  orvel::ComputeEphemeris();
  c.display_mode = answer;
  orvel::DispatchAnswer();
  orvel::WheelScreen();
  return c;
}

// Arguments: the menu answer (1 year, 3 days), and 1 for the precise engine.
void BM_MotionRun(benchmark::State& state) {
  const orvel::ChartState prepared = PreparedChart(
      static_cast<float>(state.range(0)), state.range(1) == 1 ? orvel::Ephemeris::kPrecise : orvel::Ephemeris::kClassic);
  int steps = 0;
  for (auto _ : state) {
    state.PauseTiming();
    orvel::chart = prepared;
    orvel::WheelScreen();
    state.ResumeTiming();
    orvel::MotionRun();
    steps = static_cast<int>(orvel::chart.run_days / orvel::chart.step_days + 0.5f);
  }
  state.counters["steps"] = steps;
}
BENCHMARK(BM_MotionRun)->Args({3, 0})->Name("day_run")->Unit(benchmark::kMillisecond);
BENCHMARK(BM_MotionRun)->Args({1, 0})->Name("year_run")->Unit(benchmark::kMillisecond);
BENCHMARK(BM_MotionRun)->Args({3, 1})->Name("precise_day_run")->Unit(benchmark::kMillisecond);
BENCHMARK(BM_MotionRun)->Args({1, 1})->Name("precise_year_run")->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
  // The day run writes its log lines to AAA/QX.S of a scratch directory.
  char tmpl[] = "/tmp/orvel-motion-bench-XXXXXX";
  const std::filesystem::path work = mkdtemp(tmpl);
  std::filesystem::create_directory(work / "AAA");
  std::filesystem::current_path(work);
  orvel::console::SetFrontEnd(&orvel::console::QuietFrontEnd());
  orvel::bench::TimingReporter reporter;
  if (!orvel::bench::RunBenchmarks(argc, argv, reporter)) return 1;
  const double day = reporter.Get("day_run/3/0"), year = reporter.Get("year_run/1/0");
  if (day > 0 && year > 0)
    std::printf("day run: 2520 steps in %.0f ms (%.0f steps/s, target < 500 ms); year run: 365 steps in %.0f ms (%.0f steps/s)\n",
                day, 2520 / day * 1000, year, 365 / year * 1000);
  const double precise_day = reporter.Get("precise_day_run/3/1"), precise_year = reporter.Get("precise_year_run/1/1");
  if (precise_day > 0 && precise_year > 0)
    std::printf("precise engine: day run %.0f ms (%.3f ms a step), year run %.0f ms (%.3f ms a step; target: well "
                "under a display frame, 16 ms)\n",
                precise_day, precise_day / 2520, precise_year, precise_year / 365);
  benchmark::Shutdown();
  std::filesystem::current_path("/");
  std::filesystem::remove_all(work);
  return 0;
}
