// The chart's engine: the classic series (astro/) or the precise engine (the
// module orvel-sky.so over libswe with its ephemeris files), chosen for the
// run (program/settings: --ephemeris, the working directory's settings file)
// and kept with every chart in chart.ephemeris. The stages compute a classic
// chart by the engine pass itself and a precise one through here (SkyAt,
// PreciseHouses); a search over time samples DailySkies and refines on
// LongitudesAt, the same sky with less work.
#pragma once

#include <array>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "astro/ephemeris.h"
#include "astro/houses.h"
#include "state/chart_state.h"

namespace orvel {

// The engine of the charts the run begins; classic until set.
void SetRunEphemeris(Ephemeris engine);
Ephemeris RunEphemeris();

// "classic" and "precise", the names of the option, the settings file and
// the archive.
const char* EphemerisName(Ephemeris engine);
std::optional<Ephemeris> EphemerisNamed(std::string_view name);

// Opens the precise engine's module now, so that a run that cannot have it
// ends before its first question. Raises FatalError naming the module.
void PreparePreciseEngine();

// The sky at jd + day_offset (a Julian day of universal time) by `engine`:
// the bodies 1 to 12 and the mean apogee with their speeds. frame_year is
// the classic engine's frame of Pluto and Chiron (the chart's birth year).
// The precise engine's module is opened at its first call (FatalError when
// it cannot be); a moment its files do not cover is said once a run on
// standard error and computed by the library's analytic ephemeris, with
// Chiron from the classic engine.
astro::Sky SkyAt(Ephemeris engine, double jd, float day_offset, float frame_year);

// A search over time: the skies of `count` whole days from jd (jd, jd + 1,
// ...), each exactly SkyAt's at its moment (astro::ClassicDailySkies for the
// classic engine); and the longitudes of bodies 1 to 12 at a moment as SkyAt
// gives them, without the speeds (one pass of the classic engine where SkyAt
// makes three).
std::vector<astro::Sky> DailySkies(Ephemeris engine, double jd, int count, float frame_year);
using SkyLongitudes = std::array<double, astro::kRahu + 1>;
SkyLongitudes LongitudesAt(Ephemeris engine, double jd, float frame_year);

// The precise engine's cusps at jd + day_offset for a place (degrees, north
// and east positive), with the right ascension of the midheaven.
struct PreciseCusps {
  astro::CuspTable cusp{};
  float ramc = 0;
};
PreciseCusps PreciseHouses(double jd, float day_offset, float latitude, float longitude, bool koch);

// The engine as a sheet names it for the moment jd (UTF-8): "классические
// (ряды программы)", or the precise engine's library and the years its files
// cover ("точные, libswe 2.10.03 с файлами эфемерид на 1800–2400 годы"), or
// that the moment is beyond them.
std::string EngineNote(Ephemeris engine, double jd);

}  // namespace orvel
