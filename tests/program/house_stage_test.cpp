// The house stage over the chart: the cusps of both systems on the screen,
// the chart type choosing the system, equal houses for the person code "0",
// the houses of a motion step and the chart's house of a longitude. Expected
// cusps: Debian's swetest (tests/astro/data/houses_reference.tsv).
#include "program/house_stage.h"

#include <gtest/gtest.h>
#include <stdlib.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <string>

#include "houses_reference.h"
#include "scripted_console.h"
#include "state/chart_state.h"

namespace orvel {
namespace {

namespace fs = std::filesystem;
using houses_reference::AngleDifference;
using houses_reference::Row;
using houses_reference::Table;

// --- Stages over the chart --------------------------------------------------

// Each stage test starts from a cleared chart and leaves one behind.
class HousesStage : public ::testing::Test {
 protected:
  void SetUp() override { chart = ChartState{}; }
  void TearDown() override { chart = ChartState{}; }
  // The chart of a row of the swetest table.
  static void SetChart(const Row& r) {
    chart.ramc_raw = r.armc;
    chart.obliquity = r.obliquity;
    chart.latitude = r.latitude;
  }
};

// The chart's HouseOfLongitude keeps its result in last_house, which is
// what it returns when no house is found.
TEST_F(HousesStage, HouseOfLongitudeKeepsItsResult) {
  const Row& moscow = Table().front();
  for (std::size_t i = 1; i <= 12; ++i) chart.house_cusp[i] = static_cast<float>(moscow.placidus[i]);
  EXPECT_EQ(HouseOfLongitude(100), 9);  // 94.284 <= 100 < 135.343
  EXPECT_EQ(chart.last_house, 9);
  chart.house_cusp = {};
  EXPECT_EQ(HouseOfLongitude(300), 9);
}

// A chart at the equator: both systems give the longitudes of the right
// ascensions ramc + 30 n (tan lambda = tan alpha / cos e, evaluated in double
// precision: cusp 1 at 85.870010, 2 at 113.634867, 3 at 143.163166, 10 at
// 355.097138, 11 at 27.468897, 12 at 57.765922 and the opposite points).
// ramc_raw 715.5 is reduced to 355.5.
TEST_F(HousesStage, PrintsBothTables) {
  chart.ramc_raw = 715.5f;
  chart.obliquity = 23.44f;
  chart.latitude = 0;
  chart.person_code = "X";
  const std::string transcript = testing::RunScripted({}, ComputeHouses).transcript;
  const std::string heading = "          ASC         II         III         IV           V           VI\n";
  EXPECT_EQ(transcript,
            heading +
                "PLAC-    85.870     113.635     143.163     175.097     207.469     237.766  \n"
                "IDUS    265.9       293.6       323.2       355.1        27.5        57.8    \n"
                "          DSC        VIII         IX      RA=355.50       XI          XII\n"
                "\n" +
                heading +
                "KOX      85.870     113.635     143.163     175.097     207.469     237.766  \n"
                "        265.9       293.6       323.2       355.1        27.5        57.8    \n"
                "          DSC        VIII        IX           X           XI          XII\n"
                "\n");
  EXPECT_EQ(chart.ramc, 355.5f);
}

// Chart types: 3 and 4 end with the Placidus cusps and become 0 and 2; 0, 2,
// 5 and 6 keep the Koch cusps. Expected cusps: swetest, Moscow row.
TEST_F(HousesStage, ChartTypeChoosesTheSystem) {
  const Row& moscow = Table().front();
  ASSERT_EQ(moscow.name.rfind("Moscow", 0), 0u);
  const struct {
    float kind, kind_after;
    bool placidus;
  } cases[] = {{0, 0, false}, {2, 2, false}, {3, 0, true}, {4, 2, true}, {5, 5, false}, {6, 6, false}};
  for (const auto& c : cases) {
    chart = ChartState{};
    SetChart(moscow);
    chart.chart_kind = c.kind;
    testing::RunScripted({}, ComputeHouses);
    EXPECT_EQ(chart.chart_kind, c.kind_after);
    for (std::size_t i = 1; i <= 12; ++i) {
      EXPECT_NEAR(AngleDifference(chart.house_cusp[i], c.placidus ? moscow.placidus[i] : moscow.koch[i]), 0, 0.05)
          << c.kind << " cusp " << i;
      EXPECT_NEAR(AngleDifference(chart.placidus_cusp[i], moscow.placidus[i]), 0, 0.05) << i;
    }
    const std::size_t chain_cusp[] = {10, 11, 12, 1, 2, 3};
    for (std::size_t k = 0; k < 6; ++k) EXPECT_EQ(chart.cusp_chain[k], chart.placidus_cusp[chain_cusp[k]]);
  }
}

// Person code "0" (documented): the Placidus table shows 0, 30, ..., 330;
// for chart types 3 and 4 those are the cusps; the Koch stage keeps cusp 10
// = 270 and turns its ascendant when it is more than 5 degrees from 0. In
// the Moscow 1900 chart swetest's Koch ascendant is 211.678; the formula
// gives it as 31.678 (arctangent, 0 to 180), which is turned back to
// 211.678.
TEST_F(HousesStage, PersonZeroGivesEqualHouses) {
  const Row& moscow = Table().front();
  for (const float kind : {3.0f, 0.0f}) {
    chart = ChartState{};
    SetChart(moscow);
    chart.person_code = "0";
    chart.chart_kind = kind;
    const std::string transcript = testing::RunScripted({}, ComputeHouses).transcript;
    EXPECT_NE(transcript.find("PLAC-     0.000      30.000      60.000      90.000     120.000     150.000  \n"
                              "IDUS    180.0       210.0       240.0       270.0       300.0       330.0    \n"),
              std::string::npos)
        << transcript;
    for (std::size_t i = 1; i <= 12; ++i) EXPECT_EQ(chart.placidus_cusp[i], 30.0f * static_cast<float>(i - 1));
    if (kind == 3) {
      for (std::size_t i = 1; i <= 12; ++i) EXPECT_EQ(chart.house_cusp[i], 30.0f * static_cast<float>(i - 1));
    } else {
      EXPECT_EQ(chart.house_cusp[10], 270);
      EXPECT_EQ(chart.house_cusp[4], 90);
      EXPECT_NEAR(chart.house_cusp[1], moscow.koch[1], 0.01);
    }
  }
}

// Motion mode: one log line, the Placidus cusps of the moved time (a whole
// day moves ramc by a whole turn here, so the Moscow row of swetest still
// holds), nothing printed, no Koch cusps, placidus_cusp and the chart type
// untouched.
TEST_F(HousesStage, HouseRecomputeEntryPrintsNothing) {
  char dir_template[] = "/tmp/orvel-houses-XXXXXX";
  const fs::path dir = mkdtemp(dir_template);
  const fs::path previous = fs::current_path();
  fs::create_directory(dir / "AAA");
  fs::current_path(dir);

  const Row& moscow = Table().front();
  SetChart(moscow);
  chart.chart_kind = 3;
  chart.day_offset = 1;
  chart.placidus_cusp[1] = 12.5f;
  const testing::ScriptResult run = testing::RunScripted({}, HouseRecomputeEntry);

  std::ifstream log(dir / "AAA" / "QX.S", std::ios::binary);
  const std::string text((std::istreambuf_iterator<char>(log)), std::istreambuf_iterator<char>());
  fs::current_path(previous);
  fs::remove_all(dir);

  EXPECT_EQ(run.transcript, "");
  EXPECT_EQ(std::count(text.begin(), text.end(), '\n'), 1);
  for (std::size_t i = 1; i <= 12; ++i)
    EXPECT_NEAR(AngleDifference(chart.house_cusp[i], moscow.placidus[i]), 0, 0.05) << i;
  EXPECT_EQ(chart.placidus_cusp[1], 12.5f);
  EXPECT_EQ(chart.chart_kind, 3);
}

}  // namespace
}  // namespace orvel
