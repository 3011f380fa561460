// The precise engine against swetest: longitudes, speeds and cusps produced
// once by swetest with the same library and files and stored as tables
// (data/, made by make_precise_reference.py), for 60 moments spread over
// 1900 to 2100 and the moments of the charts the e2e tests make. The engine
// is the library itself, so the limits are the tables' seven decimals.
#include <gtest/gtest.h>

#include <stdlib.h>

#include <algorithm>
#include <cmath>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "scratch_directory.h"
#include "sky/precise_sky.h"

namespace orvel::sky {
namespace {

std::vector<std::vector<std::string>> ReadTable(const std::string& name) {
  std::ifstream in(std::string(ORVEL_SKY_TEST_DATA) + "/" + name);
  std::vector<std::vector<std::string>> rows;
  bool header = true;
  for (std::string line; std::getline(in, line);) {
    if (line.empty() || line[0] == '#') continue;
    if (header) {
      header = false;
      continue;
    }
    std::vector<std::string> fields;
    std::istringstream row(line);
    for (std::string field; std::getline(row, field, ',');) fields.push_back(field);
    rows.push_back(fields);
  }
  return rows;
}

double AngleDifference(double a, double b) {
  double d = std::fmod(a - b, 360.0);
  if (d > 180) d -= 360;
  if (d < -180) d += 360;
  return d;
}

// Half a unit of the tables' last decimal, and a little for the printing.
constexpr double kLimit = 2e-7;

TEST(PreciseSky, EveryBodyAndSpeedAsSwetestGivesThem) {
  const auto rows = ReadTable("precise_reference.csv");
  ASSERT_GE(rows.size(), 64u) << "reference table missing or short";
  const std::unique_ptr<PreciseSky> sky = OpenPreciseSky();
  for (const auto& row : rows) {
    ASSERT_EQ(row.size(), 1u + 2 * kSkyBodies);
    const double jd = std::stod(row[0]);
    const SkyMoment m = sky->At(jd);
    EXPECT_TRUE(m.from_files) << jd << ": " << m.why;
    for (int b = 0; b < kSkyBodies; ++b) {
      const BodyState& body = m.body[static_cast<std::size_t>(b)];
      ASSERT_TRUE(body.known) << "body " << b << " at " << jd;
      EXPECT_GE(body.longitude, 0.0);
      EXPECT_LT(body.longitude, 360.0);
      EXPECT_NEAR(AngleDifference(body.longitude, std::stod(row[1 + 2 * b])), 0, kLimit) << "body " << b << " at " << jd;
      EXPECT_NEAR(body.speed, std::stod(row[2 + 2 * b]), kLimit) << "speed of body " << b << " at " << jd;
    }
  }
  EXPECT_EQ(sky->File().name, "sepl_18.se1");
  EXPECT_NEAR(sky->File().first_jd, 2378496.5, 1);  // 1800-01-01
}

TEST(PreciseSky, PlacidusAndKochCuspsAsSwetestGivesThem) {
  const auto rows = ReadTable("precise_houses.csv");
  ASSERT_GE(rows.size(), 20u) << "houses table missing or short";
  const std::unique_ptr<PreciseSky> sky = OpenPreciseSky();
  for (const auto& row : rows) {
    ASSERT_EQ(row.size(), 4u + 13);
    const double jd = std::stod(row[0]), latitude = std::stod(row[1]), longitude = std::stod(row[2]);
    const HouseSystem system = row[3] == "K" ? HouseSystem::kKoch : HouseSystem::kPlacidus;
    const SkyHouses h = sky->Houses(jd, latitude, longitude, system);
    EXPECT_TRUE(h.ok);
    for (std::size_t i = 1; i <= 12; ++i)
      EXPECT_NEAR(AngleDifference(h.cusp[i], std::stod(row[3 + i])), 0, kLimit) << row[3] << " cusp " << i << " at " << jd;
    EXPECT_NEAR(AngleDifference(h.armc, std::stod(row[16])), 0, kLimit) << "ARMC at " << jd;
  }
}

// Where the files do not cover the moment (here: none at all in the path
// the library is given), the planets come from the library's analytic
// ephemeris, within a few arc seconds, Chiron not at all, and the moment
// says so with the library's words.
TEST(PreciseSky, WithoutItsFilesTheMomentSaysSoAndChironIsNotKnown) {
  const orvel::testing::ScratchDirectory empty;
  ASSERT_EQ(setenv("SE_EPHE_PATH", empty.path().c_str(), 1), 0);
  const std::unique_ptr<PreciseSky> sky = OpenPreciseSky();
  const SkyMoment m = sky->At(2460555.0);  // 2024-09-01 12:00 UT
  unsetenv("SE_EPHE_PATH");
  EXPECT_FALSE(m.from_files);
  EXPECT_NE(m.why.find("sepl_18.se1"), std::string::npos) << m.why;
  EXPECT_FALSE(m[SkyBody::kChiron].known);
  EXPECT_TRUE(m[SkyBody::kSun].known);
  EXPECT_NEAR(m[SkyBody::kSun].longitude, 159.5394479, 0.001);     // swetest with the files
  EXPECT_NEAR(m[SkyBody::kPluto].longitude, 300.0084276, 0.001);
  EXPECT_NEAR(m[SkyBody::kNeptune].speed, -0.0256659, 0.0001);
}

}  // namespace
}  // namespace orvel::sky
