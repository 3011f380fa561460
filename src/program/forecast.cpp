#include "program/forecast.h"

#include <algorithm>
#include <cmath>

#include "astro/ephemeris.h"
#include "astro/houses.h"
#include "gazetteer/clock_rules.h"
#include "gazetteer/region_table.h"
#include "gazetteer/zone_record.h"
#include "program/sky_engine.h"

namespace orvel {

namespace {

constexpr double kSecond = 1.0 / 86400;
constexpr double kMinute = 1.0 / 1440;

// The moving bodies of a transit search, in the order their events are
// listed at one moment.
std::vector<int> MovingBodies(bool moon) {
  std::vector<int> bodies{astro::kSun};
  if (moon) bodies.push_back(astro::kMoon);
  for (int b = astro::kMercury; b <= astro::kRahu; ++b) bodies.push_back(b);
  return bodies;
}

// The moment near `guess` at which the body stands on `target` by the
// engine (Pluto and Chiron of the classic one in frame_year's frame),
// within the one-way piece [start, end]: Newton's steps with the cubic's
// speed until a step is shorter than `tolerance_days` (the moment after it
// is then far closer still: the cubic's speed is the engine's to a
// thousandth or better), and bisection on the engine where they would leave
// the piece.
double Refine(Ephemeris engine, float frame_year, int body, double target, double guess, double speed, double start,
              double end, double tolerance_days) {
  const auto distance = [&](double jd) {
    return astro::DistanceFrom(LongitudesAt(engine, jd, frame_year)[static_cast<std::size_t>(body)], target);
  };
  double t = guess;
  if (speed != 0) {
    for (int i = 0; i < 8; ++i) {
      const double step = -distance(t) / speed;
      const double next = t + step;
      if (!(next >= start - tolerance_days && next <= end + tolerance_days)) break;
      t = next;
      if (std::fabs(step) < tolerance_days) return t;
    }
  }
  // Bisection between the piece's ends where the engine's distance changes
  // sign there; the cubic's moment where it does not (a grazing touch).
  double lo = start, hi = end;
  const double d_lo = distance(lo), d_hi = distance(hi);
  if ((d_lo < 0) == (d_hi < 0)) return guess;
  while (hi - lo > tolerance_days) {
    const double mid = 0.5 * (lo + hi);
    if ((distance(mid) < 0) == (d_lo < 0)) {
      lo = mid;
    } else {
      hi = mid;
    }
  }
  return 0.5 * (lo + hi);
}

// The body in the sky of day `day` of the samples from jd_from.
astro::MotionSample SampleOf(const std::vector<astro::Sky>& skies, double jd_from, int day, int body) {
  const astro::SkyBody& b = skies[static_cast<std::size_t>(day)].body[static_cast<std::size_t>(body)];
  return {jd_from + day, b.longitude, b.speed};
}

}  // namespace

NatalPoints NatalPointsOf(const archive::ChartRecord& r) {
  NatalPoints n;
  for (std::size_t i = 1; i <= 16; ++i) n.longitude[i] = r.point_longitude[i];
  const std::array<float, 13>& cusps = r.house_system == "Placidus" ? r.placidus : r.koch;
  for (std::size_t i = 1; i <= 12; ++i) n.cusp[i] = cusps[i];
  n.longitude[kTransitAscendant] = cusps[1];
  n.longitude[kTransitMidheaven] = cusps[10];
  n.houses = r.birth_time_mode != 1;
  n.engine = r.ephemeris;
  n.frame_year = r.birth_year;
  return n;
}

std::vector<TransitEvent> FindTransits(const NatalPoints& n, double jd_from, double jd_to, bool moon) {
  const int days = static_cast<int>(std::ceil(jd_to - jd_from));
  const std::vector<astro::Sky> skies = DailySkies(n.engine, jd_from, days + 1, n.frame_year);
  const std::vector<astro::AspectTarget> targets =
      astro::AspectTargets(std::span<const double>(n.longitude).subspan(1, n.houses ? kTransitPoints : astro::kBodyCount));
  std::vector<TransitEvent> events;
  std::vector<astro::Crossing> crossings;
  for (const int body : MovingBodies(moon)) {
    crossings.clear();
    for (int i = 0; i < days; ++i)
      astro::CrossingsBetween(SampleOf(skies, jd_from, i, body), SampleOf(skies, jd_from, i + 1, body), targets,
                              crossings);
    for (const astro::Crossing& c : crossings) {
      const double jd =
          Refine(n.engine, n.frame_year, body, c.target, c.jd, c.speed, c.piece_start, c.piece_end, kMinute);
      if (jd < jd_from || jd >= jd_to) continue;
      const astro::AspectTarget& target = targets[c.target_index];
      TransitEvent e;
      e.jd = jd;
      e.body = body;
      e.retrograde = c.speed < 0;
      e.aspect = target.aspect;
      e.point = target.point + 1;
      e.longitude = c.target;
      std::array<float, 21> cusps = n.cusp;
      if (n.houses) e.house = static_cast<int>(astro::HouseOfLongitude(static_cast<float>(c.target), cusps, 0));
      events.push_back(e);
    }
  }
  std::stable_sort(events.begin(), events.end(), [](const TransitEvent& l, const TransitEvent& r) {
    if (l.jd != r.jd) return l.jd < r.jd;
    if (l.body != r.body) return l.body < r.body;
    return l.point < r.point;
  });
  return events;
}

std::optional<double> FindReturn(Ephemeris engine, float frame_year, int body, double longitude, double jd_from,
                                 double jd_to) {
  const int days = static_cast<int>(std::ceil(jd_to - jd_from));
  const std::vector<astro::Sky> skies = DailySkies(engine, jd_from, days + 1, frame_year);
  const astro::AspectTarget target{longitude, 0, 0};
  std::vector<astro::Crossing> crossings;
  for (int i = 0; i < days && crossings.empty(); ++i)
    astro::CrossingsBetween(SampleOf(skies, jd_from, i, body), SampleOf(skies, jd_from, i + 1, body),
                            std::span(&target, 1), crossings);
  if (crossings.empty()) return std::nullopt;
  const astro::Crossing& c = crossings.front();
  const double jd =
      Refine(engine, frame_year, body, longitude, c.jd, c.speed, c.piece_start, c.piece_end, 0.1 * kSecond);
  if (jd < jd_from || jd >= jd_to) return std::nullopt;
  return jd;
}

double ProgressedMoment(double birth_jd, double jd) { return birth_jd + (jd - birth_jd) / kTropicalYearDays; }

PlaceClock PlaceClockOf(const archive::ChartRecord& r) {
  PlaceClock clock;
  clock.difference_hours = r.greenwich_difference;
  if (!r.zone_name.empty()) {
    clock.zone = r.zone_name;
  } else if (r.place_kind == archive::PlaceKind::kDefaultTown || r.place_kind == archive::PlaceKind::kPresentMoment) {
    clock.zone = gazetteer::kDefaultTownZone.name;
  } else if (r.place_kind == archive::PlaceKind::kGazetteer && !r.coordinates_typed && r.region_code) {
    const gazetteer::PlaceZone zone = gazetteer::ZoneOfPlace(static_cast<float>(*r.region_code),
                                                             static_cast<float>(r.town_number.value_or(0)), r.longitude);
    clock.zone = zone.name;
  }
  return clock;
}

float DifferenceAt(const PlaceClock& clock, double jd) {
  if (clock.zone.empty()) return clock.difference_hours;
  const auto seconds = static_cast<int64_t>(std::floor((jd - 2440587.5) * 86400 + 0.5));
  return gazetteer::LocalClockAt(clock.zone, seconds).offset_hours;
}

}  // namespace orvel
