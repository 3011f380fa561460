// The fonts of the sheet module's pages (DejaVu Sans and its bold, package
// fonts-dejavu-core), read through FreeType once and kept while the module
// is loaded: the chart sheet and the transits' table are set in them.
#pragma once

#include <cairo.h>

#include <string>

namespace orvel::sheet {

struct Fonts {
  cairo_font_face_t* regular = nullptr;
  cairo_font_face_t* bold = nullptr;
};

// nullptr, with the reason in `why`, when a font cannot be had.
const Fonts* TheFonts(std::string& why);

}  // namespace orvel::sheet
