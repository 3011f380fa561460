// The window's icon: the program's icon (packaging/icon/orvel.svg) rendered
// at the build and embedded in the window module (see tools/make_icon.cpp),
// so the window shows it from the build tree as from an installation.
#pragma once

#include <array>
#include <cstddef>

namespace orvel::console {

inline constexpr int kWindowIconSize = 64;  // pixels, square
inline constexpr std::size_t kWindowIconBytes = std::size_t{kWindowIconSize} * kWindowIconSize * 4;

// RGBA, row by row from the top.
extern const std::array<unsigned char, kWindowIconBytes> kWindowIconRgba;

}  // namespace orvel::console
