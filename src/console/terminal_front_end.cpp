// The terminal front end: the console on standard input and output in
// UTF-8. On a terminal, cursor positioning uses ANSI sequences and typed
// answers are echoed by the terminal itself. Otherwise (a script, a pipe)
// only text and line ends are written, and each answer read is written after
// its prompt, so that a transcript reads like the screen.
//
// The graphics screen cannot be shown here: its prompts are written as lines
// (see TranscriptFrontEnd), and whenever the program waits on it, the screen
// is written as screen-0001.png, screen-0002.png, ... in the working
// directory and the file is named on standard error.
//
// Typed lines: from a script or a pipe, standard input is read as it comes,
// byte for byte. On a terminal (input and output), libedit edits the line
// (Left, Right, Home, End, Delete, Backspace, Up and Down through the
// answers given before); the text already on the cursor's row is handed to
// it as the prompt, so that it redraws the row as it stands. Whatever a
// terminal sends, escape sequences and control characters never reach an
// answer (a terminal libedit cannot drive still sends its arrow keys).
#include <histedit.h>
#include <langinfo.h>
#include <poll.h>
#include <unistd.h>

#include <cerrno>
#include <clocale>
#include <cstdio>
#include <cstring>
#include <string>

#include "console/cp866.h"
#include "console/front_end.h"
#include "console/png_file.h"

namespace orvel::console {

namespace {

constexpr int kHistoryAnswers = 100;

// A typed line without the escape sequences (CSI, SS3 and two-byte ones)
// and control characters a terminal may have sent; Backspace and Delete
// stay for the console's own editing.
std::string WithoutControls(std::string_view typed) {
  std::string kept;
  for (std::size_t i = 0; i < typed.size(); ++i) {
    const auto c = static_cast<unsigned char>(typed[i]);
    if (c == 0x1B) {
      if (i + 1 < typed.size() && typed[i + 1] == '[') {
        i += 2;
        while (i < typed.size() && (typed[i] < 0x40 || typed[i] > 0x7E)) ++i;  // parameters up to the final byte
      } else {
        ++i;  // SS3 and the others: one byte more (SS3's key byte follows)
        if (i < typed.size() && typed[i] == 'O') ++i;
      }
    } else if (c == 0xC2 && i + 1 < typed.size() && static_cast<unsigned char>(typed[i + 1]) < 0xA0 &&
               static_cast<unsigned char>(typed[i + 1]) >= 0x80) {
      ++i;  // a C1 control in UTF-8
    } else if (c >= 0x20 || c == '\b') {
      kept += typed[i];
    }
  }
  return kept;
}

class Terminal final : public TranscriptFrontEnd {
 public:
  Terminal()
      : TranscriptFrontEnd(isatty(STDIN_FILENO) != 1),
        typed_(isatty(STDIN_FILENO) == 1),
        ansi_(isatty(STDOUT_FILENO) == 1) {}
  ~Terminal() override {
    if (editor_ != nullptr) el_end(editor_);  // the terminal's own modes come back
    if (history_ != nullptr) history_end(history_);
    if (ansi_) CursorShown(true);  // the shell gets its cursor back
    std::fflush(stdout);
  }

  void Moved(int row, int column) override {
    if (!ansi_ || graphics_) return TranscriptFrontEnd::Moved(row, column);
    std::printf("\x1b[%d;%dH", row, column);
    row_ = row;
    column_ = column - 1;
    // What the row holds before the cursor, from the screen model.
    const ScreenView view = ShownScreen();
    std::string cells;
    for (int c = 0; c < column_ && c < kTextColumns; ++c) cells += view.text->At(view.cursor_row, c);
    row_text_ = cp866::ToUtf8(cells);
  }
  void Cleared() override {
    row_text_.clear();
    if (!ansi_ || graphics_) return TranscriptFrontEnd::Cleared();
    std::fputs("\x1b[2J\x1b[H", stdout);
    row_ = 1;
    column_ = 0;
  }
  void Echo(std::string_view cp866) override {
    row_text_.clear();
    TranscriptFrontEnd::Echo(cp866);
  }
  void CursorShown(bool shown) override {
    if (ansi_) std::fputs(shown ? "\x1b[?25h" : "\x1b[?25l", stdout);
  }
  void GraphicsShown(bool shown) override {
    if (ansi_ && shown) {
      // The text screen goes; the graphics prompts follow from the top.
      std::fputs("\x1b[2J\x1b[H", stdout);
      row_ = 1;
      column_ = 0;
    }
    row_text_.clear();
    TranscriptFrontEnd::GraphicsShown(shown);
  }
  void Waiting(Wait wait) override {
    TranscriptFrontEnd::Waiting(wait);
    if (!graphics_) return;
    char name[32];
    std::snprintf(name, sizeof name, "screen-%04d.png", ++screens_written_);
    WriteIndexedPng(name, *ShownScreen().pixels);
    std::fflush(stdout);
    std::fprintf(stderr, "orvel: graphics screen in %s\n", name);
  }
  std::optional<std::string> ReadLine() override {
    std::fflush(stdout);
    if (typed_ && ansi_ && StartEditor()) return EditedLine();
    std::optional<std::string> line = PendingLine();
    if (line && typed_) *line = WithoutControls(*line);
    return line;
  }
  // Keys pressed during an animation come from an operator at a terminal: a
  // typed line counts as Enter. A script's lines answer the prompts and the
  // waits only, so an animation runs through.
  std::optional<int> PollKey() override {
    if (!typed_) return std::nullopt;
    return TranscriptFrontEnd::PollKey();
  }
  bool LinePending() override {
    std::fflush(stdout);
    if (pending_.find('\n') != std::string::npos) return true;
    pollfd p{STDIN_FILENO, POLLIN, 0};
    return poll(&p, 1, 0) == 1 && (p.revents & (POLLIN | POLLHUP)) != 0;
  }

 private:
  void Write(std::string_view utf8) override {
    std::fwrite(utf8.data(), 1, utf8.size(), stdout);
    const std::size_t end = utf8.rfind('\n');
    if (end == std::string_view::npos) {
      row_text_ += utf8;
    } else {
      row_text_.assign(utf8.substr(end + 1));
    }
  }

  // The next line of standard input as it came, without its terminator.
  std::optional<std::string> PendingLine() {
    std::size_t end = 0;
    while ((end = pending_.find('\n')) == std::string::npos) {
      if (!Fill()) {
        // A last line without its terminator still counts.
        if (pending_.empty()) return std::nullopt;
        end = pending_.size();
        pending_ += '\n';
        break;
      }
    }
    std::string line = pending_.substr(0, end);
    pending_.erase(0, end + 1);
    if (!line.empty() && line.back() == '\r') line.pop_back();
    return line;
  }

  // libedit on the terminal, made at the first typed line: UTF-8 whatever
  // the locale says (the terminal is spoken to in UTF-8), the answers as
  // its history. False when it cannot be had; lines are then read plainly.
  bool StartEditor() {
    if (editor_ != nullptr) return true;
    if (editor_failed_) return false;
    std::setlocale(LC_CTYPE, "");
    if (std::strcmp(nl_langinfo(CODESET), "UTF-8") != 0) std::setlocale(LC_CTYPE, "C.UTF-8");
    editor_ = el_init("orvel", stdin, stdout, stderr);
    history_ = history_init();
    if (editor_ == nullptr || history_ == nullptr) {
      editor_failed_ = true;
      return false;
    }
    HistEvent event;
    history(history_, &event, H_SETSIZE, kHistoryAnswers);
    history(history_, &event, H_SETUNIQUE, 1);
    el_set(editor_, EL_EDITOR, "emacs");
    el_set(editor_, EL_SIGNAL, 1);
    el_set(editor_, EL_HIST, history, history_);
    el_set(editor_, EL_CLIENTDATA, this);
    el_set(editor_, EL_PROMPT, &Terminal::Prompt);
    // The answers of a dialogue: Tab is typed like any other character.
    el_set(editor_, EL_BIND, "^I", "ed-insert", nullptr);
    return true;
  }

  static char* Prompt(EditLine* editor) {
    void* self = nullptr;
    el_get(editor, EL_CLIENTDATA, &self);
    return static_cast<Terminal*>(self)->prompt_.data();
  }

  // One line through libedit; nullopt at the end of input (Ctrl-D on an
  // empty line, or the terminal went away).
  std::optional<std::string> EditedLine() {
    // libedit draws the prompt from the row's start itself: the text already
    // on the row is handed to it, and the cursor goes back to column 1.
    prompt_ = row_text_;
    std::fputs("\r", stdout);
    std::fflush(stdout);
    int count = 0;
    const char* got = el_gets(editor_, &count);
    if (got == nullptr || count <= 0) return std::nullopt;
    std::string line(got, static_cast<std::size_t>(count));
    while (!line.empty() && (line.back() == '\n' || line.back() == '\r')) line.pop_back();
    line = WithoutControls(line);
    if (!line.empty()) {
      HistEvent event;
      history(history_, &event, H_ENTER, line.c_str());
    }
    return line;
  }

  // Reads what standard input has; false at its end.
  bool Fill() {
    char buf[4096];
    for (;;) {
      const ssize_t n = read(STDIN_FILENO, buf, sizeof buf);
      if (n > 0) {
        pending_.append(buf, static_cast<std::size_t>(n));
        return true;
      }
      if (n == 0 || errno != EINTR) return false;
    }
  }

  bool typed_;  // standard input is a terminal
  bool ansi_;   // standard output is a terminal
  std::string pending_;
  int screens_written_ = 0;
  std::string row_text_;  // UTF-8: what the terminal's current row holds before the cursor
  EditLine* editor_ = nullptr;
  History* history_ = nullptr;
  bool editor_failed_ = false;
  std::string prompt_;  // libedit's prompt while a line is edited
};

}  // namespace

FrontEnd& TerminalFrontEnd() {
  static Terminal terminal;
  return terminal;
}

}  // namespace orvel::console
