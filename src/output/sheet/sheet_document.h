// What the sheet module's documents share: cairo's PDF or SVG surface
// writing into a string, its pages drawn by the caller, and the pen that
// sets the pages' texts and colours in the module's fonts.
#pragma once

#include <cairo.h>

#include <functional>
#include <string>

#include "output/sheet/sheet.h"
#include "output/sheet/sheet_fonts.h"

namespace orvel::sheet {

// A document of A4 pages in `document`, each drawn and shown by `draw`: a
// PDF with `title` and the program's `version` in its metadata, or an SVG
// measured in points. False, with cairo's reason in `why`, when cairo fails.
bool WriteDocument(Format format, const std::string& title, const std::string& version, std::string& document,
                   std::string& why, const std::function<void(cairo_t*)>& draw);

// Texts and colours on a page.
class Pen {
 public:
  Pen(cairo_t* cr, const Fonts& fonts) : cr_(cr), fonts_(fonts) {}

 protected:
  enum class Align { kLeft, kRight, kCentre };

  // Black, or a colour of the screen wheel (0..15) as printed on paper.
  void Ink() { cairo_set_source_rgb(cr_, 0, 0, 0); }
  void Colour(int screen_colour);
  void Font(double size, bool bold = false);
  // The advance of a text in the font set.
  double Width(const std::string& text);
  // Text on a baseline at x (its left end, right end or centre), in the
  // font and colour set.
  void Text(double x, double y, const std::string& text, Align align = Align::kLeft);

  cairo_t* cr_;
  const Fonts& fonts_;
};

}  // namespace orvel::sheet
