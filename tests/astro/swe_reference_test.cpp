// The engine against an independent ephemeris: longitudes from Debian's
// swetest for 150 moments spread over 1900 to 2100, 25 moments around the
// epoch of Chiron's elements and 5 with Uranus or Neptune at 0 Aries (data/swe_reference.csv, made by
// make_swe_reference.py; see its header for the options). The limits are
// what these low-precision series reach over the two centuries; a larger
// difference points at a mistyped coefficient.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "astro/ephemeris.h"

namespace orvel::astro {
namespace {

struct Row {
  double jd = 0;
  int year = 0;
  // sun moon mercury venus mars jupiter saturn uranus neptune pluto node apogee chiron
  double value[13] = {};
};

std::vector<Row> ReadTable() {
  std::ifstream in(ORVEL_ASTRO_TEST_DATA "/swe_reference.csv");
  std::vector<Row> rows;
  std::string line;
  bool header = true;
  while (std::getline(in, line)) {
    if (line.empty() || line[0] == '#') continue;
    if (header) {  // the column names
      header = false;
      continue;
    }
    std::replace(line.begin(), line.end(), ',', ' ');
    std::istringstream fields(line);
    Row r;
    fields >> r.jd >> r.year;
    for (double& v : r.value) fields >> v;
    if (fields) rows.push_back(r);
  }
  return rows;
}

double AngleDifference(double a, double b) {
  double d = std::fmod(a - b, 360.0);
  if (d > 180) d -= 360;
  if (d < -180) d += 360;
  return d;
}

struct Check {
  const char* name;
  int column;       // in Row::value
  double limit;     // degrees
  bool near_chiron_epoch_only;
};

// Limits in degrees, per body. The worst differences seen over the table
// are noted beside them (swetest 2.10.03).
constexpr Check kChecks[] = {
    {"Sun", 0, 0.005, false},       // 0.0031
    {"Moon", 1, 0.1, false},        // 0.085: thirteen periodic terms
    {"Mercury", 2, 0.006, false},   // 0.0053
    {"Venus", 3, 0.015, false},     // 0.0078
    {"Mars", 4, 0.05, false},       // 0.045
    {"Jupiter", 5, 0.11, false},    // 0.093
    {"Saturn", 6, 0.5, false},      // 0.48, around 1984: the series itself (Saturn's e and a carry no perturbation)
    {"Uranus", 7, 0.015, false},    // 0.013
    {"Neptune", 8, 0.015, false},   // 0.013
    {"Pluto", 9, 0.6, false},       // 0.47: two-body orbit from elements of 1988
    {"node", 10, 0.003, false},     // 0.0027
    {"apogee", 11, 0.12, false},    // 0.115
    // Chiron's two-body orbit drifts by degrees over the centuries; it is
    // held near its element epoch (MJD 46000, within 400 days). Its elements
    // put it about 0.26 degree ahead of swetest at the epoch itself (the
    // heliocentric position, about 16 days along the orbit), hence 0.35.
    {"Chiron", 12, 0.35, true},
};

constexpr double kChironEpochJd = 2446000.5;
constexpr double kChironWindowDays = 400;

double Computed(const EngineBodies& b, int column) {
  static constexpr int kBodyOfColumn[] = {kSun,    kMoon,   kMercury, kVenus, kMars, kJupiter, kSaturn,
                                          kUranus, kNeptune, kPluto,  kRahu,  -1,    kChiron};
  if (column == 11) return b.mean_apogee;
  return b.longitude[kBodyOfColumn[column]];
}

TEST(SweReference, EveryBodyWithinItsLimit) {
  const std::vector<Row> rows = ReadTable();
  ASSERT_GE(rows.size(), 150u) << "reference table missing or short";

  struct Worst {
    double error = 0;
    double jd = 0;
    int count = 0;
  };
  Worst worst[std::size(kChecks)];

  for (const Row& row : rows) {
    PassInput in;
    in.jd = row.jd;
    in.birth_year = in.frame_year = static_cast<float>(row.year);
    in.birth_month = 1;
    in.birth_day = 1;
    EngineBodies b;
    ASSERT_EQ(EnginePass(in, b), PassEnd::kComplete);
    for (int k = 1; k <= kBodyCount; ++k) {
      EXPECT_GE(b.longitude[k], 0.0f) << "body " << k << " at jd " << row.jd;
      EXPECT_LE(b.longitude[k], 360.0f) << "body " << k << " at jd " << row.jd;
    }
    for (std::size_t c = 0; c < std::size(kChecks); ++c) {
      const Check& check = kChecks[c];
      if (check.near_chiron_epoch_only && std::fabs(row.jd - kChironEpochJd) > kChironWindowDays) continue;
      const double error = AngleDifference(Computed(b, check.column), row.value[check.column]);
      EXPECT_LE(std::fabs(error), check.limit) << check.name << " at jd " << row.jd;
      ++worst[c].count;
      if (std::fabs(error) > std::fabs(worst[c].error)) worst[c] = {error, row.jd, worst[c].count};
    }
  }
  for (std::size_t c = 0; c < std::size(kChecks); ++c) {
    std::printf("  %-8s worst %+.5f deg at jd %.4f (limit %.3f, %d moments)\n", kChecks[c].name, worst[c].error,
                worst[c].jd, kChecks[c].limit, worst[c].count);
  }
}

}  // namespace
}  // namespace orvel::astro
