// The window front end: the whole program in one SDL2 window, the screens
// as the monitor showed them. The picture is 640 x 480: the text screen
// (640 x 400) stands in the middle with black bands above and below, the
// graphics screen fills it. The window opens at the largest whole scale that
// fits the display; resized or full screen (F11, Alt+Enter), the picture
// takes the largest 4:3 size of whole pixels that fits, nearest-neighbour
// (a whole scale where the window allows one), centred.
//
// The window draws the console's screen models whenever the program waits
// (a line, Enter) and at each presented frame; nothing is drawn while the
// program prints. While a line is read, what has been typed is drawn after
// the prompt with a cursor behind it; the console puts the answer into the
// screen model when Enter ends it. Typed text comes as SDL_TEXTINPUT UTF-8
// and is re-encoded to CP866 in Typed(). Keys pressed while no line is read
// wait for PollKey, or for the next line as type-ahead. Closing the window,
// Ctrl-Q and Ctrl-C end the input (reported as the window closed, which the
// program takes as the operator's normal end). SDL's handlers for SIGINT
// and SIGTERM are off: a signal ends orvel as it would on the terminal.
//
// Keys of the window itself, whatever the program waits for: Shift+PgUp,
// Shift+PgDn and the mouse wheel page through the rows that scrolled off
// the text screen (the model keeps them; typing returns to the bottom); F12
// and Print Screen save the screen model as screen-NNNN.png in the working
// directory and name the file on the last line for a few seconds. F2 is a
// key for the program: it ends a wait for Enter or the sheet
// (WaitForEnterOrSheet), and the program, which alone knows the chart,
// writes its sheet and names the file with ShowNotice.
//
// Frames are paced to the display's refresh: the renderer waits for vsync
// where the driver can, and a frame that came back sooner than one refresh
// period waits for the rest of it.
#include "console/window_front_end.h"

#include <SDL.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <deque>
#include <memory>
#include <string>

#include "console/console.h"
#include "console/fatal.h"
#include "console/png_file.h"
#include "console/window_icon.h"
#include "text/cp866.h"
#include "text/messages.h"

namespace orvel::console {

namespace {

constexpr int kTextTop = (kGraphicsHeight - kTextRows * kCellHeight) / 2;  // 40
constexpr std::size_t kLongestLine = 255;
constexpr int kBackspace = '\b';
constexpr int kEscape = 27;
constexpr int kSheetKey = 0x13C;  // F2: outside the bytes a typed key gives
constexpr int kPageRows = kTextRows / 2;  // Shift+PgUp pages half a screen, as a Linux console does
constexpr int kWheelRows = 3;
constexpr Uint32 kNoticeMs = 3000;  // a saved screen's name on the last line

// The largest 4:3 rectangle of whole pixels in a w x h output, centred.
SDL_Rect PictureRect(int w, int h) {
  const int k = std::max(1, std::min(w / 4, h / 3));
  return {(w - 4 * k) / 2, (h - 3 * k) / 2, 4 * k, 3 * k};
}

class Window final : public FrontEnd {
 public:
  ~Window() override {
    if (texture_ != nullptr) SDL_DestroyTexture(texture_);
    if (renderer_ != nullptr) SDL_DestroyRenderer(renderer_);
    if (window_ != nullptr) SDL_DestroyWindow(window_);
    if (initialised_) SDL_QuitSubSystem(SDL_INIT_VIDEO);
  }

  bool Open(bool real_display_only, std::string& why) {
    // SIGINT and SIGTERM end orvel as they end it on the terminal; only the
    // operator closes the window.
    SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
      why = SDL_GetError();
      return false;
    }
    initialised_ = true;
    const std::string driver = SDL_GetCurrentVideoDriver() ? SDL_GetCurrentVideoDriver() : "";
    if (real_display_only && (driver == "dummy" || driver == "offscreen")) {
      why = Printed(Tr("no display (video driver %s)"), driver.c_str());
      return false;
    }
    int scale = 1;
    SDL_Rect usable{};
    if (SDL_GetDisplayUsableBounds(0, &usable) == 0) {
      // Room for a title bar.
      scale = std::max(1, std::min(usable.w / kGraphicsWidth, (usable.h - 48) / kGraphicsHeight));
    }
    SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, "nearest");
    // A dialogue program: the desktop's compositor and screen saver stay on.
    SDL_SetHint(SDL_HINT_VIDEO_X11_NET_WM_BYPASS_COMPOSITOR, "0");
    SDL_SetHint(SDL_HINT_VIDEO_ALLOW_SCREENSAVER, "1");
    window_ = SDL_CreateWindow("orvel " ORVEL_VERSION, SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                               kGraphicsWidth * scale, kGraphicsHeight * scale,
                               SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI);
    if (window_ != nullptr) renderer_ = SDL_CreateRenderer(window_, -1, SDL_RENDERER_PRESENTVSYNC);
    if (renderer_ != nullptr)
      texture_ = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STREAMING,
                                   kGraphicsWidth, kGraphicsHeight);
    if (texture_ == nullptr) {
      why = SDL_GetError();
      return false;
    }
    SDL_SetWindowMinimumSize(window_, kGraphicsWidth / 2, kGraphicsHeight / 2);
    SetIcon();
    SDL_DisplayMode mode{};
    if (SDL_GetWindowDisplayMode(window_, &mode) == 0 && mode.refresh_rate > 0) refresh_ms_ = 1000 / mode.refresh_rate;
    SDL_StartTextInput();
    Show();
    return true;
  }

  // What is printed goes to the screen model; it is drawn at the next wait.
  void Text(std::string_view) override {}
  void LineEnd() override {}
  void Moved(int, int) override {}
  void Cleared() override {}
  void Echo(std::string_view) override {}

  std::optional<std::string> ReadLine() override {
    typed_.clear();
    reading_ = true;
    bool done = false;
    // Keys pressed before the prompt count as typed after it.
    while (!keys_.empty() && !done) {
      done = Key(keys_.front());
      keys_.pop_front();
    }
    while (!done && !closed_) {
      Show();
      SDL_Event event;
      if (!WaitEvent(event)) {
        closed_ = true;  // no more events can come
        break;
      }
      do done = Handle(event) || done;
      while (!done && SDL_PollEvent(&event));
    }
    reading_ = false;
    if (closed_) return std::nullopt;
    return cp866::ToUtf8(typed_);
  }

  bool LinePending() override {
    Pump();
    return closed_ || std::find(keys_.begin(), keys_.end(), kEnter) != keys_.end();
  }

  std::optional<int> PollKey() override {
    Pump();
    if (closed_) return kInputEnded;
    if (keys_.empty()) return std::nullopt;
    const int key = keys_.front();
    keys_.pop_front();
    return key;
  }

  void ShowNow() override { Show(); }
  bool WaitForEnter() override { return WaitFor(false) == Awaited::kEnter; }
  Awaited WaitForEnterOrSheet() override { return WaitFor(true); }

  void ShowNotice(std::string_view cp866) override {
    notice_ = cp866;
    notice_until_ms_ = SDL_GetTicks() + kNoticeMs;
    Show();
  }

  bool PresentFrame() override {
    Pump();
    if (closed_) return false;
    Show();
    const Uint32 elapsed = SDL_GetTicks() - last_present_ms_;
    if (elapsed < refresh_ms_) SDL_Delay(refresh_ms_ - elapsed);
    last_present_ms_ = SDL_GetTicks();
    return true;
  }

  FatalError InputEndError() const override { return WindowClosedError(); }

 private:
  // The program's icon for the title bar and the task bar (on X11 the
  // window's _NET_WM_ICON).
  void SetIcon() {
    // SDL only reads the pixels.
    void* pixels = const_cast<unsigned char*>(kWindowIconRgba.data());
    SDL_Surface* icon = SDL_CreateRGBSurfaceWithFormatFrom(pixels, kWindowIconSize, kWindowIconSize, 32,
                                                           4 * kWindowIconSize, SDL_PIXELFORMAT_RGBA32);
    if (icon == nullptr) return;  // the window goes on without it
    SDL_SetWindowIcon(window_, icon);
    SDL_FreeSurface(icon);
  }

  // Waits for Enter, or for F2 when `sheet_too`; other keys are dropped.
  Awaited WaitFor(bool sheet_too) {
    for (;;) {
      while (!keys_.empty()) {
        const int key = keys_.front();
        keys_.pop_front();
        if (key == kEnter) return Awaited::kEnter;
        if (key == kSheetKey && sheet_too) return Awaited::kSheet;
      }
      if (closed_) return Awaited::kEnded;
      Show();
      SDL_Event event;
      if (!WaitEvent(event)) {
        closed_ = true;
        return Awaited::kEnded;
      }
      do Handle(event);
      while (SDL_PollEvent(&event));
    }
  }

  void Pump() {
    SDL_Event event;
    while (SDL_PollEvent(&event)) Handle(event);
  }

  // Waits for the next event; while a notice shows, the picture is drawn
  // again when it is due to go. False when no event can come.
  bool WaitEvent(SDL_Event& event) {
    while (!notice_.empty()) {
      const Sint32 left = static_cast<Sint32>(notice_until_ms_ - SDL_GetTicks());
      if (left <= 0) {
        notice_.clear();
        Show();
        break;
      }
      if (SDL_WaitEventTimeout(&event, left) == 1) return true;
    }
    return SDL_WaitEvent(&event) == 1;
  }

  // True when the event ends the line being read.
  bool Handle(const SDL_Event& event) {
    switch (event.type) {
      case SDL_QUIT:
        closed_ = true;
        return false;
      case SDL_WINDOWEVENT:
        if (event.window.event == SDL_WINDOWEVENT_CLOSE) closed_ = true;
        if (event.window.event == SDL_WINDOWEVENT_SIZE_CHANGED || event.window.event == SDL_WINDOWEVENT_EXPOSED)
          Show();
        return false;
      case SDL_MOUSEWHEEL: {
        const int notches = event.wheel.direction == SDL_MOUSEWHEEL_FLIPPED ? -event.wheel.y : event.wheel.y;
        ScrollBack(notches * kWheelRows);
        return false;
      }
      case SDL_TEXTINPUT:
        return Typed(event.text.text);
      case SDL_KEYDOWN:
        return KeyDown(event.key);
      default:
        return false;
    }
  }

  bool KeyDown(const SDL_KeyboardEvent& key) {
    const Uint16 mod = key.keysym.mod;
    const bool ctrl = (mod & KMOD_CTRL) != 0;
    const bool alt = (mod & KMOD_ALT) != 0;
    const bool shift = (mod & KMOD_SHIFT) != 0;
    switch (key.keysym.sym) {
      case SDLK_q:
      case SDLK_c:
        if (ctrl) closed_ = true;
        return false;
      case SDLK_F11:
        ToggleFullScreen();
        return false;
      case SDLK_F2:
        // For the program's waits for Enter; it types nothing into a line.
        if (key.repeat == 0 && !reading_) Key(kSheetKey);
        return false;
      case SDLK_F12:
      case SDLK_PRINTSCREEN:
        if (key.repeat == 0) SaveScreen();
        return false;
      case SDLK_PAGEUP:
      case SDLK_PAGEDOWN:
        if (shift) ScrollBack(key.keysym.sym == SDLK_PAGEUP ? kPageRows : -kPageRows);
        return false;
      case SDLK_RETURN:
      case SDLK_KP_ENTER:
        if (alt) {
          if (key.repeat == 0) ToggleFullScreen();
          return false;
        }
        return key.repeat == 0 && Key(kEnter);
      case SDLK_BACKSPACE:
        return Key(kBackspace);
      case SDLK_ESCAPE:
        return Key(kEscape);
      default:
        return false;  // printable keys arrive as text input
    }
  }

  // The one place where typed UTF-8 becomes CP866.
  bool Typed(const char* utf8) {
    bool done = false;
    for (const char c : cp866::FromUtf8(utf8)) done = Key(static_cast<unsigned char>(c)) || done;
    return done;
  }

  // A key while a line is read edits it (true when Enter ends it); at other
  // times it waits for PollKey. Either way the text screen shows its bottom
  // again.
  bool Key(int key) {
    scrolled_back_ = 0;
    if (!reading_) {
      keys_.push_back(key);
      return false;
    }
    if (key == kEnter) return true;
    if (key == kBackspace) {
      if (!typed_.empty()) typed_.pop_back();
    } else if (key >= ' ' && key <= 0xFF && typed_.size() < kLongestLine) {
      typed_ += static_cast<char>(key);
    }
    return false;
  }

  void ScrollBack(int rows) {
    const ScreenView view = ShownScreen();
    if (view.graphics) return;
    const int kept = static_cast<int>(view.text->Scrollback().size());
    scrolled_back_ = std::clamp(scrolled_back_ + rows, 0, kept);
    Show();
  }

  void ToggleFullScreen() {
    const bool full = (SDL_GetWindowFlags(window_) & SDL_WINDOW_FULLSCREEN_DESKTOP) != 0;
    SDL_SetWindowFullscreen(window_, full ? 0 : SDL_WINDOW_FULLSCREEN_DESKTOP);
    Show();
  }

  // The screen model as a PNG under the next free name screen-NNNN.png; a
  // file that cannot be written is named on the last line, and the program
  // goes on.
  void SaveScreen() {
    using namespace orvel::literals;
    try {
      const std::string name = SaveShownScreen(screens_);
      ShowNotice(std::string("Экран записан в "_cp) + name);
    } catch (const FatalError& e) {
      ShowNotice(cp866::FromUtf8("orvel: " + std::string(e.what())));
    }
  }

  // The text screen as shown: scrolled back by `scrolled_back_` rows into
  // the rows kept above it.
  void PaintText(const ScreenView& view) {
    const std::deque<TextCells::Row>& kept = view.text->Scrollback();
    for (int r = 0; r < kTextRows; ++r) {
      const int from = r - scrolled_back_;  // negative: a kept row
      for (int c = 0; c < kTextColumns; ++c) {
        const char cell = from >= 0 ? view.text->At(from, c)
                                    : kept[kept.size() + static_cast<std::size_t>(from)][static_cast<std::size_t>(c)];
        frame_.PaintCell(c * kCellWidth, kTextTop + r * kCellHeight, cell, kLightGrey, kBlack);
      }
    }
  }

  // The line being typed after its prompt, with its cursor.
  void PaintTyped(const ScreenView& view) {
    const int top = view.graphics ? 0 : kTextTop;
    const int rows = view.graphics ? kGridRows : kTextRows;
    const int ink = view.graphics ? kWhite : kLightGrey;
    int row = view.cursor_row + (view.graphics ? 0 : scrolled_back_);
    int column = view.cursor_column;
    const auto advance = [&] {
      if (++column == kTextColumns) {
        column = 0;
        ++row;
      }
    };
    if (column == kTextColumns) {
      column = -1;
      advance();
    }
    for (const char c : typed_) {
      if (row >= rows) break;
      frame_.PaintCell(column * kCellWidth, top + row * kCellHeight, c, ink, kBlack);
      advance();
    }
    if (row < rows) {
      // The cursor: the two bottom lines of its cell, as the VGA draws it.
      for (int x = 0; x < kCellWidth; ++x)
        for (int y = kCellHeight - 2; y < kCellHeight; ++y)
          frame_.SetPixel(column * kCellWidth + x, top + row * kCellHeight + y, ink);
    }
  }

  // A notice over the last row of the screen shown, black on light grey.
  void PaintNotice(const ScreenView& view) {
    const int y = view.graphics ? (kGridRows - 1) * kCellHeight : kTextTop + (kTextRows - 1) * kCellHeight;
    for (int c = 0; c < kTextColumns; ++c) {
      const char cell = static_cast<std::size_t>(c) < notice_.size() ? notice_[static_cast<std::size_t>(c)] : ' ';
      frame_.PaintCell(c * kCellWidth, y, cell, kBlack, kLightGrey);
    }
  }

  // Draws the screen shown, with the line being typed and its cursor.
  void Show() {
    const ScreenView view = ShownScreen();
    if (view.graphics) {
      frame_ = *view.pixels;
    } else {
      frame_.Erase();
      PaintText(view);
    }
    if (reading_) PaintTyped(view);
    if (!notice_.empty()) PaintNotice(view);
    void* pixels = nullptr;
    int pitch = 0;
    if (SDL_LockTexture(texture_, nullptr, &pixels, &pitch) != 0) return;
    for (int y = 0; y < kGraphicsHeight; ++y) {
      auto* out = reinterpret_cast<Uint32*>(static_cast<char*>(pixels) + static_cast<std::ptrdiff_t>(y) * pitch);
      for (int x = 0; x < kGraphicsWidth; ++x) out[x] = kArgb[frame_.At(x, y)];
    }
    SDL_UnlockTexture(texture_);
    int w = kGraphicsWidth, h = kGraphicsHeight;
    SDL_GetRendererOutputSize(renderer_, &w, &h);
    const SDL_Rect picture = PictureRect(w, h);
    SDL_SetRenderDrawColor(renderer_, 0, 0, 0, 255);
    SDL_RenderClear(renderer_);
    SDL_RenderCopy(renderer_, texture_, nullptr, &picture);
    SDL_RenderPresent(renderer_);
  }

  static constexpr std::array<Uint32, 16> kArgb = [] {
    std::array<Uint32, 16> argb{};
    for (std::size_t i = 0; i < 16; ++i)
      argb[i] = 0xFF000000u | (Uint32{kPalette[i].r} << 16) | (Uint32{kPalette[i].g} << 8) | kPalette[i].b;
    return argb;
  }();

  bool initialised_ = false;
  SDL_Window* window_ = nullptr;
  SDL_Renderer* renderer_ = nullptr;
  SDL_Texture* texture_ = nullptr;
  Uint32 refresh_ms_ = 1000 / 60;
  Uint32 last_present_ms_ = 0;
  bool closed_ = false;
  bool reading_ = false;
  int scrolled_back_ = 0;  // rows of the scrollback shown above the screen
  std::string notice_;     // CP866, over the last row while it lasts
  Uint32 notice_until_ms_ = 0;
  std::string typed_;     // CP866
  std::deque<int> keys_;  // CP866 bytes, kEnter, kBackspace, kEscape, kSheetKey
  GraphicsScreen frame_;  // what is drawn, as palette indices
  PictureSeries screens_{"", "screen-", 4};  // F12 and Print Screen
};

std::unique_ptr<Window>& TheWindow() {
  static std::unique_ptr<Window> window;
  return window;
}

}  // namespace

FrontEnd* OpenWindowFrontEnd(bool real_display_only, std::string& why) {
  if (TheWindow()) return TheWindow().get();
  auto window = std::make_unique<Window>();
  if (!window->Open(real_display_only, why)) return nullptr;
  TheWindow() = std::move(window);
  return TheWindow().get();
}

void CloseWindowFrontEnd() { TheWindow().reset(); }

}  // namespace orvel::console

orvel::console::FrontEnd* orvel_open_window(bool real_display_only, std::string* why) {
  return orvel::console::OpenWindowFrontEnd(real_display_only, *why);
}
