// Motion runs of the built orvel with the real engine, their frames saved
// with --frames: every step presented, bodies moving at their speeds, the
// clock and date of the day mode, the restart after a run.
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <optional>
#include <string>

#include "console/png_file.h"
#include "grid_text.h"
#include "output/glyphs.h"
#include "session.h"
#include "text/cp866.h"

namespace {

namespace fs = std::filesystem;
using orvel::console::IndexedPicture;
using orvel::console::ReadIndexedPng;
using orvel::output::Symbol;
using orvel::output::SymbolBitmap;
using orvel::testing::GridShows;

constexpr const char* kClock = "2026-01-10 09:09:09";

// 1 March 2000 at the default town, Koch houses, the menu answered with
// `answer`; then Enter and the continuation prompt answered 2.
std::string ChartInMotion(const std::string& answer, const std::string& clock = "12") {
  return "\n1\n\nИванов\n2000\n3\n1\n" + clock + "\n\n" + answer + "\n\n2\n";
}

orvel::e2e::Session RunWithFrames(const std::string& input) {
  orvel::e2e::SessionSetup setup;
  setup.input = input;
  setup.clock = kClock;
  setup.options = "--frames frames";
  return orvel::e2e::RunSession(setup);
}

int Frames(const orvel::e2e::Session& s) {
  int n = 0;
  for (const auto& entry : fs::directory_iterator(s.work / "frames")) n += entry.path().extension() == ".png";
  return n;
}

IndexedPicture Frame(const orvel::e2e::Session& s, int k) {
  char name[32];
  std::snprintf(name, sizeof name, "frame-%05d.png", k);
  return ReadIndexedPng((s.work / "frames" / name).string());
}

// The top-left corner where a symbol stands in its colour, every pixel of
// it, on the wheel (left of the legend column).
std::optional<std::pair<int, int>> FindSymbol(const IndexedPicture& p, Symbol symbol, int colour) {
  const auto& g = SymbolBitmap(symbol);
  for (int y = 0; y + g.height <= p.height; ++y)
    for (int x = 0; x + g.width <= 600; ++x) {
      bool all = true;
      for (int r = 0; r < g.height && all; ++r)
        for (int c = 0; c < g.width && all; ++c)
          if (g.On(c, r)) all = p.At(x + c, y + r) == colour;
      if (all) return std::make_pair(x, y);
    }
  return std::nullopt;
}

std::string Listing(const std::string& transcript, std::size_t from = 0) {
  const std::size_t at = transcript.find("COЛHЦE  ", from);
  return at == std::string::npos ? "" : transcript.substr(at, transcript.find(" ГОД", at) - at);
}

TEST(MotionE2e, AYearRunPresentsEveryDayAndTheNextChartIsItsOwn) {
  const auto run = RunWithFrames(ChartInMotion("1") + "\n\n1\n\n1\n1\n\n0\n");
  EXPECT_EQ(run.status, 0) << run.err;
  EXPECT_EQ(Frames(run), 365);
  // After the run: the text screen and a new chart from its first question;
  // the preset "1" comes out as it does in a session of its own.
  const std::size_t restart = run.out.find("Движение=2  ещё=1  END=<ENTER>2");
  ASSERT_NE(restart, std::string::npos);
  EXPECT_NE(run.out.find("СОВМЕЩЕНИЕ = 2", restart), std::string::npos);
  const auto alone = orvel::e2e::RunScript("\n1\n\n1\n1\n\n0\n", kClock);
  ASSERT_NE(Listing(alone.out), "");
  EXPECT_EQ(Listing(run.out, restart), Listing(alone.out));

  // The Moon (about 12 degrees a day at radius 180) moves some 40 pixels a
  // step, Saturn (0.08 degree at radius 204) hardly one.
  const auto moon1 = FindSymbol(Frame(run, 1), Symbol::kMoon, 15), moon2 = FindSymbol(Frame(run, 2), Symbol::kMoon, 15);
  const auto saturn1 = FindSymbol(Frame(run, 1), Symbol::kSaturn, 7),
             saturn2 = FindSymbol(Frame(run, 2), Symbol::kSaturn, 7);
  ASSERT_TRUE(moon1 && moon2 && saturn1 && saturn2);
  const double moon = std::hypot(moon2->first - moon1->first, moon2->second - moon1->second);
  EXPECT_GT(moon, 2 * 180 * std::sin(11.5 / 2 * 3.14159265 / 180));
  EXPECT_LT(moon, 2 * 180 * std::sin(15.5 / 2 * 3.14159265 / 180));
  EXPECT_LE(std::abs(saturn2->first - saturn1->first) + std::abs(saturn2->second - saturn1->second), 1);
  // The date line of the 100th day: 9 June 2000, a Friday.
  const IndexedPicture day100 = Frame(run, 100);
  EXPECT_TRUE(GridShows(day100, 1, 1, " 2000  6  9"));
  EXPECT_TRUE(GridShows(day100, 1, 56, orvel::cp866::FromUtf8("птн")));
}

TEST(MotionE2e, AMonthRunStepsAFourteenthOfADay) {
  const auto run = RunWithFrames(ChartInMotion("2", "12.48") + "\n");
  EXPECT_EQ(run.status, 1);  // the input ends at the chart type of the restart
  EXPECT_EQ(Frames(run), 428);
  // 0.07 day after 12 h 48 min is 14 h 28.8 min: 14 h 29 min.
  EXPECT_TRUE(GridShows(Frame(run, 1), 1, 1, orvel::cp866::FromUtf8(" 2000  3  1    14 ч  29 м")));
}

TEST(MotionE2e, TheDayRunsClockPassesMidnightWithItsDate) {
  const auto run = RunWithFrames(ChartInMotion("3", "23.58") + "\n");
  EXPECT_EQ(Frames(run), 2520);
  EXPECT_TRUE(GridShows(Frame(run, 1), 1, 1, orvel::cp866::FromUtf8(" 2000  3  2     0 ч   2 м")));
  EXPECT_TRUE(GridShows(Frame(run, 2520), 1, 1, orvel::cp866::FromUtf8(" 2000  3  8    23 ч  58 м")));
  // Every step with houses leaves its log line.
  const std::string log = run.Read("AAA/QX.S");
  int lines = 0;
  for (const char c : log) lines += c == '\n';
  EXPECT_EQ(lines, 1 + 2520);
}

}  // namespace
