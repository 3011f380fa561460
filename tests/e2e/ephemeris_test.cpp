// The engines on real files: precise charts against what swetest gives for
// the same moments (stored once as tables, tests/sky/data), the motion marks
// at 0 Aries in both engines, the engine chosen by the option and by the
// working directory's orvel.conf, and that file's faults.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "archive/chart_archive.h"
#include "listing_text.h"
#include "session.h"
#include "test_files.h"

namespace {

namespace fs = std::filesystem;
using orvel::e2e::RunSession;
using orvel::e2e::Session;
using orvel::e2e::SessionSetup;
using orvel::testing::CuspRowWords;
using orvel::testing::ListedLongitudes;
using orvel::testing::ReadAll;

constexpr const char* kClock = "2026-01-10 09:09:09";

// A chart at the default town (Sochi, 43.6 N 39.75 E) up to its mode menu,
// and its moment in universal time, as the tables have it.
struct Chart {
  const char* what;
  std::string answers;
  double jd_ut;
};
const Chart kCharts[] = {
    {"2024-09-01 15.00 (Neptune retrograde at 359, Pluto at 0 Aquarius)", "\n1\n\nТест\n2024\n9\n1\n15.00\n\n",
     2460555.0},
    {"2025-06-01 12.00 (the mean node at 351)", "\n1\n\nТест\n2025\n6\n1\n12\n\n", 2460827.875},
    {"1985-07-15 10.30 Placidus", "3\n1\n\nИванов Пётр\n1985\n7\n15\n10.30\n\n", 2446261.770833},
    {"1990-03-08 7.15", "\n1\n\nПетров\n1990\n3\n8\n7.15\n\n", 2447958.677083},
};

// A row of one of the swetest tables by its first field and, for the houses,
// its system.
std::vector<double> TableRow(const std::string& table, double jd, const std::string& system = "") {
  std::ifstream in(std::string(ORVEL_SKY_TEST_DATA) + "/" + table);
  for (std::string line; std::getline(in, line);) {
    if (line.empty() || line[0] == '#' || line[0] == 'j') continue;
    std::vector<std::string> fields;
    std::istringstream row(line);
    for (std::string field; std::getline(row, field, ',');) fields.push_back(field);
    if (std::fabs(std::stod(fields[0]) - jd) > 1e-5 || (!system.empty() && fields[3] != system)) continue;
    std::vector<double> values;
    for (std::size_t i = system.empty() ? 1 : 4; i < fields.size(); ++i) values.push_back(std::stod(fields[i]));
    return values;
  }
  ADD_FAILURE() << "no row for " << jd << " in " << table;
  return {};
}

double AngleDifference(double a, double b) {
  double d = std::fmod(a - b, 360.0);
  if (d > 180) d -= 360;
  if (d < -180) d += 360;
  return d;
}

Session RunChart(const std::string& answers, const std::string& options,
                 const std::function<void(const fs::path&)>& prepare = {}) {
  SessionSetup setup;
  setup.input = answers;
  setup.clock = kClock;
  setup.options = options;
  setup.prepare = prepare;
  return RunSession(setup);
}

orvel::archive::ChartRecord Archived(const Session& s) {
  const auto archive = orvel::archive::OpenChartArchive((s.work / "AAA/charts.sqlite").string(),
                                                        orvel::archive::OpenFor::kReading);
  const auto record = archive->Load(1);
  EXPECT_TRUE(record.has_value());
  return record.value_or(orvel::archive::ChartRecord{});
}

// The listing to its two decimals and the cusp tables to theirs (three,
// then one), against swetest: the bodies 1 to 12 as given, Ketu opposite the
// node, Lilith the mean apogee.
TEST(PreciseEngine, AChartIsListedAsSwetestGivesIt) {
  for (const Chart& chart : kCharts) {
    SCOPED_TRACE(chart.what);
    const Session s = RunChart(chart.answers, "--ephemeris precise");
    ASSERT_EQ(s.status, 1) << s.err;  // the answers end at the mode menu
    EXPECT_EQ(s.err, "orvel: standard input: end of input\n");
    const std::vector<double> swe = TableRow("precise_reference.csv", chart.jd_ut);
    ASSERT_EQ(swe.size(), 26u);
    const std::vector<double> listed = ListedLongitudes(s.out);
    ASSERT_EQ(listed.size(), 16u);
    std::vector<double> expected;
    for (int b = 0; b < 12; ++b) expected.push_back(swe[2 * static_cast<std::size_t>(b)]);
    expected.push_back(std::fmod(swe[22] + 180, 360));  // Ketu
    for (std::size_t k = 0; k < 13; ++k)
      EXPECT_NEAR(AngleDifference(listed[k], expected[k]), 0, 0.00501) << orvel::testing::kListedBodies[k];
    EXPECT_NEAR(AngleDifference(listed[14], swe[24]), 0, 0.00501) << "Lilith";

    for (const auto& [lead, system] : {std::pair{"PLAC-", "P"}, std::pair{"KOX  ", "K"}}) {
      const std::vector<std::string> words = CuspRowWords(s.out, lead);
      const std::vector<double> cusps = TableRow("precise_houses.csv", chart.jd_ut, system);
      ASSERT_EQ(words.size(), 12u) << lead;
      ASSERT_EQ(cusps.size(), 13u) << lead;
      for (std::size_t i = 0; i < 12; ++i)
        EXPECT_NEAR(AngleDifference(std::stod(words[i]), cusps[i]), 0, i < 6 ? 0.000501 : 0.0501) << lead << i + 1;
    }
  }
}

// A body is retrograde when its change since the day before, the short way
// round, is negative (the classic engine) or while its speed is negative
// (the precise one): Neptune at 359 in September 2024 and both nodes in June
// 2025 are marked in both engines, as swetest's speeds have them.
TEST(MotionMarks, AtZeroAriesInBothEngines) {
  for (const Chart& chart : {kCharts[0], kCharts[1]}) {
    const std::vector<double> swe = TableRow("precise_reference.csv", chart.jd_ut);
    ASSERT_EQ(swe.size(), 26u);
    for (const char* engine : {"classic", "precise"}) {
      SCOPED_TRACE(std::string(chart.what) + ", " + engine);
      const Session s = RunChart(chart.answers, std::string("--ephemeris ") + engine);
      const orvel::archive::ChartRecord r = Archived(s);
      for (std::size_t k = 1; k <= 12; ++k) EXPECT_EQ(r.motion[k], swe[2 * (k - 1) + 1] < 0 ? 1 : 0) << "body " << k;
      EXPECT_EQ(r.motion[13], r.motion[12]) << "the nodes alike";
    }
  }
}

// Without an option the working directory's orvel.conf chooses; the option
// chooses for one run, whatever the file says; a directory without the file
// computes with the classic engine.
TEST(Ephemeris, TheSettingsFileChoosesAndTheOptionOverrides) {
  const auto with_settings = [](const std::string& text) {
    return [text](const fs::path& work) { std::ofstream(work / "orvel.conf", std::ios::binary) << text; };
  };
  const std::string& answers = kCharts[0].answers;
  const double pluto_precise = TableRow("precise_reference.csv", kCharts[0].jd_ut)[18];
  struct Case {
    const char* what;
    std::string options;
    std::function<void(const fs::path&)> prepare;
    bool precise;
  };
  const Case kCases[] = {
      {"no file", "", {}, false},
      {"precise in the file", "", with_settings("# mine\r\nephemeris = precise\r\n"), true},
      {"classic in the file", "", with_settings("ephemeris = classic\n"), false},
      {"the option over the file", "--ephemeris classic", with_settings("ephemeris = precise\n"), false},
      {"the option over a damaged file", "--ephemeris precise", with_settings("ephemeris = fast\n"), true},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.what);
    const Session s = RunChart(answers, c.options, c.prepare);
    EXPECT_EQ(s.err, "orvel: standard input: end of input\n");
    const std::vector<double> listed = ListedLongitudes(s.out);
    ASSERT_EQ(listed.size(), 16u);
    // Pluto: 300.01 with the files, 299.62 by the classic engine's orbit.
    EXPECT_EQ(std::fabs(listed[9] - pluto_precise) < 0.006, c.precise) << listed[9];
  }
}

// A settings file that cannot be used ends orvel before its first question,
// with one line naming the file: status 2 for a text that is not a setting,
// 1 for a file that cannot be read; nothing is written.
TEST(Ephemeris, ADamagedSettingsFileIsNamedAndNothingIsWritten) {
  struct Case {
    const char* what;
    std::function<void(const fs::path&)> prepare;
    int status;
    const char* err;
  };
  const Case kCases[] = {
      {"an unknown engine", [](const fs::path& w) { std::ofstream(w / "orvel.conf") << "# x\nephemeris = fast\n"; }, 2,
       "orvel: orvel.conf: line 2: \"ephemeris = fast\": the engine is classic or precise\n"},
      {"an unknown setting", [](const fs::path& w) { std::ofstream(w / "orvel.conf") << "engine = precise\n"; }, 2,
       "orvel: orvel.conf: line 1: \"engine = precise\": unknown setting (the one setting is \"ephemeris = "
       "classic\" or \"ephemeris = precise\")\n"},
      {"a directory", [](const fs::path& w) { fs::create_directory(w / "orvel.conf"); }, 1,
       "orvel: orvel.conf: not a regular file\n"},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.what);
    const Session s = RunChart(kCharts[0].answers, "", c.prepare);
    EXPECT_EQ(s.status, c.status);
    EXPECT_EQ(s.err, c.err);
    EXPECT_EQ(s.out, "");
    EXPECT_FALSE(fs::exists(s.work / "0KM.PRN"));
  }
  const Session wrong = RunChart(kCharts[0].answers, "--ephemeris fast");
  EXPECT_EQ(wrong.status, 2);
  EXPECT_EQ(wrong.err.substr(0, wrong.err.find('\n')), "orvel: not an engine (classic or precise): fast");
}

// orvel in `work` with `arguments`; its status, standard output and error.
struct Outcome {
  int status = -1;
  std::string out, err;
};
Outcome RunOrvelIn(const fs::path& work, const std::string& arguments) {
  const std::string command = "cd '" + work.string() + "' && ASAN_OPTIONS=verify_asan_link_order=0 '" ORVEL_BINARY
                              "' " + arguments + " > remember.out 2> remember.err";
  const int raw = std::system(command.c_str());
  Outcome o;
  if (WIFEXITED(raw)) o.status = WEXITSTATUS(raw);
  o.out = ReadAll(work / "remember.out");
  o.err = ReadAll(work / "remember.err");
  return o;
}

// --ephemeris NAME --remember sets the directory's engine, every other line
// of the file kept; a damaged file is not overwritten.
TEST(Ephemeris, RememberChangesTheSettingAndKeepsTheRest) {
  std::vector<Outcome> outcomes;
  std::string after_first, after_second, after_damaged;
  const Session s = RunChart(kCharts[0].answers, "", [&](const fs::path& work) {
    outcomes.push_back(RunOrvelIn(work, "--ephemeris classic --remember"));
    after_first = ReadAll(work / "orvel.conf");
    std::ofstream(work / "orvel.conf", std::ios::app) << "# my note\r\n";
    outcomes.push_back(RunOrvelIn(work, "--ephemeris precise --remember"));
    after_second = ReadAll(work / "orvel.conf");
    outcomes.push_back(RunOrvelIn(work, "--remember"));
  });
  ASSERT_EQ(outcomes.size(), 3u);
  EXPECT_EQ(outcomes[0].status, 0) << outcomes[0].err;
  EXPECT_EQ(outcomes[0].out,
            "orvel.conf: ephemeris = classic (the charts of this working directory are computed with the classic "
            "engine)\n");
  EXPECT_EQ(after_first,
            "# orvel's settings for this working directory (orvel --ephemeris NAME --remember changes them)\r\n"
            "ephemeris = classic\r\n");
  EXPECT_EQ(outcomes[1].status, 0) << outcomes[1].err;
  EXPECT_EQ(after_second,
            "# orvel's settings for this working directory (orvel --ephemeris NAME --remember changes them)\r\n"
            "ephemeris = precise\r\n# my note\r\n");
  EXPECT_EQ(outcomes[2].status, 2);
  // The run after it computes with the precise engine.
  EXPECT_NEAR(ListedLongitudes(s.out)[9], TableRow("precise_reference.csv", kCharts[0].jd_ut)[18], 0.006);

  const Session damaged = RunChart("", "", [&](const fs::path& work) {
    std::ofstream(work / "orvel.conf") << "ephemeris = quick\n";
    outcomes.push_back(RunOrvelIn(work, "--ephemeris precise --remember"));
    after_damaged = ReadAll(work / "orvel.conf");
  });
  EXPECT_EQ(outcomes.back().status, 2);
  EXPECT_EQ(outcomes.back().err,
            "orvel: orvel.conf: line 1: \"ephemeris = quick\": the engine is classic or precise (not changed)\n");
  EXPECT_EQ(after_damaged, "ephemeris = quick\n");
}

// An orvel.conf that is a link (to settings kept elsewhere) stays a link:
// --remember changes the file it leads to, and leaves nothing beside either.
TEST(Ephemeris, RememberThroughALinkChangesTheFileItLeadsTo) {
  Outcome remembered;
  fs::path shared;
  bool still_a_link = false;
  std::string kept;
  std::vector<std::string> beside;
  const Session s = RunChart("", "", [&](const fs::path& work) {
    fs::create_directory(work / "shared");
    shared = work / "shared" / "settings.conf";
    std::ofstream(shared, std::ios::binary) << "# shared\nephemeris = classic\n";
    fs::create_symlink("shared/settings.conf", work / "orvel.conf");
    remembered = RunOrvelIn(work, "--ephemeris precise --remember");
    still_a_link = fs::is_symlink(work / "orvel.conf");
    kept = ReadAll(shared);
    for (const auto& entry : fs::directory_iterator(work / "shared")) beside.push_back(entry.path().filename());
    for (const auto& entry : fs::directory_iterator(work))
      if (entry.path().filename().string().front() == '.') beside.push_back(entry.path().filename());
  });
  EXPECT_EQ(remembered.status, 0) << remembered.err;
  EXPECT_TRUE(still_a_link);
  EXPECT_EQ(kept, "# shared\nephemeris = precise\n");
  EXPECT_EQ(beside, std::vector<std::string>{"settings.conf"});
}

// A precise chart beyond the ephemeris files (here the files of
// swe-basic-data alone, 1800 to 2400) is computed by the library's analytic
// ephemeris, said once for the run.
TEST(PreciseEngine, BeyondItsFilesItSaysSoOnce) {
  SessionSetup setup;
  setup.input = "\n1\n\nСтарый\n1750\n6\n1\n12\n\n1\n\n";  // the chart, then the year's motion run and more
  setup.clock = kClock;
  setup.options = "--ephemeris precise";
  setup.prepare = [](const fs::path& work) {
    fs::create_directory(work / "ephe");
    for (const char* file : {"sepl_18.se1", "semo_18.se1", "seas_18.se1"})
      fs::create_symlink(fs::path(ORVEL_SWE_EPHE_DIR) / file, work / "ephe" / file);
  };
  setup.before = "export SE_EPHE_PATH=ephe";
  const Session s = RunSession(setup);
  const std::string said = "orvel: precise engine: 1750 is beyond its ephemeris files (";
  ASSERT_NE(s.err.find(said), std::string::npos) << s.err;
  EXPECT_EQ(s.err.find(said, s.err.find(said) + 1), std::string::npos) << s.err;
  EXPECT_NE(s.err.find("the planets and the Moon are computed by libswe's analytic ephemeris, Chiron by the "
                       "classic engine\n"),
            std::string::npos)
      << s.err;
  const std::vector<double> listed = ListedLongitudes(s.out);
  ASSERT_EQ(listed.size(), 16u);
}

// --- The engine in the archive ---

// Every file a session left in its working directory but its input, its
// streams, its settings and the archive itself, by path.
std::map<std::string, std::string> WorkFiles(const fs::path& work) {
  std::map<std::string, std::string> files;
  for (const auto& entry : fs::recursive_directory_iterator(work)) {
    if (!entry.is_regular_file()) continue;
    const std::string name = fs::relative(entry.path(), work).string();
    if (name == "input.txt" || name == "out.txt" || name == "err.txt" || name == "orvel.conf" ||
        name.rfind("AAA/charts.sqlite", 0) == 0)
      continue;
    files[name] = ReadAll(entry.path());
  }
  return files;
}

// A chart is kept with the engine that computed it, and --open computes it
// again with that engine whatever the directory is set to now: a classic
// chart in a directory now set to precise (and a precise one in a directory
// set back to classic) gives the screens and files of the dialogue that made
// it, byte for byte.
TEST(ArchivedEngine, OpenRecomputesWithTheChartsOwnEngine) {
  const std::string menu = "1\n", after = "\n0\n";  // the still wheel, then the end
  const std::string dialogue = kCharts[0].answers + menu + after;
  for (const auto& [made, now] : {std::pair{"classic", "precise"}, std::pair{"precise", "classic"}}) {
    SCOPED_TRACE(std::string("made ") + made + ", directory now " + now);
    const Session original = RunChart(dialogue, std::string("--ephemeris ") + made);
    ASSERT_EQ(original.status, 0) << original.err;
    EXPECT_EQ(Archived(original).ephemeris, std::string(made) == "precise" ? orvel::archive::Ephemeris::kPrecise
                                                                           : orvel::archive::Ephemeris::kClassic);
    const Session reopened = RunChart(menu + after, "--open 1", [&](const fs::path& work) {
      for (const char* suffix : {"", "-wal", "-shm"}) {
        const fs::path file = original.work / (std::string("AAA/charts.sqlite") + suffix);
        if (fs::exists(file)) fs::copy_file(file, work / "AAA" / file.filename());
      }
      std::ofstream(work / "orvel.conf") << "ephemeris = " << now << "\n";
    });
    EXPECT_EQ(reopened.status, 0) << reopened.err;
    EXPECT_EQ(reopened.out, original.out);
    EXPECT_EQ(reopened.err, original.err);
    EXPECT_EQ(WorkFiles(reopened.work), WorkFiles(original.work));
  }
}

// --charts marks a precise chart; its sheet names the engine and the years
// of its files at the foot, a classic chart's its classic series.
TEST(ArchivedEngine, TheListMarksPreciseChartsAndTheSheetNamesTheEngine) {
  const Session s = RunChart(kCharts[0].answers, "--ephemeris classic", [](const fs::path& work) {
    const std::string charts = "cd '" + work.string() + "' && ASAN_OPTIONS=verify_asan_link_order=0 '" ORVEL_BINARY
                               "' --terminal --ephemeris precise < '" + work.string() + "/input.txt' > /dev/null 2>&1";
    EXPECT_NE(std::system(charts.c_str()), -1);  // chart 1, precise; the session's chart is 2, classic
  });
  const Outcome list = RunOrvelIn(s.work, "--charts");
  ASSERT_EQ(list.status, 0) << list.err;
  const std::vector<std::string> lines = orvel::testing::Lines(list.out);
  ASSERT_EQ(lines.size(), 2u) << list.out;
  const std::string mark = "  [точные эфемериды]";
  EXPECT_EQ(lines[0].find(mark), std::string::npos) << lines[0];  // chart 2, newest first
  ASSERT_GE(lines[1].size(), mark.size());
  EXPECT_EQ(lines[1].substr(lines[1].size() - mark.size()), mark) << lines[1];

  for (const auto& [number, foot] :
       {std::pair{"1", "Эфемериды: точные, libswe 2.10.03"}, std::pair{"1", " с файлами эфемерид на 1800–2400 годы."},
        std::pair{"2", "Эфемериды: классические (ряды программы)."}}) {
    const Outcome sheet = RunOrvelIn(s.work, std::string("--sheet ") + number + " sheet.pdf");
    ASSERT_EQ(sheet.status, 0) << sheet.err;
    const std::string text_file = (s.work / "sheet.txt").string();
    ASSERT_EQ(std::system(("pdftotext -raw '" + (s.work / "sheet.pdf").string() + "' '" + text_file + "'").c_str()), 0);
    std::string text = ReadAll(text_file);
    std::replace(text.begin(), text.end(), '\n', ' ');
    EXPECT_NE(text.find(foot), std::string::npos) << "chart " << number << ": " << text.substr(text.size() > 400 ? text.size() - 400 : 0);
  }
}

// An archive of schema version 1 (written by the orvel before the engines) in
// a directory now set to precise: its combination reopens with the classic
// engine, screens and files as a classic run of the same dialogue gives
// them, and the next chart, a precise one, joins its four charts, which stay
// classic.
TEST(ArchivedEngine, AVersion1ArchiveInAPreciseDirectory) {
  const std::string given = "2\n\nИванов\n2000\n3\n1\n12\n\n", menu = "1\n",
                    second = "Петров\n1990\n3\n8\n7.15\n\n", after = "\n\n0\n";
  const Session classic = RunChart(given + menu + second + after, "");
  ASSERT_EQ(classic.status, 0) << classic.err;
  const auto version_1 = [](const fs::path& work) {
    fs::copy_file(ORVEL_ARCHIVE_TEST_DATA "/charts-v1.sqlite", work / "AAA/charts.sqlite");
    std::ofstream(work / "orvel.conf") << "ephemeris = precise\n";
  };
  const Session reopened = RunChart(menu + after, "--open 1", version_1);
  EXPECT_EQ(reopened.status, 0) << reopened.err;
  EXPECT_EQ(reopened.out, classic.out);
  EXPECT_NE(reopened.out.find("Петров"), std::string::npos);  // both charts of the combination
  EXPECT_EQ(reopened.err, classic.err);
  EXPECT_EQ(WorkFiles(reopened.work), WorkFiles(classic.work));

  const Session added = RunChart(kCharts[0].answers, "", version_1);
  const auto archive = orvel::archive::OpenChartArchive((added.work / "AAA/charts.sqlite").string(),
                                                        orvel::archive::OpenFor::kReading);
  const std::vector<orvel::archive::ChartSummary> charts = archive->List();
  ASSERT_EQ(charts.size(), 5u);
  for (const orvel::archive::ChartSummary& c : charts)
    EXPECT_EQ(c.ephemeris, c.number == 5 ? orvel::archive::Ephemeris::kPrecise : orvel::archive::Ephemeris::kClassic)
        << "chart " << c.number;
}

}  // namespace
