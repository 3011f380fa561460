// make_font: writes the console's 8 x 16 glyphs for the 256 CP866 bytes as
// C++ source, from a gzipped PSF1 console font with a Unicode table (the
// VGA font of the Linux console). Each byte is looked up by the code point
// that the CP866 table gives it. The control bytes have no character of
// their own: they get the pictures a PC's video card shows for them
// (0x00 blank, 0x01 smiling face .. 0x1F down triangle, 0x7F house).
// A character the font lacks stops the build.
//
// usage: make_font FONT.psf.gz OUT.cpp
#include <zlib.h>

#include <array>
#include <cstdint>
#include <cstdio>
#include <map>
#include <string>
#include <vector>

#include "text/cp866.h"

namespace {

constexpr int kHeight = 16;

// What a PC shows for the control bytes 0x01..0x1F.
constexpr std::array<char32_t, 32> kControlPictures = {
    0x0000, 0x263A, 0x263B, 0x2665, 0x2666, 0x2663, 0x2660, 0x2022, 0x25D8, 0x25CB, 0x25D9,
    0x2642, 0x2640, 0x266A, 0x266B, 0x263C, 0x25B6, 0x25C0, 0x2195, 0x203C, 0x00B6, 0x00A7,
    0x25AC, 0x21A8, 0x2191, 0x2193, 0x2192, 0x2190, 0x221F, 0x2194, 0x25B2, 0x25BC};
constexpr char32_t kDeletePicture = 0x2302;

int Fail(const std::string& message) {
  std::fprintf(stderr, "make_font: %s\n", message.c_str());
  return 1;
}

bool ReadGzip(const char* path, std::vector<unsigned char>& out) {
  gzFile f = gzopen(path, "rb");
  if (f == nullptr) return false;
  unsigned char buf[16384];
  int n = 0;
  while ((n = gzread(f, buf, sizeof buf)) > 0) out.insert(out.end(), buf, buf + n);
  const bool ok = n == 0;
  gzclose(f);
  return ok;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 3) return Fail("usage: make_font FONT.psf.gz OUT.cpp");
  std::vector<unsigned char> psf;
  if (!ReadGzip(argv[1], psf)) return Fail(std::string(argv[1]) + ": cannot be read");

  // PSF1: magic 36 04, mode, bytes per glyph; 256 or 512 glyphs; then the
  // Unicode table, per glyph little-endian code units ended by FFFF, with
  // FFFE starting combining sequences (not used here).
  if (psf.size() < 4 || psf[0] != 0x36 || psf[1] != 0x04) return Fail("not a PSF1 font");
  const int mode = psf[2];
  const int glyph_bytes = psf[3];
  const int glyphs = (mode & 0x01) ? 512 : 256;
  if (glyph_bytes != kHeight) return Fail("the font is not 16 pixels high");
  if ((mode & 0x02) == 0) return Fail("the font has no Unicode table");
  const std::size_t table = 4 + static_cast<std::size_t>(glyphs * glyph_bytes);
  if (psf.size() < table) return Fail("the font is cut short");

  std::map<char32_t, int> glyph_of;
  bool in_sequence = false;
  int glyph = 0;
  for (std::size_t i = table; i + 1 < psf.size() && glyph < glyphs; i += 2) {
    const char32_t unit = psf[i] | (psf[i + 1] << 8);
    if (unit == 0xFFFF) {
      ++glyph;
      in_sequence = false;
    } else if (unit == 0xFFFE) {
      in_sequence = true;
    } else if (!in_sequence) {
      glyph_of.emplace(unit, glyph);
    }
  }

  std::FILE* out = std::fopen(argv[2], "w");
  if (out == nullptr) return Fail(std::string(argv[2]) + ": cannot be written");
  std::fprintf(out,
               "// Generated at build time by make_font from %s. Do not edit.\n"
               "#include \"console/font.h\"\n\n"
               "namespace orvel::console {\n\n"
               "constexpr std::array<Glyph, 256> kFont = {{\n",
               argv[1]);
  for (int b = 0; b < 256; ++b) {
    char32_t cp = b < 0x80 ? static_cast<char32_t>(b) : orvel::cp866::kUpperHalf[static_cast<std::size_t>(b - 0x80)];
    if (b < 0x20) cp = kControlPictures[static_cast<std::size_t>(b)];
    if (b == 0x7F) cp = kDeletePicture;
    std::array<unsigned char, kHeight> rows{};
    if (b != 0) {
      const auto found = glyph_of.find(cp);
      if (found == glyph_of.end()) {
        std::fclose(out);
        std::remove(argv[2]);
        char hex[64];
        std::snprintf(hex, sizeof hex, "no glyph for byte 0x%02X (U+%04X)", b, static_cast<unsigned>(cp));
        return Fail(hex);
      }
      for (int r = 0; r < kHeight; ++r)
        rows[static_cast<std::size_t>(r)] = psf[4 + static_cast<std::size_t>(found->second * glyph_bytes + r)];
    }
    std::fprintf(out, "    {{");
    for (int r = 0; r < kHeight; ++r) std::fprintf(out, "0x%02X%s", rows[static_cast<std::size_t>(r)], r + 1 < kHeight ? ", " : "");
    std::fprintf(out, "}},  // 0x%02X U+%04X\n", b, static_cast<unsigned>(cp));
  }
  std::fprintf(out, "}};\n\n}  // namespace orvel::console\n");
  if (std::fclose(out) != 0) return Fail(std::string(argv[2]) + ": cannot be written");
  return 0;
}
