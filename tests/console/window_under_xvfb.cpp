// The built orvel in a real window under Xvfb. A small shell session runs
// orvel --window and carries out xdotool commands that the test sends it one
// by one; the X server's own framebuffer (Xvfb -fbdir, an XWD file) is read
// for the pixels. Where the picture stands in the window is found from the
// window's geometry; each pixel of the 640 x 480 picture is looked for at
// the centre of where the window scales it to, so one check serves a whole
// scale and a nearest-neighbour one. The text the window should show is
// taken from orvel --terminal given the same answers. The window's
// properties are read with xprop. Skipped without xvfb-run, xauth, xdotool
// or xprop; every wait is bounded.
#include <gtest/gtest.h>
#include <png.h>
#include <sys/stat.h>
#include <unistd.h>

#include <csignal>
#include <cstdint>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <optional>
#include <regex>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "console/font.h"
#include "console/screen_model.h"
#include "output/sheet/sheet_layout.h"
#include "test_files.h"
#include "text/cp866.h"

namespace {

namespace fs = std::filesystem;
using orvel::testing::Lines;
using orvel::testing::ReadAll;
namespace console = orvel::console;
using namespace std::chrono_literals;

constexpr int kTextTop = 40;  // the text screen's first pixel row in the picture
constexpr console::Rgb kGrey{170, 170, 170};
constexpr console::Rgb kBlackRgb{0, 0, 0};
const fs::path kCases = E2E_CASES_DIR;
// What the session's shell reports for orvel ended by SIGTERM.
constexpr int kTerminated = 128 + SIGTERM;

bool Have(const std::string& tool) { return std::system(("command -v " + tool + " >/dev/null 2>&1").c_str()) == 0; }

// Waits until `ok` holds, for at most `limit`.
bool WaitUntil(const std::function<bool()>& ok, std::chrono::milliseconds limit = 5000ms) {
  const auto until = std::chrono::steady_clock::now() + limit;
  while (std::chrono::steady_clock::now() < until) {
    if (ok()) return true;
    std::this_thread::sleep_for(50ms);
  }
  return ok();
}

// A 24-bit XWD image as Xvfb writes it (32 bits a pixel, 0xRRGGBB).
struct Shot {
  int width = 0, height = 0;
  std::vector<console::Rgb> pixels;
  console::Rgb At(int x, int y) const {
    if (x < 0 || y < 0 || x >= width || y >= height) return {1, 2, 3};
    return pixels[static_cast<std::size_t>(y) * width + x];
  }
};

std::optional<Shot> ReadXwd(const fs::path& path) {
  const std::string d = ReadAll(path);
  const auto word = [&](std::size_t i) {
    const auto b = [&](std::size_t k) { return static_cast<unsigned>(static_cast<unsigned char>(d[4 * i + k])); };
    return b(0) << 24 | b(1) << 16 | b(2) << 8 | b(3);
  };
  if (d.size() < 100) return std::nullopt;
  const unsigned header = word(0), width = word(4), height = word(5), byte_order = word(7), bpp = word(11),
                 line = word(12), colours = word(19);
  const std::size_t start = header + 12 * colours;
  if (bpp != 32 || d.size() < start + static_cast<std::size_t>(line) * height) return std::nullopt;
  Shot shot;
  shot.width = static_cast<int>(width);
  shot.height = static_cast<int>(height);
  shot.pixels.reserve(static_cast<std::size_t>(width) * height);
  for (unsigned y = 0; y < height; ++y)
    for (unsigned x = 0; x < width; ++x) {
      const auto* p = reinterpret_cast<const unsigned char*>(d.data() + start + y * line + 4 * x);
      const unsigned v = byte_order == 0 ? (p[0] | p[1] << 8 | p[2] << 16) : (p[3] | p[2] << 8 | p[1] << 16);
      shot.pixels.push_back({static_cast<std::uint8_t>(v >> 16), static_cast<std::uint8_t>(v >> 8),
                             static_cast<std::uint8_t>(v)});
    }
  return shot;
}

// Where the 640 x 480 picture stands on the screen.
struct Placement {
  int x = 0, y = 0, width = console::kGraphicsWidth, height = console::kGraphicsHeight;
  // The screen pixel that shows the picture's pixel (px, py).
  console::Rgb Pixel(const Shot& s, int px, int py) const {
    return s.At(x + static_cast<int>((px + 0.5) * width / console::kGraphicsWidth),
                y + static_cast<int>((py + 0.5) * height / console::kGraphicsHeight));
  }
};

// The picture of a window of w x h at (x, y): the largest 4:3 size of
// whole pixels that fits, centred.
Placement PictureIn(int x, int y, int w, int h) {
  const int k = std::min(w / 4, h / 3);
  return {x + (w - 4 * k) / 2, y + (h - 3 * k) / 2, 4 * k, 3 * k};
}

struct Cell {
  int row, column;  // 0-based on the text screen
};

// The cursor: a cell whose two bottom lines are light grey and whose other
// lines are black.
std::optional<Cell> FindCursor(const Shot& s, const Placement& at) {
  for (int row = 0; row < console::kTextRows; ++row)
    for (int column = 0; column < console::kTextColumns; ++column) {
      const int x0 = 8 * column, y0 = kTextTop + 16 * row;
      bool cursor = true;
      for (int y = 0; y < 16 && cursor; ++y)
        for (int x = 0; x < 8 && cursor; ++x) cursor = at.Pixel(s, x0 + x, y0 + y) == (y >= 14 ? kGrey : kBlackRgb);
      if (cursor) return Cell{row, column};
    }
  return std::nullopt;
}

bool ShowsGlyph(const Shot& s, const Placement& at, Cell cell, unsigned char byte) {
  for (int y = 0; y < 16; ++y)
    for (int x = 0; x < 8; ++x) {
      const bool on = (console::kFont[byte][y] >> (7 - x)) & 1;
      if (at.Pixel(s, 8 * cell.column + x, kTextTop + 16 * cell.row + y) != (on ? kGrey : kBlackRgb)) return false;
    }
  return true;
}

// The text (UTF-8) from column 1 of a text-screen row.
bool ShowsText(const Shot& s, const Placement& at, int row, const std::string& utf8) {
  const std::string cp866 = orvel::cp866::FromUtf8(utf8);
  for (std::size_t c = 0; c < cp866.size() && c < console::kTextColumns; ++c)
    if (!ShowsGlyph(s, at, {row, static_cast<int>(c)}, static_cast<unsigned char>(cp866[c]))) return false;
  return true;
}

std::optional<int> RowShowing(const Shot& s, const Placement& at, const std::string& utf8) {
  for (int row = 0; row < console::kTextRows; ++row)
    if (ShowsText(s, at, row, utf8)) return row;
  return std::nullopt;
}

// orvel --terminal with the answers: its transcript.
std::string TerminalTranscript(const std::string& answers) {
  char tmpl[] = "/tmp/orvel-xvfb-terminal-XXXXXX";
  const fs::path work = mkdtemp(tmpl);
  fs::create_directories(work / "AAA");
  fs::create_directories(work / "DATA");
  std::ofstream(work / "input") << answers;
  const std::string command =
      "cd '" + work.string() + "' && '" + ORVEL_BINARY + "' --terminal < input > out.txt 2> /dev/null";
  EXPECT_NE(std::system(command.c_str()), -1);
  const std::string transcript = ReadAll(work / "out.txt");
  fs::remove_all(work);
  return transcript;
}

// One Xvfb server with orvel --window in it, driven by xdotool commands.
class WindowUnderXvfb : public ::testing::Test {
 protected:
  void SetUp() override {
    // xvfb-run needs xauth, which xvfb only recommends.
    for (const char* tool : {"xvfb-run", "xauth", "xdotool", "xprop"})
      if (!Have(tool)) GTEST_SKIP() << tool << " is missing";
    char tmpl[] = "/tmp/orvel-xvfb-XXXXXX";
    work_ = mkdtemp(tmpl);
    fs::create_directories(work_ / "AAA");
    fs::create_directories(work_ / "DATA");
    fs::create_directories(work_ / "fb");
  }
  void TearDown() override {
    if (session_ != nullptr) End();
    if (!work_.empty() && !std::getenv("KEEP")) fs::remove_all(work_);
  }

  // Starts the server (width x height) and orvel in it. Each command line the test sends is run as
  // `xdotool <line>` with $id the window (a line "sh <command>" as that shell command); "end" stops
  // orvel with SIGTERM if it still runs.
  // Its exit status is written to the file status when it ends.
  void Start(int width, int height, const std::string& options = "") {
    const fs::path fifo = work_ / "commands";
    ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
    std::ofstream(work_ / "session.sh")
        << "cd '" << work_.string() << "'\n"
        // status appears as soon as orvel ends. In a sanitizer build the
        // leak check is off: the X11 and D-Bus libraries SDL loads keep
        // allocations to the end.
        << "{ ASAN_OPTIONS=\"${ASAN_OPTIONS:+$ASAN_OPTIONS:}detect_leaks=0\" '" << ORVEL_BINARY << "' --window " << options << " > out.txt 2> err.txt & echo $! > pid; wait $!;"
        << " echo $? > status.part; mv status.part status; } &\n"
        << "id=$(timeout 5 xdotool search --sync --name '^orvel ' | head -n 1)\n"
        << "xdotool windowfocus --sync \"$id\"\n"
        << "xdotool getwindowname \"$id\" > title\n"
        << "exec 3< commands\n"
        << "while read -r cmd <&3; do\n"
        << "  [ \"$cmd\" = end ] && break\n"
        << "  case $cmd in \"sh \"*) eval \"${cmd#sh }\" ;; *) eval \"xdotool $cmd\" ;; esac\n"
        << "  echo >> acks\n"
        << "done\n"
        << "[ -e status ] || kill $(cat pid)\n"
        << "wait\n";
    const std::string command = "timeout 60 xvfb-run -a -s '-screen 0 " + std::to_string(width) + "x" +
                                std::to_string(height) + "x24 -fbdir " + (work_ / "fb").string() + "' sh '" +
                                (work_ / "session.sh").string() + "' > '" + (work_ / "xvfb.txt").string() + "' 2>&1";
    session_ = popen(command.c_str(), "r");
    ASSERT_NE(session_, nullptr);
    commands_.open(fifo);  // blocks until the session opens its end
    ASSERT_TRUE(commands_.good());
  }

  // Runs one xdotool command line and waits until it has been carried out.
  void Send(const std::string& line) {
    commands_ << line << std::endl;
    ++sent_;
    EXPECT_TRUE(WaitUntil([&] { return Lines(ReadAll(work_ / "acks")).size() >= sent_; })) << line;
  }

  // Types the answers, each followed by Enter.
  void Answer(const std::vector<std::string>& answers) {
    for (const std::string& a : answers) {
      if (!a.empty()) Send("type -- '" + a + "'");
      Send("key Return");
    }
  }

  // Ends the session: the exit status of orvel (-1 when unknown).
  int End() {
    commands_ << "end" << std::endl;
    commands_.close();
    pclose(session_);
    session_ = nullptr;
    std::ifstream status(work_ / "status");
    int code = -1;
    status >> code;
    return code;
  }

  // The window's picture on the screen now.
  Placement Picture() {
    fs::remove(work_ / "geometry");
    Send("getwindowgeometry --shell \"$id\" > geometry");
    int x = 0, y = 0, w = 0, h = 0;
    for (const std::string& line : Lines(ReadAll(work_ / "geometry"))) {
      std::sscanf(line.c_str(), "X=%d", &x);
      std::sscanf(line.c_str(), "Y=%d", &y);
      std::sscanf(line.c_str(), "WIDTH=%d", &w);
      std::sscanf(line.c_str(), "HEIGHT=%d", &h);
    }
    EXPECT_GT(w, 0) << ReadAll(work_ / "geometry");
    return PictureIn(x, y, w, h);
  }

  // Reads the framebuffer until `ok` holds for it, for at most five seconds.
  std::optional<Shot> WaitForScreen(const std::function<bool(const Shot&)>& ok) {
    std::optional<Shot> seen;
    const bool found = WaitUntil([&] {
      seen = ReadXwd(work_ / "fb" / "Xvfb_screen0");
      return seen && ok(*seen);
    });
    return found ? seen : std::nullopt;
  }

  std::string Err() { return ReadAll(work_ / "err.txt"); }

  // The window's _NET_WM_ICON as the X server holds it: the width, the
  // height, then the pixels as ARGB row by row; empty while it is not set.
  std::vector<std::uint32_t> Icon() {
    fs::remove(work_ / "icon");
    Send("sh xprop -id \"$id\" -notype -f _NET_WM_ICON 32c '=$0+\\n' _NET_WM_ICON > icon");
    const std::string text = ReadAll(work_ / "icon");
    std::vector<std::uint32_t> values;
    const auto equals = text.find('=');
    if (equals == std::string::npos) return values;
    std::istringstream in(text.substr(equals + 1));
    for (std::string item; std::getline(in, item, ',');) values.push_back(static_cast<std::uint32_t>(std::stoul(item)));
    return values;
  }

  fs::path work_;
  FILE* session_ = nullptr;
  std::ofstream commands_;
  std::size_t sent_ = 0;
};

TEST_F(WindowUnderXvfb, TypedAnswerShowsWithItsCursor) {
  Start(640, 480);  // the window fills the screen unscaled
  const Placement at;
  Send("type 3");
  // The digit typed after the first prompt, the cursor behind it.
  std::optional<Cell> typed;
  const auto first = WaitForScreen([&](const Shot& s) {
    const auto cursor = FindCursor(s, at);
    if (!cursor || cursor->column == 0 || !ShowsGlyph(s, at, {cursor->row, cursor->column - 1}, '3')) return false;
    typed = Cell{cursor->row, cursor->column - 1};
    return true;
  });
  EXPECT_TRUE(first) << "no typed digit with a cursor behind it";
  // Enter: the answer stays, the cursor goes to the next prompt below.
  Send("key Return");
  if (typed) {
    const auto second = WaitForScreen([&](const Shot& s) {
      const auto cursor = FindCursor(s, at);
      return cursor && cursor->row > typed->row && ShowsGlyph(s, at, *typed, '3');
    });
    EXPECT_TRUE(second) << "the answer or the next prompt is not shown";
    if (second) {
      EXPECT_EQ(second->At(0, 10), kBlackRgb);  // the band above the text screen
    }
  }
  EXPECT_EQ(ReadAll(work_ / "title"), "orvel " ORVEL_VERSION "\n");
  // Ended from outside, orvel ends as the signal ends any program: it is
  // not taken for the window closed.
  EXPECT_EQ(End(), kTerminated);
  EXPECT_EQ(Err(), "");
}

// The window carries the program's icon (the SVG rendered at the build) for
// the title bar and the task bar, pixel for pixel.
TEST_F(WindowUnderXvfb, TheWindowShowsTheProgramsIcon) {
  png_image png{};
  png.version = PNG_IMAGE_VERSION;
  ASSERT_NE(png_image_begin_read_from_file(&png, ORVEL_WINDOW_ICON_PNG), 0) << png.message;
  png.format = PNG_FORMAT_RGBA;
  std::vector<png_byte> rgba(PNG_IMAGE_SIZE(png));
  ASSERT_NE(png_image_finish_read(&png, nullptr, rgba.data(), 0, nullptr), 0) << png.message;
  std::vector<std::uint32_t> expected = {png.width, png.height};
  for (std::size_t i = 0; i < rgba.size(); i += 4)
    expected.push_back(std::uint32_t{rgba[i + 3]} << 24 | std::uint32_t{rgba[i]} << 16 |
                       std::uint32_t{rgba[i + 1]} << 8 | rgba[i + 2]);

  Start(640, 480);
  std::vector<std::uint32_t> icon;
  EXPECT_TRUE(WaitUntil([&] { return !(icon = Icon()).empty(); })) << "no _NET_WM_ICON";
  EXPECT_EQ(icon.size(), expected.size());
  EXPECT_TRUE(icon == expected) << "the icon is not the program's";
  EXPECT_EQ(End(), kTerminated);
}

// The files of a chart with the moment it was computed masked: the day and
// the time of the clock, "15-06-2026   10:30:00" or "06-15-2026 10:30:00".
std::string WithoutClock(const std::string& file) {
  static const std::regex moment("[0-9]{2}-[0-9]{2}-[0-9]{4} +[0-9]{2}:[0-9]{2}:[0-9]{2}");
  return std::regex_replace(file, moment, "<computed>");
}

// A whole chart typed in the window (a sample record, so that xdotool types
// no Cyrillic: under load it drops letters it has to map), then Ctrl-Q at
// the mode menu: the program ends at once, as the operator's normal end
// (status 0, nothing on standard error), and the report and log files are
// those the same answers give on the terminal (the e2e case's golden files,
// but for when they were computed).
TEST_F(WindowUnderXvfb, CtrlQEndsTheProgramWithItsFilesIntact) {
  const fs::path chart = kCases / "preset_after_start";
  Start(640, 480);
  Answer(Lines(ReadAll(chart / "input")));
  const std::string log = WithoutClock(ReadAll(chart / "expect" / "AAA" / "QX.S"));
  EXPECT_TRUE(WaitUntil([&] { return WithoutClock(ReadAll(work_ / "AAA" / "QX.S")) == log; }, 20s))
      << "the chart was not logged";
  Send("key ctrl+q");
  EXPECT_TRUE(WaitUntil([&] { return fs::exists(work_ / "status"); })) << "orvel still runs";
  EXPECT_EQ(End(), 0) << Err();
  EXPECT_EQ(Err(), "");
  for (const char* file : {"0KM.PRN", "AAA/QX.S"})
    EXPECT_TRUE(WithoutClock(ReadAll(work_ / file)) ==
                WithoutClock(orvel::testing::ReadGolden(chart / "expect" / file, ORVEL_VERSION)))
        << file << " differs";
}

// On a 1280 x 1024 screen the window opens at twice the size; resized to
// 800 x 600 the picture fills it (nearest-neighbour), and on 1000 x 600 it
// keeps 4:3 in the middle.
TEST_F(WindowUnderXvfb, OpensAtTheLargestWholeScaleAndAResizeScalesThePicture) {
  const std::vector<std::string> screen = Lines(TerminalTranscript(""));
  ASSERT_GE(screen.size(), 2u);
  const std::string second_row = screen[1];  // the first row is blank
  Start(1280, 1024);
  Placement at = Picture();
  EXPECT_EQ(at.width, 1280);
  EXPECT_EQ(at.height, 960);
  EXPECT_TRUE(WaitForScreen([&](const Shot& s) { return ShowsText(s, at, 1, second_row); })) << "at twice the size";
  for (const auto& [w, h] : {std::pair{800, 600}, std::pair{1000, 600}}) {
    Send("windowsize --sync \"$id\" " + std::to_string(w) + " " + std::to_string(h));
    at = Picture();
    EXPECT_EQ(at.width, 800);
    EXPECT_EQ(at.height, 600);
    EXPECT_TRUE(WaitForScreen([&](const Shot& s) { return ShowsText(s, at, 1, second_row); })) << w << " x " << h;
  }
  EXPECT_EQ(End(), kTerminated);
}

// The United States (region code 119) list is longer than the screen: its
// first lines scroll away, and Shift+PgUp brings them back without changing
// what the program goes on with.
TEST_F(WindowUnderXvfb, ShiftPageUpShowsTheFirstLinesOfTheUnitedStatesScreenAgain) {
  std::vector<std::string> answers = Lines(ReadAll(kCases / "new_york_western_midheaven" / "input"));
  // Up to the region code of New York, which becomes that of the United States.
  const auto code = std::find(answers.begin(), answers.end(), "117");
  ASSERT_NE(code, answers.end());
  answers.erase(code + 1, answers.end());
  answers.back() = "119";
  // The list as the terminal writes it: the lines after the region menu's
  // code prompt.
  std::string script;
  for (const std::string& a : answers) script += a + "\n";
  std::vector<std::string> list;
  bool after_menu = false;
  for (const std::string& line : Lines(TerminalTranscript(script))) {
    if (after_menu && !line.empty() && orvel::cp866::FromUtf8(line).size() <= console::kTextColumns)
      list.push_back(line);
    if (line.find("119") != std::string::npos && line.find("ВВЕДИТЕ КОД") != std::string::npos) after_menu = true;
  }
  ASSERT_GT(list.size(), static_cast<std::size_t>(console::kTextRows)) << "the list fits the screen";
  const std::string first = list.front();
  Start(640, 480);
  const Placement at;
  Answer(answers);
  // The prompt after the list waits at the bottom; the first line is gone.
  ASSERT_TRUE(WaitForScreen([&](const Shot& s) { return RowShowing(s, at, list.back()).has_value(); }))
      << "the end of the list is not shown";
  EXPECT_FALSE(RowShowing(*ReadXwd(work_ / "fb" / "Xvfb_screen0"), at, first));
  Send("key shift+Prior");
  EXPECT_TRUE(WaitForScreen([&](const Shot& s) { return RowShowing(s, at, first).has_value(); }))
      << "Shift+PgUp does not show: " << first;
  Send("key shift+Next");
  EXPECT_TRUE(WaitForScreen([&](const Shot& s) { return !RowShowing(s, at, first).has_value(); }))
      << "Shift+PgDn does not return to the bottom";
  EXPECT_EQ(End(), kTerminated);
}

// F2 on the still wheel writes the chart on the screen as chart-NNNN.pdf in
// the working directory, NNNN its number in the archive (a file already
// there is passed over for chart-NNNN-2.pdf, not replaced), names it on the
// last line, and the program goes on as before; the sheet has the points of
// the listing that the terminal shows for the same answers.
TEST_F(WindowUnderXvfb, F2WritesTheChartOnTheScreenAsASheet) {
  if (!Have("pdftotext")) GTEST_SKIP() << "pdftotext is missing";
  // The sample record "1", answered 1 at the mode menu: the still wheel.
  const std::vector<std::string> answers = {"", "1", "", "1", "1"};
  std::string script;
  for (const std::string& a : answers) script += a + "\n";
  const std::string transcript = TerminalTranscript(script);
  std::ofstream(work_ / "chart-0001.pdf") << "taken";
  Start(640, 480);
  const Placement at;
  Answer(answers);
  ASSERT_TRUE(WaitUntil([&] { return fs::exists(work_ / "AAA" / "QX.S"); }, 20s)) << Err();
  for (const char* name : {"chart-0001-2.pdf", "chart-0001-3.pdf"}) {
    Send("key F2");
    EXPECT_TRUE(WaitUntil([&] { return ReadAll(work_ / name).find("%%EOF") != std::string::npos; }, 20s))
        << name << " was not written: " << Err();
  }
  // The notice over the last row: light grey where the wheel is black.
  EXPECT_TRUE(WaitForScreen([&](const Shot& s) { return at.Pixel(s, 636, 478) == kGrey; })) << "no notice";
  // The Sun: the first row of the points' table and the listing's COЛHЦE.
  const std::string sheet_text = [&] {
    // The first row of the table beside the wheel.
    char options[96];
    std::snprintf(options, sizeof options, "-x %.0f -y %.0f -W 140 -H %.0f", orvel::sheet::kTablesX - 4,
                  orvel::sheet::kPointTableY + 4, orvel::sheet::kRowHeight - 2);
    FILE* pipe = popen(("pdftotext -layout -r 72 " + std::string(options) + " '" +
                        (work_ / "chart-0001-2.pdf").string() + "' -").c_str(), "r");
    std::string text;
    char buf[512];
    for (std::size_t n; pipe != nullptr && (n = std::fread(buf, 1, sizeof buf, pipe)) > 0;) text.append(buf, n);
    if (pipe != nullptr) pclose(pipe);
    return text;
  }();
  std::smatch listed, shown;
  ASSERT_TRUE(std::regex_search(transcript, listed, std::regex("COЛHЦE *([0-9]+)\\.([0-9]+)"))) << transcript;
  ASSERT_TRUE(std::regex_search(sheet_text, shown, std::regex("Солнце +([0-9]+)°([0-9]+)′"))) << sheet_text;
  const double sun = std::stod(listed[1].str() + "." + listed[2].str());
  const double in_sign = std::fmod(sun, 30.0);
  EXPECT_LE(std::fabs(std::stoi(shown[1]) + std::stoi(shown[2]) / 60.0 - in_sign), 0.5 / 60 + 0.005 + 1e-6)
      << sheet_text << " for " << sun;
  // Enter, Enter at the continuation prompt (the end), Enter at the last screen.
  Answer({"", "", ""});
  EXPECT_TRUE(WaitUntil([&] { return fs::exists(work_ / "status"); }, 20s)) << "orvel still runs";
  EXPECT_EQ(End(), 0) << Err();
  EXPECT_EQ(ReadAll(work_ / "chart-0001.pdf"), "taken");
  EXPECT_FALSE(fs::exists(work_ / "chart-0001-4.pdf"));
}

// A year in motion in the window: every step is presented, paced to the
// display's refresh (so the run takes a good part of 365 refreshes, not a
// few milliseconds), and Enter pauses it until Enter again.
TEST_F(WindowUnderXvfb, AYearRunPresentsEveryStepAtTheRefreshAndEnterPausesIt) {
  Start(640, 480, "--frames frames");
  const auto frames = [&] {
    int n = 0;
    std::error_code error;
    for (const auto& entry : fs::directory_iterator(work_ / "frames", error))
      n += entry.path().extension() == ".png";
    return n;
  };
  // The sample record "1", motion by years.
  Answer({"", "1", "", "1", "1", "", "2"});
  ASSERT_TRUE(WaitUntil([&] { return frames() >= 20; }, 30s)) << Err();
  const auto started = std::chrono::steady_clock::now();
  Send("key Return");
  // Time for the step under way to end (a loaded machine may be slow).
  std::this_thread::sleep_for(1500ms);
  const int paused_at = frames();
  std::this_thread::sleep_for(1000ms);
  EXPECT_EQ(frames(), paused_at) << "the run went on while paused";
  EXPECT_LT(paused_at, 365);
  Send("key Return");
  EXPECT_TRUE(WaitUntil([&] { return frames() == 365; }, 60s)) << frames() << " frames";
  const auto taken = std::chrono::steady_clock::now() - started;
  // At most 60 refreshes a second: the 345 steps after the pause take more
  // than 345 / 60 / 2 seconds even on a slow display, and the pause itself 2.5.
  EXPECT_GT(taken, 2500ms + std::chrono::milliseconds(345 * 1000 / 120));
  std::this_thread::sleep_for(200ms);
  EXPECT_EQ(frames(), 365);
  // Ctrl-Q at the wait after the run: the normal end.
  Send("key ctrl+q");
  EXPECT_TRUE(WaitUntil([&] { return fs::exists(work_ / "status"); })) << "orvel still runs";
  EXPECT_EQ(End(), 0) << Err();
}

}  // namespace

