// engine_positions: the longitudes of both engines for moments read from
// standard input (Julian days of universal time, one a line), for
// scripts/engine-accuracy. One line a moment: the Julian day, then the
// classic engine's Sun, Moon, Mercury .. Pluto, Chiron, mean node and mean
// apogee (Lilith), then the precise engine's, each as a chart keeps it (single
// precision). The classic Pluto and Chiron are in the frame of the moment's
// calendar year, as for a chart born then.
#include <cstdio>
#include <iostream>
#include <memory>

#include "astro/calendar.h"
#include "astro/ephemeris.h"
#include "sky/precise_sky.h"

int main() {
  using namespace orvel;
  const std::unique_ptr<sky::PreciseSky> precise = sky::OpenPreciseSky();
  constexpr astro::Body kBodies[] = {astro::kSun,     astro::kMoon,    astro::kMercury, astro::kVenus,
                                     astro::kMars,    astro::kJupiter, astro::kSaturn,  astro::kUranus,
                                     astro::kNeptune, astro::kPluto,   astro::kChiron,  astro::kRahu};
  for (double jd = 0; std::cin >> jd;) {
    const float year = astro::MomentOfLocalMinutes(astro::LocalMinutes(jd, 0, 0)).year;
    const astro::EngineBodies classic = astro::ClassicPass(jd, 0, year);
    std::printf("%.6f", jd);
    for (astro::Body b : kBodies) std::printf(" %.6f", classic.longitude[static_cast<std::size_t>(b)]);
    std::printf(" %.6f", classic.mean_apogee);
    const sky::SkyMoment m = precise->At(jd);
    for (const sky::BodyState& body : m.body) std::printf(" %.6f", static_cast<float>(body.longitude));
    std::printf("\n");
  }
  return 0;
}
