#include "console/files.h"

#include <gtest/gtest.h>
#include <fcntl.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "console/cp866.h"
#include "console/fatal.h"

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

}  // namespace
