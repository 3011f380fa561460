#include "console/libpng.h"

#include <string>

#include "console/fatal.h"
#include "console/system_library.h"

namespace orvel::console {

namespace {

// The library's run-time name (Debian's libpng16-16).
constexpr const char* kLibpngName = "libpng16.so.16";

struct Loaded {
  Libpng lib;
  std::string why;  // empty when every function was found
};

Loaded Load() {
  SystemLibrary library(kLibpngName);
  Loaded l;
  Libpng& p = l.lib;
  const bool found =
      library.Find("png_create_write_struct", p.create_write_struct) &&
      library.Find("png_create_read_struct", p.create_read_struct) &&
      library.Find("png_create_info_struct", p.create_info_struct) &&
      library.Find("png_destroy_write_struct", p.destroy_write_struct) &&
      library.Find("png_destroy_read_struct", p.destroy_read_struct) &&
      library.Find("png_set_longjmp_fn", p.set_longjmp_fn) && library.Find("png_longjmp", p.longjmp) &&
      library.Find("png_get_io_ptr", p.get_io_ptr) && library.Find("png_set_write_fn", p.set_write_fn) &&
      library.Find("png_init_io", p.init_io) && library.Find("png_set_IHDR", p.set_IHDR) &&
      library.Find("png_set_PLTE", p.set_PLTE) && library.Find("png_set_filter", p.set_filter) &&
      library.Find("png_set_compression_level", p.set_compression_level) &&
      library.Find("png_set_compression_strategy", p.set_compression_strategy) &&
      library.Find("png_set_compression_mem_level", p.set_compression_mem_level) &&
      library.Find("png_set_compression_window_bits", p.set_compression_window_bits) &&
      library.Find("png_set_rows", p.set_rows) && library.Find("png_write_png", p.write_png) &&
      library.Find("png_read_info", p.read_info) && library.Find("png_get_color_type", p.get_color_type) &&
      library.Find("png_get_image_width", p.get_image_width) &&
      library.Find("png_get_image_height", p.get_image_height) && library.Find("png_get_PLTE", p.get_PLTE) &&
      library.Find("png_set_packing", p.set_packing) && library.Find("png_read_update_info", p.read_update_info) &&
      library.Find("png_read_image", p.read_image) && library.Find("png_read_end", p.read_end);
  if (!found) l.why = std::string(kLibpngName) + ": " + library.Why();
  return l;
}

}  // namespace

const Libpng& OpenLibpng(const std::string& file) {
  // The library stays open for the run once it is; its handle is not kept.
  static const Loaded loaded = Load();
  if (!loaded.why.empty()) throw FatalError(file, loaded.why);
  return loaded.lib;
}

}  // namespace orvel::console
