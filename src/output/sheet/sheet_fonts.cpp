#include "output/sheet/sheet_fonts.h"

#include <cairo-ft.h>
#include <ft2build.h>
#include FT_FREETYPE_H

#include <filesystem>
#include <system_error>

#include "output/sheet/sheet.h"

namespace orvel::sheet {

namespace {

cairo_font_face_t* LoadFace(FT_Library library, const char* file, std::string& why) {
  std::error_code error;
  if (!std::filesystem::is_regular_file(file, error)) {
    why = std::string(file) + ": " + (error ? error.message() : "No such file or directory") +
          " (the sheet's font: install fonts-dejavu-core)";
    return nullptr;
  }
  FT_Face face = nullptr;
  if (FT_New_Face(library, file, 0, &face) != 0) {
    why = std::string(file) + ": not a font FreeType can read";
    return nullptr;
  }
  cairo_font_face_t* cairo_face = cairo_ft_font_face_create_for_ft_face(face, 0);
  static const cairo_user_data_key_t kFaceKey{};
  // The FreeType face lives as long as cairo keeps the font face.
  if (cairo_font_face_set_user_data(cairo_face, &kFaceKey, face,
                                    [](void* f) { FT_Done_Face(static_cast<FT_Face>(f)); }) != CAIRO_STATUS_SUCCESS) {
    cairo_font_face_destroy(cairo_face);
    FT_Done_Face(face);
    why = std::string(file) + ": cairo cannot keep the font";
    return nullptr;
  }
  return cairo_face;
}

}  // namespace

const Fonts* TheFonts(std::string& why) {
  static Fonts fonts;
  static FT_Library library = nullptr;
  if (fonts.regular != nullptr && fonts.bold != nullptr) return &fonts;
  if (library == nullptr && FT_Init_FreeType(&library) != 0) {
    library = nullptr;
    why = "FreeType cannot be started";
    return nullptr;
  }
  if (fonts.regular == nullptr) fonts.regular = LoadFace(library, kFontFile, why);
  if (fonts.regular != nullptr && fonts.bold == nullptr) fonts.bold = LoadFace(library, kBoldFontFile, why);
  if (fonts.regular == nullptr || fonts.bold == nullptr) return nullptr;
  return &fonts;
}

}  // namespace orvel::sheet
