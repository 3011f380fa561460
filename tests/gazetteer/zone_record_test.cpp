// The clock orvel uses at every place that lies in one zone, held against
// the system's tz database read without orvel: Python's zoneinfo (Debian's
// /usr/bin/python3) through tz_offsets.py. The places are reached as the
// operator reaches them, through the place selection; the zone each one
// follows is written here from tzdata's zone1970.tab, apart from the
// gazetteer's own table.
#include "gazetteer/zone_record.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <random>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "console/fatal.h"
#include "gazetteer/clock_rules.h"
#include "scripted_console.h"
#include "selection_session.h"
#include "tz_offsets.h"
#include "state/chart_state.h"
#include "text/cp866.h"

namespace orvel::gazetteer {
namespace {

struct Place {
  std::string label;
  std::vector<std::string> answers;  // from the region code on; empty: the default town
  std::string zone;
  bool foreign = false;
};

// Typed coordinates for a screen (any point of it will do but for region 12).
std::vector<std::string> Typed(const std::string& code, const char* latitude = "50.00",
                               const char* longitude = "40.00") {
  return {code, latitude, longitude, ""};
}

std::vector<Place> ZonedPlaces() {
  std::vector<Place> places;
  const auto cities = [&](const std::string& zone, std::initializer_list<int> codes, bool foreign = false) {
    for (const int code : codes) places.push_back({"code " + std::to_string(code), {std::to_string(code)}, zone, foreign});
  };
  const auto screens = [&](const std::string& zone, std::initializer_list<int> codes, bool foreign = false) {
    for (const int code : codes) places.push_back({"screen " + std::to_string(code), Typed(std::to_string(code)), zone, foreign});
  };
  cities("Europe/Moscow", {1, 6, 8, 10, 11, 13, 17, 18, 19, 23, 24, 25, 26, 29, 31, 32, 33, 34,
                           35, 36, 37, 39, 40, 41, 42, 43, 44, 47, 49, 50, 51, 54, 55, 56, 116});
  cities("Asia/Yekaterinburg", {2, 28, 57, 59, 64, 98, 99, 100});
  cities("Europe/Minsk", {4});
  cities("Asia/Omsk", {7});
  cities("Asia/Yerevan", {14});
  cities("Europe/Saratov", {15});
  cities("Europe/Volgograd", {16});
  cities("Europe/Kyiv", {20});
  cities("Europe/Kaliningrad", {30});
  cities("Asia/Barnaul", {45});
  cities("Asia/Krasnoyarsk", {46, 101});
  cities("Europe/Kirov", {48});
  cities("Europe/Samara", {52, 96});
  cities("Europe/Astrakhan", {53});
  cities("Asia/Magadan", {58});
  cities("Asia/Novokuznetsk", {61});
  cities("Asia/Novosibirsk", {62});
  cities("Asia/Tomsk", {63});
  cities("Asia/Chita", {65});
  cities("Asia/Irkutsk", {66, 67});
  cities("Asia/Yakutsk", {69});
  cities("Asia/Vladivostok", {71, 72});
  cities("Asia/Kamchatka", {73});
  cities("Asia/Sakhalin", {74});
  cities("Europe/Tallinn", {75});
  cities("Europe/Riga", {76});
  cities("Europe/Vilnius", {77});
  cities("Europe/Chisinau", {86});
  cities("Asia/Tbilisi", {87});
  cities("Asia/Baku", {89});
  cities("Asia/Almaty", {90});
  cities("Asia/Bishkek", {92});
  cities("Asia/Tashkent", {93});
  cities("Europe/Ulyanovsk", {95});
  cities("Asia/Ashgabat", {97});
  cities("Asia/Dushanbe", {115});
  cities("America/New_York", {117}, true);
  for (const char* town : {"1", "2"}) {
    places.push_back({"code 27, town " + std::string(town), {"27", town}, "Europe/Moscow"});
    places.push_back({"code 38, town " + std::string(town), {"38", town}, "Europe/Moscow"});
  }
  screens("Europe/Moscow", {3, 21, 22, 79, 82, 103, 106});
  screens("Asia/Yekaterinburg", {5, 81, 84, 88, 114});
  screens("Asia/Yerevan", {9});
  screens("Asia/Omsk", {68});
  screens("Asia/Novosibirsk", {70});
  screens("Asia/Irkutsk", {78});
  screens("Europe/Saratov", {80});
  screens("Asia/Krasnoyarsk", {83});
  screens("Europe/Samara", {94});
  screens("Asia/Novokuznetsk", {102});
  screens("Europe/Minsk", {104});
  screens("Asia/Baku", {105});
  screens("Asia/Tashkent", {109});
  screens("Europe/Volgograd", {113});
  screens("Europe/Berlin", {108}, true);
  screens("Europe/London", {110}, true);
  screens("Europe/Paris", {111}, true);
  places.push_back({"code 0", Typed("0", "55.45", "37.37"), "Europe/Moscow"});
  places.push_back({"Tatarstan (Kazan)", Typed("12", "55.47", "49.07"), "Europe/Moscow"});
  places.push_back({"Bashkiria (Ufa)", Typed("12", "54.45", "55.58"), "Asia/Yekaterinburg"});
  for (const int town : {1, 2, 4, 5, 6, 8, 9, 10, 11, 12, 13})
    places.push_back({"Ukraine town " + std::to_string(town), {"85", std::to_string(town)}, "Europe/Kyiv"});
  places.push_back({"Ukraine, typed", {"85", "0", "49.50", "24.01", ""}, "Europe/Kyiv"});
  places.push_back({"Crimea", {"85", "3", "44.57", "34.06", ""}, "Europe/Simferopol"});
  places.push_back({"Dnepropetrovsk region", {"85", "7", "48.27", "34.59", ""}, "Europe/Kyiv"});
  places.push_back({"Georgia, typed", {"91", "0", "41.41", "44.50", ""}, "Asia/Tbilisi"});
  places.push_back({"default town", {}, "Europe/Moscow"});
  return places;
}

struct Reading {
  int year, month, day, hour, minute;
};

struct Outcome {
  float difference = 0;
  std::string transcript;  // what the selection said, UTF-8
};

// The difference orvel settles at a local clock reading for the place the
// answers reach (from the region code on; none: the default town, as the
// dialogue settles it), and what was said on the way.
Outcome Reach(const std::vector<std::string>& answers, const Reading& r, const std::string& label) {
  const float hhmm = static_cast<float>(r.hour) + static_cast<float>(r.minute) / 100;
  const Date date{static_cast<float>(r.year), static_cast<float>(r.month), static_cast<float>(r.day), hhmm};
  if (!answers.empty()) {
    const Session s = Select(date, answers);
    EXPECT_TRUE(s.consumed_exactly) << label;
    return {chart.greenwich_difference, s.transcript};
  }
  Select(date, {"0", "50.00", "40.00", ""});  // the chart record of that moment
  chart.zone_hours = 2;
  chart.clock_shift_hours = 1;
  chart.greenwich_difference = 3;
  const testing::ScriptResult run = testing::RunScripted({}, [] { DefaultTownSummerRule(); });
  return {chart.greenwich_difference, run.transcript};
}

float DifferenceUsed(const Place& place, const Reading& r) { return Reach(place.answers, r, place.label).difference; }

// Seeded local clock readings, whole minutes, uniform over the days of the
// years given.
std::vector<Reading> SeededReadings(int first_year, int last_year, int count, unsigned seed) {
  std::mt19937 random(seed);
  const auto days_in = [](int y, int m) {
    static constexpr int kDays[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    const bool leap = (y % 4 == 0 && y % 100 != 0) || y % 400 == 0;
    return m == 2 && leap ? 29 : kDays[m - 1];
  };
  std::vector<Reading> readings;
  std::uniform_int_distribution<int> year(first_year, last_year), month(1, 12), minute_of_day(0, 24 * 60 - 1);
  for (int i = 0; i < count; ++i) {
    const int y = year(random), m = month(random);
    const int d = std::uniform_int_distribution<int>(1, days_in(y, m))(random);
    const int t = minute_of_day(random);
    readings.push_back({y, m, d, t / 60, t % 60});
  }
  return readings;
}

std::string Query(const std::string& zone, const Reading& r) {
  std::ostringstream q;
  q << zone << " " << r.year << " " << r.month << " " << r.day << " " << r.hour << " " << r.minute;
  return q.str();
}

std::string Show(const Place& place, const Reading& r) {
  char buf[64];
  std::snprintf(buf, sizeof buf, "%02d.%02d.%04d %02d:%02d", r.day, r.month, r.year, r.hour, r.minute);
  return place.label + (place.zone.empty() ? "" : " (" + place.zone + ")") + " " + buf;
}

TEST(ZoneRecord, EveryZonedPlaceAgreesWithTzdata) {
  // 1970 to 2026 at every place; the foreign places also 1900 to 1969.
  struct Check {
    const Place* place;
    Reading reading;
    float used;
  };
  struct Period {
    int first_year, last_year;
    bool foreign_only;
  };
  const std::vector<Period> periods = {{1970, 1991, false}, {1992, 2026, false}, {1900, 1969, true}};
  const std::vector<Place> places = ZonedPlaces();
  std::vector<Check> checks;
  std::vector<std::string> queries;
  unsigned seed = 1992;
  for (const Place& place : places)
    for (const Period& period : periods) {
      ++seed;
      if (period.foreign_only && !place.foreign) continue;
      for (const Reading& r : SeededReadings(period.first_year, period.last_year, 40, seed)) {
        checks.push_back({&place, r, DifferenceUsed(place, r)});
        queries.push_back(Query(place.zone, r));
      }
    }
  const std::vector<float> offsets = OffsetsFromPython(queries);
  ASSERT_EQ(offsets.size(), checks.size()) << "tz_offsets.py answered " << offsets.size() << " of " << checks.size();
  std::vector<int> agreed(periods.size()), total(periods.size());
  int shown = 0;
  std::string disagreements;
  for (std::size_t i = 0; i < checks.size(); ++i) {
    const Check& c = checks[i];
    const bool agrees = std::fabs(c.used - offsets[i]) < 1e-4f;
    for (std::size_t p = 0; p < periods.size(); ++p)
      if (c.reading.year >= periods[p].first_year && c.reading.year <= periods[p].last_year) {
        ++total[p];
        agreed[p] += agrees ? 1 : 0;
      }
    if (!agrees && shown++ < 30)
      disagreements += Show(*c.place, c.reading) + ": orvel " + std::to_string(c.used) + ", tzdata " +
                       std::to_string(offsets[i]) + "\n";
  }
  std::string summary;
  for (std::size_t p = 0; p < periods.size(); ++p)
    summary += std::to_string(periods[p].first_year) + "-" + std::to_string(periods[p].last_year) + ": " +
               std::to_string(agreed[p]) + " of " + std::to_string(total[p]) + "\n";
  EXPECT_EQ(shown, 0) << summary << disagreements;
}

TEST(ZoneRecord, NamedCases) {
  struct Case {
    std::string label;
    std::vector<std::string> answers;
    Reading reading;
    float difference;  // zdump -v of the zone named
  };
  const std::vector<Case> cases = {
      // Asia/Novosibirsk: +06 from 26.10.2014, +07 from 24.07.2016.
      {"Novosibirsk 2015", {"62"}, {2015, 6, 15, 12, 0}, 6},
      {"Novosibirsk 2017", {"62"}, {2017, 6, 15, 12, 0}, 7},
      // Europe/Samara kept +04 in 2014.
      {"Samara 2015", {"52"}, {2015, 1, 15, 12, 0}, 4},
      // Europe/Minsk: +03 all year from 27.03.2011.
      {"Minsk January 2012", {"4"}, {2012, 1, 15, 12, 0}, 3},
      // Asia/Tashkent: +05, no summer time from 1992.
      {"Tashkent July 1995", {"93"}, {1995, 7, 15, 12, 0}, 5},
      // Europe/Simferopol: EEST +03 in summer 2005, MSK +03 from 26.10.2014.
      {"Simferopol July 2005", {"85", "3", "44.57", "34.06", ""}, {2005, 7, 15, 12, 0}, 3},
      {"Simferopol January 2005", {"85", "3", "44.57", "34.06", ""}, {2005, 1, 15, 12, 0}, 2},
      {"Simferopol January 2015", {"85", "3", "44.57", "34.06", ""}, {2015, 1, 15, 12, 0}, 3},
      // Europe/London: BST 25.03-28.10.1990.
      {"London July 1990", Typed("110", "51.31", "-0.07"), {1990, 7, 15, 12, 0}, 1},
      // America/New_York: EST -05 in January, EDT -04 in July.
      {"New York January 2000", {"117"}, {2000, 1, 15, 12, 0}, -5},
      {"New York July 2000", {"117"}, {2000, 7, 15, 12, 0}, -4},
      // The Soviet clock from 1970. Asia/Tashkent and Asia/Dushanbe: +06
      // with decree time from 1930, +07 in the summers from 1981.
      {"Uzbekistan typed, January 1985", Typed("109", "41.20", "69.18"), {1985, 1, 15, 12, 0}, 6},
      {"Dushanbe July 1985", {"115"}, {1985, 7, 15, 12, 0}, 7},
      // Europe/Moscow: MSD +04 from 1.04.1981; MSK +03 in October 1985 and
      // through 1991's spring and summer (EEST +03 from 31.03.1991).
      {"default town, summer 1981", {}, {1981, 7, 15, 12, 0}, 4},
      {"default town, October 1985", {}, {1985, 10, 15, 12, 0}, 3},
      {"default town, July 1991", {}, {1991, 7, 15, 12, 0}, 3},
      // Komi follows Moscow (Europe/Moscow covers RU-KO): +03 in 1975.
      {"Syktyvkar 1975", {"25"}, {1975, 1, 15, 12, 0}, 3},
      // Europe/Kaliningrad: EET +02 from 26.03.1989, so +02 in December.
      {"Kaliningrad December 1989", {"30"}, {1989, 12, 15, 12, 0}, 2},
      // Europe/Samara: +03 from 29.09 to 20.10.1991, then +04.
      {"Samara 10 October 1991", {"52"}, {1991, 10, 10, 12, 0}, 3},
      {"Samara 25 October 1991", {"52"}, {1991, 10, 25, 12, 0}, 4},
      // Europe/Simferopol: EET +02, no summer time, from 1.07.1990 to 1992.
      {"Crimea July 1991", {"85", "3", "44.57", "34.06", ""}, {1991, 7, 15, 12, 0}, 2},
  };
  for (const Case& c : cases) {
    const Place place{c.label, c.answers, ""};
    EXPECT_EQ(DifferenceUsed(place, c.reading), c.difference) << c.label;
  }
}

TEST(ZoneRecord, SameTownByTwoPathsSameDifference) {
  // A city's preset and the town typed on its region's screen (or at code
  // 0, or on a numbered screen) give one difference at any date from 1970,
  // and the winter 1981/82 note on both or on neither.
  struct Town {
    std::string label;
    std::vector<std::vector<std::string>> paths;  // empty: the default town
  };
  const std::vector<Town> towns = {
      {"Moscow", {{"6"}, Typed("103", "55.45", "37.35"), Typed("0", "55.45", "37.35")}},
      {"Kazan", {{"51"}, Typed("12", "55.47", "49.08")}},
      {"Ufa", {{"59"}, Typed("12", "54.44", "55.58")}},
      {"Kyiv", {{"20"}, {"85", "0", "50.26", "30.31", ""}}},
      {"Kharkiv", {{"85", "13"}, {"85", "0", "50.00", "36.15", ""}}},
      {"Tashkent", {{"93"}, Typed("109", "41.20", "69.18")}},
      {"Sochi", {{}, Typed("3", "43.36", "39.43")}},
      {"Krasnodar", {{"13"}, Typed("3", "45.02", "39.00")}},
      {"Stavropol", {{"17"}, Typed("79", "45.03", "41.59")}},
      {"Rostov-on-Don", {{"19"}, Typed("22", "47.13", "39.42")}},
      {"Syktyvkar", {{"25"}, Typed("106", "61.41", "50.49")}},
      {"Tyumen", {{"64"}, Typed("84", "57.09", "65.30")}},
      {"Salekhard", {{"100"}, Typed("84", "66.32", "66.37")}},
      {"Samara", {{"52"}, Typed("94", "53.12", "50.10")}},
      {"Saratov", {{"15"}, Typed("80", "51.31", "46.00")}},
      {"Volgograd", {{"16"}, Typed("113", "48.44", "44.25")}},
      {"Minsk", {{"4"}, Typed("104", "53.54", "27.34")}},
      {"Baku", {{"89"}, Typed("105", "40.23", "49.52")}},
      {"Yerevan", {{"14"}, Typed("9", "40.11", "44.30")}},
      {"Tbilisi", {{"87"}, {"91", "0", "41.41", "44.51", ""}}},
      {"Orenburg", {{"99"}, Typed("5", "51.47", "55.03")}},
      {"Yekaterinburg", {{"2"}, Typed("88", "56.51", "60.36")}},
      {"Omsk", {{"7"}, Typed("68", "55.00", "73.24")}},
      {"Irkutsk", {{"67"}, Typed("78", "52.19", "104.18")}},
  };
  const auto note_shown = [](const std::string& transcript) {
    for (const NoteBefore where : {NoteBefore::kConfirmation, NoteBefore::kDifferenceLine})
      if (transcript.find(cp866::ToUtf8(Winter1981Note(where))) != std::string::npos) return true;
    return false;
  };
  unsigned seed = 1970;
  for (const Town& town : towns) {
    std::vector<Reading> readings = SeededReadings(1970, 2026, 30, ++seed);
    readings.push_back({1981, 12, 15, 12, 0});  // the winter of the note
    for (const Reading& r : readings) {
      std::vector<std::pair<float, bool>> seen;
      for (const std::vector<std::string>& answers : town.paths) {
        const Outcome outcome = Reach(answers, r, town.label);
        seen.emplace_back(outcome.difference, note_shown(outcome.transcript));
      }
      for (std::size_t i = 1; i < seen.size(); ++i)
        EXPECT_EQ(seen[i], seen[0]) << town.label << ", path " << i + 1 << " against the first, "
                                    << Show({town.label, {}, ""}, r);
    }
  }
}

TEST(ZoneRecord, SwitchNightsTakeTheStandardClock) {
  // zdump -v Europe/Moscow: 26.03.2000 02:00 -> 03:00 (MSK +03 to MSD +04),
  // 29.10.2000 03:00 -> 02:00 (MSD to MSK). Both odd readings take +03, and
  // the line says so; the confirmation still lets the operator type another.
  struct Case {
    Reading reading;
    float difference;
    std::string note;
  };
  const std::vector<Case> cases = {
      {{2000, 3, 26, 1, 59}, 3, ""},
      {{2000, 3, 26, 2, 30}, 3, std::string(SwitchNightNote(LocalReading::kSkipped))},
      {{2000, 3, 26, 3, 0}, 4, ""},
      {{2000, 10, 29, 1, 59}, 4, ""},
      // The repeated hour names both differences: MSD +04 and MSK +03.
      {{2000, 10, 29, 2, 30}, 3, SwitchNightNote(LocalReading::kRepeated, 4, 3)},
      {{2000, 10, 29, 3, 0}, 3, ""},
  };
  for (const Case& c : cases) {
    const float hhmm = static_cast<float>(c.reading.hour) + static_cast<float>(c.reading.minute) / 100;
    const Session s = Select({2000, static_cast<float>(c.reading.month), static_cast<float>(c.reading.day), hhmm},
                             {"103", "55.45", "37.37", ""});
    ASSERT_TRUE(s.consumed_exactly);
    EXPECT_EQ(chart.greenwich_difference, c.difference) << hhmm;
    const bool noted = !c.note.empty() && s.transcript.find(cp866::ToUtf8(c.note) + "\nРазница с Гринвичем:") !=
                                              std::string::npos;
    EXPECT_EQ(noted, !c.note.empty()) << hhmm << "\n" << s.transcript;
  }
  EXPECT_EQ(RecordOffsetAt("Europe/Moscow", 2000, 3, 26, 2.5), (RecordOffset{3, LocalReading::kSkipped}));
  EXPECT_EQ(RecordOffsetAt("Europe/Moscow", 2000, 10, 29, 2.5), (RecordOffset{3, LocalReading::kRepeated}));
}

TEST(ZoneRecord, MissingZoneIsAnErrorNamingIt) {
  try {
    RecordOffsetAt("Europe/Atlantis", 2000, 1, 1, 12);
    FAIL() << "no error";
  } catch (const FatalError& e) {
    EXPECT_EQ(e.file(), "Europe/Atlantis");
    EXPECT_NE(e.reason().find("tzdata"), std::string::npos) << e.reason();
  }
}

TEST(ZoneRecord, LocalClockOfAnInstant) {
  // 2026-07-04 15:20:30 UTC is 18:20:30 in Moscow (MSK +03); 2014-10-25
  // 22:30 UTC is the second 01:30 of 26 October (zdump -v Europe/Moscow).
  const LocalClock summer = LocalClockAt("Europe/Moscow", 1783178430);
  EXPECT_EQ(std::vector<int>({summer.year, summer.month, summer.day, summer.hours, summer.minutes, summer.seconds}),
            std::vector<int>({2026, 7, 4, 18, 20, 30}));
  EXPECT_EQ(summer.offset_hours, 3);
  const LocalClock repeated = LocalClockAt("Europe/Moscow", 1414276200);
  EXPECT_EQ(std::vector<int>({repeated.day, repeated.hours, repeated.minutes}), std::vector<int>({26, 1, 30}));
  EXPECT_EQ(repeated.offset_hours, 3);
}

}  // namespace
}  // namespace orvel::gazetteer
