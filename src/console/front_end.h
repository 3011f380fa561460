// The boundary between the console model and what shows it. A front end is
// told what happens on the screens and delivers typed lines and keys; it
// reads the screen models through ShownScreen(). The stages above the
// console never see which front end runs.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "console/fatal.h"
#include "console/screen_model.h"

namespace orvel::console {

// What the console shows now, for the front ends that draw it.
struct ScreenView {
  bool graphics = false;
  const TextCells* text = nullptr;
  const GraphicsScreen* pixels = nullptr;  // null while no graphics were ever drawn
  // The cursor on the shown screen (0-based); the column is 80 when a full
  // row waits to wrap.
  int cursor_row = 0;
  int cursor_column = 0;
  bool cursor_shown = true;
};
ScreenView ShownScreen();

class PictureSeries;
// The shown screen (the text screen painted in its font) saved under the
// series' next free name; returns the name.
std::string SaveShownScreen(PictureSeries& series);

enum class Wait { kLine, kEnter };

// PollKey's answer when the input has ended (or the window was closed).
constexpr int kInputEnded = -1;

// What ended a wait for Enter.
enum class Awaited { kEnter, kSheet, kEnded };

class FrontEnd {
 public:
  virtual ~FrontEnd() = default;
  // Text printed at the cursor (CP866), never wider than the rest of the row,
  // on the text screen or on the grid over the graphics.
  virtual void Text(std::string_view cp866) = 0;
  // The cursor went to the start of the next row (a line end or a wrap).
  virtual void LineEnd() = 0;
  // The cursor was placed at a row and column (1-based).
  virtual void Moved(int row, int column) = 0;
  virtual void Cleared() = 0;
  // The cursor is hidden while the screen is positioned on, shown for input.
  virtual void CursorShown(bool /*shown*/) {}
  // The graphics screen was entered (it is black) or left (the text screen,
  // cleared, follows).
  virtual void GraphicsShown(bool /*shown*/) {}
  // The program is about to wait: for a line typed after its prompt, or for
  // Enter alone.
  virtual void Waiting(Wait /*wait*/) {}
  // One typed line in UTF-8 without its terminator; nullopt at the end of
  // input (or when the window is closed).
  virtual std::optional<std::string> ReadLine() = 0;
  // The line just read, to be shown after its prompt when the front end's
  // input does not show it by itself.
  virtual void Echo(std::string_view cp866) = 0;
  // An answer given in advance (a reopened chart's), which nobody typed:
  // shown after its prompt as a typed one is.
  virtual void ShowGivenAnswer(std::string_view cp866) { Echo(cp866); }
  // True when a typed line waits to be read.
  virtual bool LinePending() = 0;
  // One key pressed, without waiting: nullopt when none, kInputEnded at the
  // end of input. By default a pending line counts as Enter.
  virtual std::optional<int> PollKey();
  // Returns when Enter is pressed, other keys ignored, nothing echoed; false
  // at the end of input.
  virtual bool WaitForEnter() { return ReadLine().has_value(); }
  // As WaitForEnter, but it also returns when the operator asks for the
  // chart sheet (F2 in the window); a front end without that key waits for
  // Enter only.
  virtual Awaited WaitForEnterOrSheet() { return WaitForEnter() ? Awaited::kEnter : Awaited::kEnded; }
  // A short message over the last row for a moment (CP866): what a key of
  // the front end did. A front end without such keys shows none.
  virtual void ShowNotice(std::string_view /*cp866*/) {}
  // What is printed so far is to reach the operator now.
  virtual void ShowNow() {}
  // The end of the program: what is shown is complete (the last line
  // ended); the reason when standard output could not take it.
  virtual std::optional<std::string> Finish() { return std::nullopt; }
  // A finished frame of an animation; false when the operator closed the window.
  virtual bool PresentFrame() { return true; }
  // What the end of the input (ReadLine's nullopt, kInputEnded, a false
  // WaitForEnter or PresentFrame) is reported as.
  virtual FatalError InputEndError() const { return EndOfInputError(); }
};

// A front end that writes the screen as a transcript: text and line ends
// only, a move to another row as a new line, each answer after its prompt
// when `echo_answers`. On the graphics screen only the prompts are written:
// the text printed since the cursor last moved, when a line is asked for.
// Input comes from the derived class.
class TranscriptFrontEnd : public FrontEnd {
 public:
  explicit TranscriptFrontEnd(bool echo_answers) : echo_answers_(echo_answers) {}
  void Text(std::string_view cp866) override;
  void LineEnd() override;
  void Moved(int row, int column) override;
  void Cleared() override;
  void GraphicsShown(bool shown) override;
  void Waiting(Wait wait) override;
  void Echo(std::string_view cp866) override;
  void ShowGivenAnswer(std::string_view cp866) override;

 protected:
  virtual void Write(std::string_view utf8) = 0;
  bool graphics_ = false;
  int row_ = 1;
  int column_ = 0;

 private:
  bool echo_answers_;
  std::string prompt_;  // CP866, on the graphics screen
};

// Installs the front end that shows the console; returns the previous one.
FrontEnd* SetFrontEnd(FrontEnd* front_end);
FrontEnd& CurrentFrontEnd();

// The screens as at the program's start: the text screen shown, cleared,
// without scrollback, the cursor at its top left and visible, the graphics
// screen and the kept picture black, no answer given or logged. For a host
// that runs the program more than once in one process; no front end is told.
void ResetScreens();

// The terminal front end over standard input and output.
FrontEnd& TerminalFrontEnd();

// A front end that shows nothing and has no input of its own: the program
// runs on the screen models alone (answers given in advance, benchmarks).
// Enter is always pressed; a line asked for is the end of input.
FrontEnd& QuietFrontEnd();

}  // namespace orvel::console
