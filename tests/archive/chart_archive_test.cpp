// The archive's database on real files in a scratch directory: a chart
// comes back as it was stored, the list and the links of a combination,
// and every file that is not an archive this version can use is refused
// without a byte of it changed.
#include "archive/chart_archive.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <SQLiteCpp/SQLiteCpp.h>

#include <algorithm>
#include <csignal>
#include <filesystem>
#include <fstream>
#include <functional>

#include "killing_vfs.h"
#include "scratch_directory.h"
#include "test_files.h"

namespace orvel::archive {
namespace {

namespace fs = std::filesystem;
using orvel::testing::ReadAll;
using orvel::testing::ScratchDirectory;

// Stores charts, opens the same file again and compares what comes back, then hands the opener
// files it has to turn down. Nearly every call opens the archive anew, so a value that passes has
// gone through the file. The name is relative, so each test sets up a ScratchDirectory before
// touching it.
constexpr const char* kFile = "charts.sqlite";

// A chart with every field set, single-precision values that have no short
// decimal form among them.
ChartRecord SampleChart() {
  ChartRecord r;
  r.computed = "2026-01-10 09:09:09";
  r.chart_type = 3;
  r.house_system = "Placidus";
  r.person_code = "Анна ☉";  // a character CP866 lacks stays as the archive got it
  r.person = "Анна";
  r.sex = 2;
  r.birth_time_mode = 1;
  r.birth_year = -44;
  r.birth_month = 3;
  r.birth_day = 15;
  r.clock_hhmm = 5.4f;
  r.place_kind = PlaceKind::kGazetteer;
  r.place = "КРАСНОД КРАЙ";
  r.region_code = 3;
  r.coordinates_typed = true;
  r.latitude = 59.95f;
  r.longitude = -30.316667f;
  r.zone_hours = 2;
  r.clock_shift_hours = 1;
  r.greenwich_difference = 3;
  r.jd = 2446261.7708333335;
  r.universal_hours = 6.5f;
  r.sidereal_midnight = 19.519530195604503;
  r.ramc = 70.30991f;
  r.lunar_day = 27;
  for (std::size_t i = 1; i <= 12; ++i) {
    r.placidus[i] = 0.1f * static_cast<float>(i) + 30.0f * static_cast<float>(i - 1);
    r.koch[i] = r.placidus[i] + 1.0f / 3;
  }
  for (std::size_t k = 1; k <= 16; ++k) {
    r.point_longitude[k] = 359.99f / static_cast<float>(k);
    r.motion[k] = static_cast<int16_t>(k % 3);
  }
  r.stars_read = true;
  r.star_hits = {{1, 66, 0.2832f}, {19, 107, 0.0001f}};
  r.answers = {"3", "2", "", "Анна \"Ася\" \\ ?", "-44", "3", "15", "5.40", "1", "3", "59.57", "-30.19", ""};
  r.ephemeris = Ephemeris::kPrecise;
  r.atlas_id = 498817;
  r.atlas_name = "Санкт-Петербург";
  r.atlas_region = "Санкт-Петербург";
  r.atlas_country = "Россия";
  r.zone_name = "Europe/Moscow";
  r.source_file = "клиенты.aaf";
  r.source_line = 17;
  r.source_country = "RU";
  return r;
}

TEST(ChartArchive, AChartComesBackAsItWasStored) {
  ScratchDirectory scratch;
  ChartRecord stored = SampleChart();
  stored.number = OpenChartArchive(kFile, OpenFor::kWriting)->Store(stored).number;
  EXPECT_EQ(stored.number, 1);
  EXPECT_EQ(OpenChartArchive(kFile, OpenFor::kReading)->Load(1), std::optional<ChartRecord>(stored));
  EXPECT_EQ(OpenChartArchive(kFile, OpenFor::kReading)->Load(2), std::nullopt);
}

TEST(ChartArchive, ListsNewestFirstAndLinksACombination) {
  ScratchDirectory scratch;
  ChartRecord first = SampleChart(), second = SampleChart(), other = SampleChart();
  first.chart_type = 2;
  const int64_t n1 = OpenChartArchive(kFile, OpenFor::kWriting)->Store(first).number;
  second.chart_type = 1;
  second.first_chart = n1;
  second.menu_answer = "4";
  second.person = "Пётр";
  const int64_t n2 = OpenChartArchive(kFile, OpenFor::kWriting)->Store(second).number;
  other.present_moment = 1783178430;
  other.place_kind = PlaceKind::kPresentMoment;
  const int64_t n3 = OpenChartArchive(kFile, OpenFor::kWriting)->Store(other).number;

  const auto archive = OpenChartArchive(kFile, OpenFor::kReading);
  const std::vector<ChartSummary> list = archive->List();
  ASSERT_EQ(list.size(), 3u);
  EXPECT_EQ(list[0].number, n3);
  EXPECT_EQ(list[1].number, n2);
  EXPECT_EQ(list[1].person, "Пётр");
  EXPECT_EQ(list[1].first_chart, std::optional<int64_t>(n1));
  EXPECT_EQ(list[2].number, n1);
  EXPECT_EQ(list[2].place_kind, PlaceKind::kGazetteer);
  EXPECT_EQ(list[2].latitude, 59.95f);
  EXPECT_EQ(archive->SecondChartOf(n1), std::optional<int64_t>(n2));
  EXPECT_EQ(archive->SecondChartOf(n2), std::nullopt);
  EXPECT_EQ(archive->Load(n2)->menu_answer, "4");
  EXPECT_EQ(archive->Load(n3)->present_moment, std::optional<int64_t>(1783178430));
}

TEST(ChartArchive, AMissingFileReadsAsEmptyAndIsNotMade) {
  ScratchDirectory scratch;
  EXPECT_TRUE(OpenChartArchive(kFile, OpenFor::kReading)->List().empty());
  EXPECT_EQ(OpenChartArchive(kFile, OpenFor::kReading)->Load(1), std::nullopt);
  // Checked after both reads, so neither of them may have made the file.
  EXPECT_FALSE(fs::exists(kFile));
}

TEST(ChartArchive, AnEmptyFileBecomesAnArchive) {
  ScratchDirectory scratch;
  std::ofstream(kFile).flush();
  EXPECT_EQ(OpenChartArchive(kFile, OpenFor::kWriting)->Store(SampleChart()).number, 1);
}

// An archive of four charts written by the orvel of schema version 1 (a
// combination, typed coordinates and the present moment), its log folded in.
TEST(ChartArchive, AVersion1ArchiveIsReadAsClassicAndBroughtUpToDateByTheNextChart) {
  ScratchDirectory scratch;
  fs::copy_file(ORVEL_ARCHIVE_TEST_DATA "/charts-v1.sqlite", kFile);
  const auto old_chart = [](int64_t number) { return OpenChartArchive(kFile, OpenFor::kReading)->Load(number); };
  const std::optional<ChartRecord> before = old_chart(3);
  ASSERT_TRUE(before);
  EXPECT_EQ(before->person, "Анна");
  EXPECT_EQ(before->ephemeris, Ephemeris::kClassic);
  EXPECT_EQ(before->atlas_id, std::nullopt);
  EXPECT_EQ(before->zone_name, "");
  EXPECT_EQ(before->point_longitude[1], 221.7548065185547f);
  EXPECT_EQ(OpenChartArchive(kFile, OpenFor::kReading)->List().size(), 4u);
  EXPECT_EQ(SQLite::Database(kFile).execAndGet("PRAGMA user_version").getInt(), 1) << "reading changes nothing";

  ChartRecord added = SampleChart();
  added.number = OpenChartArchive(kFile, OpenFor::kWriting)->Store(added).number;
  EXPECT_EQ(added.number, 5);
  SQLite::Database db(kFile);
  EXPECT_EQ(db.execAndGet("PRAGMA user_version").getInt(), kSchemaVersion);
  EXPECT_EQ(db.execAndGet("SELECT group_concat(ephemeris) FROM chart").getString(),
            "classic,classic,classic,classic,precise");
  EXPECT_EQ(db.execAndGet("PRAGMA integrity_check").getString(), "ok");
  EXPECT_EQ(old_chart(3), before);
  EXPECT_EQ(old_chart(5), std::optional<ChartRecord>(added));
  const std::vector<ChartSummary> list = OpenChartArchive(kFile, OpenFor::kReading)->List();
  ASSERT_EQ(list.size(), 5u);
  EXPECT_EQ(list[0].ephemeris, Ephemeris::kPrecise);
  EXPECT_EQ(list[0].atlas_name, "Санкт-Петербург");
  EXPECT_EQ(list[0].birth_time_mode, 1);
  EXPECT_EQ(list[3].first_chart, std::optional<int64_t>(1));
}

// An archive of four charts written by the orvel of schema version 2 (a
// natal chart, a combination, typed coordinates), its log folded in: read as
// not imported, and brought to this version with its index of moments by
// the next charts stored, in their transaction.
TEST(ChartArchive, AVersion2ArchiveIsReadAsNotImportedAndBroughtUpToDateByTheNextCharts) {
  ScratchDirectory scratch;
  fs::copy_file(ORVEL_ARCHIVE_TEST_DATA "/charts-v2.sqlite", kFile);
  const auto old_chart = [](int64_t number) { return OpenChartArchive(kFile, OpenFor::kReading)->Load(number); };
  const std::optional<ChartRecord> before = old_chart(4);
  ASSERT_TRUE(before);
  EXPECT_EQ(before->person, "Анна");
  EXPECT_EQ(before->source_file, "");
  EXPECT_EQ(before->source_line, std::nullopt);
  EXPECT_EQ(OpenChartArchive(kFile, OpenFor::kReading)->LoadAll().size(), 4u);
  EXPECT_EQ(SQLite::Database(kFile).execAndGet("PRAGMA user_version").getInt(), 2) << "reading changes nothing";

  const std::vector<StoreOutcome> outcomes = OpenChartArchive(kFile, OpenFor::kWriting)->StoreNew({SampleChart()});
  ASSERT_EQ(outcomes.size(), 1u);
  EXPECT_EQ(outcomes[0], (StoreOutcome{StoreOutcome::Kind::kStored, 5, ""}));
  SQLite::Database db(kFile);
  EXPECT_EQ(db.execAndGet("PRAGMA user_version").getInt(), kSchemaVersion);
  EXPECT_EQ(db.execAndGet("SELECT count(*) FROM pragma_index_list('chart') WHERE name = 'chart_by_moment'").getInt(),
            1);
  EXPECT_EQ(db.execAndGet("PRAGMA integrity_check").getString(), "ok");
  EXPECT_EQ(old_chart(4), before);
  EXPECT_EQ(old_chart(5)->source_file, "клиенты.aaf");
}

// A return or a progression keeps the chart it is made from; an archive of
// version 3 (without those columns) reads as charts of their own and is
// brought to this version by the next chart, in that chart's transaction.
TEST(ChartArchive, ADerivedChartKeepsItsNatalChartAndAVersion3ArchiveTakesTheColumns) {
  ScratchDirectory scratch;
  const ChartRecord natal = SampleChart();
  OpenChartArchive(kFile, OpenFor::kWriting)->Store(natal);
  {
    SQLite::Database db(kFile, SQLite::OPEN_READWRITE);
    for (const char* column : {"derived_from", "derivation", "derived_for"})
      db.exec(std::string("ALTER TABLE chart DROP COLUMN ") + column);
    db.exec("PRAGMA user_version = 3");
  }
  const std::optional<ChartRecord> old = OpenChartArchive(kFile, OpenFor::kReading)->Load(1);
  ASSERT_TRUE(old);
  EXPECT_EQ(old->derived_from, std::nullopt);
  EXPECT_EQ(old->derivation, orvel::archive::Derivation::kNone);

  ChartRecord progressed = SampleChart();
  progressed.derived_from = 1;
  progressed.derivation = orvel::archive::Derivation::kProgressed;
  progressed.derived_for = "15.07.2027";
  progressed.number = OpenChartArchive(kFile, OpenFor::kWriting)->Store(progressed).number;
  SQLite::Database db(kFile);
  EXPECT_EQ(db.execAndGet("PRAGMA user_version").getInt(), kSchemaVersion);
  EXPECT_EQ(db.execAndGet("SELECT derivation || ' ' || derived_from || ' ' || derived_for FROM chart WHERE number = 2")
                .getString(),
            "progressed 1 15.07.2027");
  EXPECT_EQ(OpenChartArchive(kFile, OpenFor::kReading)->Load(2), std::optional<ChartRecord>(progressed));
  const std::vector<ChartSummary> list = OpenChartArchive(kFile, OpenFor::kReading)->List();
  ASSERT_EQ(list.size(), 2u);
  EXPECT_EQ(list[0].derived_from, std::optional<int64_t>(1));
  EXPECT_EQ(list[0].derivation, orvel::archive::Derivation::kProgressed);
  EXPECT_EQ(list[1].derived_from, std::nullopt);
}

// A new archive and a migrated one have one column order, so that a row
// reads the same from either.
TEST(ChartArchive, ANewArchiveHasTheColumnsOfAMigratedOne) {
  const auto columns = [](const char* path) {
    std::string names;
    SQLite::Database db(path);
    SQLite::Statement s(db, "SELECT name || ' ' || type FROM pragma_table_info('chart')");
    while (s.executeStep()) names += s.getColumn(0).getString() + "\n";
    return names;
  };
  ScratchDirectory scratch;
  for (const char* old : {"charts-v1.sqlite", "charts-v2.sqlite"})
    fs::copy_file(std::string(ORVEL_ARCHIVE_TEST_DATA "/") + old, old);
  OpenChartArchive("charts-v1.sqlite", OpenFor::kWriting)->Store(SampleChart());
  OpenChartArchive("charts-v2.sqlite", OpenFor::kWriting)->Store(SampleChart());
  OpenChartArchive(kFile, OpenFor::kWriting)->Store(SampleChart());
  EXPECT_EQ(columns("charts-v1.sqlite"), columns(kFile));
  EXPECT_EQ(columns("charts-v2.sqlite"), columns(kFile));
}

// A batch: the births already there are left out (the same person within a
// second and a minute of arc, also when the first of them came earlier in the
// same batch), a row the database refuses is left out alone, and everything
// else is stored in one transaction; every chart comes back by LoadAll in
// the order of their numbers.
TEST(ChartArchive, ABatchStoresTheNewBirthsAndLeavesOutThoseThereAndTheRefused) {
  ScratchDirectory scratch;
  const ChartRecord there = SampleChart();
  ASSERT_EQ(OpenChartArchive(kFile, OpenFor::kWriting)->Store(there).number, 1);
  const auto changed = [&](const std::function<void(ChartRecord&)>& change) {
    ChartRecord r = SampleChart();
    change(r);
    return r;
  };
  const std::vector<ChartRecord> batch = {
      changed([](ChartRecord& r) { r.jd += 0.9 / 86400; r.latitude += 0.9f / 60; }),  // 0: the same birth
      changed([](ChartRecord& r) { r.jd += 1.1 / 86400; }),                          // 1: a second later
      changed([](ChartRecord& r) { r.longitude -= 1.1f / 60; }),                      // 2: a minute west
      changed([](ChartRecord& r) { r.person = "Анна Петровна"; }),                    // 3: another person
      changed([](ChartRecord& r) { r.house_system = "Equal"; r.jd += 1; }),           // 4: refused
      changed([](ChartRecord& r) { r.jd += 1.1 / 86400 + 0.5 / 86400; }),             // 5: as 1
  };
  const std::vector<StoreOutcome> outcomes = OpenChartArchive(kFile, OpenFor::kWriting)->StoreNew(batch);
  using Kind = StoreOutcome::Kind;
  ASSERT_EQ(outcomes.size(), batch.size());
  EXPECT_EQ(outcomes[0], (StoreOutcome{Kind::kAlreadyThere, 1, ""}));
  EXPECT_EQ(outcomes[1], (StoreOutcome{Kind::kStored, 2, ""}));
  EXPECT_EQ(outcomes[2], (StoreOutcome{Kind::kStored, 3, ""}));
  EXPECT_EQ(outcomes[3], (StoreOutcome{Kind::kStored, 4, ""}));
  EXPECT_EQ(outcomes[4].kind, Kind::kRefused);
  EXPECT_NE(outcomes[4].reason.find("CHECK constraint failed"), std::string::npos) << outcomes[4].reason;
  EXPECT_EQ(outcomes[5], (StoreOutcome{Kind::kAlreadyThere, 2, ""}));

  const std::vector<ChartRecord> all = OpenChartArchive(kFile, OpenFor::kReading)->LoadAll();
  ASSERT_EQ(all.size(), 4u);
  for (std::size_t k = 0; k < all.size(); ++k) EXPECT_EQ(all[k].number, static_cast<int64_t>(k + 1));
  ChartRecord expected = batch[3];
  expected.number = 4;
  EXPECT_EQ(all[3], expected);
}

// A fault of the archive itself in the middle of a batch stores none of it.
TEST(ChartArchive, ABatchThatTheDiskCannotTakeLeavesTheArchiveAsItWas) {
  ScratchDirectory scratch;
  ASSERT_EQ(OpenChartArchive(kFile, OpenFor::kWriting)->Store(SampleChart()).number, 1);
  std::vector<ChartRecord> batch(300, SampleChart());
  for (std::size_t k = 0; k < batch.size(); ++k) batch[k].jd += static_cast<double>(k + 1);
  const auto archive = OpenChartArchive(kFile, OpenFor::kWriting);
  {
    // The file size limit of the process, SIGXFSZ ignored, fails the log's
    // writes as a full disk would, some way into the batch.
    rlimit saved{};
    getrlimit(RLIMIT_FSIZE, &saved);
    const auto previous = std::signal(SIGXFSZ, SIG_IGN);
    rlimit limit = saved;
    limit.rlim_cur = 64 * 1024;
    setrlimit(RLIMIT_FSIZE, &limit);
    std::string why;
    try {
      archive->StoreNew(batch);
    } catch (const std::exception& e) {
      why = e.what();
    }
    setrlimit(RLIMIT_FSIZE, &saved);
    std::signal(SIGXFSZ, previous);
    // The system's reason, read from the file that failed before the
    // rollback's own calls.
    EXPECT_EQ(why, "File too large");
  }
  EXPECT_EQ(OpenChartArchive(kFile, OpenFor::kReading)->LoadAll().size(), 1u);
  EXPECT_EQ(SQLite::Database(kFile).execAndGet("PRAGMA integrity_check").getString(), "ok");
}

// Needs a directory without kFile, or CREATE TABLE would fail on a second run. The database closes
// on return, so its bytes are settled before a test reads them.
void MakeDatabase(int application_id, int version) {
  SQLite::Database db(kFile, SQLite::OPEN_READWRITE | SQLite::OPEN_CREATE);
  db.exec("CREATE TABLE notes (text TEXT); INSERT INTO notes VALUES ('kept')");
  db.exec("PRAGMA application_id = " + std::to_string(application_id));
  db.exec("PRAGMA user_version = " + std::to_string(version));
}

TEST(ChartArchive, AFileItCannotUseIsRefusedUnchangedForReadingAndWriting) {
  const struct {
    const char* what;
    std::function<void()> make;
    const char* reason;
  } cases[] = {
      {"text", [] { std::ofstream(kFile) << "Иванов 15.07.1985 10.30 Сочи\n"; }, "file is not a database"},
      {"newer schema", [] { MakeDatabase(kApplicationId, kSchemaVersion + 1); },
       "made by a newer orvel (schema version 5; this one knows up to 4)"},
      {"another program's database", [] { MakeDatabase(0, 0); }, "not an orvel chart archive"},
      {"another program's empty database", [] { MakeDatabase(0x12345678, 0); }, "not an orvel chart archive"},
      {"another program's database emptied",
       [] {
         MakeDatabase(0, 0);
         SQLite::Database(kFile, SQLite::OPEN_READWRITE).exec("DROP TABLE notes");
       },
       "not an orvel chart archive"},
      {"a directory", [] { fs::create_directory(kFile); }, "Is a directory"},
      {"a FIFO", [] { ASSERT_EQ(mkfifo(kFile, 0600), 0); }, "not a regular file"},
  };
  for (const auto& c : cases) {
    for (const OpenFor mode : {OpenFor::kReading, OpenFor::kWriting}) {
      ScratchDirectory scratch;
      c.make();
      const std::string before = fs::is_regular_file(kFile) ? ReadAll(kFile) : "";
      try {
        OpenChartArchive(kFile, mode)->Store(SampleChart());
        ADD_FAILURE() << c.what << ": taken";
      } catch (const std::exception& e) {
        EXPECT_STREQ(e.what(), c.reason) << c.what;
      }
      if (!before.empty()) {
        EXPECT_EQ(ReadAll(kFile), before) << c.what;
      }
      EXPECT_FALSE(fs::exists(std::string(kFile) + "-wal")) << c.what;
    }
  }
}

// Nothing is ever written through a link in the archive's place or beside
// it, and nothing is made where a dangling one points.
TEST(ChartArchive, ALinkInTheArchivesPlaceOrBesideItIsRefusedNotFollowed) {
  const struct {
    const char* what;
    const char* link;    // made a link to ../elsewhere (made first when `target_made`)
    bool target_made;
    const char* reason;
  } cases[] = {
      {"a link to an archive", kFile, true, "a symbolic link in the archive's place, which is not followed"},
      {"a dangling link", kFile, false, "a symbolic link in the archive's place, which is not followed"},
      {"a journal that is a link", "charts.sqlite-journal", true,
       "charts.sqlite-journal beside it is a symbolic link, which is not followed"},
      {"a log that is a dangling link", "charts.sqlite-wal", false,
       "charts.sqlite-wal beside it is a symbolic link, which is not followed"},
  };
  for (const auto& c : cases) {
    for (const OpenFor mode : {OpenFor::kReading, OpenFor::kWriting}) {
      ScratchDirectory scratch;
      fs::create_directory("here");
      fs::current_path("here");
      if (c.target_made) OpenChartArchive("../elsewhere", OpenFor::kWriting)->Store(SampleChart());
      const std::string before = c.target_made ? ReadAll("../elsewhere") : "";
      const auto files_there = [] {
        std::vector<std::string> names;
        for (const auto& entry : fs::directory_iterator("..")) names.push_back(entry.path().filename().string());
        std::sort(names.begin(), names.end());
        return names;
      };
      const std::vector<std::string> there = files_there();
      fs::create_symlink("../elsewhere", c.link);
      try {
        OpenChartArchive(kFile, mode)->Store(SampleChart());
        ADD_FAILURE() << c.what << ": taken";
      } catch (const std::exception& e) {
        EXPECT_STREQ(e.what(), c.reason) << c.what;
      }
      EXPECT_EQ(c.target_made ? ReadAll("../elsewhere") : "", before) << c.what;
      EXPECT_EQ(fs::exists("../elsewhere"), c.target_made) << c.what;
      EXPECT_EQ(files_there(), there) << c.what << ": a file made beside what the link points to";
    }
  }
}

// Beside the archive: no log of its own, and a journal with nothing in it
// (SQLite empties the rollback journal when a chart is in).
void ExpectNothingBeside(const std::string& path) {
  for (const char* beside : {"-wal", "-shm"}) EXPECT_FALSE(fs::exists(path + beside)) << beside;
  std::error_code absent;
  const std::uintmax_t journal = fs::file_size(path + "-journal", absent);
  EXPECT_TRUE(absent || journal == 0) << "-journal of " << journal << " bytes";
}

// A chart stored is in the one file when Store returns: a copy of
// charts.sqlite alone is the whole archive, and nothing beside it holds a
// chart.
TEST(ChartArchive, TheFileAloneHoldsEveryChart) {
  ScratchDirectory scratch;
  const auto archive = OpenChartArchive(kFile, OpenFor::kWriting);
  for (int k = 0; k < 12; ++k) archive->Store(SampleChart());
  fs::copy_file(kFile, "copy.sqlite");
  ExpectNothingBeside(kFile);
  EXPECT_EQ(OpenChartArchive("copy.sqlite", OpenFor::kReading)->List().size(), 12u);
  // The copy the archive makes of itself is such a file too.
  std::ofstream("backup.sqlite", std::ios::binary) << archive->Copy();
  SQLite::Database copy("backup.sqlite");
  EXPECT_EQ(copy.execAndGet("PRAGMA journal_mode").getString(), "delete");
  EXPECT_EQ(copy.execAndGet("PRAGMA integrity_check").getString(), "ok");
  EXPECT_EQ(OpenChartArchive("backup.sqlite", OpenFor::kReading)->Load(12), OpenChartArchive(kFile, OpenFor::kReading)->Load(12));
}

// One connection stores every chart of a run; a file removed or put in the
// archive's place meanwhile is the one the next chart goes to, never a file
// without a name.
TEST(ChartArchive, OneConnectionFollowsTheFileInTheArchivesPlace) {
  ScratchDirectory scratch;
  const auto archive = OpenChartArchive(kFile, OpenFor::kWriting);
  archive->Store(SampleChart());
  fs::rename(kFile, "moved.sqlite");
  EXPECT_EQ(archive->Store(SampleChart()).number, 1);  // a new archive in the place
  fs::copy_file("moved.sqlite", kFile, fs::copy_options::overwrite_existing);
  EXPECT_EQ(archive->Store(SampleChart()).number, 2);
  EXPECT_EQ(archive->List().size(), 2u);
  EXPECT_EQ(OpenChartArchive("moved.sqlite", OpenFor::kReading)->List().size(), 1u);
}

// A process storing a chart killed at each call that changes a file, in a
// new archive (the archive being made) and in one with charts: no chart
// stored before is lost, the file stays sound, the next reader reads it
// (a half-stored chart is completed by the reader, never refused as
// read-only) and the next writer stores.
TEST(ChartArchive, KilledAtEachWriteOfAChartNothingIsLostAndTheNextRunGoesOn) {
  for (const int charts_before : {0, 3}) {
    for (long n = 1;; ++n) {
      SCOPED_TRACE("charts before " + std::to_string(charts_before) + ", killed at change " + std::to_string(n));
      ScratchDirectory scratch;
      for (int k = 0; k < charts_before; ++k) OpenChartArchive(kFile, OpenFor::kWriting)->Store(SampleChart());
      const pid_t child = fork();
      ASSERT_GE(child, 0);
      if (child == 0) {
        orvel::testing::KillAtFileChange(n);
        try {
          OpenChartArchive(kFile, OpenFor::kWriting)->Store(SampleChart());
        } catch (...) {
          _exit(1);
        }
        _exit(0);
      }
      int status = 0;
      ASSERT_EQ(waitpid(child, &status, 0), child);
      if (WIFEXITED(status)) {
        EXPECT_EQ(WEXITSTATUS(status), 0);
        EXPECT_EQ(OpenChartArchive(kFile, OpenFor::kReading)->List().size(), static_cast<std::size_t>(charts_before + 1));
        EXPECT_GT(n, 3) << "the store made too few changes to be killed in";
        break;
      }
      ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL);
      std::size_t listed = 0;
      try {
        listed = OpenChartArchive(kFile, OpenFor::kReading)->List().size();
      } catch (const std::exception& e) {
        ADD_FAILURE() << "the reader after the kill: " << e.what();
        continue;
      }
      EXPECT_TRUE(listed == static_cast<std::size_t>(charts_before) || listed == static_cast<std::size_t>(charts_before + 1))
          << listed;
      EXPECT_EQ(OpenChartArchive(kFile, OpenFor::kWriting)->Store(SampleChart()).number, static_cast<int64_t>(listed + 1));
      ExpectNothingBeside(kFile);
      EXPECT_EQ(SQLite::Database(kFile).execAndGet("PRAGMA integrity_check").getString(), "ok");
    }
  }
}

}  // namespace
}  // namespace orvel::archive
