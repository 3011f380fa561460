// The transit search of orvel --transits for one chart (15 July 1985, 10.30
// at Sochi): the daily samples of the sky, the moments between them and
// each refined on the engine. Goals: a year under 20 ms with the classic
// engine and under 200 ms with the precise one, a hundred years under 1 s
// with the classic one.
#include <benchmark/benchmark.h>

#include <cstdio>

#include "program/forecast.h"
#include "program/sky_engine.h"

namespace {

constexpr double kJan2027 = 2461406.5;

orvel::NatalPoints Natal(orvel::Ephemeris engine) {
  orvel::NatalPoints n;
  const double points[] = {0,       112.734, 80.4,    139.224, 69.713,  121.873, 308.866, 231.66,  253.983, 271.097,
                           241.583, 47.9,    40.133,  220.133, 152.279, 301.733, 218.883, 164.83,  71.824};
  for (std::size_t i = 1; i <= 18; ++i) n.longitude[i] = points[i];
  const float cusps[] = {0, 164.83f, 193.822f, 222.575f, 251.824f, 286.747f, 316.089f,
                         344.83f, 13.822f, 42.575f, 71.824f, 106.747f, 136.089f};
  for (std::size_t i = 1; i <= 12; ++i) n.cusp[i] = cusps[i];
  n.engine = engine;
  n.frame_year = 1985;
  return n;
}

void Transits(benchmark::State& state, orvel::Ephemeris engine, int years) {
  const orvel::NatalPoints natal = Natal(engine);
  std::size_t events = 0;
  for (auto _ : state) {
    const std::vector<orvel::TransitEvent> found = orvel::FindTransits(natal, kJan2027, kJan2027 + 365.25 * years, false);
    events = found.size();
    benchmark::DoNotOptimize(found.data());
  }
  state.counters["events"] = static_cast<double>(events);
}

BENCHMARK_CAPTURE(Transits, year_classic, orvel::Ephemeris::kClassic, 1)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(Transits, year_precise, orvel::Ephemeris::kPrecise, 1)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(Transits, century_classic, orvel::Ephemeris::kClassic, 100)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
