/*
 * Checks the tables that InitialiseChartState builds, its use as a restart on a chart already
 * filled, and the conversion between degrees with minutes after the point and decimal degrees.
 * Each test works on local ChartState objects, so the order of the tests does not matter.
 */
#include "state/initial_state.h"

#include <gtest/gtest.h>

#include "state/chart_state.h"
#include "text/cp866.h"

namespace {

using namespace orvel::literals;

TEST(StartupTables, AspectFractionsAnglesAndBoundaries) {
  orvel::ChartState c;
  orvel::InitialiseChartState(c);
  EXPECT_EQ(c.aspect_numerator[0], 0);
  EXPECT_FLOAT_EQ(c.aspect_angle[1], 180);
  EXPECT_FLOAT_EQ(c.aspect_angle[35], 120);  // 1/3
  EXPECT_FLOAT_EQ(c.aspect_angle[52], 90);   // 1/4
  EXPECT_FLOAT_EQ(c.aspect_angle[99], 0);
  // 360 * 15/29, above the 180 of aspect 1, so the first aspect is bounded from above too.
  EXPECT_FLOAT_EQ(c.aspect_boundary[0], 186.207f);
  EXPECT_NEAR(c.aspect_boundary[98], 360.0 / 29, 1e-4);  // mediant of 1/28 and 0/1
  EXPECT_EQ(c.aspect_boundary[99], 0);
  // Stops at 98 because the body reads entry i + 1, and entry 99 is the closing zero.
  for (int i = 1; i < 99; ++i) {
    // Strictly decreasing fractions, and each boundary lies between its two aspects.
    EXPECT_GT(c.aspect_angle[i], c.aspect_angle[i + 1]) << i;
    EXPECT_LE(c.aspect_denominator[i], 28) << i;
    EXPECT_LT(c.aspect_boundary[i], c.aspect_angle[i]) << i;
    EXPECT_GT(c.aspect_boundary[i], c.aspect_angle[i + 1]) << i;
  }
}

TEST(StartupTables, NamesAndLabels) {
  orvel::ChartState c;
  orvel::InitialiseChartState(c);
  EXPECT_EQ(c.point_name[0], std::string(" АSC  "_cp));
  // The literal is split before the last E, which would otherwise be read as another hex digit of
  // \x96.
  EXPECT_EQ(c.point_name[1], "CO\x8BH\x96" "E");  // Latin C, O, H, E around Cyrillic Л, Ц
  EXPECT_EQ(c.point_name[19], std::string("МС"_cp));
  // Sizes count CP866 bytes, one per letter, Cyrillic included.
  for (int i = 0; i <= 16; ++i) EXPECT_EQ(c.point_name[static_cast<std::size_t>(i)].size(), 6u) << i;
  EXPECT_EQ(c.weekday_abbrev[6], std::string("сбт"_cp));
  EXPECT_EQ(c.house_label[8], " IIX  ");
  EXPECT_EQ(c.deg_to_rad, static_cast<float>(c.pi / 180));
}

TEST(StartupTables, RestartClearsTheChartAndRebuildsTheSameTables) {
  orvel::ChartState first;
  orvel::InitialiseChartState(first);
  // Only the copy is changed; first stays as the reference for the rebuilt tables.
  orvel::ChartState c = first;
  c.point_longitude[3] = 123;
  c.person_name.assign(1, 'x');  // not = "x": GCC 12 at -O3 warns falsely (-Wrestrict)
  c.ephemeris_pass = 2;
  c.cusp_chain[0] = 45;
  orvel::InitialiseChartState(c);
  EXPECT_EQ(c.point_longitude[3], 0);
  EXPECT_EQ(c.person_name, "");
  EXPECT_EQ(c.ephemeris_pass, 0);
  EXPECT_EQ(c.cusp_chain[0], 0);
  EXPECT_EQ(c.point_name, first.point_name);
  EXPECT_EQ(c.aspect_boundary, first.aspect_boundary);
}

TEST(StartupTables, MinutesForm) {
  EXPECT_NEAR(orvel::MinutesFormToDecimal(9.55f), 9.916667f, 1e-5);
  // The sign covers the minutes as well: -(43 + 30/60) = -43.5.
  EXPECT_NEAR(orvel::MinutesFormToDecimal(-43.30f), -43.5f, 1e-5);
  EXPECT_NEAR(orvel::DecimalToMinutesForm(9.916667f), 9.55f, 1e-5);
  EXPECT_NEAR(orvel::MinutesFormToDecimal(9.75f), 10.25f, 1e-5);  // minutes above 59 are kept
}

}  // namespace
