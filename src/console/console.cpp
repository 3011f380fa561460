// The console: the text screen and the graphics screen (models in
// screen_model.h) with the cursor (wrap at column 80, scroll at the last
// row), printing through the Printer, line input with echo, numeric answers
// and key polling. Everything is forwarded to the installed front end.
#include "console/console.h"

#include <unistd.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <deque>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <system_error>

#include "console/fatal.h"
#include "console/front_end.h"
#include "console/png_file.h"
#include "console/screen_model.h"
#include "text/cp866.h"

namespace orvel::console {

static_assert(kColumns == kTextColumns && kColumns == kGridColumns && kRows == kTextRows &&
              kGraphicsRows == kGridRows);

namespace {

// The cursor over a screen of cells: wrap at column 80, scroll at the last
// row. Every change is told to the front end.
class CursorSink final : public TextSink {
 public:
  explicit CursorSink(CellScreen& cells) : cells_(cells) {}

  void Put(std::string_view text) override {
    while (!text.empty()) {
      if (column_ == kColumns) Wrap();
      const auto room = static_cast<std::size_t>(kColumns - column_);
      const std::string_view piece = text.substr(0, room);
      cells_.StoreText(row_, column_, piece);
      column_ += static_cast<int>(piece.size());
      Front().Text(piece);
      text.remove_prefix(piece.size());
    }
  }
  void EndLine() override {
    NextRow();
    Front().LineEnd();
  }
  int Column() const override { return column_ == kColumns ? 0 : column_; }
  int LineWidth() const override { return kColumns; }

  void Locate(int row, int column) {
    row_ = std::clamp(row, 1, cells_.Rows()) - 1;
    column_ = std::clamp(column, 1, kColumns) - 1;
    Front().Moved(row_ + 1, column_ + 1);
  }
  void Clear() {
    cells_.Erase();
    row_ = column_ = 0;
    Front().Cleared();
  }
  // The answer after its prompt: into the cells, then on to the next row.
  void Echo(std::string_view line, bool given) {
    if (given) {
      Front().ShowGivenAnswer(line);
    } else {
      Front().Echo(line);
    }
    for (const char c : line) {
      if (column_ == kColumns) NextRow();
      cells_.Store(row_, column_++, c);
    }
    NextRow();
  }
  int row() const { return row_; }
  int column() const { return column_; }
  void Home() { row_ = column_ = 0; }

 private:
  static FrontEnd& Front();
  // A row filled to column 80 continues on the next row.
  void Wrap() {
    NextRow();
    Front().LineEnd();
  }
  void NextRow() {
    column_ = 0;
    if (row_ + 1 < cells_.Rows()) {
      ++row_;
      return;
    }
    cells_.ScrollUp();
  }

  CellScreen& cells_;
  int row_ = 0;
  int column_ = 0;
};

// A graphics screen made at its first use, so that a chart that is only
// listed never touches its 300 KB. Until then it is blank, as an erased one.
class LazyScreen final : public CellScreen {
 public:
  GraphicsScreen& Get() {
    if (screen_ == nullptr) screen_ = std::make_unique<GraphicsScreen>();
    return *screen_;
  }
  bool Made() const { return screen_ != nullptr; }
  int Rows() const override { return kGridRows; }
  void Store(int row, int column, char cp866) override { Get().Store(row, column, cp866); }
  void ScrollUp() override { Get().ScrollUp(); }
  void Erase() override {
    if (screen_ != nullptr) screen_->Erase();
  }

 private:
  std::unique_ptr<GraphicsScreen> screen_;
};

// Everything the console shows, with static lifetime.
struct Console {
  TextCells text;
  LazyScreen graphics;
  LazyScreen kept;  // a picture to compose on
  CursorSink text_cursor{text};
  CursorSink grid_cursor{graphics};
  Printer text_printer{text_cursor};
  Printer grid_printer{grid_cursor};
  bool graphics_shown = false;
  bool cursor_shown = true;
  FrontEnd* front = &TerminalFrontEnd();
  std::optional<PictureSeries> frames;  // where frames are saved, if they are
  std::deque<std::string> given;  // answers given in advance, not yet read
  AnswerLog log;

  CursorSink& Cursor() { return graphics_shown ? grid_cursor : text_cursor; }
};

Console& State() {
  static Console console;
  return console;
}

FrontEnd& CursorSink::Front() { return *State().front; }

void ShowCursor(bool shown) {
  if (shown == State().cursor_shown) return;
  State().cursor_shown = shown;
  State().front->CursorShown(shown);
}

void ShowPrompt(std::string_view prompt, Question question) {
  Out().Text(prompt);
  if (question == Question::kYes) Out().Text("? ");
}

// Backspace (and Delete, as terminals send it) takes back the character
// before it; one byte is one character in CP866. No other control byte
// stays in an answer: a tab reads as the blank it stands for, every other
// one (a carriage return, NUL, an escape) becomes "?", so that an answer
// can neither break a line of a report file nor send a sequence to the
// terminal when it is echoed.
std::string EditLine(const std::string& typed) {
  std::string line;
  for (const char c : typed) {
    if (c == '\b' || c == '\x7F') {
      if (!line.empty()) line.pop_back();
    } else if (c == '\t') {
      line += ' ';
    } else if (static_cast<unsigned char>(c) < 0x20) {
      line += '?';
    } else {
      line += c;
    }
  }
  return line;
}

std::string ReadAnswer() {
  std::optional<std::string> line = ReadLine();
  if (!line) throw State().front->InputEndError();
  return *line;
}

}  // namespace

FrontEnd& CurrentFrontEnd() { return *State().front; }

FrontEnd* SetFrontEnd(FrontEnd* front_end) {
  FrontEnd* previous = State().front;
  State().front = front_end;
  return previous;
}

void ResetScreens() {
  Console& c = State();
  c.text = TextCells{};  // its scrollback too
  c.graphics.Erase();
  c.kept.Erase();
  c.text_cursor.Home();
  c.grid_cursor.Home();
  c.graphics_shown = false;
  c.cursor_shown = true;
  c.given.clear();
  c.log = {};
}

ScreenView ShownScreen() {
  Console& c = State();
  const GraphicsScreen* pixels = c.graphics_shown || c.graphics.Made() ? &c.graphics.Get() : nullptr;
  return {c.graphics_shown, &c.text, pixels, c.Cursor().row(), c.Cursor().column(), c.cursor_shown};
}

Printer& Out() {
  Console& c = State();
  return c.graphics_shown ? c.grid_printer : c.text_printer;
}

void Locate(int row, int column) {
  ShowCursor(false);
  State().Cursor().Locate(row, column);
}

Printer& OutAt(int row, int column) {
  Locate(row, column);
  return Out();
}

void ClearScreen() { State().Cursor().Clear(); }

void EnterGraphics() {
  Console& c = State();
  c.graphics_shown = true;
  c.graphics.Erase();
  c.front->GraphicsShown(true);
  c.grid_cursor.Locate(1, 1);
}

void LeaveGraphics() {
  Console& c = State();
  c.graphics_shown = false;
  c.front->GraphicsShown(false);
  c.text_cursor.Clear();
}

bool GraphicsShown() { return State().graphics_shown; }

void SetPixel(int x, int y, int colour) { State().graphics.Get().SetPixel(x, y, colour); }

void DrawLine(int x0, int y0, int x1, int y1, int colour) { State().graphics.Get().DrawLine(x0, y0, x1, y1, colour); }

std::optional<std::string> SaveFramesTo(const std::string& directory) {
  std::error_code error;
  std::filesystem::create_directories(directory, error);
  if (error) return error.message();
  // A file made and removed again: the directory can be written now, not
  // only at the first frame after the whole dialogue.
  std::string probe = directory + "/.orvel-XXXXXX";
  const int fd = mkstemp(probe.data());
  if (fd < 0) return std::strerror(errno);
  close(fd);
  unlink(probe.c_str());
  State().frames.emplace(directory, "frame-", 5);
  return std::nullopt;
}

void KeepPicture() { State().kept.Get() = State().graphics.Get(); }

void RestorePicture() { State().graphics.Get() = State().kept.Get(); }

std::string SaveShownScreen(PictureSeries& series) {
  const ScreenView view = ShownScreen();
  if (view.graphics) return series.Save(*view.pixels);
  static TextImage image;
  PaintTextScreen(*view.text, image);
  return series.Save(image);
}

void PresentFrame() {
  Console& c = State();
  if (c.frames) SaveShownScreen(*c.frames);
  if (!c.front->PresentFrame()) throw c.front->InputEndError();
}

std::optional<std::string> ReadLine() {
  Console& c = State();
  ShowCursor(true);
  if (!c.given.empty()) {
    std::string line = std::move(c.given.front());
    c.given.pop_front();
    c.Cursor().Echo(line, true);
    c.log.lines.push_back(line);
    return line;
  }
  c.front->Waiting(Wait::kLine);
  std::optional<std::string> utf8 = c.front->ReadLine();
  if (!utf8) return std::nullopt;
  std::string line = TypedAnswer(*utf8);
  c.Cursor().Echo(line, false);
  c.log.lines.push_back(line);
  ++c.log.typed;
  return line;
}

void GiveAnswers(const std::vector<std::string>& lines) {
  State().given.insert(State().given.end(), lines.begin(), lines.end());
}

std::size_t GivenAnswersLeft() { return State().given.size(); }

void DropGivenAnswers() { State().given.clear(); }

std::string TypedAnswer(std::string_view utf8) { return EditLine(cp866::FromUtf8(utf8)); }

void StartAnswerLog() { State().log = {}; }

const AnswerLog& Answers() { return State().log; }

std::string InputText(std::string_view prompt, Question question) {
  ShowPrompt(prompt, question);
  return ReadAnswer();
}

float InputNumber(std::string_view prompt, Question question) {
  for (;;) {
    ShowPrompt(prompt, question);
    if (const std::optional<float> value = ParseNumber(ReadAnswer())) return *value;
  }
}

std::optional<int> PollKey() {
  const std::optional<int> key = State().front->PollKey();
  if (key == kInputEnded) throw State().front->InputEndError();
  return key;
}

void WaitForEnter() {
  State().front->Waiting(Wait::kEnter);
  if (!State().front->WaitForEnter()) throw State().front->InputEndError();
}

void Notice(const std::string& utf8) { std::fprintf(stderr, "orvel: %s\n", utf8.c_str()); }

bool WaitForEnterOrSheet() {
  State().front->Waiting(Wait::kEnter);
  const Awaited awaited = State().front->WaitForEnterOrSheet();
  if (awaited == Awaited::kEnded) throw State().front->InputEndError();
  return awaited == Awaited::kSheet;
}

void ShowNotice(std::string_view cp866) { State().front->ShowNotice(cp866); }

void ShowNow() { State().front->ShowNow(); }

std::optional<float> ParseNumber(std::string_view text) {
  const auto blank = [](char c) { return c == ' ' || c == '\t' || c == '\r'; };
  while (!text.empty() && blank(text.front())) text.remove_prefix(1);
  while (!text.empty() && blank(text.back())) text.remove_suffix(1);
  if (text.empty()) return 0.0f;
  std::string number(text);
  // One sign at most: from_chars takes a "-" but no "+", so a "+" is taken
  // off here and a second sign after it refused ("+-5" is not -5).
  if (number[0] == '+') {
    number.erase(0, 1);
    if (!number.empty() && number[0] == '-') return std::nullopt;
  }
  // A decimal comma reads as a point, as Russian keyboards type it.
  std::replace(number.begin(), number.end(), ',', '.');
  float value = 0;
  const auto res = std::from_chars(number.data(), number.data() + number.size(), value);
  if (res.ec != std::errc() || res.ptr != number.data() + number.size() || !std::isfinite(value)) return std::nullopt;
  return value;
}

}  // namespace orvel::console
