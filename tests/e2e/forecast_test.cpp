// Forecasting from the archive on real files: the transits' lines, their
// iCalendar file read back by python3-icalendar, their PDF table read back
// by poppler, the faults, and the returns and the progressed chart archived
// and linked to the natal chart, their sheets saying what they are.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <filesystem>
#include <regex>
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
      {"--transits 1 01.01.2027 --sheet t.svg", "orvel: t.svg: the transits' table is written as .pdf\n"},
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

// The rows of the transits' lines ("2027-01-01 02:32 UT  01.01 05:32  Венера
// 1/3  Марс  дом III") and of the table's pages as pdftotext lays them out
// (two columns, the left one first), each as "01.01 02:32|01.01 05:32|
// Венера|1/3|Марс|III".
std::vector<std::string> RowsOfLines(const std::string& out) {
  static const std::regex line(R"(^\d{4}-(\d\d)-(\d\d) (\d\d:\d\d) UT  (\d\d\.\d\d \d\d:\d\d)  (.+?) +(\d/\d) +(.+?) +дом ([IVX]+)$)");
  std::vector<std::string> rows;
  for (const std::string& l : Lines(out)) {
    std::smatch m;
    EXPECT_TRUE(std::regex_match(l, m, line)) << l;
    if (!m.empty())
      rows.push_back(m[2].str() + "." + m[1].str() + " " + m[3].str() + "|" + m[4].str() + "|" + m[5].str() + "|" +
                     m[6].str() + "|" + m[7].str() + "|" + m[8].str());
  }
  return rows;
}

std::vector<std::string> RowsOfPage(const std::string& text) {
  static const std::regex row(
      R"((\d\d\.\d\d \d\d:\d\d) +(\d\d\.\d\d \d\d:\d\d) +(\S+(?: R)?) +(\d/\d) +(\S+(?: \S+)?) +([IVX]+)\b)");
  std::vector<std::string> left, right;
  for (const std::string& l : Lines(text)) {
    int column = 0;
    for (auto m = std::sregex_iterator(l.begin(), l.end(), row); m != std::sregex_iterator(); ++m, ++column)
      (column == 0 ? left : right)
          .push_back((*m)[1].str() + "|" + (*m)[2].str() + "|" + (*m)[3].str() + "|" + (*m)[4].str() + "|" +
                     (*m)[5].str() + "|" + (*m)[6].str());
  }
  left.insert(left.end(), right.begin(), right.end());
  return left;
}

// The table has a page a month (a month of more events than a page holds
// goes on over the next pages), and its pages hold every event of the
// lines, in their order, with the same times, names and houses.
TEST(Forecast, TheTransitsTableHasAPageAMonthWithEveryEventOfTheLines) {
  const Session natal = NatalChart();
  const struct {
    const char* options;
    std::vector<std::string> headings;  // of each page
  } cases[] = {
      {"--transits 1 01.01.2027 01.04.2027 --sheet t.pdf", {"Январь 2027", "Февраль 2027", "Март 2027"}},
      {"--transits 1 20.01.2027 10.02.2027 --moon --sheet t.pdf",
       {"Январь 2027 (1 из 2)", "Январь 2027 (2 из 2)", "Февраль 2027"}},
  };
  for (const auto& c : cases) {
    const Session s = Over(natal, c.options);
    ASSERT_EQ(s.status, 0) << s.err;
    const std::string pdf = (s.work / "t.pdf").string();
    const std::string info = CommandOutput("pdfinfo '" + pdf + "'");
    EXPECT_NE(info.find("Pages:           " + std::to_string(c.headings.size()) + "\n"), std::string::npos) << info;
    EXPECT_NE(info.find("(A4)"), std::string::npos) << info;
    EXPECT_NE(info.find("Транзиты к карте 1: Иванов Пётр"), std::string::npos) << info;
    std::vector<std::string> rows;
    for (std::size_t page = 1; page <= c.headings.size(); ++page) {
      const std::string n = std::to_string(page);
      const std::string text = CommandOutput("pdftotext -layout -f " + n + " -l " + n + " '" + pdf + "' -");
      EXPECT_NE(text.find(c.headings[page - 1] + " "), std::string::npos) << c.options << " page " << page;
      const std::vector<std::string> on_page = RowsOfPage(text);
      EXPECT_FALSE(on_page.empty());
      rows.insert(rows.end(), on_page.begin(), on_page.end());
    }
    EXPECT_EQ(rows, RowsOfLines(s.out)) << c.options;
  }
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

// The solar return of a chart born under the Julian calendar falls ten
// days and more after its birthday of the Gregorian calendar: found there,
// in the year asked for.
TEST(Forecast, ASolarReturnOfAJulianBirthIsFound) {
  SessionSetup setup;
  setup.input = "\n1\n\nСтарый\n1500\n7\n15\n10.30\n\n1\n\n0\n";
  setup.clock = kClock;
  const Session natal = RunSession(setup);
  ASSERT_EQ(natal.status, 0) << natal.err;
  for (const char* year : {"1501", "2027"}) {
    const Session s = Over(natal, std::string("--return 1 ") + year, "1\n\n0\n");
    EXPECT_EQ(s.out.rfind(std::string("Солярный возврат карты 1 в ") + year + " году (Старый): " + year + "-07-", 0), 0u)
        << s.out << s.err;
    const ChartRecord n = Chart(s, 1), r = Chart(s, 2);
    EXPECT_EQ(r.derivation, orvel::archive::Derivation::kSolarReturn);
    EXPECT_NEAR(orvel::astro::DistanceFrom(r.point_longitude[1], n.point_longitude[1]), 0, 1e-4) << year;
  }
}

// The first lunar return after a date, at typed coordinates: the Moon of
// the archived chart stands where the natal Moon does (80.3972 degrees),
// the moment is the one after the date at which swetest (with its files)
// puts the Moon there, 11 April 2027 14:12:06 UT (the 15 March one is
// before the date), within the classic engine's 0.104 degrees of the Moon
// (about 12 minutes); the chart is at the typed place, linked, listed so,
// and its sheet says what it is and of which chart.
TEST(Forecast, ALunarReturnIsTheFirstAfterTheDateAtTheTypedPlace) {
  const Session natal = NatalChart();
  const Session s = Over(natal, "--lunar-return 1 16.03.2027 --at 55.45 37.37 3", "1\n\n0\n");
  const std::string lead = "Лунарный возврат карты 1 после 16.03.2027 (Иванов Пётр): 2027-04-11 ";
  ASSERT_EQ(s.out.rfind(lead, 0), 0u) << s.out;
  const std::string clock = s.out.substr(lead.size(), 8);
  const double seconds = std::stoi(clock.substr(0, 2)) * 3600 + std::stoi(clock.substr(3, 2)) * 60 + std::stoi(clock.substr(6, 2));
  EXPECT_NEAR(seconds, 14 * 3600 + 12 * 60 + 6, 13 * 60) << clock;
  const ChartRecord n = Chart(s, 1), r = Chart(s, 2);
  EXPECT_EQ(r.derived_from, std::optional<int64_t>(1));
  EXPECT_EQ(r.derivation, orvel::archive::Derivation::kLunarReturn);
  EXPECT_EQ(r.derived_for, "16.03.2027");
  EXPECT_NEAR(orvel::astro::DistanceFrom(r.point_longitude[2], n.point_longitude[2]), 0, 1e-4);
  EXPECT_NEAR(r.latitude, 55.75, 1e-4);
  EXPECT_NEAR(r.longitude, 37 + 37 / 60.0, 1e-4);
  EXPECT_EQ(r.greenwich_difference, 3);
  const Session listed = Over(s, "--charts");
  EXPECT_NE(listed.out.find("(лунарный возврат карты 1)"), std::string::npos) << listed.out;
  const Session sheet = Over(s, "--sheet 2 r.pdf");
  ASSERT_EQ(sheet.status, 0) << sheet.err;
  const std::string text = CommandOutput("pdftotext -layout '" + (sheet.work / "r.pdf").string() + "' -");
  EXPECT_EQ(text.rfind("Лунарный возврат карты 1 после 16.03.2027: Иванов Пётр\n", 0), 0u) << text.substr(0, 200);
  EXPECT_NE(text.find("Момент: 11 апреля 2027 г."), std::string::npos);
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
  // Its sheet says what it is; the natal chart's is a horoscope.
  const auto title = [&](const std::string& chart) {
    const Session sheet = Over(s, "--sheet " + chart + " sheet.pdf");
    EXPECT_EQ(sheet.status, 0) << sheet.err;
    const std::string text = CommandOutput("pdftotext -layout '" + (sheet.work / "sheet.pdf").string() + "' -");
    return text.substr(0, text.find('\n'));
  };
  EXPECT_EQ(title("2"), "Прогрессии карты 1 на 15.07.2027: Иванов Пётр");
  EXPECT_EQ(title("1"), "Гороскоп: Иванов Пётр");
}

}  // namespace
