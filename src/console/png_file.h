// Screens as indexed PNG files: the 16 standard colours as the palette, four
// bits per pixel. Pictures are compared by their decoded palette indices,
// never by file bytes.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "console/screen_model.h"

namespace orvel::console {

// Writes width x height palette indices (0..15, row by row from the top)
// to path, replacing what has that name. The picture goes to a file of its
// own beside it first and takes the name only when whole, so that nobody
// sees half a picture. Raises FatalError naming the file with the system's
// reason when it cannot be written; nothing of it is left then.
void WriteIndexedPng(const std::string& path, const std::uint8_t* indices, int width, int height);

template <int W, int H>
void WriteIndexedPng(const std::string& path, const IndexedImage<W, H>& image) {
  WriteIndexedPng(path, image.Data(), W, H);
}

// Pictures numbered one after another, <directory>/<stem>NNNN.png. Each
// goes under the next number that nothing in the directory has (a file, a
// link, a FIFO, a directory: what is in the way is skipped, never opened,
// followed or replaced), and appears only whole, so that several processes
// may number into one directory at once and a run that is killed leaves no
// half picture.
class PictureSeries {
 public:
  // An empty directory is the working directory; `digits` of the number.
  PictureSeries(std::string directory, std::string stem, int digits);
  // Writes the picture and returns its name. Raises FatalError naming the
  // next free name with the system's reason when it cannot be written;
  // nothing of it is left then.
  std::string Save(const std::uint8_t* indices, int width, int height);
  template <int W, int H>
  std::string Save(const IndexedImage<W, H>& image) {
    return Save(image.Data(), W, H);
  }

 private:
  std::string Name(int number) const;

  std::string directory_;
  std::string stem_;
  int digits_;
  int last_ = 0;  // the number saved last; the search for a free one goes on from it
};

struct IndexedPicture {
  int width = 0;
  int height = 0;
  std::vector<std::uint8_t> indices;  // row by row
  std::vector<Rgb> palette;
  std::uint8_t At(int x, int y) const { return indices[static_cast<std::size_t>(y) * width + x]; }
};

// Reads a palette PNG back. Raises FatalError naming the file when it cannot
// be read or is not a palette image.
IndexedPicture ReadIndexedPng(const std::string& path);

}  // namespace orvel::console
