#include "console/files.h"

#include <gtest/gtest.h>
#include <fcntl.h>
#include <sched.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "test_files.h"

#include "console/fatal.h"
#include "text/cp866.h"

namespace {

using namespace orvel::literals;
namespace fs = std::filesystem;

class FilesTest : public ::testing::Test {
 protected:
  void SetUp() override {
    char tmpl[] = "/tmp/orvel-files-XXXXXX";
    dir_ = mkdtemp(tmpl);
  }
  void TearDown() override { fs::remove_all(dir_); }
  std::string Path(const char* name) const { return (dir_ / name).string(); }
  fs::path dir_;
};

TEST_F(FilesTest, AppendsCp866LinesWithCrLf) {
  for (int run = 0; run < 2; ++run) {
    orvel::ReportFile f(Path("0KM.PRN"), orvel::FileMode::kAppend);
    f.out().Text("СОЧИ"_cp).Zone().Number(1985).EndLine();
    f.Close();
  }
  const std::string line = std::string("\x91\x8E\x97\x88") + std::string(10, ' ') + " 1985 \r\n";
  EXPECT_EQ(orvel::ReadFileBytes(Path("0KM.PRN")), line + line);
}

TEST_F(FilesTest, CreateTruncates) {
  {
    orvel::ReportFile f(Path("1.PRN"), orvel::FileMode::kCreate);
    f.out().Text("old").EndLine();
  }
  orvel::ReportFile f(Path("1.PRN"), orvel::FileMode::kCreate);
  f.out().Text("new").EndLine();
  f.Close();
  EXPECT_EQ(orvel::ReadFileBytes(Path("1.PRN")), "new\r\n");
}

TEST_F(FilesTest, FailuresNameTheFileAndTheReason) {
  const std::string missing_dir = Path("AAA/QX.S");
  try {
    orvel::ReportFile f(missing_dir, orvel::FileMode::kAppend);
    FAIL() << "opened a file in a missing directory";
  } catch (const orvel::FatalError& e) {
    EXPECT_EQ(e.file(), missing_dir);
    EXPECT_EQ(e.reason(), "No such file or directory");
  }
  EXPECT_THROW(orvel::ReadFileBytes(Path("DATA/0_z.dat")), orvel::FatalError);
}

TEST_F(FilesTest, LinesWrittenBeforeAFailureStay) {
  orvel::ReportFile f(Path("0KM.PRN"), orvel::FileMode::kAppend);
  f.out().Text("banner").EndLine();
  // Another file of the same block fails; the finished line is on disk.
  EXPECT_THROW(orvel::ReportFile(Path("AAA/QX.S"), orvel::FileMode::kAppend), orvel::FatalError);
  EXPECT_EQ(orvel::ReadFileBytes(Path("0KM.PRN")), "banner\r\n");
}

TEST_F(FilesTest, FullDiskIsAnError) {
  if (!fs::exists("/dev/full")) GTEST_SKIP() << "no /dev/full";
  orvel::ReportFile f("/dev/full", orvel::FileMode::kAppend);
  EXPECT_THROW(f.out().Text("x").EndLine(), orvel::FatalError);
}

// The file size limit of the process, with SIGXFSZ ignored, makes a write
// that crosses it short and the next one fail with EFBIG: the same course
// as a disk that fills, without a small file system to fill.
class FileSizeLimit {
 public:
  explicit FileSizeLimit(rlim_t bytes) {
    getrlimit(RLIMIT_FSIZE, &saved_);
    previous_handler_ = std::signal(SIGXFSZ, SIG_IGN);
    rlimit limit = saved_;
    limit.rlim_cur = bytes;
    setrlimit(RLIMIT_FSIZE, &limit);
  }
  ~FileSizeLimit() {
    setrlimit(RLIMIT_FSIZE, &saved_);
    std::signal(SIGXFSZ, previous_handler_);
  }

 private:
  rlimit saved_{};
  void (*previous_handler_)(int) = nullptr;
};

TEST_F(FilesTest, ALineIsWrittenWholeOrNotAtAll) {
  const std::string path = Path("0KM.PRN");
  const std::string before = std::string(1000, 'x') + "\r\n";
  std::ofstream(path, std::ios::binary) << before;
  std::string reason;
  {
    const FileSizeLimit limit(1024);
    orvel::ReportFile f(path, orvel::FileMode::kAppend);
    f.out().Text("short").EndLine();  // 1009 bytes: still within the limit
    try {
      // The name alone would still fit; with the rest of the line it does not.
      f.out().Text("Иванов"_cp).Zone().Number(1985).Number(7).EndLine();
      FAIL() << "a line past the file size limit was taken";
    } catch (const orvel::FatalError& e) {
      EXPECT_EQ(e.file(), path);
      reason = e.reason();
    }
  }
  EXPECT_EQ(reason, "File too large");
  EXPECT_EQ(orvel::ReadFileBytes(path), before + "short\r\n");
}

// A document (a chart sheet) is written whole: under a name that must be
// new, a name already taken leaves its file as it was; a write that fails
// leaves no half document behind.
TEST_F(FilesTest, AWholeDocumentUnderANewNameOrNotAtAll) {
  const std::string path = Path("chart-0001.pdf");
  EXPECT_TRUE(orvel::WriteWholeFile(path, "first", true));
  EXPECT_FALSE(orvel::WriteWholeFile(path, "second", true));
  EXPECT_EQ(orvel::ReadFileBytes(path), "first");
  // A dangling link takes the name too: nothing is written through it.
  const std::string link = Path("chart-0002.pdf");
  fs::create_symlink(Path("elsewhere.pdf"), link);
  EXPECT_FALSE(orvel::WriteWholeFile(link, "x", true));
  EXPECT_FALSE(fs::exists(Path("elsewhere.pdf")));
  // Not new: replaced.
  EXPECT_TRUE(orvel::WriteWholeFile(path, "third", false));
  EXPECT_EQ(orvel::ReadFileBytes(path), "third");
  {
    const FileSizeLimit limit(1000);
    try {
      orvel::WriteWholeFile(Path("big.svg"), std::string(5000, 'x'), true);
      FAIL() << "a document past the file size limit was taken";
    } catch (const orvel::FatalError& e) {
      EXPECT_EQ(e.file(), Path("big.svg"));
      EXPECT_EQ(e.reason(), "File too large");
    }
  }
  EXPECT_FALSE(fs::exists(Path("big.svg")));
  EXPECT_THROW(orvel::WriteWholeFile(Path("no/such/dir.pdf"), "x", false), orvel::FatalError);
}

// An export: the document takes the name only when whole, replacing the
// file there; a write that fails leaves the file that had the name as it
// was and nothing beside it; what is not a file is not replaced.
TEST_F(FilesTest, AReplacedDocumentIsThereWholeOrNotAtAll) {
  const std::string path = Path("charts.csv");
  orvel::ReplaceFileWhole(path, "first");
  orvel::ReplaceFileWhole(path, "second");
  EXPECT_EQ(orvel::ReadFileBytes(path), "second");
  {
    const FileSizeLimit limit(1000);
    try {
      orvel::ReplaceFileWhole(path, std::string(5000, 'x'));
      FAIL() << "a document past the file size limit was taken";
    } catch (const orvel::FatalError& e) {
      EXPECT_EQ(e.file(), path);
      EXPECT_EQ(e.reason(), "File too large");
    }
  }
  EXPECT_EQ(orvel::ReadFileBytes(path), "second");
  std::size_t files = 0;
  for ([[maybe_unused]] const auto& entry : fs::directory_iterator(dir_)) ++files;
  EXPECT_EQ(files, 1u) << "a temporary was left";

  const struct {
    std::string path;
    const char* reason;
  } refused[] = {
      {dir_.string(), "Is a directory"},
      {Path("no/such/dir.json"), "No such file or directory"},
  };
  for (const auto& r : refused) {
    try {
      orvel::ReplaceFileWhole(r.path, "x");
      ADD_FAILURE() << r.path << ": taken";
    } catch (const orvel::FatalError& e) {
      EXPECT_EQ(e.file(), r.path);
      EXPECT_EQ(e.reason(), r.reason);
    }
  }
  const std::string fifo = Path("fifo.aaf");
  ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
  EXPECT_THROW(orvel::ReplaceFileWhole(fifo, "x"), orvel::FatalError);
  EXPECT_TRUE(fs::is_fifo(fifo));
  orvel::ReplaceFileWhole("/dev/null", "into nothing");
  EXPECT_TRUE(fs::is_character_file("/dev/null"));
}

// Set aside, a report file is neither made nor written.
TEST_F(FilesTest, ReportFilesSetAsideTakeNothing) {
  orvel::SetReportFilesAside(true);
  {
    orvel::ReportFile f(Path("0KM.PRN"), orvel::FileMode::kAppend);
    f.out().Text("line").EndLine();
    orvel::ReportFile missing(Path("AAA/QX.S"), orvel::FileMode::kAppend);
    missing.out().Text("log").EndLine();
    missing.Close();
  }
  orvel::SetReportFilesAside(false);
  EXPECT_FALSE(fs::exists(Path("0KM.PRN")));
}

TEST_F(FilesTest, OnlyARegularFileOrACharacterDeviceIsTaken) {
  // A FIFO once held the program at its first append for ever; the alarm
  // ends the test if it waits.
  const std::string fifo = Path("0KM.PRN");
  ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
  alarm(10);
  for (const orvel::FileMode mode : {orvel::FileMode::kAppend, orvel::FileMode::kCreate}) {
    try {
      orvel::ReportFile f(fifo, mode);
      FAIL() << "a FIFO was opened as a report file";
    } catch (const orvel::FatalError& e) {
      EXPECT_EQ(e.file(), fifo);
      EXPECT_EQ(e.reason(), "not a regular file");
    }
  }
  // With a reader at the other end the FIFO opens, and is still refused.
  const int reader = open(fifo.c_str(), O_RDONLY | O_NONBLOCK);
  ASSERT_GE(reader, 0);
  EXPECT_THROW(orvel::ReportFile(fifo, orvel::FileMode::kAppend), orvel::FatalError);
  close(reader);
  // The star file is read only from a regular file.
  EXPECT_THROW(orvel::ReadFileBytes(fifo), orvel::FatalError);
  EXPECT_THROW(orvel::ReadFileBytes(dir_.string()), orvel::FatalError);
  EXPECT_THROW(orvel::ReadFileBytes("/dev/zero"), orvel::FatalError);
  alarm(0);
  EXPECT_THROW(orvel::ReportFile(dir_.string(), orvel::FileMode::kAppend), orvel::FatalError);

  orvel::ReportFile null("/dev/null", orvel::FileMode::kAppend);
  null.out().Text("into nothing").EndLine();
  null.Close();
}

// A run killed in the middle of a line left it without its CR LF: the next
// block starts on a line of its own, and nothing that was there goes.
TEST_F(FilesTest, ABlockAfterACutOffLineStartsOnALineOfItsOwn) {
  const struct {
    const char* before;
    const char* after;
  } cases[] = {
      {"", "new\r\n"},
      {"whole\r\n", "whole\r\nnew\r\n"},
      {"whole\r\nhalf a li", "whole\r\nhalf a li\r\nnew\r\n"},
      {"cut after its CR\r", "cut after its CR\r\nnew\r\n"},
      {"ended by LF alone\n", "ended by LF alone\nnew\r\n"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.before);
    std::ofstream(Path("QX.S"), std::ios::binary | std::ios::trunc) << c.before;
    orvel::ReportFile f(Path("QX.S"), orvel::FileMode::kAppend);
    EXPECT_EQ(f.out().Column(), 0);
    f.out().Text("new").EndLine();
    f.Close();
    EXPECT_EQ(orvel::ReadFileBytes(Path("QX.S")), c.after);
  }
}

// The lock of an open report file holds another process's block back until
// it is closed: a child's line, asked for while the parent's block is open,
// comes after the block's last line. The child is forked before the block
// opens (it shares no descriptor of it), starts when the parent writes to a
// pipe, and is seen waiting in /proc/locks, not guessed by sleeping.
TEST_F(FilesTest, AnotherProcessWaitsForTheBlock) {
  const std::string path = Path("0KM.PRN");
  int go[2];
  ASSERT_EQ(pipe(go), 0);
  const pid_t child = fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    char byte = 0;
    if (read(go[0], &byte, 1) != 1) _exit(2);
    try {
      orvel::ReportFile other(path, orvel::FileMode::kAppend);
      other.out().Text("the other process").EndLine();
      other.Close();
    } catch (...) {
      _exit(1);
    }
    _exit(0);
  }
  orvel::ReportFile block(path, orvel::FileMode::kAppend);
  block.out().Text("first line of the block").EndLine();
  if (orvel::testing::ReadAll("/proc/locks").find("FLOCK") == std::string::npos) {
    kill(child, SIGKILL);
    waitpid(child, nullptr, 0);
    GTEST_SKIP() << "no /proc/locks that lists the lock";
  }
  ASSERT_EQ(write(go[1], "g", 1), 1);
  const std::string waiting = "-> FLOCK  ADVISORY  WRITE " + std::to_string(child) + " ";
  while (orvel::testing::ReadAll("/proc/locks").find(waiting) == std::string::npos) {
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, WNOHANG), 0) << "the child ended without waiting for the lock";
    sched_yield();
  }
  block.out().Text("last line of the block").EndLine();
  block.Close();
  int status = -1;
  ASSERT_EQ(waitpid(child, &status, 0), child);
  EXPECT_EQ(status, 0);
  EXPECT_EQ(orvel::ReadFileBytes(path), "first line of the block\r\nlast line of the block\r\nthe other process\r\n");
  close(go[0]);
  close(go[1]);
}

// A second name for a file whose block is open in this process (0ZV.PRN made
// a link to 0KM.PRN) does not wait for the lock the process holds itself.
TEST_F(FilesTest, ASecondNameForAnOpenFileDoesNotWait) {
  fs::create_symlink("0KM.PRN", dir_ / "0ZV.PRN");
  alarm(10);
  orvel::ReportFile report(Path("0KM.PRN"), orvel::FileMode::kAppend);
  report.out().Text("report").EndLine();
  {
    orvel::ReportFile stars(Path("0ZV.PRN"), orvel::FileMode::kAppend);
    stars.out().Text("stars").EndLine();
    stars.Close();
  }
  report.Close();
  alarm(0);
  EXPECT_EQ(orvel::ReadFileBytes(Path("0KM.PRN")), "report\r\nstars\r\n");
}

}  // namespace
