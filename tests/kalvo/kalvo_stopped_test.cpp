// The real kalvo stopped, raced and fed an input that changes under it:
// whatever happens, "0text.txt" is an earlier output as it was or a whole new
// one. The moments are chosen by how far kalvo has read its input (its
// descriptor's offset in /proc), never by sleeping: kalvo is stopped there
// (SIGSTOP), and then killed, changed under or let go on.
#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <random>
#include <string>

#include <gtest/gtest.h>

#include "child_process.h"

namespace fs = std::filesystem;
using orvel::testing::ChildEnd;
using orvel::testing::OffsetIn;
using orvel::testing::StartChild;
using orvel::testing::WaitChild;

namespace {

std::string ReadFile(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

void WriteFile(const fs::path& path, const std::string& bytes) { std::ofstream(path, std::ios::binary) << bytes; }

// Numbered ASCII lines with CR LF, which kalvo copies unchanged, so a whole
// output equals its input and any mix of two shows.
std::string NumberedLines(char tag, std::size_t bytes) {
  std::string text;
  for (int n = 0; text.size() < bytes; ++n) text += tag + std::string(" line ") + std::to_string(n) + " of the text\r\n";
  return text;
}

const std::string kEarlier = "an earlier output\r\n";

class KalvoStopped : public testing::Test {
 protected:
  void SetUp() override {
    std::string pattern = (fs::temp_directory_path() / "kalvo-stopped-XXXXXX").string();
    ASSERT_NE(mkdtemp(pattern.data()), nullptr);
    dir_ = fs::canonical(pattern);
    input_ = dir_ / "0TEXt.doc";
  }
  void TearDown() override {
    fs::remove_all(dir_);
    fs::remove(dir_.string() + ".stderr");
  }

  pid_t Start() {
    orvel::testing::ChildSetup setup;
    setup.args = {KALVO_EXE};
    setup.cwd = dir_;
    setup.errors = (dir_.string() + ".stderr");
    return StartChild(setup);
  }
  std::string Errors() const { return ReadFile(dir_.string() + ".stderr"); }

  // Stops kalvo once it has read `at` bytes of its input (or has ended);
  // returns how far it had read when it stood still.
  long long StopAtRead(pid_t pid, long long at) const {
    orvel::testing::WaitFor(pid, [&] { return OffsetIn(pid, input_) >= at; });
    kill(pid, SIGSTOP);
    siginfo_t info{};
    waitid(P_PID, static_cast<id_t>(pid), &info, WSTOPPED | WEXITED | WNOWAIT);
    return info.si_code == CLD_STOPPED ? OffsetIn(pid, input_) : -1;
  }

  fs::path dir_, input_;
};

TEST_F(KalvoStopped, KilledAtAnyMomentLeavesTheEarlierOutputAsItWas) {
  const std::string text = NumberedLines('x', 24 << 20);
  WriteFile(input_, text);
  std::mt19937 random(5101);
  for (int round = 0; round < 12; ++round) {
    WriteFile(dir_ / "0text.txt", kEarlier);
    const pid_t pid = Start();
    const long long at = std::uniform_int_distribution<long long>(0, static_cast<long long>(text.size()) - 1)(random);
    const long long stood = StopAtRead(pid, at);
    kill(pid, SIGKILL);
    const ChildEnd end = WaitChild(pid);
    SCOPED_TRACE("killed after " + std::to_string(stood) + " bytes");
    const std::string output = ReadFile(dir_ / "0text.txt");
    if (end.signal == SIGKILL && stood >= 0 && stood < static_cast<long long>(text.size())) {
      EXPECT_TRUE(output == kEarlier) << "the earlier output changed (" << output.size() << " bytes)";
    } else {
      // It had read everything: the new output may already be in place.
      EXPECT_TRUE(output == kEarlier || output == text) << output.size() << " bytes";
    }
  }
}

// An input cut short, grown or rewritten while kalvo reads it is reported,
// and the earlier output stays.
TEST_F(KalvoStopped, AnInputChangedWhileReadIsRefused) {
  const struct {
    const char* name;
    void (*change)(const fs::path& input, std::size_t size);
  } cases[] = {
      {"cut short", [](const fs::path& input, std::size_t size) { fs::resize_file(input, size / 2); }},
      {"grown", [](const fs::path& input, std::size_t) { std::ofstream(input, std::ios::app) << "more\r\n"; }},
      {"rewritten in place",
       [](const fs::path& input, std::size_t) {
         std::fstream(input, std::ios::in | std::ios::out | std::ios::binary).write("y", 1);
       }},
  };
  const std::string text = NumberedLines('x', 8 << 20);
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // Stopped while it reads; on a busy machine it may have read to the end
    // before the stop lands (and put its whole output in place), and is
    // started once more on the earlier output.
    pid_t pid = -1;
    for (int attempt = 0; pid < 0 && attempt < 20; ++attempt) {
      WriteFile(dir_ / "0text.txt", kEarlier);
      WriteFile(input_, text);
      // An old modification time, so that the change is seen on a file
      // system whose clock moves in coarse steps.
      const timespec old[2] = {{946684800, 0}, {946684800, 0}};
      ASSERT_EQ(utimensat(AT_FDCWD, input_.c_str(), old, 0), 0);
      pid = Start();
      const long long stood = StopAtRead(pid, static_cast<long long>(text.size() / 4));
      if (stood >= 0 && stood < static_cast<long long>(text.size())) break;
      kill(pid, SIGKILL);
      WaitChild(pid);
      pid = -1;
    }
    ASSERT_GE(pid, 0) << "never stopped while reading";
    c.change(input_, text.size());
    kill(pid, SIGCONT);
    const ChildEnd end = WaitChild(pid);
    EXPECT_EQ(end.status, 1);
    EXPECT_EQ(Errors(), "kalvo: 0TEXt.doc: changed while being read\n");
    EXPECT_TRUE(ReadFile(dir_ / "0text.txt") == kEarlier) << "the earlier output changed";
  }
}

// A second run started while the first still reads, with the input replaced
// in between: both succeed and the output is the whole text of one input.
TEST_F(KalvoStopped, TwoOverlappingRunsWithTheInputReplacedLeaveOneWholeOutput) {
  const std::string first = NumberedLines('x', 8 << 20), second = NumberedLines('y', 5 << 20);
  for (const bool first_goes_on_at_once : {true, false}) {
    SCOPED_TRACE(first_goes_on_at_once ? "both running" : "the second ends first");
    WriteFile(input_, first);
    WriteFile(dir_ / "0text.txt", kEarlier);
    const pid_t a = Start();
    StopAtRead(a, static_cast<long long>(first.size() / 3));
    WriteFile(dir_ / "replacement", second);
    fs::rename(dir_ / "replacement", input_);
    const pid_t b = Start();
    ChildEnd b_end;
    if (!first_goes_on_at_once) b_end = WaitChild(b);
    kill(a, SIGCONT);
    const ChildEnd a_end = WaitChild(a);
    if (first_goes_on_at_once) b_end = WaitChild(b);
    EXPECT_EQ(a_end.status, 0);
    EXPECT_EQ(b_end.status, 0);
    const std::string output = ReadFile(dir_ / "0text.txt");
    EXPECT_TRUE(output == first || output == second) << output.size() << " bytes";
  }
}

}  // namespace
