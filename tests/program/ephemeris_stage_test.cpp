#include "program/ephemeris_stage.h"

#include <gtest/gtest.h>

#include <string>

#include "scripted_console.h"
#include "state/chart_state.h"
#include "state/initial_state.h"

namespace {

using orvel::chart;
using orvel::testing::RunScripted;

constexpr double kJd20000301 = 2451604.5;  // 1 March 2000, 0 h UT

class EphemerisStage : public ::testing::Test {
 protected:
  void SetUp() override {
    orvel::InitialiseChartState(chart);
    chart.jd = kJd20000301;
    chart.birth_year = 2000;
    chart.birth_month = 3;
    chart.birth_day = 1;
    chart.house_cusp[1] = 100;
  }
};

TEST_F(EphemerisStage, FirstChartListsSixteenBodiesWithTheirMarks) {
  const auto r = RunScripted({}, [] { orvel::ComputeEphemeris(); });
  EXPECT_FALSE(r.reached_end);
  EXPECT_EQ(chart.ephemeris_pass, 2);
  EXPECT_EQ(chart.pen_on, 1);
  EXPECT_DOUBLE_EQ(chart.jd, kJd20000301);
  // Mercury was retrograde from 21 February to 14 March 2000; the Sun and
  // the Moon never are.
  EXPECT_EQ(chart.motion_flag[3], 1);
  EXPECT_EQ(chart.motion_flag[1], 0);
  EXPECT_EQ(chart.motion_flag[2], 0);
  // The day before is kept for the output stages.
  EXPECT_NEAR(chart.point_longitude[1] - chart.saved_longitude[1], 1.0, 0.05);
  // Name, longitude with "  ###.## ", five spaces: 20 columns a body, four a line.
  const std::size_t line_end = r.transcript.find('\n');
  ASSERT_NE(line_end, std::string::npos);
  const std::string first = r.transcript.substr(0, line_end);
  EXPECT_EQ(first.rfind("COЛHЦE", 0), 0u);
  char sun[16];
  std::snprintf(sun, sizeof sun, "  %6.2f ", chart.point_longitude[1]);
  EXPECT_EQ(r.transcript.substr(std::string("COЛHЦE").size(), 9), sun);
  int lines = 0;
  for (const char ch : r.transcript) lines += ch == '\n';
  EXPECT_EQ(lines, 3);  // the fourth row ends at column 80 without a line end
}

TEST_F(EphemerisStage, NodesAreMarkedFromTheDayBeforeAndThePointsAreNotKept) {
  // 2023 April 25.0: swetest gives Mercury's speed as -0.33 degree a day
  // (retrograde) and the mean node at 34.2 (always moving backwards).
  chart.jd = 2460059.5;
  chart.birth_year = 2023;
  chart.birth_month = 4;
  chart.birth_day = 25;
  RunScripted({}, [] { orvel::ComputeEphemeris(); });
  EXPECT_EQ(chart.motion_flag[1], 0);
  EXPECT_EQ(chart.motion_flag[3], 1);
  EXPECT_EQ(chart.motion_flag[12], 1);
  EXPECT_EQ(chart.motion_flag[13], 1);
  // Selena, Lilith and Proserpina follow the birth date: nothing of theirs is kept.
  for (std::size_t k = 14; k <= 16; ++k) EXPECT_EQ(chart.saved_longitude[k], 0.0f) << k;
}

TEST_F(EphemerisStage, LaterChartsCompareWithTheirOwnDayBefore) {
  chart.ephemeris_pass = 2;
  // The first chart of a combination leaves its cusps here.
  for (std::size_t k = 1; k <= 13; ++k) chart.saved_longitude[k] = 359;
  const auto kept = chart.saved_longitude;
  RunScripted({}, [] { orvel::ComputeEphemeris(); });
  EXPECT_EQ(chart.saved_longitude, kept);
  EXPECT_EQ(chart.motion_flag[1], 0);
  EXPECT_EQ(chart.motion_flag[3], 1);
  EXPECT_EQ(chart.motion_flag[5], 0);
}

TEST_F(EphemerisStage, AMotionStepKeepsPlutoAndChironInTheFrameOfTheChartsYear) {
  // A chart of 31 December 1985 (Pluto and Chiron referred to B1950) moved
  // by a day into 1986: the step's date replaces the birth date, the frame
  // stays. With the frame of 1986 (J2000) both would jump by about 0.5 degree.
  chart.jd = 2446430.5;
  chart.birth_year = 1985;
  chart.birth_month = 12;
  chart.birth_day = 31;
  RunScripted({}, [] { orvel::ComputeEphemeris(); });
  const float pluto = chart.point_longitude[10], chiron = chart.point_longitude[11];
  chart.birth_year = 1986;
  chart.birth_month = 1;
  chart.birth_day = 1;
  chart.day_offset = 1;
  orvel::ComputeEphemerisStep();
  // swetest: Pluto +0.023 and Chiron -0.049 degree a day then.
  EXPECT_NEAR(chart.point_longitude[10] - pluto, 0.023, 0.01);
  EXPECT_NEAR(chart.point_longitude[11] - chiron, -0.049, 0.01);
}

TEST_F(EphemerisStage, SecondChartOfACombinationWaitsForEnter) {
  chart.chart_kind = 1;
  const auto r = RunScripted({}, [] { orvel::ComputeEphemeris(); });
  EXPECT_TRUE(r.reached_end);  // it asked for Enter
  chart.chart_kind = 1;
  orvel::Stage next = orvel::Stage::kEnd;
  RunScripted({""}, [&] { next = orvel::ComputeEphemeris(); });
  EXPECT_EQ(next, orvel::Stage::kWheel);
}

}  // namespace
