#include "console/screen_model.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>

namespace orvel::console {

void TextCells::Store(int row, int column, char cp866) {
  if (row < 0 || row >= kTextRows || column < 0 || column >= kTextColumns) return;
  cells_[static_cast<std::size_t>(row)][static_cast<std::size_t>(column)] = cp866;
}

void TextCells::StoreText(int row, int column, std::string_view cp866) {
  if (row < 0 || row >= kTextRows || column < 0 || column >= kTextColumns) return;
  const std::size_t room = static_cast<std::size_t>(kTextColumns - column);
  const std::string_view shown = cp866.substr(0, room);
  std::copy(shown.begin(), shown.end(), cells_[static_cast<std::size_t>(row)].begin() + column);
}

void TextCells::ScrollUp() {
  if (scrollback_.size() == kScrollbackRows) scrollback_.pop_front();
  scrollback_.push_back(cells_.front());
  std::rotate(cells_.begin(), cells_.begin() + 1, cells_.end());
  cells_.back().fill(' ');
}

void TextCells::Erase() {
  for (auto& row : cells_) row.fill(' ');
}

void GraphicsScreen::DrawLine(int x0, int y0, int x1, int y1, int colour) {
  // In 64 bits, so that no pair of int coordinates overflows.
  long long x = x0, y = y0;
  const long long dx = std::llabs(static_cast<long long>(x1) - x);
  const long long dy = -std::llabs(static_cast<long long>(y1) - y);
  const int sx = x0 < x1 ? 1 : -1;
  const int sy = y0 < y1 ? 1 : -1;
  long long error = dx + dy;
  for (;;) {
    SetPixel(static_cast<int>(x), static_cast<int>(y), colour);
    if (x == x1 && y == y1) return;
    const long long twice = 2 * error;
    if (twice >= dy) {
      error += dy;
      x += sx;
    }
    if (twice <= dx) {
      error += dx;
      y += sy;
    }
  }
}

void GraphicsScreen::Store(int row, int column, char cp866) {
  if (row < 0 || row >= kGridRows || column < 0 || column >= kGridColumns) return;
  PaintCell(column * kCellWidth, row * kCellHeight, cp866, kWhite, kBlack);
}

void GraphicsScreen::ScrollUp() {
  const std::size_t row_bytes = static_cast<std::size_t>(kGraphicsWidth) * kCellHeight;
  std::memmove(pixels_.data(), pixels_.data() + row_bytes, pixels_.size() - row_bytes);
  std::fill(pixels_.end() - static_cast<std::ptrdiff_t>(row_bytes), pixels_.end(), std::uint8_t{kBlack});
}

void PaintTextScreen(const TextCells& cells, TextImage& image) {
  for (int r = 0; r < kTextRows; ++r)
    for (int c = 0; c < kTextColumns; ++c)
      image.PaintCell(c * kCellWidth, r * kCellHeight, cells.At(r, c), kLightGrey, kBlack);
}

}  // namespace orvel::console
