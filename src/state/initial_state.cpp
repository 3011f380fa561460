#include "state/initial_state.h"

#include <array>
#include <string_view>
#include <utility>

#include "astro/angles.h"
#include "astro/ephemeris.h"
#include "state/chart_state.h"
#include "text/cp866.h"

namespace orvel {

using namespace orvel::literals;

namespace {

// The harmonic aspect fractions, strictly decreasing; every denominator is at
// most 28, and the last, 0/1, is the conjunction.
constexpr std::array<std::pair<int16_t, int16_t>, 99> kAspectFractions = {{
    {1, 2},  {13, 27}, {8, 17}, {7, 15}, {13, 28}, {6, 13}, {11, 24}, {5, 11}, {9, 20}, {4, 9},  {11, 25},
    {7, 16}, {10, 23}, {3, 7},  {11, 26}, {8, 19}, {5, 12}, {7, 17},  {9, 22}, {11, 27}, {2, 5}, {11, 28},
    {9, 23}, {7, 18},  {5, 13}, {8, 21}, {3, 8},   {10, 27}, {7, 19}, {4, 11}, {9, 25}, {5, 14}, {6, 17},
    {9, 26}, {1, 3},   {9, 28}, {6, 19}, {5, 16},  {4, 13}, {7, 23},  {3, 10}, {8, 27}, {7, 24}, {2, 7},
    {7, 25}, {5, 18},  {3, 11}, {7, 26}, {4, 15},  {5, 19}, {7, 27},  {1, 4},  {6, 25}, {4, 17}, {3, 13},
    {5, 22}, {2, 9},   {5, 23}, {3, 14}, {4, 19},  {5, 24}, {1, 5},   {5, 26}, {4, 21}, {3, 16}, {5, 27},
    {2, 11}, {5, 28},  {4, 23}, {1, 6},  {4, 25},  {3, 19}, {2, 13},  {3, 20}, {4, 27}, {1, 7},  {3, 22},
    {2, 15}, {3, 23},  {1, 8},  {3, 25}, {3, 26},  {1, 9},  {3, 28},  {2, 19}, {1, 10}, {2, 21}, {1, 11},
    {2, 23}, {1, 12},  {2, 25}, {1, 13}, {2, 27},  {1, 14}, {1, 15},  {1, 16}, {1, 17}, {1, 28}, {0, 1},
}};

// Six characters each for 0 to 16, two for 17 to 19; several mix Latin and
// Cyrillic look-alike letters, and are shown exactly so.
constexpr std::array<std::string_view, 20> kPointNames = {
    " АSC  "_cp, "COЛHЦE"_cp, "ЛYHA  "_cp, "MEPKYP"_cp, "BEHEPA"_cp, "MAPC  "_cp, "ЮПИTEP"_cp,
    "CATYPH"_cp, "YPAH  "_cp, "HEПTYH"_cp, "ПЛYTOH"_cp, "ХИРОН "_cp, "PАХУ  "_cp, "KЕТУ  "_cp,
    "СЕЛЕНА"_cp, "ЛИЛИТ "_cp, "ПРОЗЕР"_cp, "КС"_cp,     "КФ"_cp,     "МС"_cp,
};

constexpr std::array<std::string_view, 7> kWeekdays = {"вск"_cp, "пнд"_cp, "втр"_cp, "срд"_cp,
                                                       "чтв"_cp, "птн"_cp, "сбт"_cp};

constexpr std::array<std::string_view, 12> kHouseLabels = {
    "  I   ", " II   ", " III  ", " IV   ", "  V   ", " VI   ",
    " VII  ", " IIX  ", " IX   ", "  X   ", " XI   ", " XII  ",
};

}  // namespace

void InitialiseChartState(ChartState& c) {
  c = ChartState{};
  for (std::size_t i = 1; i <= 99; ++i) {
    const auto [num, den] = kAspectFractions[i - 1];
    c.aspect_numerator[i] = num;
    c.aspect_denominator[i] = den;
    c.aspect_angle[i] = static_cast<float>(360.0 * num / den);
    // The mediant of two neighbouring fractions; element 0 is 0/0, which
    // gives 180 for the first boundary before it is overwritten.
    const int mediant_num = c.aspect_numerator[i - 1] + num;
    const int mediant_den = c.aspect_denominator[i - 1] + den;
    c.aspect_boundary[i - 1] = static_cast<float>(360.0 * mediant_num / mediant_den);
  }
  c.aspect_boundary[0] = 186.207f;

  for (std::size_t i = 0; i < kPointNames.size(); ++i) c.point_name[i] = std::string(kPointNames[i]);
  for (std::size_t i = 0; i < kWeekdays.size(); ++i) c.weekday_abbrev[i] = std::string(kWeekdays[i]);
  for (std::size_t i = 0; i < kHouseLabels.size(); ++i) c.house_label[i + 1] = std::string(kHouseLabels[i]);

  c.pi = astro::kPi;
  c.deg_to_rad = astro::kDegToRad;
  c.two_pi = astro::kTwoPi;
  c.arcsec_per_radian = astro::kArcsecPerRadian;
  c.body_count = astro::kBodyCount;
  c.table_last_point = 15;
  c.aspect_level = 2;
  c.aspect_option = 1;
}

}  // namespace orvel
