// The console of orvel as the stages see it: printing at the cursor, cursor
// positioning, line input with echo, numeric answers, key polling, and the
// graphics screen. Which front end shows it (terminal or window) is not
// visible from here.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "console/printer.h"

namespace orvel::console {

constexpr int kColumns = 80;
constexpr int kRows = 25;

enum class Question { kNo, kYes };  // kYes shows "? " after the prompt

// The printer of the current screen: the text screen, or the text grid over
// the graphics while graphics are shown.
Printer& Out();

// Moves the cursor to a row and column (1-based, as on the console); on the
// graphics screen, to a cell of the text grid.
void Locate(int row, int column);
// The printer of the screen shown with its cursor moved to a row and
// column first: the place where a table or a header line is printed.
Printer& OutAt(int row, int column);
// Clears the screen shown (the text screen, or the whole graphics screen).
void ClearScreen();

// The graphics screen: 640 x 480 pixels in the 16 standard colours (0 black
// .. 15 white), pixel (0, 0) at the top left, with an 80 x 30 text grid of
// 8 x 16 cells over it. While it is shown, Out() and Locate() work on the
// grid: printed text paints whole cells, white on black.
constexpr int kGraphicsRows = 30;
// Shows the graphics screen, cleared to black, the grid cursor at row 1, column 1.
void EnterGraphics();
// Back to the text screen, cleared, as after a change of video mode.
void LeaveGraphics();
bool GraphicsShown();
// Pixels outside the screen are ignored; a colour keeps its low four bits.
void SetPixel(int x, int y, int colour);
// A straight line, both end pixels drawn.
void DrawLine(int x0, int y0, int x1, int y1, int colour);
// Keeps a copy of the graphics screen as it is now, to compose later
// pictures on; RestorePicture puts the kept copy back.
void KeepPicture();
void RestorePicture();
// One finished step of an animation: the window shows it at the display's
// next refresh; with a frames directory it is saved as a PNG.
void PresentFrame();
// Every presented frame is also saved as DIR/frame-00001.png, ... The
// directory is made when missing and must be writable; returns why when it
// cannot be.
std::optional<std::string> SaveFramesTo(const std::string& directory);

// One typed line in CP866, echoed; nullopt at the end of input.
std::optional<std::string> ReadLine();

// Answers given in advance (CP866 lines as ReadLine returned them, a
// reopened chart's): each line asked for takes the next of them as if it
// had been typed, shown after its prompt; when none is left, the front end
// is read again.
void GiveAnswers(const std::vector<std::string>& lines);
std::size_t GivenAnswersLeft();
// The answers given and not yet asked for are forgotten.
void DropGivenAnswers();
// A line of UTF-8 as it reads when typed: in CP866 (a character CP866 lacks
// as "?"), a tab as a blank, every other control character as "?" (and
// Backspace or Delete taking back the character before it).
std::string TypedAnswer(std::string_view utf8);

// Every line read since StartAnswerLog, typed or given, and how many of
// them were typed.
struct AnswerLog {
  std::vector<std::string> lines;
  std::size_t typed = 0;
};
void StartAnswerLog();
const AnswerLog& Answers();

// Prompts and reads. The end of input raises FatalError.
std::string InputText(std::string_view prompt, Question question);
// An empty answer reads as 0; an answer that is not a number is asked again.
float InputNumber(std::string_view prompt, Question question);

// One pending key without waiting (a pending input line counts as Enter).
std::optional<int> PollKey();
constexpr int kEnter = '\r';
// Waits for Enter; other keys are read and ignored.
void WaitForEnter();
// Waits for Enter or for the key that asks for the chart sheet (F2 in the
// window); true for the sheet. Other keys are read and ignored.
bool WaitForEnterOrSheet();
// Shows a short message (CP866) over the last row for a moment, where the
// front end can (the window); the screen itself does not change.
void ShowNotice(std::string_view cp866);

// What is printed so far reaches the operator now (the terminal's output
// handed to the system, the window drawn), before work that may take a
// moment.
void ShowNow();

// A line for the operator beside the screens: "orvel: <text>" (UTF-8) on
// standard error, for what the program did in place of what was asked.
void Notice(const std::string& utf8);

// Parses a numeric answer: optional blanks, sign, digits with at most one
// point, optional exponent, blanks. Empty reads as 0; nullopt when it is not
// a number.
std::optional<float> ParseNumber(std::string_view cp866);

}  // namespace orvel::console
