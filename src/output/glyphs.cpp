// The symbols as pictures: each one is typed as its rows of '#' (on) and '.'
// (off), top row first, so that the source shows the shape. Picture<> checks
// the rows against the symbol's size at compile time and joins them into the
// one run of width * height characters that GlyphBitmap reads.
//
// The strokes are one pixel wide, as at the size of a text cell nothing
// thicker leaves room for the shape; an upright on the middle of an even
// width is two pixels wide so that it stays centred (Aries, Venus).
#include "output/glyphs.h"

#include <array>
#include <cstddef>
#include <iterator>
#include <string_view>

namespace orvel::output {
namespace {

// Aries: the ram's horns over a stem two pixels wide.
constexpr std::string_view kAries[] = {
    ".###......###.",
    "#...#....#...#",
    "#...#....#...#",
    "#...#....#...#",
    ".....#..#.....",
    ".....#..#.....",
    ".....#..#.....",
    ".....#..#.....",
    "......##......",
    "......##......",
    "......##......",
    "......##......",
    "......##......",
    "......##......",
    "......##......",
};

// Taurus: a circle under the horns.
constexpr std::string_view kTaurus[] = {
    "#...........#",
    "#...........#",
    ".#.........#.",
    "..#.......#..",
    "...##...##...",
    "....#####....",
    "..##.....##..",
    ".#.........#.",
    ".#.........#.",
    "#...........#",
    "#...........#",
    "#...........#",
    ".#.........#.",
    ".#.........#.",
    "..##.....##..",
    "....#####....",
};

// Gemini: two pillars between curved bars.
constexpr std::string_view kGemini[] = {
    "#.......#",
    ".#######.",
    "..#...#..",
    "..#...#..",
    "..#...#..",
    "..#...#..",
    "..#...#..",
    "..#...#..",
    "..#...#..",
    ".#######.",
    "#.......#",
};

// Cancer: two small circles with their strokes, turned about each other.
constexpr std::string_view kCancer[] = {
    ".#########..",
    "#...#.....#.",
    "#...#......#",
    "#...#.......",
    ".###........",
    "............",
    "........###.",
    ".......#...#",
    "#......#...#",
    ".#.....#...#",
    "..#########.",
};

// Leo: a small circle, the mane over the top, a tail curling out.
constexpr std::string_view kLeo[] = {
    "....###..",
    "...#...#.",
    "..#.....#",
    "..#.....#",
    "..#.....#",
    "..#.....#",
    "..#....#.",
    "..#....#.",
    ".##....#.",
    "#..#...#.",
    "#..#...#.",
    "#..#..#..",
    ".##...#..",
    "......#..",
    "......#.#",
    ".......#.",
};

// Virgo: three legs, the last one looped and crossed.
constexpr std::string_view kVirgo[] = {
    ".##.##....",
    "#..#..#...",
    "#..#..#...",
    "#..#..#...",
    "#..#..#...",
    "#..#..#.#.",
    "#..#..##.#",
    "#..#..#..#",
    "#..#..#..#",
    "#..#..#.#.",
    "#..#..##..",
    "......#...",
    ".....#....",
    "....#.....",
    "...#......",
};

// Libra: the scales, a bar with a hump over a bar.
constexpr std::string_view kLibra[] = {
    ".....###.....",
    "....#...#....",
    "...#.....#...",
    "...#.....#...",
    "####.....####",
    ".............",
    "#############",
};

// Scorpio: three legs, the last one ending in an arrow.
constexpr std::string_view kScorpio[] = {
    ".##.##......",
    "#..#..#.....",
    "#..#..#.....",
    "#..#..#.....",
    "#..#..#.....",
    "#..#..#.....",
    "#..#..#.....",
    "#..#..#.....",
    "#..#..#..###",
    "#..#..#...##",
    "#..#..#..#.#",
    "#..#..#.#...",
    ".......#....",
};

// Sagittarius: an arrow to the top right with a cross stroke.
constexpr std::string_view kSagittarius[] = {
    ".....######",
    ".........##",
    "........#.#",
    ".......#..#",
    "......#...#",
    "..#..#.....",
    "...##......",
    "...##......",
    "..#..#.....",
    ".#.........",
    "#..........",
};

// Capricorn: a hooked stroke and an arch that ends in a loop.
constexpr std::string_view kCapricorn[] = {
    "#..##......",
    ".##..#.....",
    ".#...#.....",
    ".#...#.....",
    ".#...#..##.",
    ".#...#.#..#",
    ".#...##...#",
    ".....#....#",
    ".....#...#.",
    "....#.###..",
    "...#.......",
};

// Aquarius: two waves.
constexpr std::string_view kAquarius[] = {
    "..#....#....#..",
    ".#.#..#.#..#.#.",
    "#...##...##...#",
    "...............",
    "...............",
    "..#....#....#..",
    ".#.#..#.#..#.#.",
    "#...##...##...#",
};

// Pisces: two arcs back to back, joined by a bar.
constexpr std::string_view kPisces[] = {
    "#.........#",
    ".#.......#.",
    "..#.....#..",
    "..#.....#..",
    "...#...#...",
    "...#...#...",
    "...#...#...",
    "###########",
    "...#...#...",
    "...#...#...",
    "...#...#...",
    "..#.....#..",
    "..#.....#..",
    ".#.......#.",
    "#.........#",
};

// The eight-rayed star.
constexpr std::string_view kStar[] = {
    "#....#....#",
    ".#...#...#.",
    "..#..#..#..",
    "...#.#.#...",
    "....###....",
    "###########",
    "....###....",
    "...#.#.#...",
    "..#..#..#..",
    ".#...#...#.",
    "#....#....#",
};

// Sun: a circle with a 2 x 2 dot in the middle.
constexpr std::string_view kSun[] = {
    "......####......",
    "....##....##....",
    "..##........##..",
    "..#..........#..",
    ".#............#.",
    ".#............#.",
    "#..............#",
    "#......##......#",
    "#......##......#",
    "#..............#",
    ".#............#.",
    ".#............#.",
    "..#..........#..",
    "..##........##..",
    "....##....##....",
    "......####......",
};

// Moon: a crescent, horns to the left.
constexpr std::string_view kMoon[] = {
    "######......",
    ".###..##....",
    "....#...#...",
    ".....#...#..",
    ".....#....#.",
    "......#...#.",
    "......#....#",
    "......#....#",
    "......#....#",
    "......#....#",
    "......#...#.",
    ".....#....#.",
    ".....#...#..",
    "....#...#...",
    ".###..##....",
    "######......",
};

// Mercury: horns, a circle and a cross.
constexpr std::string_view kMercury[] = {
    "#.......#",
    ".#.....#.",
    "..#####..",
    ".#.....#.",
    "#.......#",
    "#.......#",
    "#.......#",
    "#.......#",
    "#.......#",
    ".#.....#.",
    "..#####..",
    "....#....",
    "....#....",
    "..#####..",
    "....#....",
    "....#....",
};

// Venus: a circle over a cross, the stem two pixels wide (the width is even).
constexpr std::string_view kVenus[] = {
    "..####..",
    ".#....#.",
    "#......#",
    "#......#",
    "#......#",
    "#......#",
    ".#....#.",
    "..####..",
    "...##...",
    "...##...",
    "...##...",
    ".######.",
    "...##...",
    "...##...",
    "...##...",
    "...##...",
};

// Mars: a circle with an arrow to the top right.
constexpr std::string_view kMars[] = {
    "........######",
    ".............#",
    "............##",
    "...........#.#",
    "..........#..#",
    "...####..#...#",
    ".##....##.....",
    ".#......#.....",
    "#........#....",
    "#........#....",
    "#........#....",
    "#........#....",
    ".#......#.....",
    ".##....##.....",
    "...####.......",
};

// Jupiter: a curved stroke on a bar, crossed by an upright.
constexpr std::string_view kJupiter[] = {
    "..##.....",
    ".#..#....",
    "#....#...",
    ".....#...",
    ".....#...",
    "....#..#.",
    "....#..#.",
    "...#...#.",
    "..#....#.",
    ".#.....#.",
    "#########",
    ".......#.",
    ".......#.",
    ".......#.",
    ".......#.",
};

// Saturn: a cross whose stem bends into a hook.
constexpr std::string_view kSaturn[] = {
    ".#......",
    ".#......",
    "####....",
    ".#......",
    ".#......",
    ".#.###..",
    ".##...#.",
    ".#.....#",
    ".#.....#",
    ".......#",
    "......#.",
    ".....#..",
    ".....#..",
    ".....#..",
    "......#.",
    ".......#",
};

// Uranus: an H with a middle stem down to a small circle.
constexpr std::string_view kUranus[] = {
    "#...#...#",
    "#...#...#",
    "#...#...#",
    "#...#...#",
    "#########",
    "#...#...#",
    "#...#...#",
    "#...#...#",
    "#...#...#",
    "....#....",
    "....#....",
    "...###...",
    "..#...#..",
    "..#...#..",
    "..#...#..",
    "...###...",
};

// Neptune: a trident.
constexpr std::string_view kNeptune[] = {
    "#....#....#",
    "#...###...#",
    "#..#.#.#..#",
    "#....#....#",
    "#....#....#",
    ".#...#...#.",
    "..#..#..#..",
    "...#####...",
    ".....#.....",
    ".....#.....",
    ".....#.....",
    "..#######..",
    ".....#.....",
    ".....#.....",
    ".....#.....",
    ".....#.....",
};

// Pluto: a circle over a cup on a cross.
constexpr std::string_view kPluto[] = {
    "....###....",
    "...#...#...",
    "...#...#...",
    "...#...#...",
    "....###....",
    "#.........#",
    "#.........#",
    ".#.......#.",
    "..##...##..",
    "....###....",
    ".....#.....",
    ".....#.....",
    "..#######..",
    ".....#.....",
    ".....#.....",
};

// Chiron: a K over a circle.
constexpr std::string_view kChiron[] = {
    "...#..#",
    "...#.#.",
    "...##..",
    "...#.#.",
    "...#..#",
    "...#...",
    "...#...",
    "...#...",
    "..###..",
    ".#...#.",
    "#.....#",
    "#.....#",
    "#.....#",
    ".#...#.",
    "..###..",
};

// Ascending node (Rahu): an arch on two small circles.
constexpr std::string_view kAscendingNode[] = {
    "...####...",
    "..#....#..",
    ".#......#.",
    "#........#",
    "#........#",
    "#........#",
    "#........#",
    "#........#",
    ".#......#.",
    ".#......#.",
    ".##....##.",
    "#..#..#..#",
    "#..#..#..#",
    ".##....##.",
};

// Descending node (Ketu): the same arch turned over.
constexpr std::string_view kDescendingNode[] = {
    ".##....##.",
    "#..#..#..#",
    "#..#..#..#",
    ".##....##.",
    ".#......#.",
    ".#......#.",
    "#........#",
    "#........#",
    "#........#",
    "#........#",
    "#........#",
    ".#......#.",
    "..#....#..",
    "...####...",
};

// Selena: a light (outlined) crescent over a cross.
constexpr std::string_view kSelena[] = {
    "##....",
    ".###..",
    "..#.#.",
    "...#.#",
    "...#.#",
    "...#.#",
    "...#.#",
    "..#.#.",
    ".###..",
    "###...",
    "..#...",
    "..#...",
    "#####.",
    "..#...",
    "..#...",
};

// Lilith: the same crescent dark (filled) over the same cross.
constexpr std::string_view kLilith[] = {
    "##....",
    ".###..",
    "..###.",
    "...###",
    "...###",
    "...###",
    "...###",
    "..###.",
    ".###..",
    "###...",
    "..#...",
    "..#...",
    "#####.",
    "..#...",
    "..#...",
};

// Proserpina: a pair of square brackets with a 2 x 2 dot between them.
constexpr std::string_view kProserpina[] = {
    "####....####",
    "#..........#",
    "#..........#",
    "#..........#",
    "#..........#",
    "#....##....#",
    "#....##....#",
    "#..........#",
    "#..........#",
    "#..........#",
    "#..........#",
    "####....####",
};

// Ascendant: the letters Ac.
constexpr std::string_view kAscendant[] = {
    "...#........",
    "...#........",
    "..#.#.......",
    "..#.#.......",
    "..#.#.......",
    ".#...#......",
    ".#...#...###",
    ".#...#..#...",
    ".#####..#...",
    "#.....#.#...",
    "#.....#.#...",
    "#.....#.#...",
    "#.....#..###",
};

// Midheaven: the letters Mc.
constexpr std::string_view kMidheaven[] = {
    "#......#.....",
    "##....##.....",
    "#.#..#.#.....",
    "#..##..#.....",
    "#......#.....",
    "#......#.....",
    "#......#..###",
    "#......#.#...",
    "#......#.#...",
    "#......#.#...",
    "#......#.#...",
    "#......#.#...",
    "#......#..###",
};

// Part of Fortune: a circle with a cross.
constexpr std::string_view kFortune[] = {
    "...#####...",
    "..#..#..#..",
    ".#...#...#.",
    "#....#....#",
    "#....#....#",
    "#....#....#",
    "###########",
    "#....#....#",
    "#....#....#",
    "#....#....#",
    "#....#....#",
    ".#...#...#.",
    "..#..#..#..",
    "...#####...",
};

// Filled box of the aspect legend: every pixel on.
constexpr std::string_view kFilledBox[] = {
    "###########",
    "###########",
    "###########",
    "###########",
    "###########",
    "###########",
    "###########",
    "###########",
    "###########",
    "###########",
};

// Hollow box of the aspect legend: a one-pixel frame.
constexpr std::string_view kHollowBox[] = {
    "############",
    "#..........#",
    "#..........#",
    "#..........#",
    "#..........#",
    "#..........#",
    "#..........#",
    "#..........#",
    "#..........#",
    "#..........#",
    "############",
};
// True when every row has `width` characters, each '#' or '.'.
template <std::size_t kRowCount>
constexpr bool RowsAreOfWidth(const std::string_view (&rows)[kRowCount], int width) {
  for (const std::string_view row : rows) {
    if (row.size() != static_cast<std::size_t>(width)) return false;
    for (const char c : row) {
      if (c != '#' && c != '.') return false;
    }
  }
  return true;
}

// True when the picture has an "on" pixel in its first and last row and in
// its first and last column: the box is no larger than the shape.
template <std::size_t kRowCount>
constexpr bool TouchesAllEdges(const std::string_view (&rows)[kRowCount]) {
  bool left = false;
  bool right = false;
  for (const std::string_view row : rows) {
    left = left || row.front() == '#';
    right = right || row.back() == '#';
  }
  return left && right && rows[0].find('#') != std::string_view::npos &&
         rows[kRowCount - 1].find('#') != std::string_view::npos;
}

// The rows of one symbol of kWidth x kHeight pixels, checked and joined.
template <int kWidth, int kHeight, const auto& kRows>
struct Picture {
  static_assert(std::size(kRows) == static_cast<std::size_t>(kHeight), "the rows do not match the symbol's height");
  static_assert(RowsAreOfWidth(kRows, kWidth), "a row does not match the symbol's width or holds other than '#' and '.'");
  static_assert(TouchesAllEdges(kRows), "the picture leaves an empty edge row or column in its box");

  static constexpr std::size_t kPixels = static_cast<std::size_t>(kWidth) * static_cast<std::size_t>(kHeight);
  static constexpr std::array<char, kPixels> kBits = [] {
    std::array<char, kPixels> bits{};
    std::size_t i = 0;
    for (const std::string_view row : kRows) {
      for (const char c : row) bits[i++] = c;
    }
    return bits;
  }();
  static constexpr GlyphBitmap kBitmap{kWidth, kHeight, std::string_view(kBits.data(), kBits.size())};
};

struct Entry {
  Symbol symbol;
  GlyphBitmap bitmap;
};

// The sizes are those the wheel layout is planned for.
constexpr std::array kEntries = {
    Entry{Symbol::kAries, Picture<14, 15, kAries>::kBitmap},
    Entry{Symbol::kTaurus, Picture<13, 16, kTaurus>::kBitmap},
    Entry{Symbol::kGemini, Picture<9, 11, kGemini>::kBitmap},
    Entry{Symbol::kCancer, Picture<12, 11, kCancer>::kBitmap},
    Entry{Symbol::kLeo, Picture<9, 16, kLeo>::kBitmap},
    Entry{Symbol::kVirgo, Picture<10, 15, kVirgo>::kBitmap},
    Entry{Symbol::kLibra, Picture<13, 7, kLibra>::kBitmap},
    Entry{Symbol::kScorpio, Picture<12, 13, kScorpio>::kBitmap},
    Entry{Symbol::kSagittarius, Picture<11, 11, kSagittarius>::kBitmap},
    Entry{Symbol::kCapricorn, Picture<11, 11, kCapricorn>::kBitmap},
    Entry{Symbol::kAquarius, Picture<15, 8, kAquarius>::kBitmap},
    Entry{Symbol::kPisces, Picture<11, 15, kPisces>::kBitmap},
    Entry{Symbol::kStar, Picture<11, 11, kStar>::kBitmap},
    Entry{Symbol::kSun, Picture<16, 16, kSun>::kBitmap},
    Entry{Symbol::kMoon, Picture<12, 16, kMoon>::kBitmap},
    Entry{Symbol::kMercury, Picture<9, 16, kMercury>::kBitmap},
    Entry{Symbol::kVenus, Picture<8, 16, kVenus>::kBitmap},
    Entry{Symbol::kMars, Picture<14, 15, kMars>::kBitmap},
    Entry{Symbol::kJupiter, Picture<9, 15, kJupiter>::kBitmap},
    Entry{Symbol::kSaturn, Picture<8, 16, kSaturn>::kBitmap},
    Entry{Symbol::kUranus, Picture<9, 16, kUranus>::kBitmap},
    Entry{Symbol::kNeptune, Picture<11, 16, kNeptune>::kBitmap},
    Entry{Symbol::kPluto, Picture<11, 15, kPluto>::kBitmap},
    Entry{Symbol::kChiron, Picture<7, 15, kChiron>::kBitmap},
    Entry{Symbol::kAscendingNode, Picture<10, 14, kAscendingNode>::kBitmap},
    Entry{Symbol::kDescendingNode, Picture<10, 14, kDescendingNode>::kBitmap},
    Entry{Symbol::kSelena, Picture<6, 15, kSelena>::kBitmap},
    Entry{Symbol::kLilith, Picture<6, 15, kLilith>::kBitmap},
    Entry{Symbol::kProserpina, Picture<12, 12, kProserpina>::kBitmap},
    Entry{Symbol::kAscendant, Picture<12, 13, kAscendant>::kBitmap},
    Entry{Symbol::kMidheaven, Picture<13, 13, kMidheaven>::kBitmap},
    Entry{Symbol::kFortune, Picture<11, 14, kFortune>::kBitmap},
    Entry{Symbol::kFilledBox, Picture<11, 10, kFilledBox>::kBitmap},
    Entry{Symbol::kHollowBox, Picture<12, 11, kHollowBox>::kBitmap},
};

constexpr bool InSymbolOrder() {
  for (std::size_t i = 0; i < kEntries.size(); ++i) {
    if (kEntries[i].symbol != static_cast<Symbol>(i)) return false;
  }
  return true;
}
static_assert(kEntries.size() == static_cast<std::size_t>(Symbol::kCount), "a symbol has no picture");
static_assert(InSymbolOrder(), "the pictures are not in the order of Symbol");

}  // namespace

const GlyphBitmap& SymbolBitmap(Symbol symbol) { return kEntries.at(static_cast<std::size_t>(symbol)).bitmap; }

}  // namespace orvel::output
