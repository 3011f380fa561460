// Runs the real kalvo executable in a fresh working directory and compares
// "0text.txt" byte for byte.
#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "kalvo/recode.h"

namespace fs = std::filesystem;
using namespace std::string_literals;

namespace {

std::string ReadFile(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

void WriteFile(const fs::path& path, const std::string& bytes) {
  std::ofstream(path, std::ios::binary) << bytes;
}

struct RunResult {
  int exit_status = -1;
  std::string stdout_text;
  std::string stderr_text;
};

class KalvoRun : public testing::Test {
 protected:
  void SetUp() override {
    std::string pattern = (fs::temp_directory_path() / "kalvo-test-XXXXXX").string();
    ASSERT_NE(mkdtemp(pattern.data()), nullptr);
    dir_ = pattern;
  }
  void TearDown() override { fs::remove_all(dir_); }

  // Runs kalvo with dir_ as its working directory, stdout and stderr into
  // files outside the tree that kalvo sees.
  RunResult Run(std::vector<std::string> args = {}) {
    const fs::path out_path = dir_.string() + ".stdout";
    const fs::path err_path = dir_.string() + ".stderr";
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addchdir_np(&actions, dir_.c_str());
    posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, out_path.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, err_path.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    args.insert(args.begin(), KALVO_EXE);
    std::vector<char*> argv;
    for (std::string& a : args) argv.push_back(a.data());
    argv.push_back(nullptr);
    pid_t pid = 0;
    RunResult result;
    const int spawn_error = posix_spawn(&pid, KALVO_EXE, &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    EXPECT_EQ(spawn_error, 0);
    if (spawn_error != 0) return result;
    int status = 0;
    EXPECT_EQ(waitpid(pid, &status, 0), pid);
    result.exit_status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    result.stdout_text = ReadFile(out_path);
    result.stderr_text = ReadFile(err_path);
    fs::remove(out_path);
    fs::remove(err_path);
    return result;
  }

  fs::path dir_;
};

struct ConversionCase {
  const char* name;
  std::string input;
  std::string expected;
  std::optional<std::string> old_output = std::nullopt;  // "0text.txt" before the run
};

TEST_F(KalvoRun, ConvertsFixtures) {
  // A line whose CR is the last byte of the first read block and whose LF
  // starts the second one.
  const std::string long_line(kalvo::kReadBlockBytes - 1, '\x80');
  const std::string long_line_1251(kalvo::kReadBlockBytes - 1, '\xC0');
  std::string box_drawing;  // bytes 176..223
  for (int b = 176; b <= 223; ++b) box_drawing += static_cast<char>(b);

  const ConversionCase cases[] = {
      // ASCII is copied unchanged.
      {"ascii", "Hello, world\r\n  1 + 2 = 3\r\n", "Hello, world\r\n  1 + 2 = 3\r\n"},
      // Fir tree with capital and small Yo: both letters re-encoded (capital
      // Yo is A8 in code page 1251, not the F0 of small er).
      {"fir_tree", "\xF0\xAB\xAA\xA0\x20\xF1\xAB\xAA\xA0\r\n", "\xA8\xEB\xEA\xE0\x20\xB8\xEB\xEA\xE0\r\n"},
      // The Ukrainian and Belarusian letters and the signs that code page
      // 1251 holds: Є є Ї ї Ў ў ° · № ¤ and the no-break space; ∙ √ ■ are
      // copied.
      {"other_letters_and_signs", "\xF2\xF3\xF4\xF5\xF6\xF7\xF8\xFA\xFC\xFD\xFF|\xF9\xFB\xFE\r\n",
       "\xAA\xBA\xAF\xBF\xA1\xA2\xB0\xB7\xB9\xA4\xA0|\xF9\xFB\xFE\r\n"},
      // Pseudo-graphics 176..223 pass through.
      {"box_drawing", box_drawing + "\r\n", box_drawing + "\r\n"},
      // No lines in, no lines out.
      {"empty", "", ""},
      // Lone LF ends a line; the last line has no terminator; empty lines stay.
      {"lone_lf_and_last_line", "\x8F\xE0\xA8\n\r\n\nend", "\xCF\xF0\xE8\r\n\r\n\r\nend\r\n"},
      // A CR that is not before an LF is data.
      {"lone_cr_kept", "a\rb\r\n", "a\rb\r\n"},
      {"crlf_across_blocks", long_line + "\r\nx", long_line_1251 + "\r\nx\r\n"},
      // An existing longer output is truncated.
      {"old_output_truncated", "a\r\n", "a\r\n", "an older and much longer text\r\n"},
  };
  for (const ConversionCase& c : cases) {
    SCOPED_TRACE(c.name);
    fs::remove(dir_ / "0text.txt");
    WriteFile(dir_ / "0TEXt.doc", c.input);
    if (c.old_output) WriteFile(dir_ / "0text.txt", *c.old_output);
    const RunResult run = Run();
    EXPECT_EQ(run.exit_status, 0);
    EXPECT_EQ(run.stderr_text, "");
    EXPECT_TRUE(ReadFile(dir_ / "0text.txt") == c.expected) << "output differs";
  }
}

TEST_F(KalvoRun, MissingInputIsReportedAndNoOutputIsCreated) {
  const RunResult run = Run();
  EXPECT_EQ(run.exit_status, 1);
  EXPECT_EQ(run.stderr_text, "kalvo: 0TEXt.doc: No such file or directory\n");
  EXPECT_FALSE(fs::exists(dir_ / "0text.txt"));  // input is opened first
}

// An input that is missing or cannot be read (a directory opens, but
// reading it fails) is reported, and an output of an earlier run is left as
// it was.
TEST_F(KalvoRun, InputErrorLeavesAnEarlierOutputUnchanged) {
  const std::string earlier = "\xCF\xF0\xE8\r\nan earlier output\r\n";
  const struct {
    const char* name;
    bool input_is_directory;
    const char* message;
  } cases[] = {
      {"missing", false, "kalvo: 0TEXt.doc: No such file or directory\n"},
      {"directory", true, "kalvo: 0TEXt.doc: Is a directory\n"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    fs::remove_all(dir_ / "0TEXt.doc");
    if (c.input_is_directory) fs::create_directory(dir_ / "0TEXt.doc");
    WriteFile(dir_ / "0text.txt", earlier);
    const RunResult run = Run();
    EXPECT_EQ(run.exit_status, 1);
    EXPECT_EQ(run.stderr_text, c.message);
    EXPECT_TRUE(ReadFile(dir_ / "0text.txt") == earlier) << "the earlier output changed";
  }
}

// An output name that leads to the input itself (a link, a hard link) is
// refused before anything is written: the text stays as it was.
TEST_F(KalvoRun, AnOutputThatIsTheInputIsRefused) {
  const std::string text = "\x8F\xE0\xA8\r\n";
  for (const bool hard : {false, true}) {
    SCOPED_TRACE(hard ? "hard link" : "symbolic link");
    fs::remove(dir_ / "0text.txt");
    WriteFile(dir_ / "0TEXt.doc", text);
    if (hard) {
      fs::create_hard_link(dir_ / "0TEXt.doc", dir_ / "0text.txt");
    } else {
      fs::create_symlink("0TEXt.doc", dir_ / "0text.txt");
    }
    const RunResult run = Run();
    EXPECT_EQ(run.exit_status, 1);
    EXPECT_EQ(run.stderr_text, "kalvo: 0text.txt: is the input 0TEXt.doc itself; nothing written\n");
    EXPECT_TRUE(ReadFile(dir_ / "0TEXt.doc") == text) << "the input changed";
  }
}

// --help and --version answer on stdout; anything else that is not one or
// two file names is refused with the usage (status 2). None of them touches
// the files.
TEST_F(KalvoRun, ArgumentsAnswerOrAreRefused) {
  const struct {
    std::vector<std::string> args;
    int status;
    std::string stdout_starts;
    std::string stderr_starts;
  } cases[] = {
      {{"--help"}, 0, "usage: kalvo [INPUT [OUTPUT]]\n", ""},
      {{"--version"}, 0, "kalvo " KALVO_VERSION "\n", ""},
      {{"-x"}, 2, "", "kalvo: unknown option -x\nusage: kalvo [INPUT [OUTPUT]]\n"},
      {{"--help", "--version"}, 2, "", "kalvo: --help stands alone\nusage: kalvo"},
      {{"0TEXt.doc", "a.txt", "b.txt"}, 2, "", "kalvo: one input and one output at most: b.txt\nusage: kalvo"},
      {{"0TEXt.doc", "-o"}, 2, "", "kalvo: unknown option -o\nusage: kalvo"},
  };
  WriteFile(dir_ / "0TEXt.doc", "a\r\n");
  for (const auto& c : cases) {
    SCOPED_TRACE(c.args.back());
    const RunResult run = Run(c.args);
    EXPECT_EQ(run.exit_status, c.status);
    EXPECT_EQ(run.stdout_text.substr(0, c.stdout_starts.size()), c.stdout_starts);
    EXPECT_EQ(run.stderr_text.substr(0, c.stderr_starts.size()), c.stderr_starts);
    EXPECT_EQ(c.status == 0 ? run.stderr_text : run.stdout_text, "");
    for (const char* made : {"0text.txt", "a.txt", "b.txt", "0TEXt.txt"}) EXPECT_FALSE(fs::exists(dir_ / made)) << made;
  }
}

// kalvo INPUT writes INPUT's name with .txt in the place of its ending
// beside it; kalvo INPUT OUTPUT writes OUTPUT; "--" lets a name begin with
// "-". The same whole-or-nothing replacement and the same messages, naming
// the files given.
TEST_F(KalvoRun, NamedInputAndOutput) {
  fs::create_directory(dir_ / "reports");
  WriteFile(dir_ / "0KM.PRN", "\x8F\xE0\xA8\r\n");
  WriteFile(dir_ / "reports" / "0KM.PRN", "\xF0\r\n");
  WriteFile(dir_ / "notes", "\xA0\n");
  WriteFile(dir_ / "-dash.doc", "\xA1\n");
  const struct {
    std::vector<std::string> args;
    const char* output;  // in dir_
    std::string expected;
  } cases[] = {
      {{"0KM.PRN"}, "0KM.txt", "\xCF\xF0\xE8\r\n"},
      {{"reports/0KM.PRN"}, "reports/0KM.txt", "\xA8\r\n"},
      {{"notes"}, "notes.txt", "\xE0\r\n"},
      {{"0KM.PRN", "reports/out.1251"}, "reports/out.1251", "\xCF\xF0\xE8\r\n"},
      {{"--", "-dash.doc"}, "-dash.txt", "\xE1\r\n"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.output);
    const RunResult run = Run(c.args);
    EXPECT_EQ(run.exit_status, 0) << run.stderr_text;
    EXPECT_EQ(run.stderr_text, "");
    EXPECT_TRUE(ReadFile(dir_ / c.output) == c.expected) << "output differs";
  }
  EXPECT_FALSE(fs::exists(dir_ / "0text.txt"));
  EXPECT_TRUE(ReadFile(dir_ / "0KM.PRN") == "\x8F\xE0\xA8\r\n") << "the input changed";

  // A missing input is named and leaves the output there as it was; an
  // output that would be the input itself is refused.
  WriteFile(dir_ / "gone.txt", "earlier\r\n");
  RunResult run = Run({"gone.doc"});
  EXPECT_EQ(run.exit_status, 1);
  EXPECT_EQ(run.stderr_text, "kalvo: gone.doc: No such file or directory\n");
  EXPECT_TRUE(ReadFile(dir_ / "gone.txt") == "earlier\r\n");
  WriteFile(dir_ / "same.txt", "\x80\r\n");
  run = Run({"same.txt"});
  EXPECT_EQ(run.exit_status, 1);
  EXPECT_EQ(run.stderr_text, "kalvo: same.txt: is the input same.txt itself; nothing written\n");
  EXPECT_TRUE(ReadFile(dir_ / "same.txt") == "\x80\r\n");
  // Nothing of a run is left beside its output.
  EXPECT_EQ(std::distance(fs::directory_iterator(dir_ / "reports"), fs::directory_iterator()), 3);
}

// The new text takes the place of the file that "0text.txt" leads to, with
// that file's permissions: a symbolic link keeps leading there.
TEST_F(KalvoRun, TheOutputsLinkAndPermissionsStay) {
  WriteFile(dir_ / "0TEXt.doc", "\x8F\xE0\xA8\r\n");
  fs::create_directory(dir_ / "texts");
  WriteFile(dir_ / "texts" / "target.txt", "an earlier output\r\n");
  fs::permissions(dir_ / "texts" / "target.txt", fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read);
  fs::create_symlink("texts/target.txt", dir_ / "0text.txt");
  const RunResult run = Run();
  EXPECT_EQ(run.exit_status, 0);
  EXPECT_EQ(run.stderr_text, "");
  EXPECT_TRUE(fs::is_symlink(dir_ / "0text.txt"));
  EXPECT_TRUE(ReadFile(dir_ / "texts" / "target.txt") == "\xCF\xF0\xE8\r\n");
  EXPECT_EQ(fs::status(dir_ / "texts" / "target.txt").permissions(),
            fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read);
  // Nothing else is left beside it.
  EXPECT_EQ(std::distance(fs::directory_iterator(dir_ / "texts"), fs::directory_iterator()), 1);
}

TEST_F(KalvoRun, OutputThatCannotBeCreatedIsReported) {
  WriteFile(dir_ / "0TEXt.doc", "a\r\n");
  fs::create_directory(dir_ / "0text.txt");
  const RunResult run = Run();
  EXPECT_EQ(run.exit_status, 1);
  EXPECT_EQ(run.stderr_text, "kalvo: 0text.txt: Is a directory\n");
}

TEST_F(KalvoRun, FullDiskIsReported) {
  WriteFile(dir_ / "0TEXt.doc", "a\r\n");
  fs::create_symlink("/dev/full", dir_ / "0text.txt");  // every write fails with ENOSPC
  const RunResult run = Run();
  EXPECT_EQ(run.exit_status, 1);
  EXPECT_EQ(run.stderr_text, "kalvo: 0text.txt: No space left on device\n");
}

}  // namespace
