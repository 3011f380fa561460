// One complete still wheel of a real chart drawn into the screen model (the
// fixed screen, 15 points, their aspect lines, the family and score tables),
// timed beside the PNG encoding of the same screen, which the terminal pays
// at every wait. The last line gives both per wheel.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <cstdio>
#include <string>
#include <vector>

#include "console/console.h"
#include "console/front_end.h"
#include "console/png_file.h"
#include "output/wheel_screen.h"
#include "program/after_menu.h"
#include "state/chart_state.h"
#include "state/initial_state.h"
#include "timing_reporter.h"

namespace {

// 8 March 1990, 7.15 at Sochi, as the engine delivers it (1 Sun, 2 Moon,
// 3 Mercury, 4 Venus, ...), with its Koch cusps.
constexpr float kLongitudes[] = {0,      347.33f, 128.68f, 337.74f, 303.21f, 297.43f, 91.05f,  292.73f, 279.01f,
                                 284.14f, 227.83f, 101.13f, 314.95f, 134.95f, 97.30f,  223.82f, 214.77f};
constexpr float kCusps[] = {0, 358.351f, 36.85f, 66.641f, 89.185f, 111.312f, 140.373f,
                            178.351f, 216.85f, 246.641f, 269.185f, 291.312f, 320.373f};

orvel::ChartState PreparedChart() {
  orvel::ChartState& c = orvel::chart;
  orvel::InitialiseChartState(c);
  for (std::size_t i = 0; i <= 16; ++i) c.point_longitude[i] = kLongitudes[i];
  for (std::size_t i = 0; i <= 12; ++i) c.house_cusp[i] = kCusps[i];
  c.house_cusp[19] = 128.9f;
  c.birth_year = 1990;
  c.birth_month = 3;
  c.birth_day = 8;
  c.clock_hhmm = 7.15f;
  c.lunar_day = 12;
  c.weekday_index = 4;
  c.motion_flag[10] = c.motion_flag[11] = 1;
  c.pen_on = 1;
  c.display_mode = 1;
  orvel::DispatchAnswer();
  return c;
}

void BM_DrawStillWheel(benchmark::State& state) {
  const orvel::ChartState prepared = PreparedChart();
  for (auto _ : state) {
    state.PauseTiming();
    orvel::chart = prepared;
    state.ResumeTiming();
    orvel::output::DrawWheelScreen();
    benchmark::DoNotOptimize(orvel::console::ShownScreen().pixels);
  }
}
BENCHMARK(BM_DrawStillWheel)->Unit(benchmark::kMicrosecond);

void BM_EncodeWheelPng(benchmark::State& state) {
  orvel::chart = PreparedChart();
  orvel::output::DrawWheelScreen();
  char tmpl[] = "/tmp/orvel-wheel-bench-XXXXXX";
  const std::string dir = mkdtemp(tmpl);
  const std::string path = dir + "/screen.png";
  for (auto _ : state) orvel::console::WriteIndexedPng(path, *orvel::console::ShownScreen().pixels);
  unlink(path.c_str());
  rmdir(dir.c_str());
}
BENCHMARK(BM_EncodeWheelPng)->Unit(benchmark::kMicrosecond);

}  // namespace

int main(int argc, char** argv) {
  orvel::console::SetFrontEnd(&orvel::console::QuietFrontEnd());
  orvel::bench::TimingReporter reporter;
  if (!orvel::bench::RunBenchmarks(argc, argv, reporter)) return 1;
  const double draw = reporter.Get("BM_DrawStillWheel"), encode = reporter.Get("BM_EncodeWheelPng");
  if (draw > 0 && encode > 0)
    std::printf("per wheel: drawn in %.0f us (target < 1000 us), PNG encoded in %.0f us\n", draw, encode);
  benchmark::Shutdown();
  return 0;
}
