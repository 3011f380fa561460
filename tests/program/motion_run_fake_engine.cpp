// The motion run driven by a fake engine: every step's picture is the still
// wheel of that step's moment drawn from scratch, the marks follow the
// motion, Enter pauses, and the date and the clock of the first line agree.
//
// The run calls the engine and the houses of the program directly; this
// test program is linked without them (tests/program/CMakeLists.txt) and
// defines them itself below, as bodies and cusps that move at known speeds.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "console/console.h"
#include "console/front_end.h"
#include "grid_text.h"
#include "output/wheel.h"
#include "output/wheel_screen.h"
#include "program/after_menu.h"
#include "program/ephemeris_stage.h"
#include "program/house_stage.h"
#include "program/motion_run.h"
#include "program/archive_stage.h"
#include "state/chart_state.h"
#include "state/initial_state.h"
#include "text/cp866.h"

namespace orvel {
namespace {

using output::ScreenPoint;
using output::WheelPoint;

using orvel::testing::GridShows;
using orvel::testing::GridText;

// Bodies 1..16 in the engine's order: where they stand at offset 0 and how
// many degrees a day they move. The Moon is fast, Saturn slow, Mars
// retrograde; Venus crosses 0 Aries forwards on the third day.
constexpr float kStart[17] = {0, 340, 100, 20, 357.5f, 200, 60, 150, 250, 300, 230, 280, 120, 300, 33, 222, 111};
constexpr float kSpeed[17] = {0, 1, 13.2f, 1.5f, 1.2f, -0.4f, 0.2f, 0.03f, 0.05f, 0.02f, 0.01f, 0.04f, -0.05f,
                              -0.05f, 0.11f, 0.11f, 0.0f};

float Fake(int body, double offset) {
  const double x = std::fmod(kStart[body] + kSpeed[body] * offset, 360.0);
  return static_cast<float>(x < 0 ? x + 360 : x);
}

void FakeEphemeris() {
  for (int k = 1; k <= 16; ++k) chart.point_longitude[static_cast<std::size_t>(k)] = Fake(k, chart.day_offset);
}
// The houses turn a degree a step.
void FakeHouses() {
  for (std::size_t i = 1; i <= 12; ++i) chart.house_cusp[i] = std::fmod(30.0f * (i - 1) + 360 * chart.day_offset, 360);
}

// A front end that keeps every presented frame and presses Enter at one step.
class Recorder final : public console::TranscriptFrontEnd {
 public:
  explicit Recorder(int enter_at_poll) : TranscriptFrontEnd(false), enter_at_poll_(enter_at_poll) {}
  std::optional<std::string> ReadLine() override { return std::string(); }
  bool LinePending() override { return false; }
  std::optional<int> PollKey() override {
    if (++polls == enter_at_poll_) return console::kEnter;
    return std::nullopt;
  }
  bool WaitForEnter() override {
    waits.push_back(static_cast<int>(frames.size()));
    return true;
  }
  bool PresentFrame() override {
    frames.push_back(*console::ShownScreen().pixels);
    marks.push_back(chart.motion_flag);
    return true;
  }
  std::vector<console::GraphicsScreen> frames;
  std::vector<Bounded<int16_t, 20>> marks;
  std::vector<int> waits;  // frames presented before each wait for Enter
  int polls = 0;

 private:
  void Write(std::string_view) override {}
  int enter_at_poll_;
};

// A single chart about to be drawn with the menu answer given.
void PrepareChart(float answer, float clock_hhmm = 12) {
  InitialiseChartState(chart);
  chart.pen_on = 1;
  FakeEphemeris();
  FakeHouses();
  chart.house_cusp[19] = 77;
  chart.birth_year = 2000;
  chart.birth_month = 3;
  chart.birth_day = 1;
  chart.clock_hhmm = clock_hhmm;
  chart.clock_hours = std::trunc(clock_hhmm) + (clock_hhmm - std::trunc(clock_hhmm)) / 0.6f;
  chart.greenwich_difference = 3;
  chart.jd = 2451604.5 + (chart.clock_hours - 3) / 24;  // 1 March 2000, clock minus 3 hours
  chart.lunar_day = 5;
  chart.display_mode = answer;
  DispatchAnswer();
}

struct Session {
  Recorder front;
  Stage end = Stage::kEnd;
  explicit Session(int enter_at_poll) : front(enter_at_poll) {}
};

// The still wheel, then the motion run, on the recorder.
void RunMotion(Session& run) {
  console::FrontEnd* previous = console::SetFrontEnd(&run.front);
  WheelScreen();
  run.end = MotionRun();
  console::SetFrontEnd(previous);
}

TEST(MotionRun, EveryStepIsTheStillWheelOfItsMoment) {
  PrepareChart(1);
  Session run(0);
  RunMotion(run);
  ASSERT_EQ(run.front.frames.size(), 365u);
  EXPECT_EQ(run.end, Stage::kInitialise);
  EXPECT_FALSE(console::GraphicsShown());
  ASSERT_EQ(run.front.waits.size(), 1u);  // the Enter after the run
  EXPECT_EQ(run.front.waits[0], 365);

  for (const int step : {1, 2, 3, 50, 365}) {
    // The still wheel of a chart whose bodies stand where they stand at this
    // step, each marked against the day before.
    PrepareChart(1);
    for (int k = 1; k <= 16; ++k) {
      const auto i = static_cast<std::size_t>(k);
      chart.point_longitude[i] = Fake(k, step);
      const float before = Fake(k, step - 1);
      chart.motion_flag[i] = before - chart.point_longitude[i] > 0 && before <= 348 ? 1 : 0;
    }
    Recorder still(0);
    console::FrontEnd* previous = console::SetFrontEnd(&still);
    WheelScreen();
    console::SetFrontEnd(previous);
    const console::GraphicsScreen& frame = run.front.frames[static_cast<std::size_t>(step - 1)];
    const console::GraphicsScreen& expected = *console::ShownScreen().pixels;
    int differing = 0;
    for (int y = 32; y < console::kGraphicsHeight; ++y)  // below the two header lines
      for (int x = 0; x < console::kGraphicsWidth; ++x) differing += frame.At(x, y) != expected.At(x, y);
    EXPECT_EQ(differing, 0) << "step " << step;
  }
}

TEST(MotionRun, BodiesMoveByTheirSpeedAndAForwardPassageThroughAriesIsNotRetrograde) {
  PrepareChart(1);
  Session run(0);
  RunMotion(run);
  ASSERT_GE(run.front.frames.size(), 3u);
  // Drawing order: 1 Moon, 2 Mercury, 3 Venus, 4 Sun, 5 Mars, 7 Saturn.
  const auto moon_dot = [&](int step) { return WheelPoint(Fake(2, step), 162); };
  for (int step = 1; step <= 2; ++step) {
    const auto& frame = run.front.frames[static_cast<std::size_t>(step - 1)];
    EXPECT_EQ(frame.At(moon_dot(step).x, moon_dot(step).y), 11) << step;
  }
  // 13.2 degrees a day at radius 162 is about 37 pixels; Saturn's 0.03 less than one.
  const double moved = std::hypot(moon_dot(2).x - moon_dot(1).x, moon_dot(2).y - moon_dot(1).y);
  EXPECT_NEAR(moved, 2 * 162 * std::sin(13.2 / 2 * 3.14159265 / 180), 1.5);
  const ScreenPoint saturn1 = WheelPoint(Fake(7, 1), 162), saturn2 = WheelPoint(Fake(7, 2), 162);
  EXPECT_LE(std::abs(saturn2.x - saturn1.x) + std::abs(saturn2.y - saturn1.y), 1);
  for (std::size_t s = 0; s < 3; ++s) {
    EXPECT_EQ(run.front.marks[s][5], 1) << s;  // Mars moves backwards
    EXPECT_EQ(run.front.marks[s][1], 0) << s;
    EXPECT_EQ(run.front.marks[s][3], 0) << s;  // Venus, through 0 Aries on the third step
  }
}

TEST(MotionRun, EnterPausesTheRunUntilEnterAgain) {
  PrepareChart(2);
  Session run(10);
  RunMotion(run);
  EXPECT_EQ(run.front.frames.size(), 428u);  // 30 days in steps of 0.07
  ASSERT_EQ(run.front.waits.size(), 2u);
  EXPECT_EQ(run.front.waits[0], 9);  // paused in the tenth step, before its picture
  EXPECT_EQ(run.front.waits[1], 428);
}

TEST(MotionRun, TheDayModeClockAndDateChangeTogetherAtMidnight) {
  PrepareChart(3, 23.58f);
  Session run(0);
  RunMotion(run);
  ASSERT_EQ(run.front.frames.size(), 2520u);
  const auto line = [&](std::size_t step) { return run.front.frames[step - 1]; };
  EXPECT_TRUE(GridShows(line(1), 1, 1, cp866::FromUtf8(" 2000  3  2     0 ч   2 м")));
  EXPECT_TRUE(GridShows(line(1), 1, 56, cp866::FromUtf8("чтв")));
  EXPECT_TRUE(GridShows(line(2), 1, 1, cp866::FromUtf8(" 2000  3  2     0 ч   6 м")));
  EXPECT_TRUE(GridShows(line(360), 1, 1, cp866::FromUtf8(" 2000  3  2    23 ч  58 м")));
  EXPECT_TRUE(GridShows(line(361), 1, 1, cp866::FromUtf8(" 2000  3  3     0 ч   2 м")));
  EXPECT_TRUE(GridShows(line(2520), 1, 1, cp866::FromUtf8(" 2000  3  8    23 ч  58 м")));
  // The houses moved with the clock: the last step's tick of cusp 4 is at its cusp.
  const ScreenPoint tick = WheelPoint(chart.house_cusp[4], 184);
  EXPECT_EQ(chart.house_tick[2][4], tick.x);
  EXPECT_EQ(run.front.frames.back().At(tick.x, tick.y), 4);
}

TEST(MotionRun, TheMonthModeClockNeverShowsSixtyMinutes) {
  PrepareChart(2, 12.48f);
  Session run(0);
  RunMotion(run);
  ASSERT_EQ(run.front.frames.size(), 428u);
  int previous = 12 * 60 + 48;
  for (std::size_t s = 0; s < run.front.frames.size(); ++s) {
    const auto& frame = run.front.frames[s];
    const int hours = std::atoi(GridText(frame, 1, 16, 2).c_str());
    const int minutes = std::atoi(GridText(frame, 1, 22, 2).c_str());
    EXPECT_LT(minutes, 60) << s;
    EXPECT_LT(hours, 24) << s;
    // 0.07 of a day is 100.8 minutes: each step moves the clock by 100 or 101.
    const int step = ((hours * 60 + minutes) - previous + 1440) % 1440;
    EXPECT_TRUE(step == 100 || step == 101) << s << ": " << step;
    previous = hours * 60 + minutes;
  }
}

TEST(MotionRun, ACombinationMovesTheSecondChartOnly) {
  PrepareChart(1);
  // The first chart stays where it was saved.
  for (std::size_t i = 0; i <= 19; ++i) chart.other_chart_longitude[i] = 5.0f + 7 * i;
  chart.chart_kind = ChartKind::kSecondChart;
  Session run(0);
  RunMotion(run);
  ASSERT_EQ(run.front.frames.size(), 365u);
  // The first chart's dots (light magenta, radius 163) are in every frame.
  const ScreenPoint first = WheelPoint(5.0f + 7 * 6, 163);
  for (const auto& frame : run.front.frames) EXPECT_EQ(frame.At(first.x, first.y), 13);
}

}  // namespace

// The engine and the houses of a motion step, for this test program; the
// sheet's code linked with the wheel finds no archive here.
void ComputeEphemerisStep() { FakeEphemeris(); }
void HouseRecomputeEntry() { FakeHouses(); }
bool LoadArchivedChart(int64_t) { return false; }
archive::ChartRecord PlaceOfChart() { return {}; }
std::optional<int64_t> ArchiveNumberOfChart() { return std::nullopt; }
std::optional<int64_t> ArchivedSecondChart(int64_t) { return std::nullopt; }

}  // namespace orvel
