// One chart's astronomy, timed: orvel's ephemeris stage (the day-before
// pass, the chart pass, the motion test and the listing into the screen
// model) against libswe's swe_calc_ut with the
// Moshier ephemeris for the same bodies at the same two moments. The last
// line gives the ratio per chart.
//
// Bodies on the libswe side: Sun, Moon, Mercury to Pluto, the mean node and
// the mean apogee (12 bodies, twice). Chiron needs an asteroid file in libswe,
// so it is left out there (orvel computes it); Selena, Proserpina and the
// south node are formulas with nothing to compare.
//
// Houses: both sides also compute the chart's Placidus and Koch cusps, ours
// from the time conversion of the chart (sidereal time, obliquity, right
// ascension of the midheaven), libswe's with swe_houses.
//
// Beside them, the chart of orvel's precise engine (libswe with its files,
// through its module), houses and tables included.
#include <benchmark/benchmark.h>
#include <swephexp.h>

#include <cstdio>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "astro/houses.h"
#include "astro/sidereal.h"
#include "console/front_end.h"
#include "program/ephemeris_stage.h"
#include "program/house_stage.h"
#include "state/chart_state.h"
#include "state/initial_state.h"
#include "timing_reporter.h"

namespace {

// 64 moments spread over 1900 to 2100, each with a different time of day:
// libswe keeps the result of the last date it computed, so no two
// successive charts share a moment.
std::vector<double> Moments() {
  std::vector<double> jd;
  for (int k = 0; k < 64; ++k) jd.push_back(2415020.5 + k * 1141.3 + (k * 0.618034 - static_cast<int>(k * 0.618034)));
  return jd;
}

const std::vector<double> kMoments = Moments();

// Moscow.
constexpr float kLatitude = 55.75f;
constexpr float kLongitude = 37.5833f;

void OrvelChart(double jd, benchmark::State&) {
  orvel::ChartState& c = orvel::chart;
  c.jd = jd;
  c.birth_year = 1990;
  c.birth_month = 6;
  c.birth_day = 15;
  c.ephemeris_pass = 0;  // a first chart: its day before is kept
  orvel::ComputeEphemeris();
  // The civil date of the moment does not matter for the work: noon UT.
  const orvel::astro::TimeResult t = orvel::astro::ConvertTime({1990, 6, 15, 12, 0, kLongitude});
  const float ramc = orvel::astro::ReduceRamc(t.ramc_raw, 0);
  const orvel::astro::PlacidusResult placidus = orvel::astro::PlacidusHouses(ramc, t.obliquity, kLatitude);
  const orvel::astro::CuspTable koch =
      orvel::astro::KochHouses(ramc, t.obliquity, kLatitude, placidus.cusp[1], placidus.cusp[10]);
  benchmark::DoNotOptimize(c.point_longitude);
  benchmark::DoNotOptimize(koch);
}

// The precise engine's chart as the program computes it: its Placidus and
// Koch cusps with their tables, the day-before pass, the chart pass with the
// speeds, the marks and the listing, through the module orvel-sky.so over
// libswe with its files.
void OrvelPreciseChart(double jd, benchmark::State&) {
  orvel::ChartState& c = orvel::chart;
  c.ephemeris = orvel::Ephemeris::kPrecise;
  c.chart_kind = orvel::ChartKind::kNatal;
  c.jd = jd;
  c.latitude = kLatitude;
  c.longitude = kLongitude;
  c.birth_year = 1990;
  c.birth_month = 6;
  c.birth_day = 15;
  c.ephemeris_pass = 0;
  orvel::ComputeHouses();
  orvel::ComputeEphemeris();
  c.ephemeris = orvel::Ephemeris::kClassic;
  benchmark::DoNotOptimize(c.point_longitude);
}

constexpr int kSweBodies[] = {SE_SUN,    SE_MOON,   SE_MERCURY, SE_VENUS,     SE_MARS,     SE_JUPITER,
                              SE_SATURN, SE_URANUS, SE_NEPTUNE, SE_PLUTO, SE_MEAN_NODE, SE_MEAN_APOG};

void SweChart(double jd, benchmark::State& state) {
  double xx[6];
  char error[AS_MAXCH];
  for (double moment : {jd - 1, jd}) {
    for (int body : kSweBodies) {
      if (swe_calc_ut(moment, body, SEFLG_MOSEPH, xx, error) < 0) {
        state.SkipWithError(error);
        return;
      }
      benchmark::DoNotOptimize(xx);
    }
  }
  double cusps[13];
  double ascmc[10];
  for (int system : {'P', 'K'}) {
    swe_houses(jd, kLatitude, kLongitude, system, cusps, ascmc);
    benchmark::DoNotOptimize(cusps);
  }
}

template <void (*ChartWork)(double, benchmark::State&)>
void BM_Chart(benchmark::State& state) {
  std::size_t i = 0;
  for (auto _ : state) {
    ChartWork(kMoments[i], state);
    i = (i + 1) % kMoments.size();
  }
  state.SetItemsProcessed(state.iterations());
}

BENCHMARK(BM_Chart<OrvelChart>)->Name("orvel_chart");
BENCHMARK(BM_Chart<SweChart>)->Name("libswe_moshier_chart");
BENCHMARK(BM_Chart<OrvelPreciseChart>)->Name("orvel_precise_chart");

}  // namespace

int main(int argc, char** argv) {
  orvel::console::SetFrontEnd(&orvel::console::QuietFrontEnd());
  orvel::InitialiseChartState(orvel::chart);
  swe_set_ephe_path(nullptr);
  orvel::bench::TimingReporter reporter;
  if (!orvel::bench::RunBenchmarks(argc, argv, reporter)) return 1;
  const double ours = reporter.Get("orvel_chart");
  const double theirs = reporter.Get("libswe_moshier_chart");
  if (ours > 0 && theirs > 0) {
    std::printf("per chart: orvel %.2f us, libswe (Moshier) %.2f us, libswe / orvel = %.1f (target >= 10)\n",
                ours / 1000, theirs / 1000, theirs / ours);
  }
  const double precise = reporter.Get("orvel_precise_chart");
  if (ours > 0 && precise > 0)
    std::printf("per chart with the precise engine: %.2f us, %.1f times the classic engine's\n", precise / 1000,
                precise / ours);
  swe_close();
  benchmark::Shutdown();
  return 0;
}
