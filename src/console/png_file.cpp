// libpng reports errors by longjmp, so each file is handled in a function
// that holds no C++ objects across its setjmp: buffers are made by the caller.
#include "console/png_file.h"

#include <png.h>
#include <zlib.h>

#include <cerrno>
#include <csetjmp>
#include <cstdio>
#include <cstring>

#include "console/fatal.h"

namespace orvel::console {

namespace {

// libpng's message for a failure, kept for the FatalError (libpng may build
// it on a stack that the longjmp leaves).
char failure_text[160];

[[noreturn]] void OnError(png_structp png, png_const_charp message) {
  std::snprintf(failure_text, sizeof failure_text, "%s", message);
  png_longjmp(png, 1);
}
void OnWarning(png_structp, png_const_charp) {}

// Returns nullptr on success, else libpng's or the system's message.
const char* WritePng(std::FILE* file, png_bytep* rows, int width, int height) {
  png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, OnError, OnWarning);
  if (png == nullptr) return "out of memory";
  png_infop info = png_create_info_struct(png);
  if (info == nullptr) {
    png_destroy_write_struct(&png, nullptr);
    return "out of memory";
  }
  if (setjmp(png_jmpbuf(png))) {
    png_destroy_write_struct(&png, &info);
    return failure_text;
  }
  png_init_io(png, file);
  png_set_IHDR(png, info, static_cast<png_uint_32>(width), static_cast<png_uint_32>(height), 4,
               PNG_COLOR_TYPE_PALETTE, PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
  png_color palette[16];
  for (std::size_t i = 0; i < kPalette.size(); ++i) palette[i] = {kPalette[i].r, kPalette[i].g, kPalette[i].b};
  png_set_PLTE(png, info, palette, 16);
  // Screens are mostly flat colour: no filtering, fast deflate of runs.
  png_set_filter(png, PNG_FILTER_TYPE_BASE, PNG_FILTER_NONE);
  png_set_compression_level(png, 1);
  png_set_compression_strategy(png, Z_RLE);
  png_set_rows(png, info, rows);
  png_write_png(png, info, PNG_TRANSFORM_IDENTITY, nullptr);
  png_destroy_write_struct(&png, &info);
  return nullptr;
}

struct ReadHeader {
  png_uint_32 width = 0, height = 0;
  int palette_size = 0;
  png_color palette[256];
};

// Reads the header and palette, then (with rows given) the pixels, one
// byte per index.
const char* ReadPng(std::FILE* file, ReadHeader& header, png_bytep* rows, bool header_only) {
  png_structp png = png_create_read_struct(PNG_LIBPNG_VER_STRING, nullptr, OnError, OnWarning);
  if (png == nullptr) return "out of memory";
  png_infop info = png_create_info_struct(png);
  if (info == nullptr) {
    png_destroy_read_struct(&png, nullptr, nullptr);
    return "out of memory";
  }
  if (setjmp(png_jmpbuf(png))) {
    png_destroy_read_struct(&png, &info, nullptr);
    return failure_text;
  }
  png_init_io(png, file);
  png_read_info(png, info);
  if (png_get_color_type(png, info) != PNG_COLOR_TYPE_PALETTE) {
    png_destroy_read_struct(&png, &info, nullptr);
    return "not a palette PNG";
  }
  header.width = png_get_image_width(png, info);
  header.height = png_get_image_height(png, info);
  png_colorp palette = nullptr;
  png_get_PLTE(png, info, &palette, &header.palette_size);
  std::memcpy(header.palette, palette, sizeof(png_color) * static_cast<std::size_t>(header.palette_size));
  if (!header_only) {
    png_set_packing(png);
    png_read_update_info(png, info);
    png_read_image(png, rows);
    png_read_end(png, nullptr);
  }
  png_destroy_read_struct(&png, &info, nullptr);
  return nullptr;
}

}  // namespace

void WriteIndexedPng(const std::string& path, const std::uint8_t* indices, int width, int height) {
  // Two pixels a byte, the left one in the high half.
  const std::size_t row_bytes = (static_cast<std::size_t>(width) + 1) / 2;
  std::vector<png_byte> packed(row_bytes * static_cast<std::size_t>(height));
  std::vector<png_bytep> rows(static_cast<std::size_t>(height));
  for (int y = 0; y < height; ++y) {
    png_bytep row = packed.data() + row_bytes * static_cast<std::size_t>(y);
    rows[static_cast<std::size_t>(y)] = row;
    const std::uint8_t* in = indices + static_cast<std::size_t>(y) * static_cast<std::size_t>(width);
    const std::size_t pairs = static_cast<std::size_t>(width) / 2;
    for (std::size_t k = 0; k < pairs; ++k)
      row[k] = static_cast<png_byte>(((in[2 * k] & 15) << 4) | (in[2 * k + 1] & 15));
    if (width % 2 != 0) row[pairs] = static_cast<png_byte>((in[width - 1] & 15) << 4);
  }
  std::FILE* file = std::fopen(path.c_str(), "wb");
  if (file == nullptr) throw FatalError(path, std::strerror(errno));
  const char* failure = WritePng(file, rows.data(), width, height);
  if (std::fclose(file) != 0 && failure == nullptr) failure = std::strerror(errno);
  if (failure != nullptr) throw FatalError(path, failure);
}

IndexedPicture ReadIndexedPng(const std::string& path) {
  std::FILE* file = std::fopen(path.c_str(), "rb");
  if (file == nullptr) throw FatalError(path, std::strerror(errno));
  // The header first, for the size of the buffers; then once more with them.
  ReadHeader header;
  const char* failure = ReadPng(file, header, nullptr, true);
  IndexedPicture picture;
  if (failure == nullptr) {
    picture.width = static_cast<int>(header.width);
    picture.height = static_cast<int>(header.height);
    picture.indices.resize(static_cast<std::size_t>(header.width) * header.height);
    std::vector<png_bytep> rows(header.height);
    for (png_uint_32 y = 0; y < header.height; ++y) rows[y] = picture.indices.data() + static_cast<std::size_t>(y) * header.width;
    std::rewind(file);
    failure = ReadPng(file, header, rows.data(), false);
    for (int i = 0; i < header.palette_size; ++i)
      picture.palette.push_back({header.palette[i].red, header.palette[i].green, header.palette[i].blue});
  }
  std::fclose(file);
  if (failure != nullptr) throw FatalError(path, failure);
  return picture;
}

}  // namespace orvel::console
