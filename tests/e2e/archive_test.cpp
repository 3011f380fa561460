// The chart archive AAA/charts.sqlite from outside, on real files: what a
// chart leaves in it, what --open and --charts make of it, the faults that
// must not cost a chart, and many orvel processes at once in one working
// directory.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <SQLiteCpp/SQLiteCpp.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "archive/chart_archive.h"
#include "listing_text.h"
#include "session.h"
#include "test_files.h"

namespace {

namespace fs = std::filesystem;
using orvel::archive::ChartRecord;
using orvel::archive::OpenChartArchive;
using orvel::archive::OpenFor;
using orvel::archive::PlaceKind;
using orvel::e2e::RunSession;
using orvel::e2e::Session;
using orvel::e2e::SessionSetup;
using orvel::testing::CuspRowWords;
using orvel::testing::Lines;
using orvel::testing::ListedBodyField;
using orvel::testing::ReadAll;

constexpr const char* kClock = "2026-01-10 09:09:09";

// A chart's dialogue cut where the archive gives it back: `given` are the
// first chart's answers up to its listing, `menu` the mode-menu answer (typed
// in both runs), `second` a combination's second chart up to its listing,
// `after` the rest of the session.
struct Dialogue {
  const char* name;
  std::string given, menu, second, after;
  std::string Whole() const { return given + menu + second + after; }
};

const Dialogue kNatal{"Natal", "\n1\n\nИванов Пётр\n1985\n7\n15\n10.30\n\n", "1\n", "", "\n0\n"};
const Dialogue kCombination{"Combination", "2\n\nИванов\n2000\n3\n1\n12\n\n", "1\n", "Петров\n1990\n3\n8\n7.15\n\n",
                            "\n\n0\n"};
// Placidus houses, the region code 0 and the coordinates of St Petersburg typed.
const Dialogue kTypedCoordinates{"TypedCoordinates", "3\n2\n\nАнна\n1968\n11\n4\n5.40\n1\n0\n59.57\n30.19\n\n", "1\n",
                                 "", "\n0\n"};

Session RunChart(const std::string& input, const std::string& options = "", const fs::path& archive_from = {},
            const std::string& clock = kClock) {
  SessionSetup setup;
  setup.input = input;
  setup.clock = clock;
  setup.options = options;
  if (!archive_from.empty()) {
    setup.prepare = [archive_from](const fs::path& work) {
      for (const char* suffix : {"", "-wal", "-shm"}) {
        const fs::path file = archive_from / (std::string("AAA/charts.sqlite") + suffix);
        if (fs::exists(file)) fs::copy_file(file, work / "AAA" / file.filename());
      }
    };
  }
  return RunSession(setup);
}

std::unique_ptr<orvel::archive::ChartArchive> ArchiveOf(const Session& s) {
  return OpenChartArchive((s.work / "AAA/charts.sqlite").string(), OpenFor::kReading);
}

// Every file a session left in its working directory but its input, its
// streams and the archive itself, by path.
std::map<std::string, std::string> WorkFiles(const fs::path& work) {
  std::map<std::string, std::string> files;
  for (const auto& entry : fs::recursive_directory_iterator(work)) {
    if (!entry.is_regular_file()) continue;
    const std::string name = fs::relative(entry.path(), work).string();
    if (name == "input.txt" || name == "out.txt" || name == "err.txt" || name.rfind("AAA/charts.sqlite", 0) == 0)
      continue;
    files[name] = ReadAll(entry.path());
  }
  return files;
}

std::string Fixed(const char* format, double value) {
  char text[64];
  std::snprintf(text, sizeof text, format, value);
  return text;
}

// --- What a chart leaves in the archive ---

// The listing's numbers are the archive's, rounded as the screen rounds
// them: the Julian day, the two cusp tables, the sixteen longitudes.
void ExpectListingOf(const ChartRecord& r, const std::string& transcript) {
  EXPECT_NE(transcript.find(" JD" + Fixed(" %.2f", r.jd)), std::string::npos) << r.jd;
  for (const auto& [lead, cusps] : {std::pair{"PLAC-", r.placidus}, std::pair{"KOX  ", r.koch}}) {
    std::vector<std::string> expected;
    for (std::size_t i = 1; i <= 12; ++i) expected.push_back(Fixed(i <= 6 ? "%.3f" : "%.1f", cusps[i]));
    EXPECT_EQ(CuspRowWords(transcript, lead), expected) << lead;
  }
  for (std::size_t k = 1; k <= 16; ++k) {
    const std::string shown = ListedBodyField(k - 1) + Fixed("  %6.2f", r.point_longitude[k]);
    EXPECT_NE(transcript.find(shown), std::string::npos) << shown;
  }
}

TEST(ArchiveContents, ANatalChartKeepsItsBirthDataItsComputationAndItsAnswers) {
  const Session s = RunChart(kNatal.Whole());
  ASSERT_EQ(s.status, 0) << s.err;
  const auto archive = ArchiveOf(s);
  ASSERT_EQ(archive->List().size(), 1u);
  const ChartRecord r = archive->Load(1).value();
  EXPECT_EQ(r.computed, "2026-01-10 09:09:09");
  EXPECT_EQ(r.chart_type, 0);
  EXPECT_EQ(r.house_system, "Koch");
  EXPECT_EQ(r.person, "Иванов Пётр");
  EXPECT_EQ(r.sex, 1);
  EXPECT_EQ(r.birth_time_mode, 0);
  EXPECT_EQ(r.birth_year, 1985);
  EXPECT_EQ(r.birth_month, 7);
  EXPECT_EQ(r.birth_day, 15);
  EXPECT_EQ(r.clock_hhmm, 10.30f);
  EXPECT_EQ(r.place_kind, PlaceKind::kDefaultTown);
  EXPECT_EQ(r.place, "СОЧИ");
  EXPECT_FALSE(r.coordinates_typed);
  EXPECT_EQ(r.latitude, 43.6f);
  EXPECT_EQ(r.longitude, 39.75f);
  // July 1985 at Sochi: zone 2, decree and summer time 2, 4 hours from Greenwich.
  EXPECT_EQ(r.zone_hours, 2);
  EXPECT_EQ(r.clock_shift_hours, 2);
  EXPECT_EQ(r.greenwich_difference, 4);
  EXPECT_EQ(r.universal_hours, 6.5f);
  EXPECT_FALSE(r.present_moment.has_value());
  EXPECT_FALSE(r.first_chart.has_value());
  EXPECT_TRUE(r.stars_read);
  for (const auto& hit : r.star_hits) {
    EXPECT_GE(hit.point, 1);
    EXPECT_LE(hit.point, 19);
    EXPECT_GE(hit.star, 1);
    EXPECT_LE(hit.star, 107);
    EXPECT_LT(hit.separation, 0.5f);  // the widest orb of the catalogue is 1/(0 + 2) degrees
  }
  EXPECT_EQ(r.answers, Lines(kNatal.given));
  ExpectListingOf(r, s.out);
}

TEST(ArchiveContents, ACombinationKeepsBothChartsLinked) {
  const Session s = RunChart(kCombination.Whole());
  ASSERT_EQ(s.status, 0) << s.err;
  const auto archive = ArchiveOf(s);
  ASSERT_EQ(archive->List().size(), 2u);
  const ChartRecord first = archive->Load(1).value();
  const ChartRecord second = archive->Load(2).value();
  EXPECT_EQ(first.chart_type, 2);
  EXPECT_EQ(first.person, "Иванов");
  EXPECT_FALSE(first.first_chart.has_value());
  EXPECT_EQ(first.answers, Lines(kCombination.given));
  EXPECT_EQ(second.chart_type, 1);
  EXPECT_EQ(second.person, "Петров");
  EXPECT_EQ(second.first_chart, std::optional<int64_t>(1));
  EXPECT_EQ(second.menu_answer, "1");
  EXPECT_EQ(second.answers, Lines(kCombination.second));
  EXPECT_EQ(archive->SecondChartOf(1), std::optional<int64_t>(2));
  EXPECT_EQ(archive->SecondChartOf(2), std::nullopt);
  const std::size_t second_dialogue = s.out.find(" KTO Петров");
  ExpectListingOf(first, s.out.substr(0, second_dialogue));
  ExpectListingOf(second, s.out.substr(second_dialogue));
}

TEST(ArchiveContents, TypedCoordinatesAreKeptAsTheyWereChosen) {
  const Session s = RunChart(kTypedCoordinates.Whole());
  ASSERT_EQ(s.status, 0) << s.err;
  const ChartRecord r = ArchiveOf(s)->Load(1).value();
  EXPECT_EQ(r.chart_type, 3);
  EXPECT_EQ(r.house_system, "Placidus");
  EXPECT_EQ(r.place_kind, PlaceKind::kGazetteer);
  EXPECT_EQ(r.region_code, std::optional<int>(0));
  EXPECT_EQ(r.place, "");
  EXPECT_TRUE(r.coordinates_typed);
  // 59.57 and 30.19 typed as degrees and minutes.
  EXPECT_NEAR(r.latitude, 59 + 57 / 60.0, 1e-5);
  EXPECT_NEAR(r.longitude, 30 + 19 / 60.0, 1e-5);
  EXPECT_EQ(r.greenwich_difference, r.zone_hours + r.clock_shift_hours);
  EXPECT_EQ(r.answers, Lines(kTypedCoordinates.given));
  // A Placidus chart still keeps the Koch cusps it listed.
  ExpectListingOf(r, s.out);
}

// After a changed birth time the chart goes on with the Koch cusps: types 3
// and 4 take the Placidus ones at their first listing only.
TEST(ArchiveContents, APlacidusChartWithAChangedTimeIsKeptWithTheCuspsItWentOnWith) {
  const Session s = RunChart(kTypedCoordinates.given + "5\n6.40\n\n" + kTypedCoordinates.menu + kTypedCoordinates.after);
  ASSERT_EQ(s.status, 0) << s.err;
  const auto archive = ArchiveOf(s);
  ASSERT_EQ(archive->List().size(), 2u);
  EXPECT_EQ(archive->Load(1)->house_system, "Placidus");
  const ChartRecord changed = archive->Load(2).value();
  EXPECT_EQ(changed.chart_type, 3);
  EXPECT_EQ(changed.house_system, "Koch");
  ExpectListingOf(changed, s.out.substr(s.out.rfind(" JD")));
}

// --- Reopening ---

struct Reopening {
  const Dialogue* dialogue;
  int64_t number;
};

class Reopen : public ::testing::TestWithParam<Reopening> {};

// The reopened chart's screens and every file it writes are those of the
// dialogue that made it, byte for byte: the transcript, the messages, the
// report and log files, the screens of the wheel.
TEST_P(Reopen, GivesTheScreensAndFilesOfTheDialogueThatMadeIt) {
  const Dialogue& d = *GetParam().dialogue;
  const Session original = RunChart(d.Whole());
  ASSERT_EQ(original.status, 0) << original.err;
  const std::size_t archived = ArchiveOf(original)->List().size();

  const Session reopened = RunChart(d.menu + d.after, "--open " + std::to_string(GetParam().number), original.work);
  EXPECT_EQ(reopened.status, original.status) << reopened.err;
  EXPECT_EQ(reopened.out, original.out);
  EXPECT_EQ(reopened.err, original.err);
  EXPECT_EQ(WorkFiles(reopened.work), WorkFiles(original.work));
  // The reopened chart is in the archive already: it is not stored again.
  EXPECT_EQ(ArchiveOf(reopened)->List().size(), archived);
}

INSTANTIATE_TEST_SUITE_P(Charts, Reopen,
                         ::testing::Values(Reopening{&kNatal, 1}, Reopening{&kCombination, 1},
                                           Reopening{&kCombination, 2}, Reopening{&kTypedCoordinates, 1}),
                         [](const auto& info) {
                           return std::string(info.param.dialogue->name) + std::to_string(info.param.number);
                         });

TEST(ReopenPresentMoment, AReopenedTRChartIsItsOwnMomentNotTheClocksNow) {
  const Session original = RunChart("3\n1\n\nTR\n1\n\n0\n", "", {}, "2026-07-04 15:20:30");
  ASSERT_EQ(original.status, 0) << original.err;
  const Session reopened = RunChart("1\n\n0\n", "--open 1", original.work, "2026-08-01 10:00:00");
  ASSERT_EQ(reopened.status, 0) << reopened.err;
  const auto line_with = [](const std::string& transcript, const std::string& text) {
    for (const std::string& line : Lines(transcript))
      if (line.find(text) != std::string::npos) return line;
    return std::string("(no line with " + text + ")");
  };
  EXPECT_EQ(line_with(reopened.out, " СОЧИ "), line_with(original.out, " СОЧИ "));
  EXPECT_EQ(line_with(reopened.out, " JD"), line_with(original.out, " JD"));
  EXPECT_EQ(ArchiveOf(original)->Load(1)->present_moment, std::optional<int64_t>(1783178430));  // 2026-07-04 15:20:30 UTC
}

TEST(ReopenUnknown, AChartNotInTheArchiveIsNamedWithStatusTwo) {
  const Session none = RunChart("", "--open 7");
  EXPECT_EQ(none.status, 2);
  EXPECT_EQ(none.err, "orvel: chart 7: not in the archive\n");
  EXPECT_FALSE(fs::exists(none.work / "AAA/charts.sqlite"));
  const Session one = RunChart(kNatal.Whole());
  const Session beyond = RunChart("", "--open 2", one.work);
  EXPECT_EQ(beyond.status, 2);
  EXPECT_EQ(beyond.err, "orvel: chart 2: not in the archive\n");
  for (const char* number : {"0", "-1", "1x", ""}) {
    const Session bad = RunChart("", std::string("--open '") + number + "'");
    EXPECT_EQ(bad.status, 2) << number;
    EXPECT_NE(bad.err.find("not a chart number"), std::string::npos) << bad.err;
  }
}

// --- The list ---

TEST(ChartList, NewestFirstAndFilteredByPersonOrPlaceInAnyLetterCase) {
  // Two charts in one run: the natal chart, the still wheel, a new chart
  // with typed coordinates.
  const Session s = RunChart(kNatal.given + "1\n\n1\n" + kTypedCoordinates.given + "1\n\n0\n");
  ASSERT_EQ(s.status, 0) << s.err;
  const std::string anna = "    2  2026-01-10 09:09:09  Анна                      04.11.1968  5.40  59°57′ с.ш. 30°19′ в.д.\n";
  const std::string ivanov = "    1  2026-01-10 09:09:09  Иванов Пётр               15.07.1985 10.30  СОЧИ\n";
  const struct {
    std::string text, expected;
  } cases[] = {
      {"", anna + ivanov},
      {"'пётр'", ivanov},
      {"ПЕТР", ivanov},          // ё and е alike
      {"сочи", ivanov},          // the place
      {"'COЧИ'", ivanov},        // a Latin C and O typed for the Cyrillic ones
      {"анн", anna},
      {"30°19", anna},           // the typed coordinates are the place
      {"Сидоров", ""},
  };
  for (const auto& c : cases) {
    const Session list = RunChart("", "--charts " + c.text, s.work);
    EXPECT_EQ(list.status, 0) << c.text << list.err;
    EXPECT_EQ(list.out, c.expected) << c.text;
  }
  const Session empty = RunChart("", "--charts");
  EXPECT_EQ(empty.status, 0);
  EXPECT_EQ(empty.out, "");
  EXPECT_FALSE(fs::exists(empty.work / "AAA/charts.sqlite")) << "listing made an archive";
}

TEST(ChartList, ASecondChartNamesItsFirst) {
  const Session s = RunChart(kCombination.Whole());
  const Session list = RunChart("", "--charts Петров", s.work);
  EXPECT_EQ(list.out, "    2  2026-01-10 09:09:09  Петров                    08.03.1990  7.15  СОЧИ  (совмещение с 1)\n");
}

// --- Faults ---

// A natal chart, a changed birth time (a second chart listed in the same
// run) and the afetika answer, with a ZEV.TBC that only says it ran: no
// picture, so that the file size limit leaves the run's own files whole.
const std::string kTwoChartsThenAfetika = kNatal.given + "5\n11.30\n\n0\n";

void PrepareWorkingDirectory(const fs::path& work) {
  std::ofstream(work / "ZEV.TBC") << "#!/bin/sh\necho \"afetika $1\" > afetika.txt\n";
  fs::permissions(work / "ZEV.TBC", fs::perms::owner_all | fs::perms::group_read | fs::perms::others_read);
  std::ofstream(work / "AAA/QX.S").flush();
}

void WriteFile(const fs::path& path, const std::string& bytes) { std::ofstream(path, std::ios::binary) << bytes; }

// An SQLite file of the given application id and user version.
void MakeDatabase(const fs::path& path, int application_id, int version) {
  SQLite::Database db(path.string(), SQLite::OPEN_READWRITE | SQLite::OPEN_CREATE);
  db.exec("CREATE TABLE notes (text TEXT); INSERT INTO notes VALUES ('kept')");
  db.exec("PRAGMA application_id = " + std::to_string(application_id));
  db.exec("PRAGMA user_version = " + std::to_string(version));
}

struct Fault {
  const char* name;
  std::function<void(const fs::path&)> prepare;
  std::string before;    // shell commands before the run
  bool no_dac_override;  // root too is held to the permission bits
  std::string reason;
};

const Fault kFaults[] = {
    {"NotADatabase", [](const fs::path& w) { WriteFile(w / "AAA/charts.sqlite", "карты клиентов\n"); }, "", false,
     "file is not a database"},
    {"NewerSchema", [](const fs::path& w) { MakeDatabase(w / "AAA/charts.sqlite", orvel::archive::kApplicationId, 5); },
     "", false, "made by a newer orvel (schema version 5; this one knows up to 4)"},
    {"AnotherProgramsDatabase", [](const fs::path& w) { MakeDatabase(w / "AAA/charts.sqlite", 0, 0); }, "", false,
     "not an orvel chart archive"},
    {"Fifo", [](const fs::path& w) { ASSERT_EQ(mkfifo((w / "AAA/charts.sqlite").c_str(), 0600), 0); }, "", false,
     "not a regular file"},
    {"ReadOnlyDirectory", [](const fs::path& w) { fs::permissions(w / "AAA", fs::perms::owner_read | fs::perms::owner_exec); },
     "", true, "Permission denied"},
    // The file size limit (16 blocks of 512 bytes) with SIGXFSZ ignored: the
    // run's own files fit, the archive's first pages fill it, as a disk fills.
    {"FullDisk", {}, "trap '' XFSZ; ulimit -f 16", false, "File too large"},
};

class ArchiveFault : public ::testing::TestWithParam<Fault> {};

// The fault is named for each chart the run lists (each is tried afresh);
// the run's status, screens and files are those of a run whose archive
// works; a file that is not the archive's is left as it was.
TEST_P(ArchiveFault, IsNamedForEachChartAndCostsTheRunNothing) {
  const Fault& fault = GetParam();
  SessionSetup setup;
  setup.input = kTwoChartsThenAfetika;
  setup.clock = kClock;
  setup.prepare = PrepareWorkingDirectory;
  const Session clean = RunSession(setup);
  ASSERT_EQ(ArchiveOf(clean)->List().size(), 2u);

  std::string kept;
  setup.prepare = [&](const fs::path& work) {
    PrepareWorkingDirectory(work);
    if (fault.prepare) fault.prepare(work);
    kept = fs::is_regular_file(work / "AAA/charts.sqlite") ? ReadAll(work / "AAA/charts.sqlite") : "";
  };
  setup.before = fault.before;
  if (fault.no_dac_override && geteuid() == 0) setup.launcher = "setpriv --bounding-set -dac_override,-dac_read_search";
  const Session faulty = RunSession(setup);
  ASSERT_NE(faulty.status, 124) << "stopped after two minutes";
  EXPECT_EQ(faulty.status, clean.status) << faulty.err;
  const std::string line = "orvel: AAA/charts.sqlite: " + fault.reason + "; the chart is not archived\n";
  EXPECT_EQ(faulty.err, line + line + clean.err);
  EXPECT_EQ(faulty.out, clean.out);
  EXPECT_EQ(WorkFiles(faulty.work), WorkFiles(clean.work));
  if (!kept.empty()) {
    EXPECT_EQ(ReadAll(faulty.work / "AAA/charts.sqlite"), kept) << "the file was changed";
  }
  fs::permissions(faulty.work / "AAA", fs::perms::owner_all);  // for the removal
}

INSTANTIATE_TEST_SUITE_P(Faults, ArchiveFault, ::testing::ValuesIn(kFaults),
                         [](const auto& info) { return std::string(info.param.name); });

// --- Many at once ---

TEST(ArchiveConcurrency, ThirtyTwoProcessesInOneDirectoryEachKeepTheirChart) {
  constexpr int kProcesses = 32;
  SessionSetup setup;
  setup.input = "";
  setup.options = "--charts";  // the working directory, with no archive yet
  const Session s = RunSession(setup);
  PrepareWorkingDirectory(s.work);
  std::string script = "cd '" + s.work.string() + "' && for i in $(seq " + std::to_string(kProcesses) + "); do " +
                       "(ASAN_OPTIONS=verify_asan_link_order=0 timeout -k 5 120 '" ORVEL_BINARY "' --terminal " +
                       "< in$i.txt > out$i.txt 2> err$i.txt; echo $? > status$i.txt) & done; wait";
  for (int i = 1; i <= kProcesses; ++i) {
    const std::string answers =
        "\n1\n\nКлиент " + std::to_string(i) + "\n1985\n7\n" + std::to_string(i % 28 + 1) + "\n10.30\n\n0\n";
    WriteFile(s.work / ("in" + std::to_string(i) + ".txt"), answers);
  }
  ASSERT_EQ(std::system(script.c_str()), 0);
  std::vector<std::string> persons;
  for (int i = 1; i <= kProcesses; ++i) {
    const std::string n = std::to_string(i);
    EXPECT_EQ(ReadAll(s.work / ("status" + n + ".txt")), "0\n") << n;
    EXPECT_EQ(ReadAll(s.work / ("err" + n + ".txt")), "") << n;
    persons.push_back("Клиент " + n);
  }
  std::vector<std::string> archived;
  for (const auto& chart : ArchiveOf(s)->List()) archived.push_back(chart.person);
  std::sort(archived.begin(), archived.end());
  std::sort(persons.begin(), persons.end());
  EXPECT_EQ(archived, persons);
  EXPECT_EQ(Lines(s.Read("AAA/QX.S")).size(), static_cast<std::size_t>(kProcesses));
}

}  // namespace
