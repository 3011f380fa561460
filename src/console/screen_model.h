// The screens as data, apart from whatever shows them: the 80 x 25 text
// screen of CP866 cells and the 640 x 480 graphics screen of palette
// indices with its 80 x 30 text grid of 8 x 16 cells. Both take text cell by
// cell through CellScreen; the console keeps the cursor.
#pragma once

#include <array>
#include <cstdint>
#include <deque>
#include <string_view>

#include "console/font.h"

namespace orvel::console {

constexpr int kTextColumns = 80;
constexpr int kTextRows = 25;
constexpr int kGraphicsWidth = 640;
constexpr int kGraphicsHeight = 480;
constexpr int kCellWidth = 8;
constexpr int kCellHeight = 16;
constexpr int kGridColumns = kGraphicsWidth / kCellWidth;   // 80
constexpr int kGridRows = kGraphicsHeight / kCellHeight;    // 30

// The 16 standard VGA colours: 0 black, 1 blue, 2 green, 3 cyan, 4 red,
// 5 magenta, 6 brown, 7 light grey, 8 dark grey, 9 light blue, 10 light
// green, 11 light cyan, 12 light red, 13 light magenta, 14 yellow, 15 white.
struct Rgb {
  std::uint8_t r, g, b;
  bool operator==(const Rgb&) const = default;
};
constexpr std::array<Rgb, 16> kPalette = {{{0, 0, 0},       {0, 0, 170},     {0, 170, 0},     {0, 170, 170},
                                           {170, 0, 0},     {170, 0, 170},   {170, 85, 0},    {170, 170, 170},
                                           {85, 85, 85},    {85, 85, 255},   {85, 255, 85},   {85, 255, 255},
                                           {255, 85, 85},   {255, 85, 255},  {255, 255, 85},  {255, 255, 255}}};
constexpr int kBlack = 0;
constexpr int kLightGrey = 7;  // text on the text screen
constexpr int kWhite = 15;     // text on the graphics screen

// A screen of character cells (0-based rows and columns).
class CellScreen {
 public:
  virtual ~CellScreen() = default;
  virtual int Rows() const = 0;
  virtual void Store(int row, int column, char cp866) = 0;
  // Successive cells of one row from `column` on.
  virtual void StoreText(int row, int column, std::string_view cp866) {
    for (const char c : cp866) Store(row, column++, c);
  }
  // Every row moves up one; the last row becomes blank.
  virtual void ScrollUp() = 0;
  virtual void Erase() = 0;
};

// The text screen keeps the rows that scrolled off its top, as a console's
// scrollback does, for a front end to page back through; what the program
// sees of the screen is the 25 rows alone.
class TextCells final : public CellScreen {
 public:
  using Row = std::array<char, kTextColumns>;
  static constexpr std::size_t kScrollbackRows = 1000;

  TextCells() { Erase(); }
  int Rows() const override { return kTextRows; }
  void Store(int row, int column, char cp866) override;
  void StoreText(int row, int column, std::string_view cp866) override;
  void ScrollUp() override;
  void Erase() override;
  char At(int row, int column) const { return cells_[static_cast<std::size_t>(row)][static_cast<std::size_t>(column)]; }
  // The rows scrolled off, oldest first, at most kScrollbackRows.
  const std::deque<Row>& Scrollback() const { return scrollback_; }

 private:
  std::array<Row, kTextRows> cells_{};
  std::deque<Row> scrollback_;
};

// An image of palette indices.
template <int W, int H>
class IndexedImage {
 public:
  static constexpr int kWidth = W;
  static constexpr int kHeight = H;
  std::uint8_t At(int x, int y) const { return pixels_[Index(x, y)]; }
  const std::uint8_t* Data() const { return pixels_.data(); }
  // Pixels outside the image are left alone; the colour keeps its low four bits.
  void Set(int x, int y, int colour) {
    if (x >= 0 && x < W && y >= 0 && y < H) pixels_[Index(x, y)] = static_cast<std::uint8_t>(colour & 15);
  }
  void Fill(int colour) { pixels_.fill(static_cast<std::uint8_t>(colour & 15)); }
  // One 8 x 16 cell: the glyph of the byte in `foreground` on `background`,
  // every pixel of the cell painted. (x, y) is the cell's top-left pixel.
  void PaintCell(int x, int y, char cp866, int foreground, int background) {
    const Glyph& glyph = kFont[static_cast<unsigned char>(cp866)];
    for (int r = 0; r < kGlyphHeight; ++r)
      for (int c = 0; c < kGlyphWidth; ++c)
        Set(x + c, y + r, (glyph[static_cast<std::size_t>(r)] & (0x80 >> c)) ? foreground : background);
  }

 protected:
  static std::size_t Index(int x, int y) { return static_cast<std::size_t>(y) * W + static_cast<std::size_t>(x); }
  std::array<std::uint8_t, static_cast<std::size_t>(W) * H> pixels_{};
};

// The graphics screen. Text goes to the grid, white on black, whole cells.
class GraphicsScreen final : public IndexedImage<kGraphicsWidth, kGraphicsHeight>, public CellScreen {
 public:
  void SetPixel(int x, int y, int colour) { Set(x, y, colour); }
  // A straight line by Bresenham's rule, both end pixels drawn.
  void DrawLine(int x0, int y0, int x1, int y1, int colour);
  int Rows() const override { return kGridRows; }
  void Store(int row, int column, char cp866) override;
  // Scrolling the grid moves the whole picture up one cell row.
  void ScrollUp() override;
  void Erase() override { Fill(kBlack); }
};

// The text screen as the monitor shows it: 640 x 400 pixels, light grey on black.
using TextImage = IndexedImage<kTextColumns * kCellWidth, kTextRows * kCellHeight>;
void PaintTextScreen(const TextCells& cells, TextImage& image);

}  // namespace orvel::console
