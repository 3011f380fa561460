// libpng (opened at the first picture, console/libpng) reports errors by
// longjmp, so each file is handled in a function that holds no C++ objects
// across its setjmp: buffers are made by the caller.
// A picture is encoded in memory and written as a staged file
// (console/files.h), which takes its name with link(), never replacing what
// is there, or rename() where it replaces.
#include "console/png_file.h"

#include <sys/stat.h>
#include <zlib.h>

#include <algorithm>
#include <cerrno>
#include <csetjmp>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <string_view>

#include "console/fatal.h"
#include "console/files.h"
#include "console/libpng.h"
#include "text/messages.h"

namespace orvel::console {

namespace {

// libpng's message for a failure, kept for the FatalError (libpng may build
// it on a stack that the longjmp leaves).
char failure_text[160];

[[noreturn]] void OnError(png_structp png, png_const_charp message) {
  std::snprintf(failure_text, sizeof failure_text, "%s", message);
  OpenLibpng("").longjmp(png, 1);  // opened by now; it does not return
  std::abort();
}
void OnWarning(png_structp, png_const_charp) {}

void AppendToBuffer(png_structp png, png_bytep data, png_size_t length) {
  static_cast<std::string*>(OpenLibpng("").get_io_ptr(png))->append(reinterpret_cast<const char*>(data), length);
}
void NoFlush(png_structp) {}

// Returns nullptr on success, else libpng's message.
const char* EncodePng(const Libpng& lib, std::string* bytes, png_bytep* rows, int width, int height) {
  png_structp png = lib.create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, OnError, OnWarning);
  if (png == nullptr) return N_("out of memory");
  png_infop info = lib.create_info_struct(png);
  if (info == nullptr) {
    lib.destroy_write_struct(&png, nullptr);
    return N_("out of memory");
  }
  if (setjmp(*lib.set_longjmp_fn(png, std::longjmp, sizeof(std::jmp_buf)))) {
    lib.destroy_write_struct(&png, &info);
    return failure_text;
  }
  lib.set_write_fn(png, bytes, AppendToBuffer, NoFlush);
  lib.set_IHDR(png, info, static_cast<png_uint_32>(width), static_cast<png_uint_32>(height), 4,
               PNG_COLOR_TYPE_PALETTE, PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
  png_color palette[16];
  for (std::size_t i = 0; i < kPalette.size(); ++i) palette[i] = {kPalette[i].r, kPalette[i].g, kPalette[i].b};
  lib.set_PLTE(png, info, palette, 16);
  // Screens are mostly flat colour: no filtering, fast deflate of runs.
  // Runs need neither a long window nor a large hash table; a 32 KB window
  // and 4 K hash entries (in place of 64 KB and 32 K) are fewer fresh pages
  // per picture, and the files come out a little smaller.
  lib.set_filter(png, PNG_FILTER_TYPE_BASE, PNG_FILTER_NONE);
  lib.set_compression_level(png, 1);
  lib.set_compression_strategy(png, Z_RLE);
  lib.set_compression_window_bits(png, 14);
  lib.set_compression_mem_level(png, 5);
  lib.set_rows(png, info, rows);
  lib.write_png(png, info, PNG_TRANSFORM_IDENTITY, nullptr);
  lib.destroy_write_struct(&png, &info);
  return nullptr;
}

struct ReadHeader {
  png_uint_32 width = 0, height = 0;
  int palette_size = 0;
  png_color palette[256];
};

// Reads the header and palette, then (with rows given) the pixels, one
// byte per index.
const char* ReadPng(const Libpng& lib, std::FILE* file, ReadHeader& header, png_bytep* rows, bool header_only) {
  png_structp png = lib.create_read_struct(PNG_LIBPNG_VER_STRING, nullptr, OnError, OnWarning);
  if (png == nullptr) return N_("out of memory");
  png_infop info = lib.create_info_struct(png);
  if (info == nullptr) {
    lib.destroy_read_struct(&png, nullptr, nullptr);
    return N_("out of memory");
  }
  if (setjmp(*lib.set_longjmp_fn(png, std::longjmp, sizeof(std::jmp_buf)))) {
    lib.destroy_read_struct(&png, &info, nullptr);
    return failure_text;
  }
  lib.init_io(png, file);
  lib.read_info(png, info);
  if (lib.get_color_type(png, info) != PNG_COLOR_TYPE_PALETTE) {
    lib.destroy_read_struct(&png, &info, nullptr);
    return "not a palette PNG";
  }
  header.width = lib.get_image_width(png, info);
  header.height = lib.get_image_height(png, info);
  png_colorp palette = nullptr;
  lib.get_PLTE(png, info, &palette, &header.palette_size);
  std::memcpy(header.palette, palette, sizeof(png_color) * static_cast<std::size_t>(header.palette_size));
  if (!header_only) {
    lib.set_packing(png);
    lib.read_update_info(png, info);
    lib.read_image(png, rows);
    lib.read_end(png, nullptr);
  }
  lib.destroy_read_struct(&png, &info, nullptr);
  return nullptr;
}

// The picture as PNG bytes; `name` is the file a failure is reported for.
// The packed pixels and the encoded bytes are kept in buffers of the run's,
// so that a motion run's frames and the screens after the first take no
// fresh pages for them.
const std::string& Encoded(const std::string& name, const std::uint8_t* indices, int width, int height) {
  static std::vector<png_byte> packed;
  static std::vector<png_bytep> rows;
  static std::string bytes;
  // Two pixels a byte, the left one in the high half.
  const std::size_t row_bytes = (static_cast<std::size_t>(width) + 1) / 2;
  packed.resize(row_bytes * static_cast<std::size_t>(height));
  rows.resize(static_cast<std::size_t>(height));
  for (int y = 0; y < height; ++y) {
    png_bytep row = packed.data() + row_bytes * static_cast<std::size_t>(y);
    rows[static_cast<std::size_t>(y)] = row;
    const std::uint8_t* in = indices + static_cast<std::size_t>(y) * static_cast<std::size_t>(width);
    const std::size_t pairs = static_cast<std::size_t>(width) / 2;
    for (std::size_t k = 0; k < pairs; ++k)
      row[k] = static_cast<png_byte>(((in[2 * k] & 15) << 4) | (in[2 * k + 1] & 15));
    if (width % 2 != 0) row[pairs] = static_cast<png_byte>((in[width - 1] & 15) << 4);
  }
  bytes.clear();
  const Libpng& lib = OpenLibpng(name);
  if (const char* failure = EncodePng(lib, &bytes, rows.data(), width, height)) throw FatalError(name, failure);
  return bytes;
}

}  // namespace

void WriteIndexedPng(const std::string& path, const std::uint8_t* indices, int width, int height) {
  StagedFile file(path, Encoded(path, indices, width, height), StagedFile::kHiddenTemporary);
  if (const int error = file.Replace(path)) throw FatalError(path, std::strerror(error));
}

PictureSeries::PictureSeries(std::string directory, std::string stem, int digits)
    : directory_(std::move(directory)), stem_(std::move(stem)), digits_(digits) {}

std::string PictureSeries::Name(int number) const {
  char digits[16];
  std::snprintf(digits, sizeof digits, "%0*d", digits_, number);
  return (directory_.empty() ? "" : directory_ + "/") + stem_ + digits + ".png";
}

std::string PictureSeries::Save(const std::uint8_t* indices, int width, int height) {
  int largest = 1;
  for (int i = 0; i < digits_; ++i) largest *= 10;
  --largest;
  // The name it will most likely get, for what is reported; another process
  // may still take it first.
  int number = last_ + 1;
  struct stat st {};
  while (number < largest && ::lstat(Name(number).c_str(), &st) == 0) ++number;
  const std::string likely = Name(std::min(number, largest));
  StagedFile file(likely, Encoded(likely, indices, width, height), StagedFile::kUnnamed);
  for (; number <= largest; ++number) {
    const std::string name = Name(number);
    const int error = file.NameIfFree(name);
    if (error == EEXIST) continue;
    if (error != 0) throw FatalError(name, std::strerror(error));
    last_ = number;
    return name;
  }
  throw FatalError(Name(largest), N_("no free name left"));
}

IndexedPicture ReadIndexedPng(const std::string& path) {
  std::FILE* file = std::fopen(path.c_str(), "rb");
  if (file == nullptr) throw FatalError(path, std::strerror(errno));
  // The header first, for the size of the buffers; then once more with them.
  ReadHeader header;
  const Libpng& lib = OpenLibpng(path);
  const char* failure = ReadPng(lib, file, header, nullptr, true);
  IndexedPicture picture;
  if (failure == nullptr) {
    picture.width = static_cast<int>(header.width);
    picture.height = static_cast<int>(header.height);
    picture.indices.resize(static_cast<std::size_t>(header.width) * header.height);
    std::vector<png_bytep> rows(header.height);
    for (png_uint_32 y = 0; y < header.height; ++y) rows[y] = picture.indices.data() + static_cast<std::size_t>(y) * header.width;
    std::rewind(file);
    failure = ReadPng(lib, file, header, rows.data(), false);
    for (int i = 0; i < header.palette_size; ++i)
      picture.palette.push_back({header.palette[i].red, header.palette[i].green, header.palette[i].blue});
  }
  std::fclose(file);
  if (failure != nullptr) throw FatalError(path, failure);
  return picture;
}

}  // namespace orvel::console
