#include "output/glyphs.h"

#include <gtest/gtest.h>

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace orvel::output {
namespace {

struct SymbolSize {
  Symbol symbol;
  const char* name;
  int width;
  int height;
};

// The documented symbol set and its sizes, on which the placement of the
// sign ring, the point symbols and the legend column rests.
const std::vector<SymbolSize> kSizes = {
    {Symbol::kAries, "Aries", 14, 15},
    {Symbol::kTaurus, "Taurus", 13, 16},
    {Symbol::kGemini, "Gemini", 9, 11},
    {Symbol::kCancer, "Cancer", 12, 11},
    {Symbol::kLeo, "Leo", 9, 16},
    {Symbol::kVirgo, "Virgo", 10, 15},
    {Symbol::kLibra, "Libra", 13, 7},
    {Symbol::kScorpio, "Scorpio", 12, 13},
    {Symbol::kSagittarius, "Sagittarius", 11, 11},
    {Symbol::kCapricorn, "Capricorn", 11, 11},
    {Symbol::kAquarius, "Aquarius", 15, 8},
    {Symbol::kPisces, "Pisces", 11, 15},
    {Symbol::kStar, "eight-rayed star", 11, 11},
    {Symbol::kSun, "Sun", 16, 16},
    {Symbol::kMoon, "Moon", 12, 16},
    {Symbol::kMercury, "Mercury", 9, 16},
    {Symbol::kVenus, "Venus", 8, 16},
    {Symbol::kMars, "Mars", 14, 15},
    {Symbol::kJupiter, "Jupiter", 9, 15},
    {Symbol::kSaturn, "Saturn", 8, 16},
    {Symbol::kUranus, "Uranus", 9, 16},
    {Symbol::kNeptune, "Neptune", 11, 16},
    {Symbol::kPluto, "Pluto", 11, 15},
    {Symbol::kChiron, "Chiron", 7, 15},
    {Symbol::kAscendingNode, "ascending node", 10, 14},
    {Symbol::kDescendingNode, "descending node", 10, 14},
    {Symbol::kSelena, "Selena", 6, 15},
    {Symbol::kLilith, "Lilith", 6, 15},
    {Symbol::kProserpina, "Proserpina", 12, 12},
    {Symbol::kAscendant, "Ascendant", 12, 13},
    {Symbol::kMidheaven, "Midheaven", 13, 13},
    {Symbol::kFortune, "Part of Fortune", 11, 14},
    {Symbol::kFilledBox, "filled box", 11, 10},
    {Symbol::kHollowBox, "hollow box", 12, 11},
};

// Every symbol has its size, is made of '#' and '.' only, and reaches all
// four edges of its box: no symbol is smaller than its listed size, which
// would shift it off the point it is placed for.
TEST(Glyphs, EverySymbolFillsItsListedBox) {
  ASSERT_EQ(kSizes.size(), static_cast<std::size_t>(Symbol::kCount)) << "the size table lists every symbol";
  for (const SymbolSize& s : kSizes) {
    SCOPED_TRACE(s.name);
    const GlyphBitmap& g = SymbolBitmap(s.symbol);
    ASSERT_EQ(g.width, s.width);
    ASSERT_EQ(g.height, s.height);
    ASSERT_EQ(g.bits.size(), static_cast<std::size_t>(s.width * s.height));
    EXPECT_EQ(g.bits.find_first_not_of("#."), std::string_view::npos);
    bool top = false, bottom = false, left = false, right = false;
    for (int c = 0; c < g.width; ++c) {
      top = top || g.On(c, 0);
      bottom = bottom || g.On(c, g.height - 1);
    }
    for (int r = 0; r < g.height; ++r) {
      left = left || g.On(0, r);
      right = right || g.On(g.width - 1, r);
    }
    EXPECT_TRUE(top) << "empty top row";
    EXPECT_TRUE(bottom) << "empty bottom row";
    EXPECT_TRUE(left) << "empty left column";
    EXPECT_TRUE(right) << "empty right column";
  }
}

// A picture put in the slot of another symbol shows up as two equal ones.
TEST(Glyphs, NoTwoSymbolsAreAlike) {
  for (std::size_t i = 0; i < kSizes.size(); ++i) {
    for (std::size_t j = i + 1; j < kSizes.size(); ++j) {
      const GlyphBitmap& a = SymbolBitmap(kSizes[i].symbol);
      const GlyphBitmap& b = SymbolBitmap(kSizes[j].symbol);
      EXPECT_FALSE(a.width == b.width && a.bits == b.bits) << kSizes[i].name << " and " << kSizes[j].name;
    }
  }
}

// The rows of a bitmap as read through On(), '#' for on.
std::vector<std::string> RowsOf(const GlyphBitmap& g) {
  std::vector<std::string> rows;
  for (int r = 0; r < g.height; ++r) {
    std::string row;
    for (int c = 0; c < g.width; ++c) row += g.On(c, r) ? '#' : '.';
    rows.push_back(row);
  }
  return rows;
}

// Aries and the Sun are given pixel for pixel; read through On(), they also
// show that columns run across and rows down (Aries is not square).
TEST(Glyphs, AriesAndSunAreTheDocumentedBitmaps) {
  const std::vector<std::string> aries = {
      ".###......###.", "#...#....#...#", "#...#....#...#", "#...#....#...#", ".....#..#.....",
      ".....#..#.....", ".....#..#.....", ".....#..#.....", "......##......", "......##......",
      "......##......", "......##......", "......##......", "......##......", "......##......",
  };
  const std::vector<std::string> sun = {
      "......####......", "....##....##....", "..##........##..", "..#..........#..",
      ".#............#.", ".#............#.", "#..............#", "#......##......#",
      "#......##......#", "#..............#", ".#............#.", ".#............#.",
      "..#..........#..", "..##........##..", "....##....##....", "......####......",
  };
  EXPECT_EQ(RowsOf(SymbolBitmap(Symbol::kAries)), aries);
  EXPECT_EQ(RowsOf(SymbolBitmap(Symbol::kSun)), sun);
}

// The legend boxes: the filled one has every pixel on, the hollow one is a
// frame one pixel wide around an empty inside.
TEST(Glyphs, LegendBoxes) {
  const GlyphBitmap& filled = SymbolBitmap(Symbol::kFilledBox);
  EXPECT_EQ(filled.bits.find('.'), std::string_view::npos);

  const GlyphBitmap& hollow = SymbolBitmap(Symbol::kHollowBox);
  for (int r = 0; r < hollow.height; ++r) {
    for (int c = 0; c < hollow.width; ++c) {
      const bool frame = r == 0 || c == 0 || r == hollow.height - 1 || c == hollow.width - 1;
      EXPECT_EQ(hollow.On(c, r), frame) << "column " << c << ", row " << r;
    }
  }
}

}  // namespace
}  // namespace orvel::output
