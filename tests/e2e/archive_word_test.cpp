// The archive keeps its word, tried from outside on real files: the one
// file AAA/charts.sqlite holds every chart once no orvel runs, and a copy
// of it (or orvel --backup) is a whole archive; "not archived" is said only
// of a chart that is not in it; nothing is followed through a link; every
// fault of the archive's options is one line and a status; the wait for
// another process is bounded; chart numbers and the text of --charts are
// read one way.
#include <gtest/gtest.h>
#include <signal.h>
#include <sqlite3.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <SQLiteCpp/SQLiteCpp.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <future>
#include <string>
#include <vector>

#include "archive/chart_archive.h"
#include "child_process.h"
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
using orvel::testing::ChildSetup;
using orvel::testing::ReadAll;
using orvel::testing::StartChild;
using orvel::testing::WaitChild;

constexpr const char* kClock = "2026-01-10 09:09:09";

// A natal chart of `who` up to its mode menu (15 July 1985, 10.30 at the
// default town); the still wheel and the end after it.
std::string ChartOf(const std::string& who) { return "\n1\n\n" + who + "\n1985\n7\n15\n10.30\n\n"; }
const std::string kWheelAndEnd = "1\n\n0\n";
// A combination of two charts, each to its listing, and the end.
const std::string kCombination = "2\n\nИванов\n2000\n3\n1\n12\n\n1\nПетров\n1990\n3\n8\n7.15\n\n\n\n0\n";

std::string Quoted(const std::string& text) { return "'" + text + "'"; }

Session RunOrvel(const std::string& input, const std::string& options = "",
            std::function<void(const fs::path&)> prepare = {}, const std::string& before = "") {
  SessionSetup setup;
  setup.input = input;
  setup.clock = kClock;
  setup.options = options;
  setup.prepare = std::move(prepare);
  setup.before = before;
  return RunSession(setup);
}

// A working directory's archive file alone, copied into another.
std::function<void(const fs::path&)> WithArchiveOf(const Session& s) {
  const fs::path from = s.work / "AAA/charts.sqlite";
  return [from](const fs::path& work) { fs::copy_file(from, work / "AAA/charts.sqlite"); };
}

std::vector<std::string> Persons(const fs::path& archive) {
  std::vector<std::string> persons;
  for (const auto& chart : OpenChartArchive(archive.string(), OpenFor::kReading)->List()) persons.push_back(chart.person);
  std::reverse(persons.begin(), persons.end());
  return persons;
}

std::string IntegrityOf(const fs::path& archive) {
  return SQLite::Database(archive.string()).execAndGet("PRAGMA integrity_check").getString();
}

std::vector<std::string> FilesIn(const fs::path& dir) {
  std::vector<std::string> names;
  for (const auto& entry : fs::directory_iterator(dir)) names.push_back(entry.path().filename().string());
  std::sort(names.begin(), names.end());
  return names;
}

// AAA/ once no orvel runs: the log and the archive, and beside the archive
// only its rollback journal, empty.
void ExpectTheArchiveAlone(const fs::path& aaa) {
  EXPECT_EQ(FilesIn(aaa), (std::vector<std::string>{"QX.S", "charts.sqlite", "charts.sqlite-journal"}));
  EXPECT_EQ(ReadAll(aaa / "charts.sqlite-journal"), "");
}

// Another process that holds the archive: it takes the archive's lock (an
// immediate or an exclusive transaction) and stops itself there, until it
// is killed. It is a process group of its own, so that it is never in an
// orphaned group (whose stopped members the system would hang up and
// continue), and a SIGCONT from anywhere only stops it again.
class StoppedHolder {
 public:
  StoppedHolder(const fs::path& archive, const char* begin) {
    pid_ = fork();
    if (pid_ == 0) {
      setpgid(0, 0);
      signal(SIGHUP, SIG_IGN);
      sqlite3* db = nullptr;
      if (sqlite3_open(archive.c_str(), &db) != SQLITE_OK || sqlite3_exec(db, begin, nullptr, nullptr, nullptr) != SQLITE_OK)
        _exit(1);
      for (;;) raise(SIGSTOP);
    }
    int status = 0;
    stopped_ = pid_ > 0 && waitpid(pid_, &status, WUNTRACED) == pid_ && WIFSTOPPED(status);
  }
  ~StoppedHolder() {
    if (pid_ <= 0) return;
    kill(pid_, SIGKILL);
    waitpid(pid_, nullptr, 0);
  }
  bool stopped() const { return stopped_; }

 private:
  pid_t pid_ = -1;
  bool stopped_ = false;
};

// --- One file ---

// Two runs, the second in a working directory that got only the first
// run's charts.sqlite: all three charts are there, and once no orvel runs
// AAA/ holds the archive alone, with no log or journal beside it.
TEST(ArchiveOneFile, WhenNoOrvelRunsACopyOfTheFileAloneIsTheWholeArchive) {
  const Session first = RunOrvel(kCombination);
  ASSERT_EQ(first.status, 0) << first.err;
  const Session second = RunOrvel(ChartOf("Сидоров") + kWheelAndEnd, "", WithArchiveOf(first));
  ASSERT_EQ(second.status, 0) << second.err;
  EXPECT_EQ(second.err, "orvel: graphics screen in screen-0001.png\norvel: graphics screen in screen-0002.png\n");
  ExpectTheArchiveAlone(second.work / "AAA");
  EXPECT_EQ(Persons(second.work / "AAA/charts.sqlite"), (std::vector<std::string>{"Иванов", "Петров", "Сидоров"}));
}

// orvel --backup FILE copies the archive while another process holds it
// for writing (a stopped writer), into a file of its own put in FILE's
// place whole: a link there is replaced, never written through.
TEST(ArchiveOneFile, BackupWritesAWholeCopyWhileAnotherProcessWrites) {
  const Session charts = RunOrvel(kCombination);
  ASSERT_EQ(charts.status, 0) << charts.err;
  const fs::path work = charts.work;
  std::ofstream(work / "notes.txt") << "заметки\n";
  fs::create_symlink("notes.txt", work / "copy.sqlite");
  const StoppedHolder writer(work / "AAA/charts.sqlite", "BEGIN IMMEDIATE");
  ASSERT_TRUE(writer.stopped());
  ChildSetup backup;
  backup.args = {ORVEL_BINARY, "--backup", "copy.sqlite"};
  backup.cwd = work;
  backup.errors = "backup.err";
  EXPECT_EQ(WaitChild(StartChild(backup)).status, 0) << ReadAll(work / "backup.err");
  EXPECT_EQ(ReadAll(work / "backup.err"), "");
  EXPECT_EQ(ReadAll(work / "notes.txt"), "заметки\n");
  EXPECT_FALSE(fs::is_symlink(work / "copy.sqlite"));
  EXPECT_EQ(IntegrityOf(work / "copy.sqlite"), "ok");
  EXPECT_EQ(Persons(work / "copy.sqlite"), (std::vector<std::string>{"Иванов", "Петров"}));
  for (const std::string& name : FilesIn(work)) EXPECT_NE(name.rfind(".orvel", 0), 0u) << "left behind: " << name;
}

// --- Said only when true ---

// An archive as an earlier orvel left it: in write-ahead logging, `in_file`
// charts in the file itself and `in_log` more in its log, the log padded
// with `padding` bytes of space taken on the disk beyond its frames.
void MakeEarlierArchive(const fs::path& work, int in_file, int in_log, std::size_t padding) {
  const std::string path = (work / "AAA/charts.sqlite").string();
  ChartRecord chart;
  chart.computed = kClock;
  chart.house_system = "Koch";
  chart.person = chart.person_code = "Ранний";
  chart.place = "СОЧИ";
  chart.birth_year = 1985;
  chart.birth_month = chart.birth_day = 1;
  chart.answers = std::vector<std::string>(12, std::string(100, 'x'));
  const auto archive = OpenChartArchive(path, OpenFor::kWriting);
  for (int k = 0; k < in_file; ++k) archive->Store(chart);
  SQLite::Database db(path, SQLite::OPEN_READWRITE);
  sqlite3_db_config(db.getHandle(), SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 1, nullptr);
  db.exec("PRAGMA journal_mode = WAL");
  db.exec("PRAGMA wal_autocheckpoint = 0");
  db.exec("CREATE TEMP TABLE one AS SELECT * FROM chart WHERE number = 1; UPDATE one SET number = NULL, person = 'В логе'");
  for (int k = 0; k < in_log; ++k) db.exec("INSERT INTO chart SELECT * FROM one");
  std::ofstream(path + "-wal", std::ios::binary | std::ios::app) << std::string(padding, '\0');
}

struct FoldFault {
  const char* name;
  std::string reason;
};

class LogFold : public ::testing::TestWithParam<FoldFault> {};

// The file size limit at the file's own size, or a full disk (a small
// tmpfs of the test's own, where one can be had, the log's frames having
// room in the space it holds already): the chart goes into the earlier
// orvel's log, the log cannot be folded back into the file, and the run
// says so in its own words, not that the chart is not archived. The next
// run folds it back: the file alone then holds every chart.
TEST_P(LogFold, AFailedFoldIsNotAChartNotArchivedAndTheNextRunFoldsBack) {
  const FoldFault& fault = GetParam();
  // A name that makes the chart's row longer than a page: it takes new
  // pages at the end of the file.
  const std::string long_name(1400, 'N');
  const auto run = [&]() -> Session {
    if (std::string(fault.name) == "SizeLimit")
      return RunOrvel(ChartOf(long_name), "", [](const fs::path& work) { MakeEarlierArchive(work, 60, 2, 0); },
                      "trap '' XFSZ; ulimit -f $(( $(stat -c %s AAA/charts.sqlite) / 512 ))");
    // The working directory on a tmpfs of its own: the archive, the report
    // files with a line each (their appends take no new space), then a file
    // that fills the disk.
    Session s = RunOrvel("");
    const fs::path& work = s.work;
    MakeEarlierArchive(work, 60, 2, 64 * 1024);
    std::ofstream(work / "in.txt") << ChartOf(long_name);
    fs::create_directory(work / "disk");
    ChildSetup setup;
    setup.args = {"/usr/bin/unshare", "-rm", "/bin/sh", "-c",
                  "mount -t tmpfs -o size=2m tmpfs disk || exit 1; touch mounted; cp -a AAA DATA disk/ && cd disk && "
                  "printf '\\r\\n' > 0KM.PRN && printf '\\r\\n' > AAA/QX.S || exit 1; "
                  "dd if=/dev/zero of=filler bs=1k 2>/dev/null; TZ=UTC '" ORVEL_BINARY "' --terminal < ../in.txt "
                  "> ../run.out 2> ../run.err; echo $? > ../run.status; rm filler; rm -r ../AAA; cp -a AAA ../AAA"};
    setup.cwd = work;
    setup.errors = (work / "unshare.err").string();
    WaitChild(StartChild(setup));
    s.status = fs::exists(work / "mounted") ? std::atoi(ReadAll(work / "run.status").c_str()) : -2;
    s.err = fs::exists(work / "mounted") ? ReadAll(work / "run.err") : ReadAll(work / "unshare.err");
    return s;
  };
  const Session faulty = run();
  if (faulty.status == -2) GTEST_SKIP() << "no tmpfs to be had: " << faulty.err;
  // The run ends at the mode menu, where its input ends.
  EXPECT_EQ(faulty.status, 1);
  EXPECT_EQ(faulty.err, "orvel: AAA/charts.sqlite: chart 63 stored; the log could not be folded back: " + fault.reason +
                            " (until it is, AAA/charts.sqlite-wal holds charts: keep it beside the archive)\n"
                            "orvel: standard input: end of input\n");
  std::vector<std::string> persons = Persons(faulty.work / "AAA/charts.sqlite");
  ASSERT_EQ(persons.size(), 63u);
  EXPECT_EQ(persons[61], "В логе");
  EXPECT_EQ(persons[62], long_name);

  const Session next = RunOrvel(ChartOf("Следующий"), "", [&](const fs::path& work) {
    for (const char* file : {"charts.sqlite", "charts.sqlite-wal", "charts.sqlite-shm"})
      fs::copy_file(faulty.work / "AAA" / file, work / "AAA" / file);
  });
  EXPECT_EQ(next.err, "orvel: standard input: end of input\n");
  ExpectTheArchiveAlone(next.work / "AAA");
  persons = Persons(next.work / "AAA/charts.sqlite");
  ASSERT_EQ(persons.size(), 64u);
  EXPECT_EQ(persons[62], long_name);
  EXPECT_EQ(persons[63], "Следующий");
  EXPECT_EQ(IntegrityOf(next.work / "AAA/charts.sqlite"), "ok");
}

INSTANTIATE_TEST_SUITE_P(Faults, LogFold,
                         ::testing::Values(FoldFault{"SizeLimit", "File too large"},
                                           FoldFault{"FullDisk", "No space left on device"}),
                         [](const auto& info) { return std::string(info.param.name); });

// A chart that cannot be stored (the file size limit) is said not to be
// archived and is not in the archive; once the limit is lifted in the same
// run, the run's next chart is stored.
TEST(ArchiveSaidWhenTrue, EachChartOfARunIsTriedAfresh) {
  SessionSetup setup;
  setup.input = "";
  const Session s = RunSession(setup);
  const fs::path work = s.work;
  ASSERT_EQ(mkfifo((work / "answers").c_str(), 0600), 0);
  ChildSetup run;
  run.args = {ORVEL_BINARY, "--terminal"};
  run.cwd = work;
  run.input = "answers";
  run.errors = "run.err";
  run.environment = {"TZ=UTC"};
  run.file_size_limit = 8 * 1024;  // the report files fit; a new archive's first pages do not
  run.file_size_signal_ignored = true;
  const pid_t pid = StartChild(run);
  std::ofstream answers(work / "answers");
  answers << ChartOf("Первый") << std::flush;
  const std::string not_archived = "orvel: AAA/charts.sqlite: File too large; the chart is not archived\n";
  // The first chart's listing is followed by its archive's line.
  EXPECT_TRUE(orvel::testing::WaitFor(pid, [&] { return ReadAll(work / "run.err").find('\n') != std::string::npos; }));
  EXPECT_EQ(ReadAll(work / "run.err"), not_archived);
  const rlimit unlimited{RLIM_INFINITY, RLIM_INFINITY};
  ASSERT_EQ(prlimit(pid, RLIMIT_FSIZE, &unlimited, nullptr), 0);
  // A changed birth time: the run's second chart.
  answers << "5\n11.30\n\n" << std::flush;
  answers.close();
  EXPECT_EQ(WaitChild(pid).status, 1);
  EXPECT_EQ(ReadAll(work / "run.err"), not_archived + "orvel: standard input: end of input\n");
  const auto archive = OpenChartArchive((work / "AAA/charts.sqlite").string(), OpenFor::kReading);
  ASSERT_EQ(archive->List().size(), 1u);
  EXPECT_EQ(archive->Load(1)->clock_hhmm, 11.30f);
}

// --- Nothing followed ---

// A link in the archive's place or beside it: refused with one line a chart,
// the run goes on; what the link points to stays as it was and nothing is
// made where it points. A sheet is written beside a link, which it takes
// the place of: the file the link pointed to stays.
TEST(ArchiveLinks, NothingIsFollowedThroughALink) {
  const Session charts = RunOrvel(ChartOf("Иванов Пётр") + kWheelAndEnd);
  ASSERT_EQ(charts.status, 0) << charts.err;
  const std::string archive = ReadAll(charts.work / "AAA/charts.sqlite");
  const std::string link_refused = "orvel: AAA/charts.sqlite: a symbolic link in the archive's place, which is not "
                                   "followed; the chart is not archived\n";
  const struct {
    const char* what;
    const char* link;    // in AAA/, to ../elsewhere
    bool archive_there;  // ../elsewhere is an archive (else nothing is there)
    std::string err;
  } cases[] = {
      {"a link to an archive", "charts.sqlite", true, link_refused},
      {"a dangling link", "charts.sqlite", false, link_refused},
      {"a journal that is a link", "charts.sqlite-journal", true,
       "orvel: AAA/charts.sqlite: charts.sqlite-journal beside it is a symbolic link, which is not followed; the "
       "chart is not archived\n"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    const Session s = RunOrvel(ChartOf("Другой") + kWheelAndEnd, "", [&](const fs::path& work) {
      if (std::string(c.link) != "charts.sqlite") fs::copy_file(charts.work / "AAA/charts.sqlite", work / "AAA/charts.sqlite");
      if (c.archive_there) std::ofstream(work / "elsewhere", std::ios::binary) << archive;
      fs::create_symlink("../elsewhere", work / "AAA" / c.link);
    });
    EXPECT_EQ(s.status, 0);
    EXPECT_EQ(s.err.substr(0, s.err.find("orvel: graphics")), c.err);
    EXPECT_EQ(fs::exists(s.work / "elsewhere"), c.archive_there);
    if (c.archive_there) {
      EXPECT_EQ(ReadAll(s.work / "elsewhere"), archive);
    }
    for (const char* beside : {"elsewhere-journal", "elsewhere-wal", "elsewhere-shm"})
      EXPECT_FALSE(fs::exists(s.work / beside)) << beside;
  }
  for (const bool dangling : {false, true}) {
    SCOPED_TRACE(dangling ? "a sheet's name a dangling link" : "a sheet's name a link to notes.txt");
    const Session s = RunOrvel("", "--sheet 1 s.pdf", [&](const fs::path& work) {
      fs::copy_file(charts.work / "AAA/charts.sqlite", work / "AAA/charts.sqlite");
      if (!dangling) std::ofstream(work / "notes.txt") << "заметки\n";
      fs::create_symlink("notes.txt", work / "s.pdf");
    });
    EXPECT_EQ(s.status, 0) << s.err;
    EXPECT_FALSE(fs::is_symlink(s.work / "s.pdf"));
    EXPECT_EQ(ReadAll(s.work / "s.pdf").rfind("%PDF-", 0), 0u);
    EXPECT_EQ(fs::exists(s.work / "notes.txt"), !dangling);
    if (!dangling) {
      EXPECT_EQ(ReadAll(s.work / "notes.txt"), "заметки\n");
    }
  }
}

// --- No abort, bounded waits, plain words ---

// Another process stopped with the archive locked: a chart waits for it
// 10 s in all, then says so and goes on unarchived; --charts says so with
// status 1. Once that process is gone the next chart is stored.
TEST(ArchiveWait, AStoppedProcessHoldingTheArchiveHoldsAChartTenSecondsInAll) {
  const Session charts = RunOrvel(ChartOf("Первый") + kWheelAndEnd);
  ASSERT_EQ(charts.status, 0) << charts.err;
  const fs::path work = charts.work;
  const std::string held = "orvel: AAA/charts.sqlite: another orvel (or another program) kept the archive locked for 10 s";
  {
    const StoppedHolder holder(work / "AAA/charts.sqlite", "BEGIN EXCLUSIVE");
    ASSERT_TRUE(holder.stopped());
    const auto run = [&](const std::vector<std::string>& args, const std::string& input, const std::string& name) {
      std::ofstream(work / (name + ".in")) << input;
      ChildSetup setup;
      setup.args = args;
      setup.cwd = work;
      setup.input = name + ".in";
      setup.errors = name + ".err";
      setup.environment = {"TZ=UTC"};
      return StartChild(setup);
    };
    // Both at once: the two waits overlap.
    const pid_t chart = run({ORVEL_BINARY, "--terminal"}, ChartOf("Второй"), "chart");
    const pid_t list = run({ORVEL_BINARY, "--charts"}, "", "list");
    EXPECT_EQ(WaitChild(list).status, 1);
    EXPECT_EQ(WaitChild(chart).status, 1);  // its input ends at the mode menu
    EXPECT_EQ(ReadAll(work / "list.err"), held + "\n");
    EXPECT_EQ(ReadAll(work / "chart.err"), held + "; the chart is not archived\norvel: standard input: end of input\n");
  }
  std::ofstream(work / "after.in") << ChartOf("Третий");
  ChildSetup after;
  after.args = {ORVEL_BINARY, "--terminal"};
  after.cwd = work;
  after.input = "after.in";
  after.errors = "after.err";
  EXPECT_EQ(WaitChild(StartChild(after)).status, 1);
  EXPECT_EQ(ReadAll(work / "after.err"), "orvel: standard input: end of input\n");
  EXPECT_EQ(Persons(work / "AAA/charts.sqlite"), (std::vector<std::string>{"Первый", "Третий"}));
}

// Every fault of --sheet, --open, --charts and --backup is one line naming
// the file and the reason, with status 1; never an abort.
TEST(ArchiveOptionFaults, AreOneLineAndStatusOne) {
  const Session charts = RunOrvel(ChartOf("Иванов Пётр") + kWheelAndEnd);
  ASSERT_EQ(charts.status, 0) << charts.err;
  const auto foreign = [](const fs::path& work) { std::ofstream(work / "AAA/charts.sqlite") << "карты клиентов\n"; };
  const auto ours = WithArchiveOf(charts);
  const struct {
    const char* options;
    std::function<void(const fs::path&)> prepare;
    std::string err;
  } cases[] = {
      {"--sheet 1 s.pdf", foreign, "orvel: AAA/charts.sqlite: file is not a database\n"},
      {"--open 1", foreign, "orvel: AAA/charts.sqlite: file is not a database\n"},
      {"--charts", foreign, "orvel: AAA/charts.sqlite: file is not a database\n"},
      {"--backup copy.sqlite", foreign, "orvel: AAA/charts.sqlite: file is not a database\n"},
      {"--sheet 1 no/such/s.pdf", ours, "orvel: no/such/s.pdf: No such file or directory\n"},
      {"--backup no/such/copy.sqlite", ours, "orvel: no/such/copy.sqlite: No such file or directory\n"},
      {"--backup AAA/charts.sqlite", ours, "orvel: AAA/charts.sqlite: is the archive itself; a copy goes to another file\n"},
      {"--backup copy.sqlite", {}, "orvel: AAA/charts.sqlite: there is no archive yet (no chart has been listed here)\n"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.options);
    const Session s = RunOrvel("", c.options, c.prepare);
    EXPECT_EQ(s.status, 1);
    EXPECT_EQ(s.err, c.err);
  }
}

// A sheet that cannot be written whole (the file size limit) leaves the
// earlier file of that name as it was, and nothing of its own.
TEST(ArchiveOptionFaults, ASheetWrittenOnlyWholeLeavesTheEarlierFile) {
  const Session charts = RunOrvel(ChartOf("Иванов Пётр") + kWheelAndEnd);
  ASSERT_EQ(charts.status, 0) << charts.err;
  const Session s = RunOrvel("", "--sheet 1 s.pdf", [&](const fs::path& work) {
    fs::copy_file(charts.work / "AAA/charts.sqlite", work / "AAA/charts.sqlite");
    std::ofstream(work / "s.pdf") << "the earlier sheet";
  }, "trap '' XFSZ; ulimit -f 40");
  EXPECT_EQ(s.status, 1);
  EXPECT_EQ(s.err, "orvel: s.pdf: File too large\n");
  EXPECT_EQ(ReadAll(s.work / "s.pdf"), "the earlier sheet");
  for (const std::string& name : FilesIn(s.work)) EXPECT_NE(name.rfind(".orvel", 0), 0u) << name;
}

// The archive's options where there is no working directory: where orvel
// looked, and how to make one, status 2.
TEST(ArchiveOptionFaults, WithoutAWorkingDirectorySayWhereTheyLookedAndHowToMakeOne) {
  for (const char* options : {"--charts", "--charts Иванов", "--backup copy.sqlite"}) {
    SCOPED_TRACE(options);
    SessionSetup setup;
    setup.options = options;
    setup.with_log_directory = false;
    const Session s = RunSession(setup);
    EXPECT_EQ(s.status, 2);
    EXPECT_EQ(s.err, "orvel: " + fs::canonical(s.work).string() +
                         "/AAA/: missing: this is not a working directory of orvel (its archive is AAA/charts.sqlite)\n"
                         "orvel: orvel --init makes one (in ~/orvel, or orvel --init DIR); run orvel there\n");
    EXPECT_FALSE(fs::exists(s.work / "AAA"));
  }
}

// --- One parser ---

// A chart number is digits alone, from 1 on, for --open and --sheet alike;
// anything else is not a chart number, and a number the archive lacks is
// not in it, each said the same way by both.
TEST(ChartNumbers, AreReadAndRefusedAlikeByEveryOption) {
  const Session charts = RunOrvel(ChartOf("Иванов Пётр") + kWheelAndEnd);
  ASSERT_EQ(charts.status, 0) << charts.err;
  const struct {
    std::string text, err;
  } cases[] = {
      {" 1", "orvel: chart  1: not a chart number\n"},
      {"+1", "orvel: chart +1: not a chart number\n"},
      {"1 ", "orvel: chart 1 : not a chart number\n"},
      {"0", "orvel: chart 0: not a chart number\n"},
      {"-1", "orvel: chart -1: not a chart number\n"},
      {"abc", "orvel: chart abc: not a chart number\n"},
      {"1x", "orvel: chart 1x: not a chart number\n"},
      {"", "orvel: chart \"\": not a chart number\n"},
      {"99999999999999999999", "orvel: chart 99999999999999999999: not a chart number\n"},
      {"7", "orvel: chart 7: not in the archive\n"},
      {"0007", "orvel: chart 7: not in the archive\n"},
  };
  for (const auto& c : cases) {
    for (const std::string& option : {"--open " + Quoted(c.text), "--sheet " + Quoted(c.text) + " s.pdf"}) {
      SCOPED_TRACE(option);
      const Session s = RunOrvel("", option, WithArchiveOf(charts));
      EXPECT_EQ(s.status, 2);
      EXPECT_EQ(s.err, c.err);
      EXPECT_FALSE(fs::exists(s.work / "s.pdf"));
    }
  }
}

// Two options that each give the run its work are refused together, the
// run doing neither: none of them is left undone behind a status 0.
TEST(OptionWork, TwoOfThemAreRefusedWithNothingDone) {
  const Session charts = RunOrvel(ChartOf("Иванов Пётр") + kWheelAndEnd);
  ASSERT_EQ(charts.status, 0) << charts.err;
  const struct {
    const char* options;
    const char* first;
    const char* second;
  } cases[] = {
      {"--import clients.aaf --sheet 1 s.pdf", "--import", "--sheet"},
      {"--sheet 1 s.pdf --export -.csv", "--sheet", "--export"},
      {"--open 1 --charts", "--open", "--charts"},
      {"--return 1 2027 --open 1", "--return", "--open"},
      {"--terminal --open 1 --place хайфа", "--open", "--place"},
      {"--sheet 1 s.pdf --backup copy.sqlite", "--sheet", "--backup"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.options);
    const Session s = RunOrvel("", c.options, WithArchiveOf(charts));
    EXPECT_EQ(s.status, 2);
    const std::string said = std::string("orvel: ") + c.first + " and " + c.second +
                             " do not go together: one of them a run\nusage: orvel";
    EXPECT_EQ(s.err.rfind(said, 0), 0u) << s.err;
    EXPECT_EQ(s.out, "");
    for (const char* file : {"s.pdf", "copy.sqlite", "0KM.PRN"}) EXPECT_FALSE(fs::exists(s.work / file)) << file;
    EXPECT_EQ(Persons(s.work / "AAA/charts.sqlite"), std::vector<std::string>{"Иванов Пётр"});
  }
}

// --charts takes every word after it as one text (-- before a text that
// starts with -) and compares it in Unicode, with the other names of a
// renamed town, a birth year and a birth date.
TEST(ChartsText, IsAllItsWordsComparedInUnicodeWithTownsYearsAndDates) {
  // Charts of the dialogue: the default town (Sochi) in 1985, the sample
  // records "L" (Ленинград, 8 February 1977), "11" (Свердловск, 1944), "30"
  // (Калининград) and "TA" (Алма-Ата), and St Petersburg of the region menu.
  const Session charts = RunOrvel(ChartOf("Иванов Пётр") + "5\n10.30\n\n" + kWheelAndEnd);
  ASSERT_EQ(charts.status, 0) << charts.err;
  // Each sample record's chart, its still wheel, then a new chart (ещё=1).
  std::string input;
  for (const char* code : {"L", "11", "30", "TA"}) input += std::string("\n1\n\n") + code + "\n1\n\n1\n";
  const Session presets = RunOrvel(input.substr(0, input.size() - 2) + "\n", "", WithArchiveOf(charts));
  ASSERT_EQ(presets.status, 0) << presets.err;
  const Session region = RunOrvel("\n1\n\nПетрова\n1990\n1\n2\n12\n1\n1\n" + kWheelAndEnd, "", WithArchiveOf(presets));
  ASSERT_EQ(region.status, 0) << region.err;
  const fs::path archive = region.work / "AAA/charts.sqlite";
  ASSERT_EQ(Persons(archive).size(), 7u) << region.err;
  // Names that the dialogue cannot give (letters outside code page 866, an
  // atlas place), stored as another orvel would.
  {
    ChartRecord r = OpenChartArchive(archive.string(), OpenFor::kReading)->Load(1).value();
    r.person = "Zoë Ward";
    r.atlas_name = "Kraków";
    OpenChartArchive(archive.string(), OpenFor::kWriting)->Store(r);
    r.person = "Анна-Мария";
    r.atlas_name = "";
    OpenChartArchive(archive.string(), OpenFor::kWriting)->Store(r);
  }
  const auto numbers = [&](const std::string& words) {
    const Session s = RunOrvel("", "--charts " + words, [&](const fs::path& work) {
      fs::copy_file(archive, work / "AAA/charts.sqlite");
    });
    if (s.status != 0) return "status " + std::to_string(s.status);
    EXPECT_EQ(s.err, "") << words;
    std::string listed;
    for (const std::string& line : orvel::testing::Lines(s.out)) listed += std::to_string(std::atoi(line.c_str())) + " ";
    return listed;
  };
  // 1 and 2 Иванов Пётр (1985, Sochi), 3 "L" Ленинград, 4 "11" Свердловск,
  // 5 "30" Калининград, 6 "TA" Алма-Ата, 7 Петрова (Сkт-Петербург),
  // 8 Zoë Ward (Kraków), 9 Анна-Мария.
  EXPECT_EQ(numbers("Иванов Пётр"), "2 1 ");
  EXPECT_EQ(numbers("Пётр Иванов"), "");
  EXPECT_EQ(numbers("иванов ПЕТР"), "2 1 ");
  EXPECT_EQ(numbers("Санкт-Петербург"), "7 3 ");
  EXPECT_EQ(numbers("Ленинград"), "7 3 ");
  EXPECT_EQ(numbers("'санкт петербург'"), "7 3 ");
  EXPECT_EQ(numbers("Екатеринбург"), "4 ");
  EXPECT_EQ(numbers("Алматы"), "6 ");
  EXPECT_EQ(numbers("Тверь"), "");    // Калинин is not Калининград
  EXPECT_EQ(numbers("1944"), "4 ");
  EXPECT_EQ(numbers("08.02.1977"), "3 ");
  EXPECT_EQ(numbers("8.2.1977"), "3 ");
  EXPECT_EQ(numbers("15.07.1985"), "9 8 2 1 ");
  EXPECT_EQ(numbers("kraków"), "8 ");
  EXPECT_EQ(numbers("zoë"), "8 ");
  EXPECT_EQ(numbers("🌙"), "");
  EXPECT_EQ(numbers("-- -мария"), "9 ");
  EXPECT_EQ(numbers("-мария"), "status 2");
}

// --- Many at once ---

// 64 processes store a chart each while 16 list the archive beside them:
// every chart is kept, and every listing works.
TEST(ArchiveConcurrency, SixtyFourWritersWithReadersBesideKeepEveryChart) {
  constexpr int kWriters = 64, kReaders = 16;
  SessionSetup setup;
  setup.options = "--charts";
  const Session s = RunSession(setup);
  std::string script = "cd '" + s.work.string() + "' && for i in $(seq " + std::to_string(kWriters) + "); do " +
                       "(ASAN_OPTIONS=verify_asan_link_order=0 timeout -k 5 120 '" ORVEL_BINARY "' --terminal " +
                       "< in$i.txt > out$i.txt 2> err$i.txt; echo $? > status$i.txt) & done; for i in $(seq " +
                       std::to_string(kReaders) + "); do (ASAN_OPTIONS=verify_asan_link_order=0 timeout -k 5 120 '" +
                       ORVEL_BINARY "' --charts > list$i.txt 2> listerr$i.txt; echo $? > liststatus$i.txt) & done; wait";
  std::vector<std::string> persons;
  for (int i = 1; i <= kWriters; ++i) {
    persons.push_back("Клиент " + std::to_string(i));
    std::ofstream(s.work / ("in" + std::to_string(i) + ".txt")) << ChartOf(persons.back()) << "0\n";
  }
  ASSERT_EQ(std::system(script.c_str()), 0);
  for (int i = 1; i <= kWriters; ++i) {
    const std::string n = std::to_string(i);
    EXPECT_EQ(ReadAll(s.work / ("status" + n + ".txt")), "1\n") << n;  // no afetika program
    EXPECT_EQ(ReadAll(s.work / ("err" + n + ".txt")).find("archive"), std::string::npos) << n;
  }
  for (int i = 1; i <= kReaders; ++i) {
    const std::string n = std::to_string(i);
    EXPECT_EQ(ReadAll(s.work / ("liststatus" + n + ".txt")), "0\n") << n;
    EXPECT_EQ(ReadAll(s.work / ("listerr" + n + ".txt")), "") << n;
  }
  std::vector<std::string> archived = Persons(s.work / "AAA/charts.sqlite");
  std::sort(archived.begin(), archived.end());
  std::sort(persons.begin(), persons.end());
  EXPECT_EQ(archived, persons);
  EXPECT_EQ(IntegrityOf(s.work / "AAA/charts.sqlite"), "ok");
}

}  // namespace
