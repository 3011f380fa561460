// The bitmap symbols of the chart wheel: the twelve signs, the star of the
// wheel centre, the symbols of the chart points and the two boxes of the
// aspect legend.
//
// Each symbol has its own size, and every one touches all four edges of its
// box, so the size is also the extent of the picture; the placement of the
// sign ring, the point symbols and the legend column is worked out from these
// sizes. A symbol is drawn by its top-left corner: its "on" pixels are set in
// one colour and its "off" pixels leave the screen as it was, so drawing a
// symbol again in colour 0 takes it off.
#pragma once

#include <cstddef>
#include <string_view>

namespace orvel::output {

enum class Symbol : int {
  kAries, kTaurus, kGemini, kCancer, kLeo, kVirgo, kLibra, kScorpio, kSagittarius, kCapricorn, kAquarius, kPisces,
  kStar,            // eight-rayed star, 11 x 11
  kSun, kMoon, kMercury, kVenus, kMars, kJupiter, kSaturn, kUranus, kNeptune, kPluto,
  kChiron, kAscendingNode, kDescendingNode, kSelena, kLilith, kProserpina,
  kAscendant,       // letters Ac
  kMidheaven,       // letters Mc
  kFortune,         // circle with cross
  kFilledBox, kHollowBox,
  kCount
};

// A symbol of width x height pixels; `bits` holds width*height characters
// '#' (on) or '.' (off), row by row from the top-left.
struct GlyphBitmap {
  int width = 0;
  int height = 0;
  std::string_view bits;
  bool On(int column, int row) const { return bits[static_cast<std::size_t>(row * width + column)] == '#'; }
};

const GlyphBitmap& SymbolBitmap(Symbol symbol);

}  // namespace orvel::output
