// The mode menu and what follows it: the answers set the display fields,
// the first chart of a combination is kept, the continuation prompt, the
// house files' headings and the afetika hand-over.
#include "program/after_menu.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "console/console.h"
#include "console/fatal.h"
#include "console/front_end.h"
#include "grid_text.h"
#include "program/afetika.h"
#include "program/mode_menu.h"
#include "scratch_directory.h"
#include "scripted_console.h"
#include "state/chart_state.h"
#include "state/initial_state.h"
#include "text/cp866.h"

namespace orvel {
namespace {

using orvel::testing::GridShows;
using orvel::testing::RunScripted;

// Needs a shown graphics screen; the continuation test therefore reads pixels just for the answers
// that lead to motion, as answer 1 leaves graphics.
const console::GraphicsScreen& Pixels() { return *console::ShownScreen().pixels; }

class Modes : public ::testing::Test {
 protected:
  // Gives each test a freshly reset chart, since the chart is shared, with the pen put on once the
  // reset is done.
  void SetUp() override {
    InitialiseChartState(chart);
    chart.pen_on = 1;
  }
};

// The field display_mode is both input and output: the test puts the typed answer there, and
// DispatchAnswer() leaves the mode to draw by, so answer 4 comes back as 3.
TEST_F(Modes, MenuAnswersSetTheDisplayFields) {
  struct Case {
    float answer;
    Stage stage;
    float step_days, run_days, display_mode, last;
    int16_t first_point;
  };
  // Answers 1 to 4 lead to the wheel; 0 and 7 lead to the hand-over with step and run at 0 and the
  // mode unchanged. A step of 1/360 day is 4 minutes (1440 / 360).
  const Case cases[] = {
      {1, Stage::kWheel, 1, 365, 1, 15, 1},
      {2, Stage::kWheel, 0.07f, 30, 2, 15, 1},
      {3, Stage::kWheel, 1.0f / 360, 7, 3, 15, 0},
      {4, Stage::kWheel, 0, 0, 3, 19, 1},  // the synastry horoscope is drawn as the day mode draws
      {0, Stage::kHandOver, 0, 0, 0, 15, 0},
      {7, Stage::kHandOver, 0, 0, 7, 15, 0},
  };
  for (const Case& c : cases) {
    // Without a reset for each case, the expected counts of a wheel case would still stand in the
    // hand-over cases and fail the last check.
    InitialiseChartState(chart);
    chart.display_mode = c.answer;
    EXPECT_EQ(DispatchAnswer(), c.stage) << c.answer;
    EXPECT_EQ(chart.step_days, c.step_days) << c.answer;
    EXPECT_EQ(chart.run_days, c.run_days) << c.answer;
    EXPECT_EQ(chart.display_mode, c.display_mode) << c.answer;
    EXPECT_EQ(chart.table_last_point, c.last) << c.answer;
    EXPECT_EQ(chart.first_point, c.first_point) << c.answer;
    EXPECT_EQ(chart.family_expected[0] > 0, c.stage == Stage::kWheel) << c.answer;
  }
}

TEST_F(Modes, TheFirstChartOfACombinationIsKeptInTheDrawingOrder) {
  chart.chart_kind = ChartKind::kCombination;
  chart.display_mode = 1;
  // Longitudes of 10 to 160 and cusps of 101 to 113 let each expected number be traced to its
  // source; 110 alone occurs twice, as point 11 and as cusp 10.
  for (std::size_t i = 1; i <= 16; ++i) chart.point_longitude[i] = 10.0f * i;
  for (std::size_t i = 1; i <= 13; ++i) chart.house_cusp[i] = 100.0f + i;
  chart.house_cusp[19] = 55;
  chart.birth_year = 1970;
  chart.clock_hhmm = 9.3f;
  chart.lunar_day = 3;
  Stage next = Stage::kEnd;
  const auto r = RunScripted({}, [&] { next = DispatchAnswer(); });
  EXPECT_EQ(next, Stage::kPerson);
  EXPECT_EQ(chart.chart_kind, ChartKind::kSecondChart);
  EXPECT_EQ(r.transcript, "+\n");
  // Slots 1 to 3 come from 2 to 4, slot 4 from 1, and 5 to 16 stay; 0 and 17 hold cusp 1, 18 holds
  // cusp 10 and 19 holds house_cusp[19].
  const float expected[] = {101, 20, 30, 40, 10, 50, 60, 70, 80, 90, 100, 110, 120, 130, 140, 150, 160, 101, 110, 55};
  for (std::size_t i = 0; i <= 19; ++i) EXPECT_EQ(chart.other_chart_longitude[i], expected[i]) << i;
  // The cusps keep their own numbers here, and the angles follow in slots 17 to 19.
  for (std::size_t i = 1; i <= 13; ++i) EXPECT_EQ(chart.saved_longitude[i], 100.0f + i) << i;
  EXPECT_EQ(chart.saved_longitude[17], 101);
  EXPECT_EQ(chart.saved_longitude[18], 110);
  EXPECT_EQ(chart.saved_longitude[19], 55);
  EXPECT_EQ(chart.first_birth_year, 1970);
  EXPECT_EQ(chart.first_clock_hhmm, 9.3f);
  EXPECT_EQ(chart.first_lunar_day, 3);
  // The expected counts were made for the combination's N x N pairs.
  EXPECT_NEAR(chart.family_expected[1], 12.414 * 225 / 180, 1e-3);
}

TEST_F(Modes, ContinuationPromptEndsRestartsOrMoves) {
  struct Case {
    std::string answer;
    Stage stage;
    bool graphics_after;
  };
  // An empty answer ends the program just as 0 does, 1 restarts it in text mode, and 7 shows that
  // a number not offered is taken as motion.
  const Case cases[] = {{"", Stage::kEnd, true}, {"0", Stage::kEnd, true}, {"1", Stage::kInitialise, false},
                        {"2", Stage::kMotion, true}, {"7", Stage::kMotion, true}};
  for (const Case& c : cases) {
    chart.birth_year = 2001;
    Stage next = Stage::kEnd;
    // Two lines are read: the empty one comes first, and the second decides the stage.
    const auto r = RunScripted({"", c.answer}, [&] {
      console::EnterGraphics();
      next = ContinuePrompt();
    });
    EXPECT_FALSE(r.reached_end);
    EXPECT_EQ(next, c.stage) << c.answer;
    EXPECT_EQ(console::GraphicsShown(), c.graphics_after) << c.answer;
    EXPECT_NE(r.transcript.find("Движение=2  ещё=1  END=<ENTER>"), std::string::npos);
    if (c.stage == Stage::kMotion) {
      // The run's date line covers the prompt.
      EXPECT_TRUE(GridShows(Pixels(), 1, 1, cp866::FromUtf8(" 2001  0  0     0 ч   0 м  ")));
    }
    // The next case has to enter graphics from text mode; after answer 1 that is already so.
    if (console::GraphicsShown()) RunScripted({}, [] { console::LeaveGraphics(); });
  }
}

TEST_F(Modes, ChangingTheTimeTouchesNoFile) {
  // The scratch directory is the working directory while this object lives, so it must outlast
  // both runs of the menu.
  const orvel::testing::ScratchDirectory scratch;
  const auto& dir = scratch.path();
  Stage next = Stage::kEnd;
  const auto r = RunScripted({"5"}, [&] { next = ModeMenu(); });
  EXPECT_EQ(next, Stage::kTimePrompt);
  EXPECT_TRUE(std::filesystem::is_empty(dir));
  EXPECT_NE(r.transcript.find("ГОРОСКОП = 4  ИЗМЕНИТЬ ВРЕМЯ = 5 5"), std::string::npos);
  // The house files appear once a charting answer is given, which shows that the menu creates them
  // after reading the answer and not before.
  RunScripted({"1"}, [&] { next = ModeMenu(); });
  EXPECT_EQ(next, Stage::kDispatch);
  for (int house = 1; house <= 12; ++house)
    EXPECT_TRUE(std::filesystem::exists(dir / (std::to_string(house) + ".PRN"))) << house;
}

TEST_F(Modes, HouseHeadingsKeepTheirSpacesAndLatinLetters) {
  const auto& headings = HouseHeadings();
  ASSERT_EQ(headings.size(), 35u);
  // Lengths as they stand, one line per house file in order.
  const int lengths[] = {61, 59, 41, 61, 62, 65, 68, 74, 70, 77, 75, 73, 66, 65, 67, 72, 66, 52,
                         67, 72, 68, 77, 78, 65, 62, 74, 44, 71, 61, 62, 60, 67, 63, 68, 68};
  int previous = 1;
  for (std::size_t k = 0; k < headings.size(); ++k) {
    // Sizes are in bytes, one for each character in CP866, so a single lost blank would show.
    EXPECT_EQ(static_cast<int>(headings[k].second.size()), lengths[k]) << k;
    // House numbers start from 1 and may repeat but not fall, so the lines of one house stand
    // together.
    EXPECT_GE(headings[k].first, previous);
    previous = headings[k].first;
  }
  // The Latin B in the fourth house and the Latin C that opens the ninth's last line.
  EXPECT_NE(headings[10].second.find(cp866::FromUtf8("ПРОЯ") + "B" + cp866::FromUtf8("ЛЕНИЯ")), std::string::npos);
  // Latin C and the Cyrillic letter that looks like it are different bytes in CP866, so the plain
  // literal matches the Latin one alone.
  EXPECT_EQ(headings[26].second.substr(0, 3), " C ");
}

// The afetika program missing, or there but not executable: the message
// names it, the reason, what it is and that the report files are whole.
TEST_F(Modes, AMissingAfetikaProgramIsNamed) {
  const struct {
    bool present;
    const char* reason;
  } cases[] = {
      {false, "No such file or directory (the afetika interpretation program is not in the working directory; "
              "the report files are complete)"},
      {true, "Permission denied (the afetika interpretation program in the working directory could not be "
             "started; the report files are complete)"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.reason);
    const orvel::testing::ScratchDirectory scratch;
    // A file made this way has no execute permission, which gives the second reason; the temporary
    // stream closes at the end of the statement, before HandOver() runs.
    if (c.present) std::ofstream("ZEV.TBC") << "not a program\n";
    chart.lunar_day = 9;
    try {
      RunScripted({}, [] { HandOver(); });
      // HandOver() has to throw in both cases, so getting here is itself a failure.
      ADD_FAILURE() << "the hand-over returned";
    } catch (const FatalError& e) {
      EXPECT_EQ(e.file(), "ZEV.TBC");
      EXPECT_EQ(e.reason(), c.reason);
    }
    // The lunar day is stored before the program is started, so it is in place even though the
    // start failed.
    EXPECT_EQ(chart.place_memory[71], 9);
  }
}

}  // namespace
}  // namespace orvel
