// The chart sheet's layout, pure: positions in sign, degrees and minutes,
// the colours on paper, and the marks of the wheel, of which no two may
// cover each other however the points crowd.
#include "output/sheet/sheet_layout.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <fstream>
#include <iterator>
#include <random>
#include <string>
#include <vector>

#include "output/aspects.h"
#include "output/star_names.h"
#include "output/wheel.h"
#include "text/sign_position.h"

namespace orvel::sheet {
namespace {

TEST(SheetPosition, SignDegreesAndMinutesRoundedToTheMinute) {
  const struct {
    double longitude;
    const char* text;
  } cases[] = {
      {347.3333, "17°20′ ♓"},  // the Sun of 8 March 1990, listed as 347.33
      {347.33, "17°20′ ♓"},    // 17.33 degrees is 17°19.8′
      {0, "0°00′ ♈"},
      {29.99, "29°59′ ♈"},     // 29°59.4′
      {29.995, "0°00′ ♉"},     // 29°59.7′ is the next sign's 0°00′
      {359.999, "0°00′ ♈"},    // and the next turn's
      {-0.5, "29°30′ ♓"},      // brought into the circle
      {720.25, "0°15′ ♈"},
      {89.9917, "0°00′ ♋"},    // 29°59.5′: the half minute rounds to even, up here
      {90.5, "0°30′ ♋"},
      {185.0083, "5°00′ ♎"},   // 5°00.498′
  };
  for (const auto& c : cases) EXPECT_EQ(text::SignPositionText(c.longitude), c.text) << c.longitude;
  EXPECT_EQ(ArcText(0.2), "0°12′");
  EXPECT_EQ(ArcText(1), "1°00′");
  EXPECT_EQ(ArcText(-0.25), "0°15′");
}

// On white paper every colour keeps at least three times the contrast of
// white (the contrast of large text by the accessibility rule), and the
// five aspect families stay five colours.
TEST(SheetColours, ReadOnWhitePaperAndKeepTheFamiliesApart) {
  const auto luminance = [](Rgb c) {
    const auto linear = [](double v) {
      v /= 255;
      return v <= 0.03928 ? v / 12.92 : std::pow((v + 0.055) / 1.055, 2.4);
    };
    return 0.2126 * linear(c.r) + 0.7152 * linear(c.g) + 0.0722 * linear(c.b);
  };
  for (int colour = 1; colour <= 15; ++colour) {
    const double contrast = 1.05 / (luminance(PaperColour(colour)) + 0.05);
    EXPECT_GE(contrast, 3.0) << "screen colour " << colour;
  }
  const int families[] = {1, 2, 3, 5, 7};
  for (const int a : families)
    for (const int b : families) {
      if (a == b) continue;
      const Rgb x = PaperColour(output::FamilyColour(a)), y = PaperColour(output::FamilyColour(b));
      EXPECT_GT(std::abs(x.r - y.r) + std::abs(x.g - y.g) + std::abs(x.b - y.b), 60) << a << " and " << b;
    }
}

// The signs keep the fixed screen's colours, by element: fire light red,
// earth green, air yellow, water light blue.
TEST(SheetColours, SignsByTheirElement) {
  const int element[4] = {12, 2, 14, 9};
  for (int sign = 0; sign < 12; ++sign) EXPECT_EQ(output::SignColour(sign), element[sign % 4]) << sign;
}

double Apart(double a, double b) { return std::fabs(std::remainder(a - b, 360.0)); }

// Fanned out, every two symbols are the gap apart around the circle, and no
// symbol is further from its point than its group is wide.
TEST(SheetFanOut, SymbolsKeepTheGapAndStayNearTheirPoints) {
  std::mt19937 random(1962);
  std::uniform_real_distribution<double> anywhere(0, 360), near(-3, 3);
  std::vector<std::vector<double>> cases = {
      {},
      {100},
      std::vector<double>(17, 250.0),                            // all on one spot
      {359.5, 0.2, 359.9, 0.8, 1.5, 358.7, 0.0, 359.99},         // crowding 0 Aries from both sides
      {310.1, 311.3, 312.0, 313.9, 315.2, 315.9, 304.5, 316.0},  // 5 February 1962, Aquarius
  };
  for (int n = 0; n < 300; ++n) {
    // Clusters about a few centres, and points anywhere.
    std::vector<double> points;
    const int clusters = 1 + n % 4;
    for (int k = 0; k < 17; ++k)
      points.push_back(k < 17 - 3 * (n % 3) ? std::fmod(360 + 90.0 * (k % clusters) + near(random), 360)
                                            : anywhere(random));
    cases.push_back(points);
  }
  for (const double gap : {5.1, 9.0, 30.0}) {
    for (const std::vector<double>& points : cases) {
      const std::vector<double> placed = FanOut(points, gap);
      ASSERT_EQ(placed.size(), points.size());
      const double kept = std::min(gap, 360.0 / static_cast<double>(std::max<std::size_t>(points.size(), 1)));
      for (std::size_t a = 0; a < placed.size(); ++a) {
        EXPECT_GE(placed[a], 0);
        EXPECT_LT(placed[a], 360);
        EXPECT_LE(Apart(placed[a], points[a]), kept * static_cast<double>(points.size()) / 2 + 3.0) << points[a];
        for (std::size_t b = a + 1; b < placed.size(); ++b)
          EXPECT_GE(Apart(placed[a], placed[b]), kept - 1e-6) << points[a] << " and " << points[b];
      }
    }
  }
  // A point alone stays where it is.
  EXPECT_EQ(FanOut({10, 100, 200}, 5), (std::vector<double>{10, 100, 200}));
}

// Between walls, every item stays in its room while the room holds its
// items, as near its angle as the others allow; a room too narrow gives up
// a wall, and the items stand across it; never do two reach into each
// other.
TEST(SheetRing, ItemsKeepTheirRoomsWhileTheRoomsHoldThem) {
  const auto room_of = [](double angle, const std::vector<double>& walls) {
    std::vector<double> sorted = walls;
    std::sort(sorted.begin(), sorted.end());
    std::size_t room = sorted.size() - 1;
    for (std::size_t k = 0; k < sorted.size(); ++k)
      if (std::fmod(angle + 360, 360) >= sorted[k]) room = k;
    return sorted[room];
  };
  const std::vector<double> walls = {10, 40, 70, 100, 130, 160, 190, 220, 250, 280, 310, 340};
  std::mt19937 random(1985);
  std::uniform_real_distribution<double> anywhere(0, 360), near(-6, 6);
  for (int n = 0; n < 200; ++n) {
    std::vector<RingItem> items;
    for (int k = 0; k < 12; ++k)
      items.push_back(n % 2 == 0 ? RingItem{anywhere(random), 1.5 + (k % 3)}
                                 : RingItem{std::fmod(360 + 100 + near(random), 360), 3.0 + (k % 3)});
    const RingPlacement placed = PlaceOnRing(items, walls);
    ASSERT_EQ(placed.angles.size(), items.size());
    ASSERT_EQ(placed.crossed.size(), walls.size());
    const bool crossed = std::find(placed.crossed.begin(), placed.crossed.end(), true) != placed.crossed.end();
    for (std::size_t a = 0; a < items.size(); ++a) {
      for (std::size_t b = a + 1; b < items.size(); ++b)
        EXPECT_GE(Apart(placed.angles[a], placed.angles[b]), items[a].half_width + items[b].half_width - 1e-6);
      if (crossed) continue;
      // In its own room, its reach within the walls.
      const double wall = room_of(items[a].angle, walls);
      EXPECT_EQ(room_of(placed.angles[a], walls), wall) << items[a].angle;
      for (const double w : walls) EXPECT_GE(Apart(placed.angles[a], w), items[a].half_width - 1e-6);
    }
    // Twelve crowded about 100 degrees (about 100 degrees of reach) do not
    // fit their rooms of 30 degrees.
    if (n % 2 == 1) {
      EXPECT_TRUE(crossed);
    }
  }
  // An item alone in a wide room stays at its angle.
  const RingPlacement alone = PlaceOnRing({{55, 2}}, walls);
  EXPECT_DOUBLE_EQ(alone.angles[0], 55);
}

// The sizes of the marks as the module measures them, near enough.
WheelSizes TypicalSizes(double symbol_width) {
  WheelSizes s;
  for (int i = 1; i <= kLastPoint; ++i) s.point[static_cast<std::size_t>(i)] = {symbol_width, 12 * 1.164};
  s.point[kAscendant] = {12, 6.6 * 1.164};
  s.point[kMidheaven] = {9, 6.6 * 1.164};
  s.motion = {4.5, 6.5 * 1.164};
  for (int k = 1; k <= 12; ++k) s.cusp[static_cast<std::size_t>(k)] = {k == 1 ? 12.0 : k >= 10 ? 8.3 : 4.2, 6.5 * 1.164};
  for (int sign = 0; sign < 12; ++sign) s.sign[static_cast<std::size_t>(sign)] = {11, 12 * 1.164};
  return s;
}

// The 5 February 1962 chart as the engine gives it (the Sun, Moon, Mercury,
// Venus, Mars, Jupiter and Saturn within 16 degrees), and every point on one
// spot, single and laid over another, with and without the birth time: no
// mark of the wheel covers another and no line runs through a mark,
// whatever the cusps are; a symbol crosses a cusp only where its house is
// full even at the smallest size of its symbols.
TEST(SheetWheel, NoMarkCoversAnotherAndNoLineRunsThroughOne) {
  ChartData crowded;
  const double aquarius[] = {0, 316.0, 310.6, 313.6, 315.9, 311.5, 314.6, 304.9, 239.6, 222.4, 189.9,
                             329.4, 123.5, 303.5, 271.2, 280.2, 215.3, 36.8, 269.2, 316.4};
  for (int i = 1; i <= kLastPoint; ++i) crowded.points[static_cast<std::size_t>(i)] = {aquarius[i], 1, i % 3};
  ChartData one_spot = crowded;
  for (int i = 1; i <= kLastPoint; ++i) one_spot.points[static_cast<std::size_t>(i)].longitude = 123.4;
  // Cusps of a wide and of a crowded house system (high latitude).
  std::array<double, 13> wide{}, narrow{};
  for (int k = 1; k <= 12; ++k) {
    wide[static_cast<std::size_t>(k)] = 30.0 * (k - 1) + 7;
    narrow[static_cast<std::size_t>(k)] = k <= 6 ? 100 + 2.0 * k : 280 + 2.0 * (k - 6);
  }
  int sheets = 0;
  for (const double width : {9.0, 12.0}) {
    const WheelSizes sizes = TypicalSizes(width);
    for (ChartData chart : {crowded, one_spot}) {
      for (const auto& cusps : {wide, narrow}) {
        for (const bool unknown : {false, true}) {
          for (const bool combination : {false, true}) {
            SheetData data;
            chart.koch = cusps;
            chart.time_unknown = unknown;
            data.chart = chart;
            if (combination) {
              data.first = chart;
              for (int i = 1; i <= kLastPoint; ++i) data.first->points[static_cast<std::size_t>(i)].longitude += 40 * (i % 2);
            }
            const WheelLayout layout = LayOutWheel(data, sizes);
            SCOPED_TRACE(testing::Message() << "width " << width << (unknown ? ", no time" : "")
                                            << (combination ? ", combination" : "") << ", sheet " << ++sheets);
            std::size_t symbols = 0, labels = 0;
            for (const Mark& m : layout.marks) {
              symbols += m.kind == Mark::Kind::kPoint;
              labels += m.kind == Mark::Kind::kCusp;
              EXPECT_GE(m.scale, 0.7 - 1e-9);
            }
            // The symbols but the house chart's Ascendant and Midheaven (its
            // cusp labels); without the birth time neither angles nor the
            // Part of Fortune nor labels.
            const std::size_t per_chart = unknown ? 16u : 17u;
            EXPECT_EQ(symbols, per_chart + (combination ? per_chart + (unknown ? 0u : 2u) : 0u));
            EXPECT_EQ(labels, unknown ? 0u : 12u);
            for (std::size_t a = 0; a < layout.marks.size(); ++a) {
              for (std::size_t b = a + 1; b < layout.marks.size(); ++b)
                EXPECT_FALSE(BoxesOverlap(layout.marks[a].box, layout.marks[b].box))
                    << "kinds " << static_cast<int>(layout.marks[a].kind) << "/" << layout.marks[a].index << " and "
                    << static_cast<int>(layout.marks[b].kind) << "/" << layout.marks[b].index;
              for (const Line& line : layout.lines) {
                double t0 = 0, t1 = 0;
                EXPECT_FALSE(SegmentInBox(line.a, line.b, layout.marks[a].box, &t0, &t1))
                    << "line " << static_cast<int>(line.kind) << "/" << line.index << " through mark "
                    << static_cast<int>(layout.marks[a].kind) << "/" << layout.marks[a].index;
              }
            }
          }
        }
      }
    }
  }
  // Each symbol of the crowded chart stands in its own house but where the
  // house is full even with its symbols at their smallest.
  const std::array<double, 13> roomy = {0, 290, 350, 10, 40, 70, 100, 130, 160, 190, 220, 250, 270};
  for (const auto& cusps : {wide, roomy}) {
    SheetData single;
    single.chart = crowded;
    single.chart.koch = cusps;
    const auto house = [&](double x) {
      int h = 12;
      for (int k = 1; k <= 12; ++k)
        if (std::fmod(x - cusps[static_cast<std::size_t>(k)] + 360, 360) < std::fmod(x - cusps[static_cast<std::size_t>(h)] + 360, 360))
          h = k;
      return h;
    };
    int kept = 0;
    for (const Mark& m : LayOutWheel(single, TypicalSizes(9)).marks) {
      if (m.kind != Mark::Kind::kPoint || m.scale <= 0.7 + 1e-9) continue;
      EXPECT_EQ(house(m.angle), house(crowded.points[static_cast<std::size_t>(m.index)].longitude)) << "point " << m.index;
      ++kept;
    }
    EXPECT_GT(kept, 5);
  }
}

// Every star of the shipped catalogue has a name of its own; a record of
// another place has none.
TEST(StarNames, EveryShippedStarByItsOwnName) {
  const std::string text = [] {
    std::ifstream in(ORVEL_STAR_CATALOGUE, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
  }();
  const std::vector<output::StarRecord> records = output::ParseStarRecords(text);
  std::vector<std::string> names;
  for (const output::StarRecord& r : records) {
    names.emplace_back(output::StarName(r));
    EXPECT_FALSE(names.back().empty());
  }
  std::sort(names.begin(), names.end());
  EXPECT_EQ(std::adjacent_find(names.begin(), names.end()), names.end());
  EXPECT_EQ(output::StarName(records[56]), "Регул");  // Regulus, 29°29′ Leo in 1975
  output::StarRecord moved = records[56];
  moved[2] += 1;  // a second of time
  EXPECT_EQ(output::StarName(moved), "");
}

}  // namespace
}  // namespace orvel::sheet
