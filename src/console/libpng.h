// libpng, opened with dlopen when a run first writes or reads a PNG: a
// chart that is only listed never maps it (nor zlib). The functions keep
// libpng's own names, without the png_ prefix, and types, from its header.
#pragma once

#include <png.h>

#include <string>

namespace orvel::console {

struct Libpng {
  decltype(&::png_create_write_struct) create_write_struct = nullptr;
  decltype(&::png_create_read_struct) create_read_struct = nullptr;
  decltype(&::png_create_info_struct) create_info_struct = nullptr;
  decltype(&::png_destroy_write_struct) destroy_write_struct = nullptr;
  decltype(&::png_destroy_read_struct) destroy_read_struct = nullptr;
  decltype(&::png_set_longjmp_fn) set_longjmp_fn = nullptr;
  decltype(&::png_longjmp) longjmp = nullptr;
  decltype(&::png_get_io_ptr) get_io_ptr = nullptr;
  decltype(&::png_set_write_fn) set_write_fn = nullptr;
  decltype(&::png_init_io) init_io = nullptr;
  decltype(&::png_set_IHDR) set_IHDR = nullptr;
  decltype(&::png_set_PLTE) set_PLTE = nullptr;
  decltype(&::png_set_filter) set_filter = nullptr;
  decltype(&::png_set_compression_level) set_compression_level = nullptr;
  decltype(&::png_set_compression_strategy) set_compression_strategy = nullptr;
  decltype(&::png_set_compression_mem_level) set_compression_mem_level = nullptr;
  decltype(&::png_set_compression_window_bits) set_compression_window_bits = nullptr;
  decltype(&::png_set_rows) set_rows = nullptr;
  decltype(&::png_write_png) write_png = nullptr;
  decltype(&::png_read_info) read_info = nullptr;
  decltype(&::png_get_color_type) get_color_type = nullptr;
  decltype(&::png_get_image_width) get_image_width = nullptr;
  decltype(&::png_get_image_height) get_image_height = nullptr;
  decltype(&::png_get_PLTE) get_PLTE = nullptr;
  decltype(&::png_set_packing) set_packing = nullptr;
  decltype(&::png_read_update_info) read_update_info = nullptr;
  decltype(&::png_read_image) read_image = nullptr;
  decltype(&::png_read_end) read_end = nullptr;
};

// The library's functions; a FatalError naming `file` (the PNG to be
// written or read) and the reason when it cannot be opened. Opened once.
const Libpng& OpenLibpng(const std::string& file);

}  // namespace orvel::console
