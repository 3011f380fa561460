// Test support: the text on the 80 x 30 grid of a graphics picture, read
// back by matching each 8 x 16 cell against the console font in white on
// black, as the console paints it.
#pragma once

#include <string>
#include <string_view>

#include "console/font.h"

namespace orvel::testing {

// True when the cells from row, column (1-based) show the CP866 text;
// look-alike letters (Latin "c" and Cyrillic "с") share their glyphs.
template <typename Picture>
bool GridShows(const Picture& picture, int row, int column, std::string_view cp866) {
  for (std::size_t k = 0; k < cp866.size(); ++k) {
    const int x0 = 8 * (column - 1 + static_cast<int>(k)), y0 = 16 * (row - 1);
    const console::Glyph& glyph = console::kFont[static_cast<unsigned char>(cp866[k])];
    for (int r = 0; r < 16; ++r)
      for (int c = 0; c < 8; ++c)
        if (picture.At(x0 + c, y0 + r) != ((glyph[static_cast<std::size_t>(r)] & (0x80 >> c)) ? 15 : 0)) return false;
  }
  return true;
}

// CP866 bytes of `length` cells from row, column (1-based); "?" for a cell
// that is no glyph of the font.
template <typename Picture>
std::string GridText(const Picture& picture, int row, int column, int length) {
  std::string text;
  for (int k = 0; k < length; ++k) {
    const int x0 = 8 * (column - 1 + k), y0 = 16 * (row - 1);
    char found = '?';
    // Printable bytes first, so that a blank cell reads as a space.
    for (int n = 0; n < 256; ++n) {
      const int byte = (n + 32) % 256;
      const console::Glyph& glyph = console::kFont[static_cast<std::size_t>(byte)];
      bool same = true;
      for (int r = 0; r < 16 && same; ++r)
        for (int c = 0; c < 8 && same; ++c)
          same = picture.At(x0 + c, y0 + r) == ((glyph[static_cast<std::size_t>(r)] & (0x80 >> c)) ? 15 : 0);
      if (same) {
        found = static_cast<char>(byte);
        break;
      }
    }
    text += found;
  }
  return text;
}

}  // namespace orvel::testing
