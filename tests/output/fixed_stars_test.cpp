#include "output/fixed_stars.h"

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <string>

#include "console/console.h"
#include "console/fatal.h"
#include "console/front_end.h"
#include "grid_text.h"
#include "output/glyphs.h"
#include "output/wheel.h"
#include "scratch_directory.h"
#include "scripted_console.h"
#include "state/initial_state.h"
#include "text/cp866.h"

namespace orvel::output {
namespace {

using orvel::testing::GridShows;
using orvel::testing::RunScripted;

std::string Records(int n, const std::string& record) {
  std::string text;
  for (int k = 0; k < n; ++k) text += record + "\r\n";
  return text;
}

std::string FailureOf(const std::string& text) {
  try {
    ParseStarRecords(text);
  } catch (const FatalError& e) {
    EXPECT_EQ(e.file(), "DATA/0_z.dat");
    return e.reason();
  }
  return "";
}

TEST(StarFile, NumbersAreSeparatedByCommasBlanksOrLineEnds) {
  std::string text = "1,2, 3\t4\n5\r\n\r\n6 ,7,,+8 -9.5e0\n";
  text += Records(106, "1,2,3,4,5,6,7,8,9");
  const auto records = ParseStarRecords(text);
  ASSERT_EQ(records.size(), 107u);
  const StarRecord first = {1, 2, 3, 4, 5, 6, 7, 8, -9.5f};
  EXPECT_EQ(records[0], first);
  // What follows the 107th record is not read.
  EXPECT_EQ(ParseStarRecords(text + "junk").size(), 107u);
}

TEST(StarFile, AFieldThatIsNoNumberOrMissingRecordsAreNamed) {
  std::string bad = Records(2, "1,2,3,4,5,6,7,8,9") + "1,x,3,4,5,6,7,8,9\n" + Records(104, "1,2,3,4,5,6,7,8,9");
  EXPECT_EQ(FailureOf(bad), "record 3, field 2 is not a number");
  EXPECT_EQ(FailureOf(Records(100, "1,2,3,4,5,6,7,8,9") + "1,2,3"),
            "only 903 numbers, 963 needed (record 101, field 4 is missing)");
  EXPECT_EQ(FailureOf(""), "only 0 numbers, 963 needed (record 1, field 1 is missing)");
}

TEST(StarFile, PositionsMoveFromTheEpochAndTheDegreesCarryTheSign) {
  // Regulus, 1975 (the shipped catalogue's record, from the bright-star list
  // of python3-ephem): RA 10 h 7 m 2.52 s, +3.19 s a year; Dec +12 05' 24",
  // -17.7" a year in units of 15". Ecliptic longitude 149.482 in 1975; the
  // tropical longitude moves about 50.3" a year.
  const StarRecord regulus = {10, 7, 2.52f, 3.1929f, 12, 5, 24, -1.177f, 0};
  EXPECT_NEAR(StarOfYear(regulus, 1975).longitude, 149.482, 0.005);
  EXPECT_NEAR(StarOfYear(regulus, 2000).longitude - StarOfYear(regulus, 1975).longitude, 25 * 50.3 / 3600, 0.01);
  EXPECT_FLOAT_EQ(StarOfYear(regulus, 1975).orb, 0.5f);
  // Declination -0 30': the sign is taken from the degrees, so the star is
  // north of the equator, just east of 0 Aries; -1 30' is south, just west.
  EXPECT_GT(StarOfYear({0, 0, 0, 0, -0.0f, 30, 0, 0, 1}, 1975).longitude, 0.1f);
  EXPECT_LT(StarOfYear({0, 0, 0, 0, -0.0f, 30, 0, 0, 1}, 1975).longitude, 1);
  EXPECT_GT(StarOfYear({0, 0, 0, 0, -1, 30, 0, 0, 1}, 1975).longitude, 359);
  // Orb values: 1 / (v + 2) degrees.
  EXPECT_FLOAT_EQ(StarOfYear({0, 0, 0, 0, 0, 0, 0, 0, 1}, 1975).orb, 1.0f / 3);
  EXPECT_FLOAT_EQ(StarOfYear({0, 0, 0, 0, 0, 0, 0, 0, -1}, 1975).orb, 1.0f);
}

TEST(StarConjunctions, EachStarWithItsOwnOrbAroundTheCircle) {
  Bounded<float, 20> points{};
  for (std::size_t i = 1; i <= 19; ++i) points[i] = 200;  // out of the way
  points[1] = 100.2f;   // 0.2 from a star of orb 1/3: listed
  points[2] = 100.4f;   // 0.4: not
  points[3] = 50.25f;   // exactly at the edge of an orb of 0.25: not
  points[4] = 0.1f;     // across 0 Aries from a star at 359.9: listed
  points[5] = 80.5f;    // 0.5 from a star of orb 0.2 (the file's first orb is 1): not
  points[6] = 120;      // on two stars: listed twice, the lower longitude first
  const std::vector<Star> stars = {{80, 0.2f}, {100, 1.0f / 3}, {50, 0.25f}, {359.9f, 1.0f / 3},
                                   {120.1f, 0.5f}, {119.95f, 0.5f}};
  const std::vector<StarHit> hits = StarConjunctions(points, stars);
  ASSERT_EQ(hits.size(), 4u);
  EXPECT_EQ(hits[0].point, 1);
  EXPECT_EQ(hits[0].star, 1);
  EXPECT_EQ(hits[1].point, 4);
  EXPECT_EQ(hits[1].star, 3);
  EXPECT_EQ(hits[2].point, 6);
  EXPECT_EQ(hits[2].star, 5);
  EXPECT_EQ(hits[3].point, 6);
  EXPECT_EQ(hits[3].star, 4);
}

// The finish over a working directory with a star file.
class Finish : public ::testing::Test {
 protected:
  void SetUp() override {
    std::filesystem::create_directories("DATA");
    InitialiseChartState(chart);
    chart.pen_on = 1;
    chart.table_last_point = 19;
    chart.birth_year = 1975;
    for (std::size_t i = 1; i <= 19; ++i) chart.point_longitude[i] = 200;
  }
  static void WriteStars(const std::string& text) { std::ofstream("DATA/0_z.dat", std::ios::binary) << text; }
  orvel::testing::ScratchDirectory dir_;
};

// A record of a star on the ecliptic at longitude 0 (RA 0, Dec 0).
const std::string kStarAtAries = "0,0,0,0,0,0,0,0,1";

TEST_F(Finish, ListsTheHitsUpwardsAndTheRoundedPlanets) {
  WriteStars(Records(107, kStarAtAries));
  chart.point_longitude[4] = 359.6f;  // the Sun, 0.4 before 0 Aries: 107 stars of orb 1/3 missed
  chart.point_longitude[1] = 0.2f;    // the Moon on all 107
  chart.point_longitude[2] = 2.5f;    // Mercury
  Stage next = Stage::kChartType;
  const auto r = RunScripted({""}, [&] {
    console::EnterGraphics();
    next = FixedStarList();
  });
  EXPECT_FALSE(r.reached_end);
  EXPECT_EQ(next, Stage::kEnd);
  const auto& p = *console::ShownScreen().pixels;
  // Rows 24 up to 1 are filled (24 of the 107 hits) with a star and the Moon.
  const GlyphBitmap& moon = SymbolBitmap(Symbol::kMoon);
  for (int row = 1; row <= 24; ++row) {
    const int y = 16 * (row - 1);
    bool star = false;
    for (int x = 1; x < 12; ++x) star |= p.At(x, y + 3 + 5) == kDotColour;
    EXPECT_TRUE(star) << row;
    if (row < 14 || row > 20) {  // the planet table covers rows 14 to 20
      int moon_pixels = 0;
      for (int r2 = 0; r2 < moon.height; ++r2)
        for (int c = 0; c < moon.width; ++c) moon_pixels += moon.On(c, r2) && p.At(24 + c, y + r2) == 15;
      EXPECT_GT(moon_pixels, 0) << row;
    }
  }
  EXPECT_EQ(chart.glyph_y[1], 0);  // the last one listed, on row 1
  // The planet table: Sun, Moon, Mercury rounded halves to even.
  EXPECT_TRUE(GridShows(p, 14, 4, " 360 "));
  EXPECT_TRUE(GridShows(p, 15, 4, " 0 "));
  EXPECT_TRUE(GridShows(p, 16, 4, " 2 "));
}

TEST_F(Finish, ABadStarFileEndsTheProgramNamingTheRecord) {
  WriteStars(Records(50, kStarAtAries) + "1,2,3,4,5,6,7,8,Ю\n");
  try {
    RunScripted({""}, [] {
      console::EnterGraphics();
      FixedStarList();
    });
    ADD_FAILURE() << "no failure";
  } catch (const FatalError& e) {
    EXPECT_EQ(e.file(), "DATA/0_z.dat");
    EXPECT_EQ(e.reason(), "record 51, field 9 is not a number");
  }
  std::filesystem::remove("DATA/0_z.dat");
  try {
    RunScripted({""}, [] { FixedStarList(); });
    ADD_FAILURE() << "no failure";
  } catch (const FatalError& e) {
    EXPECT_EQ(e.file(), "DATA/0_z.dat");
    EXPECT_EQ(e.reason(), "No such file or directory");
  }
}

}  // namespace
}  // namespace orvel::output
