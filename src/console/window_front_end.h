// The window front end (SDL2). It is built as the module orvel-window.so,
// which the platform layer opens with dlopen when the window is chosen; the
// tests link its code directly.
#pragma once

#include <string>

#include "console/front_end.h"

namespace orvel::console {

// Opens the window (once; later calls return the same one). With
// `real_display_only`, SDL's dummy and offscreen drivers do not count.
// Returns nullptr and says why when there is no window to be had.
FrontEnd* OpenWindowFrontEnd(bool real_display_only, std::string& why);

// Closes the window and SDL (tests; the program closes it at exit).
void CloseWindowFrontEnd();

// The module's entry point: OpenWindowFrontEnd under a name dlsym can find.
inline constexpr const char* kOpenWindowSymbol = "orvel_open_window";
using OpenWindowFunction = FrontEnd* (*)(bool real_display_only, std::string* why);

}  // namespace orvel::console

extern "C" __attribute__((visibility("default"))) orvel::console::FrontEnd* orvel_open_window(
    bool real_display_only, std::string* why);
