// Placeholder symbols (filled boxes of the listed sizes) until the drawn set lands.
#include "output/glyphs.h"

#include <array>
#include <string>

namespace orvel::output {
namespace {
constexpr std::array<std::pair<int, int>, static_cast<int>(Symbol::kCount)> kSizes = {{
    {14, 15}, {13, 16}, {9, 11}, {12, 11}, {9, 16}, {10, 15}, {13, 7}, {12, 13}, {11, 11}, {11, 11}, {15, 8},
    {11, 15}, {11, 11}, {16, 16}, {12, 16}, {9, 16}, {8, 16}, {14, 15}, {9, 15}, {8, 16}, {9, 16}, {11, 16},
    {11, 15}, {7, 15}, {10, 14}, {10, 14}, {6, 15}, {6, 15}, {12, 12}, {12, 13}, {13, 13}, {11, 14}, {11, 10},
    {12, 11},
}};
}  // namespace
const GlyphBitmap& SymbolBitmap(Symbol symbol) {
  static const auto table = [] {
    static std::array<std::string, static_cast<int>(Symbol::kCount)> bits;
    std::array<GlyphBitmap, static_cast<int>(Symbol::kCount)> t{};
    for (std::size_t i = 0; i < t.size(); ++i) {
      bits[i] = std::string(static_cast<std::size_t>(kSizes[i].first * kSizes[i].second), '#');
      t[i] = {kSizes[i].first, kSizes[i].second, bits[i]};
    }
    return t;
  }();
  return table[static_cast<std::size_t>(symbol)];
}
}  // namespace orvel::output
