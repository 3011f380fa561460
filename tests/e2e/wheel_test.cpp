// The still wheel of a scripted chart, looked at in the screen the terminal
// front end writes when the program waits on it: the rings, the signs, the
// points where the listing puts them, lines of the expected aspect families,
// and the tables read back from the text grid.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <map>
#include <string>
#include <vector>

#include "console/png_file.h"
#include "grid_text.h"
#include "listing_text.h"
#include "output/glyphs.h"
#include "session.h"
#include "text/cp866.h"

namespace {

using orvel::console::IndexedPicture;
using orvel::console::ReadIndexedPng;
using orvel::output::Symbol;
using orvel::output::SymbolBitmap;
using orvel::testing::GridShows;
using orvel::testing::GridText;

// 1 March 2000, 12.00 at the default town, Koch houses, motion by years.
// Mercury was retrograde from 21 February to 14 March 2000 and no other of
// the Sun to Chiron was (swetest: Mercury -1.04 degrees a day on 1 March).
const std::string kChart = "\n1\n\nИванов\n2000\n3\n1\n12\n\n1\n";

std::string Cp866(const std::string& utf8) { return orvel::cp866::FromUtf8(utf8); }

// The longitudes of the listing, by body name.
std::map<std::string, double> Listed(const std::string& transcript) {
  std::map<std::string, double> longitude;
  const std::vector<double> listed = orvel::testing::ListedLongitudes(transcript);
  for (std::size_t k = 0; k < listed.size(); ++k) longitude[orvel::testing::kListedBodies[k]] = listed[k];
  return longitude;
}

struct Pixel {
  int x, y;
};
Pixel On(double longitude, double radius) {
  const double a = longitude * 3.14159265358979 / 180;
  return {static_cast<int>(std::lround(320 - radius * std::cos(a))),
          static_cast<int>(std::lround(240 + radius * std::sin(a)))};
}

bool Near(const IndexedPicture& p, Pixel at, int colour, int reach = 1) {
  for (int dy = -reach; dy <= reach; ++dy)
    for (int dx = -reach; dx <= reach; ++dx) {
      const int x = at.x + dx, y = at.y + dy;
      if (x >= 0 && x < p.width && y >= 0 && y < p.height && p.At(x, y) == colour) return true;
    }
  return false;
}

// The share of the points along the chord between two longitudes (on the
// circle of radius 160) that lie within a pixel of `colour`.
double ChordShare(const IndexedPicture& p, double a, double b, int colour) {
  const Pixel from = On(a, 160), to = On(b, 160);
  const int steps = std::max(std::abs(to.x - from.x), std::abs(to.y - from.y));
  int hits = 0;
  for (int k = 0; k <= steps; ++k) {
    const Pixel at{from.x + (to.x - from.x) * k / steps, from.y + (to.y - from.y) * k / steps};
    hits += Near(p, at, colour);
  }
  return static_cast<double>(hits) / (steps + 1);
}

class StillWheel : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    session_ = new orvel::e2e::Session(orvel::e2e::RunScript(kChart + "\n0\n", "2026-01-10 09:09:09"));
  }
  static void TearDownTestSuite() { delete session_; }
  static IndexedPicture Screen() { return ReadIndexedPng((session_->work / "screen-0001.png").string()); }
  static orvel::e2e::Session* session_;
};
orvel::e2e::Session* StillWheel::session_ = nullptr;

TEST_F(StillWheel, EndsAtTheContinuationPromptWithStatusZero) {
  EXPECT_EQ(session_->status, 0) << session_->err;
  EXPECT_NE(session_->out.find("Движение=2  ещё=1  END=<ENTER>0"), std::string::npos);
  EXPECT_NE(session_->err.find("graphics screen in screen-0001.png"), std::string::npos);
}

TEST_F(StillWheel, RingsScaleAndSigns) {
  const IndexedPicture p = Screen();
  EXPECT_EQ(p.At(559, 240), 1);   // the outer ring, a dot every 2.5 degrees
  EXPECT_EQ(p.At(556, 240), 7);   // the outermost dot of a sign boundary
  EXPECT_EQ(p.At(486, 240), 15);  // the 1-degree scale
  EXPECT_EQ(p.At(320, 74), 15);   // the scale at 270 degrees, above the centre
  struct Sign {
    Symbol symbol;
    int x, y, colour;
  };
  const Sign signs[] = {{Symbol::kAries, 71, 298, 12},    {Symbol::kLeo, 492, 410, 12},
                        {Symbol::kSagittarius, 384, 0, 12}, {Symbol::kTaurus, 140, 412, 2},
                        {Symbol::kVirgo, 557, 298, 2},    {Symbol::kCapricorn, 251, 0, 2},
                        {Symbol::kGemini, 250, 469, 14},  {Symbol::kLibra, 557, 173, 14},
                        {Symbol::kAquarius, 134, 63, 14}, {Symbol::kCancer, 382, 469, 9},
                        {Symbol::kScorpio, 493, 63, 9},   {Symbol::kPisces, 76, 167, 9}};
  for (const Sign& s : signs) {
    const auto& glyph = SymbolBitmap(s.symbol);
    int on = 0, shown = 0;
    for (int r = 0; r < glyph.height; ++r)
      for (int c = 0; c < glyph.width; ++c)
        if (glyph.On(c, r)) {
          ++on;
          shown += p.At(s.x + c, s.y + r) == s.colour;
        }
    EXPECT_GT(on, 0);
    EXPECT_GE(shown * 10, on * 9) << "sign at " << s.x << ", " << s.y;
  }
}

TEST_F(StillWheel, PointsStandWhereTheListingPutsThem) {
  const IndexedPicture p = Screen();
  for (const auto& [name, longitude] : Listed(session_->out)) {
    if (name == "ПРОЗЕР") continue;  // point 16 is not shown by a single chart
    EXPECT_TRUE(Near(p, On(longitude, 162), 11)) << name << " at " << longitude;
  }
}

TEST_F(StillWheel, AspectLinesInTheirFamilyColours) {
  const IndexedPicture p = Screen();
  const auto l = Listed(session_->out);
  // Moon-Mars 87.9 degrees, a square: light grey, solid.
  EXPECT_GT(ChordShare(p, l.at("ЛYHA"), l.at("MAPC"), 7), 0.9);
  // Venus-Mars 58.8, a sextile: light red, solid.
  EXPECT_GT(ChordShare(p, l.at("BEHEPA"), l.at("MAPC"), 12), 0.9);
  // Venus-Uranus 3.1, a conjunction: dark grey.
  EXPECT_GT(ChordShare(p, l.at("BEHEPA"), l.at("YPAH"), 8), 0.9);
  // Sun-Jupiter 51.7, the septile: light blue, dotted (about one dot in two
  // degrees, so more than a few but far from every pixel).
  const double septile = ChordShare(p, l.at("COЛHЦE"), l.at("ЮПИTEP"), 9);
  EXPECT_GT(septile, 0.15);
  EXPECT_LT(septile, 0.9);
  // Mars-Saturn 28.6 (the 2/25 aspect) draws nothing.
  EXPECT_LT(ChordShare(p, l.at("MAPC"), l.at("CATYPH"), 7), 0.5);
}

// Numbers of a masked field read back from the grid.
int Field(const IndexedPicture& p, int row, int column, int length) {
  return std::atoi(GridText(p, row, column, length).c_str());
}
int SignedField(const IndexedPicture& p, int row, int column, int length) {
  std::string text = GridText(p, row, column, length);
  const std::size_t minus = text.find('-');
  const int value = std::atoi(text.substr(minus == std::string::npos ? 0 : minus + 1).c_str());
  return minus == std::string::npos ? value : -value;
}

TEST_F(StillWheel, TablesReadBackFromTheGrid) {
  const IndexedPicture p = Screen();
  EXPECT_TRUE(GridShows(p, 1, 1, Cp866(" 2000  3  1    12 ч   0 м")));
  EXPECT_TRUE(GridShows(p, 1, 56, Cp866("срд")));
  EXPECT_TRUE(GridShows(p, 1, 66, Cp866("день Луны 26 й")));
  EXPECT_TRUE(GridShows(p, 4, 1, Cp866("Acпект Уклон")));
  EXPECT_TRUE(GridShows(p, 11, 2, "----  --"));
  EXPECT_TRUE(GridShows(p, 4, 68, Cp866("Aфет")));
  EXPECT_TRUE(GridShows(p, 15, 73, "------"));

  // Family rows: count and deviation against chance for the 105 pairs of
  // points 1..15 (family widths 12.414, 17.867 less the suppressed
  // oppositions of the nodes, 12.013, 9.237, 9.825 degrees).
  const double pairs = 105.0 / 180;
  const double corrections = (11 + 12) * 6.207 / 180;
  const double expected[] = {12.414 * pairs, 17.867 * pairs - corrections, 12.013 * pairs, 9.237 * pairs,
                             9.825 * pairs};
  int total = 0;
  double expected_total = corrections;
  for (int k = 0; k < 5; ++k) {
    const int count = Field(p, 6 + k, 4, 2);
    total += count;
    expected_total += expected[k];
    EXPECT_EQ(SignedField(p, 6 + k, 7, 3), std::lround(10 * count / expected[k] - 10)) << "row " << 6 + k;
  }
  EXPECT_GT(total, 0);
  EXPECT_EQ(Field(p, 12, 3, 3), total);
  EXPECT_EQ(SignedField(p, 12, 7, 3), std::lround(10 * total / expected_total - 10));

  // The score column: each pair's strength counts for both of its points.
  int scores = 0;
  for (int i = 1; i <= 11; ++i) scores += Field(p, 3 + i, 74, 2);
  const int score_total = Field(p, 16, 73, 3);
  EXPECT_EQ(scores, 2 * score_total);
  EXPECT_EQ(SignedField(p, 16, 77, 3), std::lround(score_total / 11.0 - 10));
  // Only Mercury, point 2 of the drawing order, is retrograde: its "R"
  // stands beside its own symbol on row 5.
  for (int i = 1; i <= 11; ++i) EXPECT_EQ(GridText(p, 3 + i, 79, 1), i == 2 ? "R" : " ") << "point " << i;
}

}  // namespace
