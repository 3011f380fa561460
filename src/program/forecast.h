// Forecasting from a kept chart: the exact transits of the moving bodies
// to its points, the moments of the Sun's and the Moon's returns, and the
// moment and Midheaven of a secondary progression. The sky comes from the
// chart's own engine (program/sky_engine): whole days of it are sampled,
// the pure search of astro/transits finds the moments between the samples,
// and each is refined on the engine itself.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "archive/chart_record.h"
#include "astro/transits.h"
#include "state/chart_state.h"

namespace orvel {

// The fixed points of a chart: the 16 bodies (astro::Body numbers), then
// the Ascendant and the Midheaven of its own house system, and its cusps;
// of a chart whose birth time is not known (made for noon), the bodies
// alone, without houses.
inline constexpr int kTransitAscendant = 17, kTransitMidheaven = 18, kTransitPoints = 18;
struct NatalPoints {
  std::array<double, kTransitPoints + 1> longitude{};  // 1..18
  std::array<float, 21> cusp{};                         // 1..12, as the chart state's house_cusp
  bool houses = true;  // false: the birth time is not known, no Ascendant, Midheaven or houses
  Ephemeris engine = Ephemeris::kClassic;
  float frame_year = 0;  // the birth year (the classic engine's frame of Pluto and Chiron)
};
NatalPoints NatalPointsOf(const archive::ChartRecord& record);

struct TransitEvent {
  double jd = 0;        // universal time
  int body = 0;         // the moving body, astro::kSun .. astro::kRahu
  bool retrograde = false;
  int aspect = 0;       // into astro::kTransitAspects
  int point = 0;        // the natal point, 1..18
  int house = 0;        // the natal house the moving body stands in, 1..12; 0 for a chart without houses
  double longitude = 0; // of the moving body
};

// Every exact aspect in jd_from <= jd < jd_to (both 0 h of a day) of the
// Sun to Pluto, Chiron and the north node (and the Moon when asked) to the
// 18 points (the 16 bodies of a chart without houses), in time order.
std::vector<TransitEvent> FindTransits(const NatalPoints& natal, double jd_from, double jd_to, bool moon);

// The moment at which `body` (the Sun or the Moon) stands again at
// `longitude`: the first after jd_from and before jd_to, found to a tenth
// of a second where the engine resolves it; nullopt when there is none.
std::optional<double> FindReturn(Ephemeris engine, float frame_year, int body, double longitude, double jd_from,
                                 double jd_to);

// The secondary progression for the moment jd: the day that lies as many
// days after the birth as jd lies tropical years after it.
inline constexpr double kTropicalYearDays = 365.24219;
double ProgressedMoment(double birth_jd, double jd);

// The local clock of a chart's place: an IANA zone (the default town, a
// gazetteer town the time-zone record describes, an atlas town), else the
// chart's own difference from Greenwich for every moment (a sample
// record's town, typed coordinates).
struct PlaceClock {
  std::string zone;
  float difference_hours = 0;
};
PlaceClock PlaceClockOf(const archive::ChartRecord& record);
// The clock's difference from Greenwich at the moment jd, hours.
float DifferenceAt(const PlaceClock& clock, double jd);

}  // namespace orvel
