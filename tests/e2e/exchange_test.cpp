// orvel --export and --import on real files: a round trip through a fresh
// working directory, an AAF file written by hand after the format's
// published description, the exports read back by Python's csv and json
// modules, an import of ten thousand records, and the faults.
#include <gtest/gtest.h>

#include <SQLiteCpp/SQLiteCpp.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <optional>
#include <algorithm>
#include <string>
#include <vector>

#include "archive/chart_archive.h"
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
const fs::path kData = E2E_DIR "/exchange";

void CopyArchive(const fs::path& from, const fs::path& work) {
  for (const char* suffix : {"", "-wal", "-shm"}) {
    const fs::path file = from / (std::string("AAA/charts.sqlite") + suffix);
    if (fs::exists(file)) fs::copy_file(file, work / "AAA" / file.filename());
  }
}

// orvel with `options` (and the dialogue's `input`) in a fresh working
// directory that has the archive of `archive_from` and the files `files`.
Session Orvel(const std::string& options, const fs::path& archive_from = {},
            const std::map<std::string, std::string>& files = {}, const std::string& input = "") {
  SessionSetup setup;
  setup.input = input;
  setup.clock = kClock;
  setup.options = options;
  setup.prepare = [&](const fs::path& work) {
    if (!archive_from.empty()) CopyArchive(archive_from, work);
    for (const auto& [name, bytes] : files) std::ofstream(work / name, std::ios::binary) << bytes;
  };
  return RunSession(setup);
}

std::vector<ChartRecord> Charts(const Session& s) {
  return OpenChartArchive((s.work / "AAA/charts.sqlite").string(), OpenFor::kReading)->LoadAll();
}

// Every file a session left but its streams, its input and the archive.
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

// What Python's csv or json module reads from an export: a chart a line,
// the fields tab-separated (tests/e2e/read_export.py).
std::vector<std::vector<std::string>> ReadByPython(const char* kind, const fs::path& file,
                                                   const std::vector<std::string>& fields) {
  std::string command = "python3 '" E2E_DIR "/read_export.py' " + std::string(kind) + " '" + file.string() + "'";
  for (const std::string& f : fields) command += " " + f;
  std::string out;
  if (FILE* p = popen(command.c_str(), "r")) {
    char buf[4096];
    for (std::size_t n; (n = fread(buf, 1, sizeof buf, p)) > 0;) out.append(buf, n);
    EXPECT_EQ(pclose(p), 0) << command;
  }
  std::vector<std::vector<std::string>> rows;
  for (const std::string& line : Lines(out)) {
    std::vector<std::string> row(1);
    for (const char c : line) {
      if (c == '\t') {
        row.emplace_back();
      } else {
        row.back() += c;
      }
    }
    rows.push_back(row);
  }
  return rows;
}

std::vector<std::string> Columns(const char* prefix, int from, int to, const char* suffix = "") {
  std::vector<std::string> names;
  for (int k = from; k <= to; ++k) names.push_back(prefix + std::to_string(k) + suffix);
  return names;
}

const std::vector<std::string> kPoints = {"sun",     "moon",   "mercury", "venus",      "mars",       "jupiter",
                                          "saturn",  "uranus", "neptune", "pluto",      "chiron",     "north_node",
                                          "south_node", "selena", "lilith", "proserpina"};

// --- The dialogue's charts out and back in ---

// A natal chart at the default town, a combination, typed coordinates by
// Placidus, and typed coordinates south and west of Greenwich with their
// difference typed: five charts.
const std::vector<std::string> kDialogues = {
    "\n1\n\nИванов Пётр\n1985\n7\n15\n10.30\n\n1\n\n0\n",
    "2\n\nИванов\n2000\n3\n1\n12\n\n1\nПетров\n1990\n3\n8\n7.15\n\n\n\n0\n",
    "3\n2\n\nАнна\n1968\n11\n4\n5.40\n1\n0\n59.57\n30.19\n\n1\n\n0\n",
    "\n2\n\nSmith Jane\n1990\n6\n1\n23.45\n1\n0\n-33.27\n-70.40\n-4\n1\n\n0\n",
};

Session ArchiveOfDialogues() {
  std::optional<Session> s;
  for (const std::string& input : kDialogues) {
    Session next = Orvel("", s ? s->work : fs::path(), {}, input);
    EXPECT_EQ(next.status, 0) << next.err;
    s.reset();
    s.emplace(std::move(next));
  }
  return std::move(*s);
}

// Export, import into a fresh working directory, export again: the same
// births and, by the same engine, the same positions. A latitude comes back
// as near as the dialogue's degrees-and-minutes form can type it (the
// default town's 43.6° as 43.600002°): the cusps within a ten-thousandth of
// a degree, everything else as it was.
TEST(ExchangeRoundTrip, TheSameBirthsAndPositionsThroughAFreshWorkingDirectory) {
  const Session dialogues = ArchiveOfDialogues();
  Session first = Orvel("--export charts.csv", dialogues.work);
  ASSERT_EQ(first.status, 0) << first.err;
  EXPECT_EQ(first.err, "");
  const std::string csv = first.Read("charts.csv");
  const Session imported = Orvel("--import charts.csv", {}, {{"charts.csv", csv}});
  ASSERT_EQ(imported.status, 0) << imported.err;
  EXPECT_EQ(imported.out, "charts.csv: 5 records, 5 charts imported (charts 1 to 5), 0 already in the archive, 0 skipped\n");
  EXPECT_EQ(imported.err, "");
  EXPECT_EQ(WorkFiles(imported.work).size(), 2u) << "a report file was written (only the star file and the CSV are there)";
  const Session again = Orvel("--export charts.csv", imported.work);
  ASSERT_EQ(again.status, 0) << again.err;

  std::vector<std::string> same = {"person", "sex", "birth_time_mode", "birth_year", "birth_month", "birth_day",
                                   "clock_time", "place", "longitude", "greenwich_difference", "jd", "universal_time",
                                   "sidereal_time", "ramc", "lunar_day", "ephemeris"};
  for (const std::string& p : kPoints)
    for (const char* suffix : {"", "_sign", "_motion"}) same.push_back(p + suffix);
  std::vector<std::string> near = {"latitude"};
  for (const auto& names : {Columns("placidus_", 1, 12), Columns("koch_", 1, 12)}) near.insert(near.end(), names.begin(), names.end());
  const auto before = ReadByPython("csv", first.work / "charts.csv", same);
  const auto after = ReadByPython("csv", again.work / "charts.csv", same);
  ASSERT_EQ(before.size(), 5u);
  EXPECT_EQ(after, before);
  const auto before_near = ReadByPython("csv", first.work / "charts.csv", near);
  const auto after_near = ReadByPython("csv", again.work / "charts.csv", near);
  ASSERT_EQ(after_near.size(), before_near.size());
  for (std::size_t c = 0; c < before_near.size(); ++c)
    for (std::size_t k = 0; k < near.size(); ++k)
      EXPECT_NEAR(std::stod(after_near[c][k]), std::stod(before_near[c][k]), k == 0 ? 1e-5 : 1e-4)
          << "chart " << c + 1 << " " << near[k];

  // Each imported chart is archived with where it came from.
  const std::vector<ChartRecord> charts = Charts(imported);
  ASSERT_EQ(charts.size(), 5u);
  for (std::size_t k = 0; k < charts.size(); ++k) {
    EXPECT_EQ(charts[k].source_file, "charts.csv");
    EXPECT_EQ(charts[k].source_line, std::optional<int64_t>(k + 2));
  }
  // AAF keeps the births alike. An imported chart's typed coordinates
  // take the zone they lie in, which a chart at the default town does not
  // name: the #ZNAM lines may come in addition.
  const Session aaf_first = Orvel("--export -.aaf", dialogues.work);
  const Session aaf_again = Orvel("--export -.aaf", imported.work);
  const auto births = [](const std::string& aaf) {
    std::vector<std::string> lines;
    for (const std::string& line : Lines(aaf))
      if (line.rfind("#ZNAM:", 0) != 0) lines.push_back(line);
    return lines;
  };
  EXPECT_EQ(births(aaf_again.out), births(aaf_first.out));
  EXPECT_EQ(births(aaf_first.out).size(), 10u);
  EXPECT_NE(aaf_again.out.find("#ZNAM:America/Santiago\r\n"), std::string::npos);
  // What is there already is not added again.
  const Session twice = Orvel("--import charts.csv", imported.work, {{"charts.csv", csv}});
  EXPECT_EQ(twice.out, "charts.csv: 5 records, 0 charts imported, 5 already in the archive, 0 skipped\n");
  const Session back = Orvel("--import charts.aaf", dialogues.work, {{"charts.aaf", aaf_first.out}});
  EXPECT_EQ(back.out, "charts.aaf: 5 records, 0 charts imported, 5 already in the archive, 0 skipped\n");
}

// --- AAF written by hand ---

Session ImportClients(const fs::path& archive_from = {}) {
  return Orvel("--import clients.aaf", archive_from, {{"clients.aaf", ReadAll(kData / "clients.aaf")}});
}

// tests/e2e/exchange/clients.aaf, written after the format's description:
// Cyrillic and Latin names, places south and west of Greenwich, a record
// with #SUB records, one in local mean time, one whose time is not known,
// and a #B93 cut short on line 16.
TEST(ExchangeAaf, AFileWrittenByHandAfterTheFormatsDescription) {
  const Session s = ImportClients();
  ASSERT_EQ(s.status, 0) << s.err;
  EXPECT_EQ(s.out, "clients.aaf: 7 records, 6 charts imported (charts 1 to 6), 0 already in the archive, 1 skipped\n");
  EXPECT_EQ(s.err, "orvel: clients.aaf: line 16: #B93 has 2 fields, 5 are its own; skipped\n");
  EXPECT_EQ(WorkFiles(s.work).size(), 2u) << "a report file was written (only the star file and the AAF are there)";
  const std::vector<ChartRecord> c = Charts(s);
  ASSERT_EQ(c.size(), 6u);
  const struct {
    const char* person;
    int64_t line;
    const char* place;
    const char* country;
    double latitude, longitude, difference;
    double jd;  // the record's own Julian day, where it gives one
  } expected[] = {
      {"Иванов Пётр", 1, "Сочи", "RU", 43 + 36 / 60.0, 39 + 45 / 60.0, 4, 0},
      {"Сидорова Мария", 4, "Буэнос-Айрес", "AR", -(34 + 36 / 60.0), -(58 + 22 / 60.0), -3, 0},
      {"Niehenke Peter", 7, "Hamm", "D", 51 + 41 / 60.0, 7 + 49 / 60.0, 2, 2433046.354167},
      {"Louie Kate", 12, "Mountain View (Santa Clara County)", "CA (US)", 37 + 23 / 60.0, -(122 + 5 / 60.0), -8,
       2449359.32431},
      // Local mean time at 5°27′ east: 21 min 48 s ahead of Greenwich.
      {"Cezanne Paul", 17, "Aix-En-Provence", "F", 43 + 31 / 60.0, 5 + 27 / 60.0, 21.8 / 60, 2392758.526528},
      {"Ким Ольга", 19, "Владивосток", "RU", 43 + 7 / 60.0, 131 + 54 / 60.0, 10, 0},
  };
  for (std::size_t k = 0; k < c.size(); ++k) {
    const auto& e = expected[k];
    SCOPED_TRACE(e.person);
    EXPECT_EQ(c[k].person, e.person);
    EXPECT_EQ(c[k].source_file, "clients.aaf");
    EXPECT_EQ(c[k].source_line, std::optional<int64_t>(e.line));
    EXPECT_EQ(c[k].place, e.place);
    EXPECT_EQ(c[k].source_country, e.country);
    EXPECT_NEAR(c[k].latitude, e.latitude, 1e-5);
    EXPECT_NEAR(c[k].longitude, e.longitude, 1e-5);
    EXPECT_NEAR(c[k].greenwich_difference, e.difference, 1e-5);
    if (e.jd != 0) {
      EXPECT_NEAR(c[k].jd, e.jd, 1e-5);  // the file's six (or five) decimals
    }
    EXPECT_TRUE(c[k].coordinates_typed);
  }
  EXPECT_EQ(c[1].sex, 2);
  EXPECT_EQ(c[5].birth_time_mode, 1);
  EXPECT_EQ(c[5].clock_hhmm, 12) << "a time not known is the dialogue's noon";

  // The file again: every birth is there already.
  const Session again = ImportClients(s.work);
  EXPECT_EQ(again.out, "clients.aaf: 7 records, 0 charts imported, 6 already in the archive, 1 skipped\n");
  EXPECT_EQ(Charts(again).size(), 6u);
}

// An imported chart is the chart the dialogue computes from the answers an
// operator types for its record: reopened, it gives the screens and files of
// that dialogue byte for byte.
TEST(ExchangeAaf, AnImportedChartIsTheDialoguesChartOfItsRecord) {
  const Session imported = ImportClients();
  ASSERT_EQ(imported.status, 0) << imported.err;
  // Сидорова, Мария, f, 3.3.1975, 14:20, 34s36, 58w22, 3 h west: typed.
  const Session typed =
      Orvel("", {}, {}, "\n2\n\nСидорова Мария\n1975\n3\n3\n14.20\n1\n0\n-34.36\n-58.22\n-3\n1\n\n0\n");
  ASSERT_EQ(typed.status, 0) << typed.err;
  const Session reopened = Orvel("--open 2", imported.work, {}, "1\n\n0\n");
  EXPECT_EQ(reopened.status, typed.status) << reopened.err;
  EXPECT_EQ(reopened.out, typed.out);
  EXPECT_EQ(reopened.err, typed.err);
  EXPECT_EQ(WorkFiles(reopened.work), WorkFiles(typed.work));
  const ChartRecord a = Charts(imported)[1], b = Charts(typed)[0];
  EXPECT_EQ(a.jd, b.jd);
  EXPECT_EQ(a.koch, b.koch);
  EXPECT_EQ(a.point_longitude, b.point_longitude);
  EXPECT_EQ(a.answers, b.answers);
}

// --- Read by other programs ---

// The CSV read by Python's csv module and the JSON by its json module give
// the archive's values, the same in both.
TEST(ExchangeReaders, CsvAndJsonReadByPythonGiveTheArchivesValues) {
  const Session dialogues = ArchiveOfDialogues();
  const Session csv = Orvel("--export charts.csv", dialogues.work);
  const Session json = Orvel("--export charts.json", dialogues.work);
  ASSERT_EQ(csv.status, 0) << csv.err;
  ASSERT_EQ(json.status, 0) << json.err;
  std::vector<std::string> fields = {"number", "person", "first_chart", "birth_year", "clock_time", "place",
                                     "latitude", "longitude", "jd", "star_hits", "answers", "sun_sign",
                                     "mercury_motion"};
  for (const std::string& p : kPoints) fields.push_back(p);
  const auto rows = ReadByPython("csv", csv.work / "charts.csv", fields);
  EXPECT_EQ(ReadByPython("json", json.work / "charts.json", fields), rows);
  const std::vector<ChartRecord> charts = Charts(dialogues);
  ASSERT_EQ(rows.size(), charts.size());
  for (std::size_t c = 0; c < charts.size(); ++c) {
    const ChartRecord& r = charts[c];
    const auto& row = rows[c];
    EXPECT_EQ(row[0], std::to_string(r.number));
    EXPECT_EQ(row[1], r.person);
    EXPECT_EQ(row[2], r.first_chart ? std::to_string(*r.first_chart) : "");
    EXPECT_EQ(std::strtof(row[6].c_str(), nullptr), r.latitude);
    EXPECT_EQ(std::strtof(row[7].c_str(), nullptr), r.longitude);
    EXPECT_EQ(std::strtod(row[8].c_str(), nullptr), r.jd);
    for (std::size_t k = 0; k < kPoints.size(); ++k)
      EXPECT_EQ(std::strtof(row[13 + k].c_str(), nullptr), r.point_longitude[k + 1]) << kPoints[k];
    std::string answers = "[";
    for (std::size_t k = 0; k < r.answers.size(); ++k) answers += (k ? ",\"" : "\"") + r.answers[k] + "\"";
    EXPECT_EQ(row[10], answers + "]");
    EXPECT_EQ(row[9].empty(), !r.stars_read);
    EXPECT_EQ(row[12], r.motion[3] == 1 ? "R" : r.motion[3] == 2 ? "S" : "");
  }
  EXPECT_EQ(rows[0][11], "22°44′ ♋") << "the Sun of 15 July 1985 at 112.73 degrees";
}

// --- Ten thousand records ---

// `count` AAF records of clients named in Latin and Cyrillic letters, north
// and south, east and west.
std::string ManyRecords(int count) {
  std::string aaf;
  for (int i = 0; i < count; ++i) {
    const bool south = i % 3 == 0, west = i % 2 == 0;
    char record[256];
    std::snprintf(record, sizeof record,
                  "#A93:%s%d,%s,%c,%d.%d.%d,%d:%02d,Город %d,*\r\n#B93:*,%d%c%02d,%d%c%02d,%dh%c00,%d\r\n",
                  i % 2 ? "Клиент" : "Client", i, i % 5 ? "Анна" : "*", i % 2 ? 'f' : 'm', 1 + i % 28, 1 + i % 12,
                  1900 + i % 120, 1 + i % 23, i % 60, i, i % 64, south ? 's' : 'n', i % 60, i % 180, west ? 'w' : 'e',
                  i % 60, i % 12, west ? 'w' : 'e', i % 2);
    aaf += record;
  }
  return aaf;
}

TEST(ExchangeVolume, TenThousandRecordsAreImported) {
  constexpr int kRecords = 10000;
  const std::string aaf = ManyRecords(kRecords);
  const Session s = Orvel("--import many.aaf", {}, {{"many.aaf", aaf}});
  ASSERT_EQ(s.status, 0) << s.err;
  EXPECT_EQ(s.err, "");
  EXPECT_EQ(s.out, "many.aaf: 10000 records, 10000 charts imported (charts 1 to 10000), 0 already in the archive, 0 skipped\n");
  const std::vector<ChartRecord> charts = Charts(s);
  ASSERT_EQ(charts.size(), static_cast<std::size_t>(kRecords));
  for (const int i : {0, 1, 4999, 9999}) {
    SCOPED_TRACE(i);
    const ChartRecord& r = charts[static_cast<std::size_t>(i)];
    EXPECT_EQ(r.source_line, std::optional<int64_t>(2 * i + 1));
    EXPECT_EQ(r.person.rfind(i % 2 ? "Клиент" : "Client", 0), 0u);
    EXPECT_EQ(r.birth_year, 1900 + i % 120);
    EXPECT_EQ(r.latitude < 0, i % 3 == 0 && i % 64 + i % 60 > 0);
  }
}

// --- Faults ---

TEST(ExchangeFaults, AFaultIsOneLineWithStatusTwoAndNothingIsHalfWritten) {
  const Session one = Orvel("", {}, {}, "\n1\n\nИванов Пётр\n1985\n7\n15\n10.30\n\n1\n\n0\n");
  const std::string kept = "what was there\n";
  const struct {
    const char* name;
    std::string options;
    std::map<std::string, std::string> files;
    std::string err;
    const char* untouched;  // a file that must be as it was
  } cases[] = {
      {"unknown ending", "--export charts.txt", {},
       "orvel: charts.txt: charts are exported as .aaf, .csv or .json (-.aaf, -.csv, -.json: standard output)\n", ""},
      {"not in the archive", "--export charts.csv 1 9", {{"charts.csv", kept}}, "orvel: chart 9: not in the archive\n",
       "charts.csv"},
      {"no such directory", "--export no/charts.json", {}, "orvel: no/charts.json: No such file or directory\n", ""},
      {"import of JSON", "--import charts.json", {{"charts.json", "[]"}},
       "orvel: charts.json: charts are imported from .aaf or .csv (the export's own CSV)\n", ""},
      {"no file", "--import missing.aaf", {}, "orvel: missing.aaf: No such file or directory\n", ""},
      {"not the export's CSV", "--import people.csv", {{"people.csv", "name,born\r\nA,1985\r\n"}},
       "orvel: people.csv: not a CSV of orvel's export: its header has no column \"person\"\n", ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const Session s = Orvel(c.options, one.work, c.files);
    EXPECT_EQ(s.status, 2) << s.err;
    EXPECT_EQ(s.err, c.err);
    EXPECT_EQ(s.out, "");
    if (*c.untouched) {
      EXPECT_EQ(s.Read(c.untouched), kept);
    }
    EXPECT_EQ(Charts(s).size(), 1u);
  }

  // A directory in the file's place is not replaced.
  SessionSetup directory;
  directory.options = "--export dir.csv";
  directory.prepare = [](const fs::path& work) { fs::create_directory(work / "dir.csv"); };
  const Session in_the_way = RunSession(directory);
  EXPECT_EQ(in_the_way.status, 2);
  EXPECT_EQ(in_the_way.err, "orvel: dir.csv: Is a directory\n");
  EXPECT_TRUE(fs::is_directory(in_the_way.work / "dir.csv"));

  // A file that is not an archive is not written to.
  SessionSetup setup;
  setup.options = "--import clients.aaf";
  setup.prepare = [](const fs::path& work) {
    std::ofstream(work / "AAA/charts.sqlite") << "карты клиентов\n";
    fs::copy_file(kData / "clients.aaf", work / "clients.aaf");
  };
  const Session not_archive = RunSession(setup);
  EXPECT_EQ(not_archive.status, 2);
  EXPECT_EQ(not_archive.err, "orvel: AAA/charts.sqlite: file is not a database; nothing is imported\n");
  EXPECT_EQ(not_archive.Read("AAA/charts.sqlite"), "карты клиентов\n");

  // A full disk (the file size limit, its signal ignored: 32 KiB, which the
  // archive's index of its log takes, but not the export of twenty charts)
  // while an export is written leaves the file that was there as it was, and
  // nothing beside it.
  const Session twenty = Orvel("--import many.aaf", {}, {{"many.aaf", ManyRecords(20)}});
  ASSERT_EQ(Charts(twenty).size(), 20u);
  SessionSetup full;
  full.options = "--export charts.json";
  full.before = "trap '' XFSZ; ulimit -f 64";
  full.prepare = [&](const fs::path& work) {
    CopyArchive(twenty.work, work);
    std::ofstream(work / "charts.json") << kept;
  };
  const Session limited = RunSession(full);
  EXPECT_EQ(limited.status, 2);
  EXPECT_EQ(limited.err, "orvel: charts.json: File too large\n");
  EXPECT_EQ(limited.Read("charts.json"), kept);
  std::size_t files = 0;
  for ([[maybe_unused]] const auto& entry : fs::directory_iterator(limited.work)) ++files;
  EXPECT_EQ(files, 6u) << "AAA, DATA, input.txt, out.txt, err.txt, charts.json: a temporary was left";

  for (const char* bad : {"--import", "--export"}) {
    const Session usage = Orvel(bad);
    EXPECT_EQ(usage.status, 2) << bad;
    EXPECT_NE(usage.err.find("usage: orvel"), std::string::npos) << bad;
  }
  // A chart number is read as every option reads it.
  const Session number = Orvel("--export charts.csv x");
  EXPECT_EQ(number.status, 2);
  EXPECT_EQ(number.err, "orvel: chart x: not a chart number\n");
}

// A chart of a combination is exported with the other chart of its
// combination.
TEST(ExchangeExport, AChartOfACombinationComesWithItsOtherChart) {
  const Session dialogues = ArchiveOfDialogues();
  for (const char* number : {"2", "3"}) {
    const Session s = Orvel(std::string("--export -.csv ") + number, dialogues.work);
    ASSERT_EQ(s.status, 0) << s.err;
    const std::vector<std::string> lines = Lines(s.out);
    ASSERT_EQ(lines.size(), 3u) << number;
    EXPECT_EQ(lines[1].substr(0, 2), "2,");
    EXPECT_EQ(lines[2].substr(0, 2), "3,");
  }
  const Session all = Orvel("--export -.json", dialogues.work);
  EXPECT_EQ(std::count(all.out.begin(), all.out.end(), '\n'), 7) << "[, five charts, ]";
  const Session empty = Orvel("--export -.csv");
  EXPECT_EQ(empty.status, 0);
  EXPECT_EQ(Lines(empty.out).size(), 1u) << "the header alone";
}

}  // namespace
