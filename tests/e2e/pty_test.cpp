// The built orvel on a pseudo-terminal, as an operator at a terminal types:
// each answer is sent once the program has gone quiet at its prompt, keys as
// the terminal sends them (Left is ESC [ D, ...). The answers of the e2e
// case default_town_summer give a whole chart; the person's name is typed
// with line editing, and the report and log files must hold the edited
// name and no escape byte.
#include <gtest/gtest.h>
#include <poll.h>
#include <pty.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "test_files.h"
#include "text/cp866.h"

namespace {

namespace fs = std::filesystem;
using orvel::testing::Lines;
using orvel::testing::ReadAll;
using namespace std::chrono_literals;

const std::string kLeft = "\x1b[D", kRight = "\x1b[C", kHome = "\x1b[H", kEnd = "\x1b[F", kDelete = "\x1b[3~",
                  kUp = "\x1b[A";

// orvel --terminal on a pseudo-terminal in a fresh working directory.
class OnTerminal {
 public:
  // With `output_to_file`, standard output goes to a file and only the input
  // is the terminal.
  explicit OnTerminal(bool output_to_file = false) {
    char tmpl[] = "/tmp/orvel-pty-XXXXXX";
    work_ = mkdtemp(tmpl);
    fs::create_directory(work_ / "AAA");
    fs::create_directory(work_ / "DATA");
    winsize size{25, 80, 0, 0};
    pid_ = forkpty(&master_, nullptr, nullptr, &size);
    if (pid_ == 0) {
      if (chdir(work_.c_str()) != 0) _exit(127);
      setenv("TERM", "xterm", 1);
      if (output_to_file && !freopen("out.txt", "w", stdout)) _exit(127);
      setenv("ASAN_OPTIONS", "verify_asan_link_order=0", 1);
      execl(ORVEL_BINARY, ORVEL_BINARY, "--terminal", static_cast<char*>(nullptr));
      _exit(127);
    }
  }
  ~OnTerminal() {
    if (master_ >= 0) close(master_);
    if (pid_ > 0) {
      kill(pid_, SIGKILL);
      waitpid(pid_, nullptr, 0);
    }
    fs::remove_all(work_);
  }

  // Reads what the program writes until it has been quiet for a while (it
  // waits at a prompt) or has ended; false when it ended.
  bool Settle() {
    const auto until = std::chrono::steady_clock::now() + 10s;
    while (std::chrono::steady_clock::now() < until) {
      pollfd p{master_, POLLIN, 0};
      if (poll(&p, 1, 200) == 0) return true;
      char buf[4096];
      const ssize_t n = read(master_, buf, sizeof buf);
      if (n <= 0) return false;
      screen_.append(buf, static_cast<std::size_t>(n));
    }
    return true;
  }

  void Type(const std::string& keys) {
    ASSERT_EQ(write(master_, keys.data(), keys.size()), static_cast<ssize_t>(keys.size()));
  }

  // Each answer at its prompt, Enter after it.
  void Answer(const std::vector<std::string>& answers) {
    for (const std::string& a : answers) {
      if (!Settle()) return;
      Type(a + "\r");
    }
    Settle();
  }

  const fs::path& work() const { return work_; }
  const std::string& screen() const { return screen_; }

 private:
  fs::path work_;
  pid_t pid_ = -1;
  int master_ = -1;
  std::string screen_;
};

struct EditCase {
  const char* name;
  bool output_to_file;
  std::string keys;  // what is typed at the person prompt
  const char* name_written;
};

TEST(Pty, LineEditingGivesTheEditedAnswerAndNoEscapeReachesAFile) {
  const fs::path chart = fs::path(E2E_CASES_DIR) / "default_town_summer";
  const std::vector<std::string> answers = Lines(ReadAll(chart / "input"));
  ASSERT_EQ(answers[3], "Иванов Пётр");  // the person prompt's answer
  const EditCase cases[] = {
      {"left then a letter", false, "Иванов" + kLeft + "Z", "ИваноZв"},
      {"left and right", false, "Ивнов" + kLeft + kLeft + kLeft + "а" + kRight + kRight + kRight + " Пётр",
       "Иванов Пётр"},
      {"home, end and delete", false, "Иxванов" + kHome + kRight + kDelete + kEnd + " Пётр", "Иванов Пётр"},
      // Typed at a terminal, shown elsewhere: no line editing, and the keys'
      // sequences are dropped.
      {"output elsewhere", true, "Иванов" + kLeft + "Z" + kHome + "\x01", "ИвановZ"},
  };
  for (const EditCase& c : cases) {
    SCOPED_TRACE(c.name);
    OnTerminal terminal(c.output_to_file);
    std::vector<std::string> typed = answers;
    typed[3] = c.keys;
    terminal.Answer(typed);
    const std::string report = ReadAll(terminal.work() / "0KM.PRN");
    const std::string log = ReadAll(terminal.work() / "AAA" / "QX.S");
    const std::string name = orvel::cp866::FromUtf8(c.name_written);
    EXPECT_NE(report.find(name), std::string::npos) << orvel::cp866::ToUtf8(report);
    EXPECT_NE(log.find(name), std::string::npos) << orvel::cp866::ToUtf8(log);
    for (const std::string* file : {&report, &log}) {
      EXPECT_EQ(file->find('\x1b'), std::string::npos) << "an escape byte in a file";
    }
  }
}

// Up brings back the answer before: the month (7) given again as the day.
TEST(Pty, UpGivesTheAnswerBefore) {
  const fs::path chart = fs::path(E2E_CASES_DIR) / "default_town_summer";
  std::vector<std::string> answers = Lines(ReadAll(chart / "input"));
  ASSERT_EQ(answers[5], "7");  // the month; the day follows
  answers[6] = kUp;
  OnTerminal terminal;
  terminal.Answer(answers);
  const std::string report = orvel::cp866::ToUtf8(ReadAll(terminal.work() / "0KM.PRN"));
  EXPECT_NE(report.find(" 7  7  1985"), std::string::npos) << report;
}

}  // namespace
