// Several orvel processes on one working directory at once, and processes
// cut off: every line of a report or log file whole and there once, every
// block of a chart in one piece, screens and frames whole and never
// overwritten. The processes are the built orvel (fork and exec); a kill
// comes when enough has appeared on the disk, never after a sleep.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <random>
#include <set>
#include <string>
#include <vector>

#include "child_process.h"
#include "console/fatal.h"
#include "console/png_file.h"
#include "program/mode_menu.h"
#include "session.h"
#include "test_files.h"
#include "text/cp866.h"

namespace {

namespace fs = std::filesystem;
using orvel::testing::ChildEnd;
using orvel::testing::ChildSetup;
using orvel::testing::ReadAll;
using orvel::testing::StartChild;
using orvel::testing::WaitChild;

// A still chart of `who` (1 March 2000, 12.00 at the default town): its
// block in 0KM.PRN, its log line, the house headings and two screens.
std::string StillChart(const std::string& who) { return "\n1\n\n" + who + "\n2000\n3\n1\n12\n\n1\n\n0\n"; }

// A motion run by days of `who`: its chart, 2520 steps with a log line each,
// then a still chart of `who` and the end.
std::string DayMotion(const std::string& who) {
  return "\n1\n\n" + who + "\n2000\n3\n1\n12\n\n3\n\n2\n\n" + StillChart(who);
}
constexpr int kDayMotionLogLines = 1 + 2520 + 1;

// The lines of a report file without their CR LF; a line that is not
// ended, or holds a control byte (a NUL among them), fails the test.
std::vector<std::string> WholeLines(const fs::path& file) {
  const std::string bytes = ReadAll(file);
  std::vector<std::string> lines;
  std::size_t at = 0;
  while (at < bytes.size()) {
    const std::size_t end = bytes.find("\r\n", at);
    if (end == std::string::npos) {
      ADD_FAILURE() << file << ": the last line has no CR LF: " << bytes.substr(at);
      break;
    }
    lines.push_back(bytes.substr(at, end - at));
    for (const char c : lines.back())
      if (static_cast<unsigned char>(c) < 0x20 || c == 0x7F) {
        ADD_FAILURE() << file << ": a control byte " << int(c) << " in line " << lines.size();
        break;
      }
    at = end + 2;
  }
  return lines;
}

// The log lines by person. Each must be one record: the date and time, the
// person at the second print zone, one latitude and one longitude.
std::map<std::string, int> LogLinesByPerson(const fs::path& log) {
  static const std::string kLatitude = orvel::cp866::FromUtf8("Широта"),
                           kLongitude = orvel::cp866::FromUtf8("Долгота");
  std::map<std::string, int> count;
  for (const std::string& line : WholeLines(log)) {
    const bool record = line.size() > 28 && line[2] == '-' && line[5] == '-' && line[13] == ':' &&
                        line.find(kLatitude) != std::string::npos &&
                        line.find(kLatitude) == line.rfind(kLatitude) &&
                        line.find(kLongitude) == line.rfind(kLongitude) && line.find(':', 20) == std::string::npos;
    if (!record) {
      ADD_FAILURE() << "not one log record: " << line;
      continue;
    }
    ++count[line.substr(28, line.find(' ', 28) - 28)];
  }
  return count;
}

// How 0KM.PRN is made up, from a chart of a process of its own: the start
// banner's lines and a chart's title banner.
struct ReportShape {
  std::vector<std::string> start, title;
};

const ReportShape& Shape() {
  static const ReportShape shape = [] {
    const orvel::e2e::Session solo = orvel::e2e::RunScript(StillChart("SOLO"), "");
    const std::vector<std::string> lines = WholeLines(solo.work / "0KM.PRN");
    ReportShape s;
    if (lines.size() == 15) {
      s.start.assign(lines.begin(), lines.begin() + 2);
      s.title.assign(lines.begin() + 2, lines.begin() + 12);
    }
    return s;
  }();
  return shape;
}

bool LinesAt(const std::vector<std::string>& lines, std::size_t at, const std::vector<std::string>& part) {
  return at + part.size() <= lines.size() && std::equal(part.begin(), part.end(), lines.begin() + static_cast<long>(at));
}

// The charts of 0KM.PRN by person; fails where a block is broken into.
std::map<std::string, int> ChartBlocksByPerson(const fs::path& report) {
  const ReportShape& shape = Shape();
  EXPECT_EQ(shape.title.size(), 10u);
  const std::string made = std::string(19, ' ') + orvel::cp866::FromUtf8("ГОРОСКОП СОСТАВЛЕН ");
  const std::vector<std::string> lines = WholeLines(report);
  std::map<std::string, int> count;
  for (std::size_t at = 0; at < lines.size();) {
    if (LinesAt(lines, at, shape.start)) {
      at += shape.start.size();
    } else if (LinesAt(lines, at, shape.title) && at + 13 <= lines.size() && lines[at + 10].rfind("  ", 0) == 0 &&
               lines[at + 11].empty() && lines[at + 12].rfind(made, 0) == 0) {
      ++count[lines[at + 10].substr(2, lines[at + 10].find(' ', 2) - 2)];
      at += 13;
    } else {
      ADD_FAILURE() << report << " broken into at line " << at + 1 << ": " << lines[at];
      break;
    }
  }
  return count;
}

// How many whole headings a house file holds; fails when it is not made of
// whole headings only.
int HeadingsIn(const fs::path& work, int house) {
  std::string heading;
  for (const auto& [h, line] : orvel::HouseHeadings())
    if (h == house) heading += std::string(line) + "\r\n";
  const std::string bytes = ReadAll(work / (std::to_string(house) + ".PRN"));
  int n = 0;
  for (std::size_t at = 0; at < bytes.size(); at += heading.size(), ++n) {
    if (bytes.compare(at, heading.size(), heading) != 0) {
      ADD_FAILURE() << house << ".PRN: heading " << n + 1 << " is broken into";
      return n;
    }
  }
  return n;
}

// Every PNG of the directory whose name starts with `stem` reads back whole
// at the screen's size; their names.
std::set<std::string> WholePictures(const fs::path& dir, const std::string& stem) {
  std::set<std::string> names;
  std::error_code error;
  for (const auto& entry : fs::directory_iterator(dir, error)) {
    const std::string name = entry.path().filename().string();
    if (name.rfind(stem, 0) != 0 || entry.path().extension() != ".png") continue;
    names.insert(name);
    try {
      const auto picture = orvel::console::ReadIndexedPng(entry.path().string());
      EXPECT_EQ(picture.width, 640) << name;
    } catch (const orvel::FatalError& e) {
      ADD_FAILURE() << name << " is not a whole PNG: " << e.what();
    }
  }
  return names;
}

// The screens a process named on standard error.
std::vector<std::string> ScreensNamed(const std::string& err) {
  std::vector<std::string> names;
  const std::string tag = "orvel: graphics screen in ";
  for (const std::string& line : orvel::testing::Lines(err))
    if (line.rfind(tag, 0) == 0) names.push_back(line.substr(tag.size()));
  return names;
}

class SharedFiles : public ::testing::Test {
 protected:
  void SetUp() override {
    char tmpl[] = "/tmp/orvel-shared-XXXXXX";
    ASSERT_NE(mkdtemp(tmpl), nullptr);
    root_ = tmpl;
  }
  void TearDown() override {
    if (std::getenv("ORVEL_E2E_KEEP") != nullptr) return;
    std::error_code ignored;
    fs::remove_all(root_, ignored);
  }

  // A working directory with AAA/ and DATA/.
  fs::path NewWork(const std::string& name) {
    const fs::path work = root_ / name;
    fs::create_directories(work / "AAA");
    fs::create_directories(work / "DATA");
    return work;
  }

  // Starts orvel on the terminal in `work` with the answers; its input,
  // transcript and messages lie beside the working directory as
  // <work>.<name>.in, .out and .err.
  pid_t Start(const fs::path& work, const std::string& name, const std::string& answers, ChildSetup setup = {}) {
    const std::string files = work.string() + "." + name;
    std::ofstream(files + ".in", std::ios::binary) << answers;
    if (setup.args.empty()) setup.args = {ORVEL_BINARY, "--terminal"};
    setup.cwd = work;
    setup.input = files + ".in";
    setup.output = files + ".out";
    setup.errors = files + ".err";
    setup.environment.push_back("TZ=UTC");
    return StartChild(setup);
  }
  std::string Errors(const fs::path& work, const std::string& name) const {
    return ReadAll(work.string() + "." + name + ".err");
  }

  fs::path root_;
};

// Eight processes at once, four still charts and four motion runs by days,
// three rounds on one working directory: every log line there once and
// whole, every chart's block of 0KM.PRN and every house heading in one
// piece, every screen whole under a name of its own.
TEST_F(SharedFiles, EightProcessesAtOnceKeepEveryLineAndBlockWhole) {
  const fs::path work = NewWork("eight");
  std::map<std::string, int> log_lines, chart_blocks;
  int headings = 0;
  std::vector<std::string> screens;
  for (int round = 1; round <= 3; ++round) {
    std::vector<std::pair<std::string, pid_t>> running;
    for (int i = 1; i <= 4; ++i) {
      const std::string still = "R" + std::to_string(round) + "S" + std::to_string(i);
      const std::string moving = "R" + std::to_string(round) + "M" + std::to_string(i);
      running.emplace_back(still, Start(work, still, StillChart(still)));
      running.emplace_back(moving, Start(work, moving, DayMotion(moving)));
      log_lines[still] = 1;
      log_lines[moving] = kDayMotionLogLines;
      chart_blocks[still] = 1;
      chart_blocks[moving] = 2;
      headings += 1 + 2;
    }
    for (const auto& [name, pid] : running) {
      const ChildEnd end = WaitChild(pid);
      EXPECT_EQ(end.status, 0) << name << ": " << Errors(work, name);
      for (const std::string& screen : ScreensNamed(Errors(work, name))) screens.push_back(screen);
    }
    SCOPED_TRACE("round " + std::to_string(round));
    EXPECT_EQ(LogLinesByPerson(work / "AAA" / "QX.S"), log_lines);
    EXPECT_EQ(ChartBlocksByPerson(work / "0KM.PRN"), chart_blocks);
    for (int house = 1; house <= 12; ++house) EXPECT_EQ(HeadingsIn(work, house), headings) << house << ".PRN";
  }
  // Each screen under its own name: none written over another.
  const std::set<std::string> named(screens.begin(), screens.end());
  EXPECT_EQ(named.size(), screens.size()) << "a screen name was given twice";
  EXPECT_EQ(WholePictures(work, "screen-"), named);
}

// One process on a file size limit beside four motion runs, with SIGXFSZ
// ignored and at its default: it ends with status 1 naming the log, and no
// line of the others is lost, torn or padded with NUL bytes.
TEST_F(SharedFiles, AProcessPastTheFileSizeLimitTakesNoLineOfTheOthers) {
  for (const bool ignored : {true, false}) {
    SCOPED_TRACE(ignored ? "SIGXFSZ ignored" : "SIGXFSZ at its default");
    const fs::path work = NewWork(ignored ? "limit-ignored" : "limit-default");
    std::vector<std::pair<std::string, pid_t>> others;
    for (int i = 1; i <= 4; ++i) {
      const std::string name = "M" + std::to_string(i);
      others.emplace_back(name, Start(work, name, DayMotion(name)));
    }
    ChildSetup limited;
    limited.file_size_limit = 128 * 1024;  // the log crosses it while all run
    limited.file_size_signal_ignored = ignored;
    const ChildEnd end = WaitChild(Start(work, "LIMITED", DayMotion("LIMITED"), limited));
    EXPECT_EQ(end.status, 1);
    EXPECT_NE(Errors(work, "LIMITED").find("orvel: AAA/QX.S: File too large"), std::string::npos)
        << Errors(work, "LIMITED");
    for (const auto& [name, pid] : others) EXPECT_EQ(WaitChild(pid).status, 0) << name << ": " << Errors(work, name);
    std::map<std::string, int> lines = LogLinesByPerson(work / "AAA" / "QX.S");
    lines.erase("LIMITED");
    EXPECT_EQ(lines, (std::map<std::string, int>{
                         {"M1", kDayMotionLogLines}, {"M2", kDayMotionLogLines}, {"M3", kDayMotionLogLines},
                         {"M4", kDayMotionLogLines}}));
    ChartBlocksByPerson(work / "0KM.PRN");
  }
}

// Motion runs that save their frames, killed when a chosen number of frames
// has appeared: no half picture is left, the numbers go on after the killed
// run's, and the log takes the next chart's line whole.
TEST_F(SharedFiles, RunsKilledWhileSavingFramesLeaveOnlyWholeOnes) {
  const fs::path work = NewWork("killed");
  const auto frames = [&] {
    std::error_code error;
    int n = 0;
    for (const auto& entry : fs::directory_iterator(work / "frames", error)) n += entry.path().extension() == ".png";
    return n;
  };
  std::mt19937 random(1602);
  ChildSetup with_frames;
  with_frames.args = {ORVEL_BINARY, "--terminal", "--frames", "frames"};
  int before = 0;
  for (int kill_number = 1; kill_number <= 3; ++kill_number) {
    const std::string name = "K" + std::to_string(kill_number);
    const pid_t pid = Start(work, name, DayMotion(name), with_frames);
    const int at = before + std::uniform_int_distribution<int>(1, 400)(random);
    EXPECT_TRUE(orvel::testing::WaitFor(pid, [&] { return frames() >= at; })) << name << " ended first";
    kill(pid, SIGKILL);
    EXPECT_EQ(WaitChild(pid).signal, SIGKILL);
    before = static_cast<int>(WholePictures(work / "frames", "frame-").size());
    EXPECT_GE(before, at);
  }
  WholePictures(work, "screen-");
  EXPECT_EQ(WaitChild(Start(work, "AFTER", StillChart("AFTER"))).status, 0);
  EXPECT_EQ(LogLinesByPerson(work / "AAA" / "QX.S")["AFTER"], 1);
  ChartBlocksByPerson(work / "0KM.PRN");
}

// Three motion runs fill a small file system of their own (a tmpfs in a
// mount namespace of the test's own, where one can be had): every line
// stays whole, with no NUL byte before, after or inside, and every screen
// is whole.
TEST_F(SharedFiles, ProcessesFillingADiskLeaveWholeLines) {
  constexpr int kFillers = 6;
  std::string script = "mount -t tmpfs -o size=192k tmpfs disk || exit 1; touch mounted; cd disk || exit 1; mkdir AAA DATA; ";
  for (int i = 1; i <= kFillers; ++i) {
    const std::string name = "D" + std::to_string(i);
    std::ofstream(root_ / (name + ".in"), std::ios::binary) << DayMotion(name);
    script += "{ TZ=UTC '" ORVEL_BINARY "' --terminal < ../" + name + ".in > ../" + name + ".out 2> ../" + name +
              ".err; echo $? > ../" + name + ".status; } & ";
  }
  script += "wait; cp -a . ../after";
  ChildSetup setup;
  setup.args = {"/usr/bin/unshare", "-rm", "/bin/sh", "-c", script};
  setup.cwd = root_;
  setup.errors = (root_ / "unshare.err").string();
  fs::create_directories(root_ / "disk");
  WaitChild(StartChild(setup));
  if (!fs::exists(root_ / "mounted")) GTEST_SKIP() << "no tmpfs to be had: " << ReadAll(root_ / "unshare.err");
  int full = 0;
  for (int i = 1; i <= kFillers; ++i) {
    const std::string name = "D" + std::to_string(i);
    const std::string err = ReadAll(root_ / (name + ".err"));
    const int status = std::atoi(ReadAll(root_ / (name + ".status")).c_str());
    EXPECT_TRUE(status == 0 || (status == 1 && err.find(": No space left on device") != std::string::npos)) << err;
    full += status == 1;
  }
  EXPECT_GT(full, 0) << "the disk never filled";
  const fs::path after = root_ / "after";
  LogLinesByPerson(after / "AAA" / "QX.S");
  for (const auto& entry : fs::directory_iterator(after))
    if (entry.path().extension() == ".PRN") WholeLines(entry.path());
  WholePictures(after, "screen-");
}

}  // namespace
