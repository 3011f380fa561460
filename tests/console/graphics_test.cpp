// The graphics screen: pixels, lines and the text grid over them, through
// the console as the stages use it.
#include <gtest/gtest.h>

#include <climits>
#include <cmath>
#include <cstdlib>
#include <set>
#include <utility>

#include "console/console.h"
#include "console/font.h"
#include "console/front_end.h"
#include "console/screen_model.h"
#include "scripted_console.h"
#include "text/cp866.h"

namespace {

using namespace orvel::literals;
namespace console = orvel::console;
using console::GraphicsScreen;

// Each pixel of a line lies within half a pixel of the ideal line along the
// minor axis, there is one pixel per step of the major axis, and both ends
// are drawn (the rule of Bresenham's algorithm).
TEST(Graphics, LinesFollowTheIdealLineWithBothEnds) {
  const int lines[][4] = {{0, 0, 5, 2},       {5, 2, 0, 0},     {10, 10, 10, 10}, {3, 7, 3, 1},  {0, 0, 639, 479},
                          {639, 0, 0, 479},   {100, 50, 20, 90}, {7, 3, 40, 3},    {1, 1, 4, 30}, {-50, 240, 700, 10}};
  for (const auto& l : lines) {
    static GraphicsScreen screen;
    screen.Erase();
    screen.DrawLine(l[0], l[1], l[2], l[3], 12);
    const int dx = std::abs(l[2] - l[0]), dy = std::abs(l[3] - l[1]);
    std::set<std::pair<int, int>> drawn;
    for (int y = 0; y < console::kGraphicsHeight; ++y)
      for (int x = 0; x < console::kGraphicsWidth; ++x)
        if (screen.At(x, y) != 0) {
          EXPECT_EQ(screen.At(x, y), 12);
          drawn.insert({x, y});
          // Distance along the minor axis from the ideal line.
          const double off = dx >= dy ? (dx == 0 ? 0 : y - (l[1] + double(l[3] - l[1]) * (x - l[0]) / (l[2] - l[0])))
                                      : x - (l[0] + double(l[2] - l[0]) * (y - l[1]) / (l[3] - l[1]));
          EXPECT_LE(std::abs(off), 0.5) << "line " << l[0] << "," << l[1] << " " << l[2] << "," << l[3]
                                        << " pixel " << x << "," << y;
        }
    const bool on_screen = l[0] >= 0 && l[2] < 640 && l[1] >= 0 && l[3] < 480 && l[2] >= 0 && l[0] < 640;
    if (on_screen) {
      EXPECT_EQ(drawn.size(), static_cast<std::size_t>(std::max(dx, dy) + 1));
      EXPECT_TRUE(drawn.count({l[0], l[1]}) && drawn.count({l[2], l[3]}));
    }
  }
}

TEST(Graphics, PixelsOffTheScreenAreIgnored) {
  static GraphicsScreen screen;
  screen.Erase();
  const int off[][2] = {{-1, 0}, {0, -1}, {640, 0}, {0, 480}, {INT_MIN, INT_MIN}, {INT_MAX, 5}, {5, INT_MAX}};
  for (const auto& p : off) screen.SetPixel(p[0], p[1], 15);
  screen.DrawLine(-30000, -5, 30000, -5, 15);  // wholly above the screen
  screen.DrawLine(INT_MAX, INT_MAX, INT_MAX - 3, INT_MAX - 3, 15);
  for (int y = 0; y < 480; ++y)
    for (int x = 0; x < 640; ++x) ASSERT_EQ(screen.At(x, y), 0) << x << "," << y;
  screen.SetPixel(639, 479, 14);
  screen.SetPixel(0, 0, 0x1D);  // the colour keeps its low four bits, as on the card
  EXPECT_EQ(screen.At(639, 479), 14);
  EXPECT_EQ(screen.At(0, 0), 13);
}

// The cell at grid row r, column c (from 1) has its top-left pixel at
// (8 (c - 1), 16 (r - 1)); text paints the whole cell, white on black.
void ExpectCell(const GraphicsScreen& s, int row, int column, unsigned char byte) {
  const console::Glyph& g = console::kFont[byte];
  for (int r = 0; r < 16; ++r)
    for (int c = 0; c < 8; ++c) {
      const int expected = (g[r] >> (7 - c)) & 1 ? 15 : 0;
      ASSERT_EQ(s.At(8 * (column - 1) + c, 16 * (row - 1) + r), expected)
          << "cell " << row << "," << column << " pixel " << c << "," << r;
    }
}

TEST(Graphics, TextPaintsWholeGridCellsAndScrollsThePicture) {
  orvel::testing::RunScripted({}, [&] {
    console::SetPixel(5, 5, 4);
    const console::GraphicsScreen& s = *console::ShownScreen().pixels;  // made by the first pixel
    console::EnterGraphics();  // clears
    EXPECT_EQ(s.At(5, 5), 0);
    console::SetPixel(16 + 3, 32 + 2, 4);  // under the cell printed next
    console::Locate(3, 3);
    console::Out().Text("Ж"_cp);
    ExpectCell(s, 3, 3, 0x86);

    // Column 80 of row 30, then a wrap: the whole picture moves up a row.
    console::SetPixel(100, 20, 9);
    console::Locate(31, 80);  // clamped to the last grid row
    console::Out().Text("AB");
    ExpectCell(s, 29, 80, 'A');
    ExpectCell(s, 30, 1, 'B');
    ExpectCell(s, 2, 3, 0x86);
    EXPECT_EQ(s.At(100, 4), 9);
    for (int x = 8; x < 640; ++x) ASSERT_EQ(s.At(x, 470), 0);  // the new last row is black
    console::LeaveGraphics();
    EXPECT_FALSE(console::GraphicsShown());
  });
}

TEST(Graphics, TranscriptShowsOnlyThePromptsOfTheGraphicsScreen) {
  float answer = -1;
  const auto result = orvel::testing::RunScripted({"2", ""}, [&] {
    console::Out().Text("before");
    console::EnterGraphics();
    console::Locate(1, 60);
    console::Out().Text("пн");  // drawn only
    console::Locate(1, 1);
    answer = console::InputNumber("Движение=2  ещё=1  END=<ENTER>"_cp, console::Question::kNo);
    console::Locate(15, 73);
    console::Out().Text("------");
    console::WaitForEnter();  // nothing to answer: no prompt
    console::LeaveGraphics();
    console::Out().Text("after").EndLine();
  });
  EXPECT_EQ(answer, 2.0f);
  EXPECT_EQ(result.transcript, "before\nДвижение=2  ещё=1  END=<ENTER>2\nafter\n");
}

}  // namespace
