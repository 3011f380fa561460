// Forecasting from the archive on real files: the transits' lines, their
// iCalendar file read back by python3-icalendar, the faults, and the
// return and the progressed chart archived and linked to the natal chart.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <filesystem>
#include <set>
#include <string>
#include <vector>

#include "archive/chart_archive.h"
#include "astro/calendar.h"
#include "astro/transits.h"
#include "program/sky_engine.h"
#include "session.h"
#include "test_files.h"

namespace {

namespace fs = std::filesystem;
using orvel::archive::ChartRecord;
using orvel::archive::OpenChartArchive;
using orvel::archive::OpenFor;
using orvel::e2e::RunSession;
using orvel::e2e::Session;
using orvel::e2e::SessionSetup;
using orvel::testing::Lines;
using orvel::testing::ReadAll;

constexpr const char* kClock = "2026-01-10 09:09:09";
// 15 July 1985, 10.30 at Sochi, Koch houses.
constexpr const char* kNatal = "\n1\n\nИванов Пётр\n1985\n7\n15\n10.30\n\n1\n\n0\n";

// A session over the archive that `natal` left.
Session Over(const Session& natal, const std::string& options, const std::string& input = "") {
  SessionSetup setup;
  setup.input = input;
  setup.clock = kClock;
  setup.options = options;
  const fs::path from = natal.work;
  setup.prepare = [from](const fs::path& work) {
    for (const char* suffix : {"", "-wal", "-shm"}) {
      const fs::path file = from / (std::string("AAA/charts.sqlite") + suffix);
      if (fs::exists(file)) fs::copy_file(file, work / "AAA" / file.filename());
    }
  };
  return RunSession(setup);
}

Session NatalChart() {
  SessionSetup setup;
  setup.input = kNatal;
  setup.clock = kClock;
  return RunSession(setup);
}

ChartRecord Chart(const Session& s, int64_t number) {
  const std::optional<ChartRecord> r =
      OpenChartArchive((s.work / "AAA/charts.sqlite").string(), OpenFor::kReading)->Load(number);
  EXPECT_TRUE(r) << number;
  return r ? *r : ChartRecord{};
}

std::string CommandOutput(const std::string& command) {
  std::string out;
  if (FILE* p = ::popen(command.c_str(), "r")) {
    char buffer[4096];
    std::size_t n = 0;
    while ((n = std::fread(buffer, 1, sizeof buffer, p)) > 0) out.append(buffer, n);
    ::pclose(p);
  }
  return out;
}

TEST(Forecast, TheFaultsAreOneLineAndStatus2) {
  const Session natal = NatalChart();
  const struct {
    const char* options;
    const char* err;
  } cases[] = {
      {"--transits 9", "orvel: chart 9: not in the archive\n"},
      {"--transits 1 01.01.2030 01.01.2027",
       "orvel: --transits: the period from 01.01.2030 to 01.01.2027 runs backwards\n"},
      {"--transits 1 01.01.2000 02.01.2200",
       "orvel: --transits: the period from 01.01.2000 to 02.01.2200 is longer than 200 years\n"},
      {"--transits 1 31.02.2027", "orvel: --transits: 31.02.2027: not a date (DD.MM.YYYY)\n"},
      {"--transits 1 2027-01-01", "orvel: --transits: 2027-01-01: not a date (DD.MM.YYYY)\n"},
      {"--return 9 2027", "orvel: chart 9: not in the archive\n"},
      {"--return 1 next", "orvel: --return: next: not a year\n"},
      {"--lunar-return 1 32.01.2027", "orvel: --lunar-return: 32.01.2027: not a date (DD.MM.YYYY)\n"},
      {"--progressed 9 15.07.2027", "orvel: chart 9: not in the archive\n"},
  };
  for (const auto& c : cases) {
    const Session s = Over(natal, c.options);
    EXPECT_EQ(s.status, 2) << c.options;
    EXPECT_EQ(s.err, c.err) << c.options;
    EXPECT_EQ(s.out, "") << c.options;
  }
}

// The file names every event of the lines once, at the line's universal
// time, under a UID of its own; made again it is the same file.
TEST(Forecast, TheCalendarIsReadBackWithStableUids) {
  const Session natal = NatalChart();
  const std::string options = "--transits 1 01.01.2027 01.03.2027 --moon --ics transits.ics";
  const Session first = Over(natal, options), second = Over(natal, options);
  ASSERT_EQ(first.status, 0) << first.err;
  const std::string ics = ReadAll(first.work / "transits.ics");
  EXPECT_EQ(ics, ReadAll(second.work / "transits.ics"));
  EXPECT_EQ(first.out, second.out);
  const std::vector<std::string> lines = Lines(first.out);
  const std::vector<std::string> events = 
      Lines(CommandOutput(std::string(E2E_DIR "/read_ics.py ") + (first.work / "transits.ics").string()));
  ASSERT_EQ(events.size(), lines.size());
  ASSERT_GT(lines.size(), 300u);
  std::set<std::string> uids;
  for (std::size_t i = 0; i < lines.size(); ++i) {
    const std::string uid = events[i].substr(0, events[i].find('\t'));
    EXPECT_TRUE(uids.insert(uid).second) << uid;
    EXPECT_EQ(events[i].substr(uid.size() + 1, 16), lines[i].substr(0, 16)) << lines[i];
  }
  // Every line ends in CR LF and none is longer than 75 octets.
  std::size_t start = 0;
  for (std::size_t end; (end = ics.find("\r\n", start)) != std::string::npos; start = end + 2)
    EXPECT_LE(end - start, 75u);
  EXPECT_EQ(start, ics.size());
}

// A solar return: the Sun of the archived return stands where the natal
// Sun does; it is archived linked to the natal chart, listed so, and shown
// over it as a combination, also when it is opened again.
TEST(Forecast, ASolarReturnIsArchivedOverItsNatalChart) {
  const Session natal = NatalChart();
  const Session s = Over(natal, "--return 1 2027", "1\n\n0\n");
  EXPECT_EQ(s.err.find("orvel: chart"), std::string::npos) << s.err;
  EXPECT_EQ(s.out.rfind("Солярный возврат карты 1 в 2027 году (Иванов Пётр): 2027-07-15 ", 0), 0u) << s.out;
  EXPECT_NE(s.out.find("СОВМЕЩЕНИЕ ПО ПЛАЦИДУСУ = 4 2\n"), std::string::npos);
  const ChartRecord n = Chart(s, 1), r = Chart(s, 2);
  EXPECT_EQ(r.derived_from, std::optional<int64_t>(1));
  EXPECT_EQ(r.derivation, orvel::archive::Derivation::kSolarReturn);
  EXPECT_EQ(r.derived_for, "2027");
  EXPECT_EQ(r.person, "Иванов Пётр, соляр 2027");
  EXPECT_NEAR(orvel::astro::DistanceFrom(r.point_longitude[1], n.point_longitude[1]), 0, 1e-4);
  EXPECT_NEAR(r.latitude, n.latitude, 1e-4);
  const Session listed = Over(s, "--charts");
  EXPECT_NE(listed.out.find("(солярный возврат карты 1)"), std::string::npos) << listed.out;
  const Session opened = Over(s, "--open 2", "1\n\n0\n");
  EXPECT_NE(opened.out.find("СОВМЕЩЕНИЕ ПО ПЛАЦИДУСУ = 4 2\n"), std::string::npos);
  EXPECT_NE(opened.out.find(" KTO Иванов Пётр, соляр 2027\n"), std::string::npos);
  EXPECT_FALSE(OpenChartArchive((opened.work / "AAA/charts.sqlite").string(), OpenFor::kReading)->Load(3));
}

// The progressed chart by its definition: the bodies of the day that lies
// as many days after the birth as the date lies tropical years after it,
// the Midheaven advanced by the Sun's arc, at the birth latitude.
TEST(Forecast, AProgressedChartIsItsDefinition) {
  const Session natal = NatalChart();
  const Session s = Over(natal, "--progressed 1 15.07.2027", "1\n\n0\n");
  const ChartRecord n = Chart(s, 1), p = Chart(s, 2);
  EXPECT_EQ(p.derivation, orvel::archive::Derivation::kProgressed);
  const double date = orvel::astro::JulianDayAtMidnight(2027, 7, 15);
  EXPECT_NEAR(p.jd, n.jd + (date - n.jd) / 365.24219, 1e-6);
  const orvel::astro::Sky sky = orvel::astro::ClassicSky(p.jd, 0, p.birth_year);
  for (std::size_t b = 1; b <= 12; ++b)
    EXPECT_NEAR(orvel::astro::DistanceFrom(p.point_longitude[b], sky.body[b].longitude), 0, 2e-4) << b;
  const double arc = p.point_longitude[1] - n.point_longitude[1];
  EXPECT_NEAR(orvel::astro::DistanceFrom(p.koch[10], n.koch[10] + arc), 0, 1e-3);
  EXPECT_NEAR(p.latitude, n.latitude, 1e-4);
}

}  // namespace
