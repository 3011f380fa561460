// Forecasting on the chart's engines: the transits of a period against the
// roots that plain bisection finds on the same engine over a dense
// sampling, the three passes of a retrograde loop, the Sun's return to the
// second, the Moon's first return after a date as swetest finds it, and the
// months of the transits' table.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <string>
#include <tuple>
#include <vector>

#include "astro/ephemeris.h"
#include "astro/transits.h"
#include "program/forecast.h"
#include "program/sky_engine.h"
#include "program/transit_report.h"
#include "program/transit_sheet.h"

namespace {

using orvel::Ephemeris;
using orvel::NatalPoints;
using orvel::TransitEvent;
namespace astro = orvel::astro;

constexpr double kMinute = 1.0 / 1440;
constexpr double kSecond = 1.0 / 86400;
constexpr double kJan2027 = 2461406.5;  // 2027-01-01 0 h UT

// The chart of 15 July 1985, 10.30 at Sochi as the classic engine listed
// it (bodies 1..16, then the Koch Ascendant and Midheaven).
NatalPoints Natal(Ephemeris engine) {
  NatalPoints n;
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

double Longitude(const NatalPoints& n, int body, double jd) {
  return orvel::LongitudesAt(n.engine, jd, n.frame_year)[static_cast<std::size_t>(body)];
}

// Plain bisection: every sign change of the distance from each aspect
// longitude over samples `step` apart, halved down to a second.
struct Root {
  double jd;
  int body, point, aspect;
};
std::vector<Root> Bisection(const NatalPoints& n, const std::vector<int>& bodies, double from, double to, double step) {
  const std::vector<astro::AspectTarget> targets =
      astro::AspectTargets(std::span<const double>(n.longitude).subspan(1));
  std::vector<Root> roots;
  const int samples = static_cast<int>(std::round((to - from) / step));
  for (const int body : bodies) {
    std::vector<double> l(static_cast<std::size_t>(samples) + 1);
    for (int i = 0; i <= samples; ++i) l[static_cast<std::size_t>(i)] = Longitude(n, body, from + i * step);
    for (const astro::AspectTarget& t : targets) {
      for (int i = 0; i < samples; ++i) {
        const double a = astro::DistanceFrom(l[static_cast<std::size_t>(i)], t.longitude);
        const double b = astro::DistanceFrom(l[static_cast<std::size_t>(i) + 1], t.longitude);
        if (std::fabs(a - b) > 90 || (a < 0) == (b < 0)) continue;
        double lo = from + i * step, hi = lo + step;
        while (hi - lo > kSecond) {
          const double mid = 0.5 * (lo + hi);
          if ((astro::DistanceFrom(Longitude(n, body, mid), t.longitude) < 0) == (a < 0)) {
            lo = mid;
          } else {
            hi = mid;
          }
        }
        roots.push_back({0.5 * (lo + hi), body, t.point + 1, t.aspect});
      }
    }
  }
  return roots;
}

// Every event within a minute of a root of the same body, point and aspect,
// one to one; a slow body's minute widened by what the engine's
// single-precision longitudes resolve.
void ExpectSameEvents(const NatalPoints& n, const std::vector<int>& bodies, double from, double to, bool moon) {
  const std::vector<TransitEvent> events = orvel::FindTransits(n, from, to, moon);
  std::vector<Root> roots = Bisection(n, bodies, from, to, 0.125);
  std::map<std::tuple<int, int, int>, std::vector<double>> expected;
  for (const Root& r : roots) expected[{r.body, r.point, r.aspect}].push_back(r.jd);
  std::size_t matched = 0;
  for (const TransitEvent& e : events) {
    std::vector<double>& times = expected[{e.body, e.point, e.aspect}];
    const double speed = std::fabs(Longitude(n, e.body, e.jd + 0.5) - Longitude(n, e.body, e.jd - 0.5));
    const double tolerance = kMinute + (n.engine == Ephemeris::kClassic ? 4e-5 / std::max(speed, 1e-6) : 0);
    const auto near = std::find_if(times.begin(), times.end(), [&](double t) { return std::fabs(t - e.jd) < tolerance; });
    if (near == times.end()) {
      ADD_FAILURE() << "an event bisection does not find: body " << e.body << " point " << e.point << " aspect "
                    << e.aspect << " at " << e.jd;
      continue;
    }
    times.erase(near);
    ++matched;
  }
  for (const auto& [key, times] : expected)
    for (const double t : times)
      ADD_FAILURE() << "missed: body " << std::get<0>(key) << " point " << std::get<1>(key) << " aspect "
                    << std::get<2>(key) << " at " << t;
  EXPECT_EQ(matched, roots.size());
  EXPECT_GT(matched, 1000u);
}

std::vector<int> MovingBodies(bool moon) {
  std::vector<int> bodies{astro::kSun};
  if (moon) bodies.push_back(astro::kMoon);
  for (int b = astro::kMercury; b <= astro::kRahu; ++b) bodies.push_back(b);
  return bodies;
}

TEST(Transits, AYearOfTheClassicEngineAsBisectionFindsIt) {
  ExpectSameEvents(Natal(Ephemeris::kClassic), MovingBodies(false), kJan2027, kJan2027 + 365, false);
}

TEST(Transits, TheMoonTooOverTwoMonths) {
  ExpectSameEvents(Natal(Ephemeris::kClassic), MovingBodies(true), kJan2027, kJan2027 + 61, true);
}

TEST(Transits, AYearOfThePreciseEngineAsBisectionFindsIt) {
  ExpectSameEvents(Natal(Ephemeris::kPrecise), MovingBodies(false), kJan2027, kJan2027 + 365, false);
}

// A point in the middle of a retrograde loop is passed three times: direct,
// retrograde, direct again; each pass is an event of its own.
TEST(Transits, ARetrogradeLoopIsPassedThreeTimes) {
  for (const Ephemeris engine : {Ephemeris::kClassic, Ephemeris::kPrecise}) {
    for (const int body : {astro::kMercury, astro::kMars, astro::kSaturn}) {
      NatalPoints n = Natal(engine);
      // The body's first station back and the station forward after it.
      const auto speed = [&](double jd) { return astro::DistanceFrom(Longitude(n, body, jd + 0.5), Longitude(n, body, jd - 0.5)); };
      double back = kJan2027;
      while (speed(back) > 0 || speed(back - 1) < 0) back += 1;
      double forward = back;
      while (speed(forward) < 0) forward += 1;
      const double middle = Longitude(n, body, 0.5 * (back + forward));
      // Every point at the loop's middle, so that each event is a pass of it.
      for (std::size_t i = 1; i <= 18; ++i) n.longitude[i] = middle;
      const std::vector<TransitEvent> all = orvel::FindTransits(n, back - 200, forward + 200, false);
      std::vector<TransitEvent> passes;
      for (const TransitEvent& e : all)
        if (e.body == body && e.point == 1 && e.aspect == 0) passes.push_back(e);
      ASSERT_EQ(passes.size(), 3u) << "body " << body;
      EXPECT_LT(passes[0].jd, back);
      EXPECT_FALSE(passes[0].retrograde);
      EXPECT_GT(passes[1].jd, back);
      EXPECT_LT(passes[1].jd, forward);
      EXPECT_TRUE(passes[1].retrograde);
      EXPECT_GT(passes[2].jd, forward);
      EXPECT_FALSE(passes[2].retrograde);
    }
  }
}

// The Sun's return: the natal longitude lies between the Sun a second
// before and a second after (on the classic engine, whose longitudes are
// single precision, the Sun steps about three seconds at a time).
TEST(Returns, TheSunComesBackToTheSecond) {
  for (const Ephemeris engine : {Ephemeris::kPrecise, Ephemeris::kClassic}) {
    const NatalPoints n = Natal(engine);
    const double margin = engine == Ephemeris::kPrecise ? kSecond : 4 * kSecond;
    const std::optional<double> jd =
        orvel::FindReturn(engine, 1985, astro::kSun, n.longitude[1], kJan2027 + 190, kJan2027 + 200);
    ASSERT_TRUE(jd);
    EXPECT_LT(astro::DistanceFrom(Longitude(n, astro::kSun, *jd - margin), n.longitude[1]), 0);
    EXPECT_GT(astro::DistanceFrom(Longitude(n, astro::kSun, *jd + margin), n.longitude[1]), 0);
  }
}

// The Moon's return to 80.4 degrees, the first after a date: the moments at
// which swetest (its files, 2.10.03) puts the Moon there, found once by
// bisection on its output to a tenth of a second. The precise engine is the
// same library; the classic engine's Moon is within 0.104 degrees of it
// (README's table), about 12 minutes of the Moon's motion.
TEST(Returns, TheMoonComesBackFirstAfterTheDateAsSwetestFindsIt) {
  const double mar15 = kJan2027 + 73, apr11 = kJan2027 + 100;
  const struct {
    double from;
    double swetest;  // universal time
  } cases[] = {
      {kJan2027 + 59, mar15 + (8 + 47 / 60.0 + 29.16 / 3600) / 24},    // from 1 March: 15 March 08:47:29.2
      {mar15, mar15 + (8 + 47 / 60.0 + 29.16 / 3600) / 24},            // from that day's 0 h
      {mar15 + 9.0 / 24, apr11 + (14 + 12 / 60.0 + 23.22 / 3600) / 24},  // from 09:00: 11 April 14:12:23.2
  };
  for (const Ephemeris engine : {Ephemeris::kPrecise, Ephemeris::kClassic}) {
    const double tolerance = engine == Ephemeris::kPrecise ? kSecond : 13 * kMinute;
    for (const auto& c : cases) {
      const std::optional<double> jd = orvel::FindReturn(engine, 1985, astro::kMoon, 80.4, c.from, c.from + 31);
      ASSERT_TRUE(jd);
      EXPECT_NEAR(*jd, c.swetest, tolerance) << "from " << c.from;
      // The engine's own Moon there, to the second.
      const NatalPoints n = Natal(engine);
      EXPECT_LT(astro::DistanceFrom(Longitude(n, astro::kMoon, *jd - 4 * kSecond), 80.4), 0);
      EXPECT_GT(astro::DistanceFrom(Longitude(n, astro::kMoon, *jd + 4 * kSecond), 80.4), 0);
    }
  }
}

// A chart whose birth time is not known (made for noon) has no Ascendant,
// Midheaven or houses to transit: its events are those to the 16 bodies,
// each without a house, in the lines and the calendar too.
TEST(Transits, AChartWithoutItsBirthTimeHasNoAnglesOrHouses) {
  const NatalPoints natal = Natal(Ephemeris::kClassic);
  orvel::archive::ChartRecord record;
  for (std::size_t i = 1; i <= 16; ++i) record.point_longitude[i] = static_cast<float>(natal.longitude[i]);
  for (std::size_t i = 1; i <= 12; ++i) record.koch[i] = natal.cusp[i];
  record.house_system = "Koch";
  record.birth_year = 1985;
  for (const float mode : {0.0f, 1.0f}) {
    record.birth_time_mode = mode;
    const std::vector<TransitEvent> events =
        orvel::FindTransits(orvel::NatalPointsOf(record), kJan2027, kJan2027 + 61, false);
    ASSERT_FALSE(events.empty());
    const bool to_angles = std::any_of(events.begin(), events.end(), [](const TransitEvent& e) { return e.point > 16; });
    const bool housed = std::all_of(events.begin(), events.end(), [](const TransitEvent& e) { return e.house >= 1; });
    const bool unhoused = std::all_of(events.begin(), events.end(), [](const TransitEvent& e) { return e.house == 0; });
    EXPECT_EQ(to_angles, mode == 0) << mode;
    EXPECT_EQ(housed, mode == 0) << mode;
    EXPECT_EQ(unhoused, mode == 1) << mode;
  }
  const TransitEvent mars{kJan2027 + 0.5, astro::kMars, false, 3, 1, 0, 0};
  EXPECT_EQ(orvel::TransitLine(mars, 3), "2027-01-01 12:00 UT  01.01 15:00  Марс       1/4  Солнце");
  const std::string ics = orvel::TransitCalendar({mars}, {3}, {1, 2446261.77, "Иванов", "1"});
  EXPECT_NE(ics.find("SUMMARY:Марс 1/4 Солнце\r\n"), std::string::npos) << ics;
}

TEST(Progressions, ADayALife) {
  // 30 years (in tropical years) after the birth: 30 days after it.
  EXPECT_NEAR(orvel::ProgressedMoment(2446261.77, 2446261.77 + 30 * 365.24219), 2446261.77 + 30, 1e-9);
}

// The table's months are the period's, to the month of its last day; an
// event is on the page of its day in universal time, whatever the clock of
// the place says.
TEST(TransitTable, EventsAreInTheMonthOfTheirUniversalDay) {
  orvel::archive::ChartRecord record;
  record.person = "Иванов Пётр";
  record.birth_year = 1985;
  record.birth_month = 7;
  record.birth_day = 15;
  record.clock_hhmm = 10.3f;
  record.place = "СОЧИ";
  record.latitude = 43.6f;
  record.longitude = 39.75f;
  record.house_system = "Koch";
  const double jan31 = kJan2027 + 30;
  TransitEvent mars{jan31 + 23.5 / 24, astro::kMars, true, 3, 1, 10, 0};        // 31.01 23:30 UT, 1/4 to the Sun
  TransitEvent venus{jan31 + 1, astro::kVenus, false, 10, 18, 4, 0};            // 01.02 00:00 UT, 1/8 to the MC
  TransitEvent sun{jan31 + 29 - kMinute, astro::kSun, false, 0, 17, 1, 0};       // 28.02 23:59 UT, 0/1 to the Asc
  const std::vector<TransitEvent> events = {mars, venus, sun};
  const std::vector<float> differences = {3, 3, 3};

  const orvel::sheet::TransitTableData to_march =
      orvel::TransitTableOf(events, differences, {1, &record, {2027, 1, 15}, {2027, 3, 1}, false});
  EXPECT_EQ(to_march.title, "Транзиты к карте 1: Иванов Пётр");
  ASSERT_EQ(to_march.months.size(), 2u);
  EXPECT_EQ(to_march.months[0].name, "Январь 2027");
  EXPECT_EQ(to_march.months[1].name, "Февраль 2027");
  ASSERT_EQ(to_march.months[0].rows.size(), 1u);
  const orvel::sheet::TransitRow& row = to_march.months[0].rows[0];
  EXPECT_EQ(row.universal, "31.01 23:30");
  EXPECT_EQ(row.local, "01.02 02:30");
  EXPECT_EQ(row.moving, "Марс R");
  EXPECT_EQ(row.aspect, "1/4");
  EXPECT_EQ(row.harmonic, 4);
  EXPECT_EQ(row.point, "Солнце");
  EXPECT_EQ(row.house, "X");
  ASSERT_EQ(to_march.months[1].rows.size(), 2u);
  EXPECT_EQ(to_march.months[1].rows[0].universal, "01.02 00:00");
  EXPECT_EQ(to_march.months[1].rows[0].point, "Середина неба");
  EXPECT_EQ(to_march.months[1].rows[1].universal, "28.02 23:59");
  EXPECT_EQ(to_march.months[1].rows[1].local, "01.03 02:59");

  // A period that ends on 2 March has March too, without events.
  const orvel::sheet::TransitTableData into_march =
      orvel::TransitTableOf(events, differences, {1, &record, {2027, 1, 15}, {2027, 3, 2}, false});
  ASSERT_EQ(into_march.months.size(), 3u);
  EXPECT_EQ(into_march.months[2].name, "Март 2027");
  EXPECT_TRUE(into_march.months[2].rows.empty());
}

}  // namespace
