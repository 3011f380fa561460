// The window front end without a display: SDL's dummy video driver, typed
// input as the SDL events a keyboard would give.
#include "console/window_front_end.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>

#include "console/console.h"
#include "console/fatal.h"
#include "console/front_end.h"
#include "console/png_file.h"
#include "scratch_directory.h"
#include "text/cp866.h"

namespace {

using namespace orvel::literals;
namespace console = orvel::console;

void Type(const char* utf8) {
  SDL_Event e{};
  e.type = SDL_TEXTINPUT;
  std::strncpy(e.text.text, utf8, sizeof e.text.text - 1);
  SDL_PushEvent(&e);
}

void Press(SDL_Keycode key, Uint16 mod = KMOD_NONE) {
  SDL_Event e{};
  e.type = SDL_KEYDOWN;
  e.key.keysym.sym = key;
  e.key.keysym.mod = mod;
  SDL_PushEvent(&e);
}

std::string Row(int row) {
  std::string s;
  for (int c = 0; c < console::kTextColumns; ++c) s += console::ShownScreen().text->At(row, c);
  return s.substr(0, s.find_last_not_of(' ') + 1);
}

class Window : public ::testing::Test {
 protected:
  void SetUp() override {
    setenv("SDL_VIDEODRIVER", "dummy", 1);
    std::string why;
    console::FrontEnd* window = console::OpenWindowFrontEnd(false, why);
    ASSERT_NE(window, nullptr) << why;
    previous_ = console::SetFrontEnd(window);
    console::ClearScreen();
  }
  void TearDown() override {
    if (console::GraphicsShown()) console::LeaveGraphics();
    console::SetFrontEnd(previous_);
    console::CloseWindowFrontEnd();
  }
  console::FrontEnd* previous_ = nullptr;
};

TEST_F(Window, TypedCyrillicWithBackspaceAnswersThePrompt) {
  Type("Ива");
  Type("x");
  Press(SDLK_BACKSPACE);
  Type("нов");
  Press(SDLK_RETURN);
  Type("1");  // typed ahead, before the next prompt
  Type("9,5");
  Press(SDLK_KP_ENTER);
  EXPECT_EQ(console::InputText(" KTO "_cp, console::Question::kNo), std::string("Иванов"_cp));
  EXPECT_EQ(console::InputNumber("Час"_cp, console::Question::kYes), 19.5f);
  // The answers stand after their prompts on the text screen.
  EXPECT_EQ(Row(0), std::string(" KTO Иванов"_cp));
  EXPECT_EQ(Row(1), std::string("Час? 19,5"_cp));
}

TEST_F(Window, KeysForPollingAndEnter) {
  Type("q");
  Press(SDLK_RETURN);
  EXPECT_EQ(console::PollKey(), 'q');
  EXPECT_EQ(console::PollKey(), console::kEnter);
  EXPECT_EQ(console::PollKey(), std::nullopt);
  // WaitForEnter drops other keys and shows nothing.
  Type("z");
  Press(SDLK_ESCAPE);
  Press(SDLK_RETURN);
  Type("k");
  console::WaitForEnter();
  EXPECT_EQ(console::PollKey(), 'k');
  EXPECT_EQ(Row(0), "");
}

TEST_F(Window, GraphicsPromptsAndFrames) {
  console::EnterGraphics();
  console::DrawLine(0, 0, 639, 479, 14);
  for (int i = 0; i < 3; ++i) console::PresentFrame();
  console::Locate(1, 1);
  Type("2");
  Press(SDLK_RETURN);
  EXPECT_EQ(console::InputNumber("Движение=2  ещё=1  END=<ENTER>"_cp, console::Question::kNo), 2.0f);
  // The answer was painted into the grid after the prompt (column 31).
  const console::GraphicsScreen& s = *console::ShownScreen().pixels;
  int lit = 0;
  for (int y = 0; y < 16; ++y)
    for (int x = 240; x < 248; ++x) lit += s.At(x, y) == console::kWhite;
  EXPECT_GT(lit, 0);
}

// The close button (as SDL_QUIT or the window's close event), Ctrl-Q and
// Ctrl-C all end the input, reported as the window closed, which the
// program takes for its normal end.
TEST_F(Window, ClosingEndsTheInputAsTheWindowClosed) {
  const struct {
    const char* name;
    void (*close)();
  } ways[] = {
      {"quit", [] {
         SDL_Event quit{};
         quit.type = SDL_QUIT;
         SDL_PushEvent(&quit);
       }},
      {"close button", [] {
         SDL_Event close{};
         close.type = SDL_WINDOWEVENT;
         close.window.event = SDL_WINDOWEVENT_CLOSE;
         SDL_PushEvent(&close);
       }},
      {"Ctrl-Q", [] { Press(SDLK_q, KMOD_LCTRL); }},
      {"Ctrl-C", [] { Press(SDLK_c, KMOD_RCTRL); }},
  };
  for (const auto& way : ways) {
    SCOPED_TRACE(way.name);
    TearDown();
    SetUp();
    Type("12");
    way.close();
    try {
      console::InputNumber(" KTO "_cp, console::Question::kNo);
      ADD_FAILURE() << "the prompt returned";
    } catch (const orvel::FatalError& e) {
      EXPECT_EQ(e.file(), orvel::kWindowName);
      EXPECT_EQ(e.reason(), orvel::kWindowClosed);
      EXPECT_TRUE(e.ClosesWindow());
    }
    EXPECT_THROW(console::PollKey(), orvel::FatalError);
    EXPECT_THROW(console::PresentFrame(), orvel::FatalError);
    EXPECT_THROW(console::WaitForEnter(), orvel::FatalError);
  }
}

// A plain q or c, and Ctrl with another letter, are typed or ignored.
TEST_F(Window, CtrlWithOtherKeysDoesNotClose) {
  Press(SDLK_q);
  Press(SDLK_x, KMOD_LCTRL);
  Type("q");
  Press(SDLK_RETURN);
  EXPECT_EQ(console::InputText(" KTO "_cp, console::Question::kNo), "q");
}

// F2 is a key for the program: it ends a wait for Enter or the sheet (the
// program then writes the sheet), a plain wait for Enter passes it by, and
// it types nothing into a line.
TEST_F(Window, F2EndsOnlyAWaitForTheSheet) {
  Press(SDLK_F2);
  Press(SDLK_RETURN);
  EXPECT_TRUE(console::WaitForEnterOrSheet());
  EXPECT_FALSE(console::WaitForEnterOrSheet());  // the Enter after it
  Press(SDLK_F2);
  Press(SDLK_RETURN);
  console::WaitForEnter();
  Type("a");
  Press(SDLK_F2);
  Type("b");
  Press(SDLK_RETURN);
  EXPECT_EQ(console::InputText(" KTO "_cp, console::Question::kNo), "ab");
  Press(SDLK_RETURN);
  EXPECT_FALSE(console::WaitForEnterOrSheet());
  EXPECT_EQ(console::PollKey(), std::nullopt);
}

// F12 and Print Screen save the screen shown as screen-NNNN.png in the
// working directory, the first free number, equal to the model; the
// program goes on as before.
TEST_F(Window, F12SavesTheScreenShownAsItsModel) {
  const orvel::testing::ScratchDirectory scratch;
  std::ofstream("screen-0001.png") << "taken";
  console::EnterGraphics();
  console::DrawLine(10, 10, 300, 200, 12);
  console::Locate(3, 5);
  console::Out().Text("F12");
  Press(SDLK_F12);
  Press(SDLK_RETURN);
  console::WaitForEnter();
  ASSERT_TRUE(std::filesystem::exists("screen-0002.png"));
  const console::IndexedPicture saved = console::ReadIndexedPng("screen-0002.png");
  const auto& model = *console::ShownScreen().pixels;
  ASSERT_EQ(saved.width, console::kGraphicsWidth);
  ASSERT_EQ(saved.height, console::kGraphicsHeight);
  int differing = 0;
  for (int y = 0; y < saved.height; ++y)
    for (int x = 0; x < saved.width; ++x) differing += saved.At(x, y) != model.At(x, y);
  EXPECT_EQ(differing, 0);
  EXPECT_EQ(saved.At(10, 10), 12);
  // On the text screen the text is saved as the monitor shows it.
  console::LeaveGraphics();
  console::Out().Text("ABC");
  Press(SDLK_PRINTSCREEN);
  Press(SDLK_RETURN);
  console::WaitForEnter();
  const console::IndexedPicture text = console::ReadIndexedPng("screen-0003.png");
  EXPECT_EQ(text.width, console::kTextColumns * console::kCellWidth);
  EXPECT_EQ(text.height, console::kTextRows * console::kCellHeight);
}

}  // namespace

