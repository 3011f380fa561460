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
#include <langinfo.h>
#include <poll.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <clocale>
#include <cstdio>
#include <cstring>
#include <string>

#include "console/fatal.h"
#include "console/front_end.h"
#include "console/libedit.h"
#include "console/png_file.h"
#include "text/cp866.h"
#include "text/messages.h"

namespace orvel::console {

namespace {

constexpr int kHistoryAnswers = 100;
// The longest answer kept; a longer line is cut there, the rest of it read
// and dropped. A line that goes on beyond kMaxLineBytes is no dialogue (an
// endless stream of bytes): it ends the program instead of being read for
// ever.
constexpr std::size_t kMaxAnswerBytes = 4096;
constexpr std::size_t kMaxLineBytes = std::size_t{256} << 20;
constexpr const char* kOutputName = N_("standard output");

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
    if (editor_ != nullptr) edit_->el_end(editor_);  // the terminal's own modes come back
    if (history_ != nullptr) edit_->history_end(history_);
    if (ansi_) CursorShown(true);  // the shell gets its cursor back
    std::fflush(stdout);
  }

  void Moved(int row, int column) override {
    if (!ansi_ || graphics_) return TranscriptFrontEnd::Moved(row, column);
    Emit("\x1b[" + std::to_string(row) + ";" + std::to_string(column) + "H");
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
    Emit("\x1b[2J\x1b[H");
    row_ = 1;
    column_ = 0;
  }
  void Echo(std::string_view cp866) override {
    row_text_.clear();
    TranscriptFrontEnd::Echo(cp866);
  }
  void CursorShown(bool shown) override {
    if (ansi_) Emit(shown ? "\x1b[?25h" : "\x1b[?25l");
  }
  void GraphicsShown(bool shown) override {
    if (ansi_ && shown) {
      // The text screen goes; the graphics prompts follow from the top.
      Emit("\x1b[2J\x1b[H");
      row_ = 1;
      column_ = 0;
    }
    row_text_.clear();
    TranscriptFrontEnd::GraphicsShown(shown);
  }
  void Waiting(Wait wait) override {
    TranscriptFrontEnd::Waiting(wait);
    if (!graphics_) return;
    const std::string name = screens_.Save(*ShownScreen().pixels);
    Flush();
    std::fprintf(stderr, Tr("orvel: graphics screen in %s\n"), name.c_str());
  }
  std::optional<std::string> ReadLine() override {
    Flush();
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
  void ShowNow() override { Flush(); }
  bool LinePending() override {
    Flush();
    if (std::memchr(buffer_ + taken_, '\n', filled_ - taken_) != nullptr) return true;
    pollfd p{STDIN_FILENO, POLLIN, 0};
    return poll(&p, 1, 0) == 1 && (p.revents & (POLLIN | POLLHUP)) != 0;
  }

  // The end of the program: the transcript's last line is ended, so that
  // what follows (the shell's prompt, a message) starts a line of its own.
  std::optional<std::string> Finish() override {
    try {
      if (column_ > 0) Emit("\n");
      column_ = 0;
      Flush();
    } catch (const FatalError& e) {
      return e.reason();
    }
    return std::nullopt;
  }

 private:
  // Everything shown goes through these two: a failed write (a full disk,
  // a closed pipe) ends the program naming standard output.
  static void Emit(std::string_view bytes) {
    if (std::fwrite(bytes.data(), 1, bytes.size(), stdout) != bytes.size()) Failed();
  }
  static void Flush() {
    if (std::fflush(stdout) != 0) Failed();
  }
  [[noreturn]] static void Failed() {
    const int error = errno;
    std::clearerr(stdout);
    throw FatalError(kOutputName, std::strerror(error));
  }

  void Write(std::string_view utf8) override {
    Emit(utf8);
    const std::size_t end = utf8.rfind('\n');
    if (end == std::string_view::npos) {
      row_text_ += utf8;
    } else {
      row_text_.assign(utf8.substr(end + 1));
    }
  }

  // The next line of standard input as it came, without its terminator.
  // Each byte is looked at once; an answer keeps its first kMaxAnswerBytes,
  // the rest of its line is read and dropped.
  std::optional<std::string> PendingLine() {
    std::string line;
    bool any = false;
    std::size_t line_bytes = 0;
    for (;;) {
      if (taken_ == filled_ && !Fill()) {
        // A last line without its terminator still counts.
        if (!any) return std::nullopt;
        break;
      }
      any = true;
      const char* from = buffer_ + taken_;
      const std::size_t left = filled_ - taken_;
      const void* found = std::memchr(from, '\n', left);
      const std::size_t piece = found != nullptr ? static_cast<std::size_t>(static_cast<const char*>(found) - from) : left;
      // One byte beyond the bound, so that a CR ending a long line still goes.
      const std::size_t room = line.size() <= kMaxAnswerBytes ? kMaxAnswerBytes + 1 - line.size() : 0;
      line.append(from, std::min(piece, room));
      taken_ += found != nullptr ? piece + 1 : piece;
      if (found != nullptr) break;
      if ((line_bytes += piece) > kMaxLineBytes) throw FatalError(kInputName, N_("a line longer than 256 MiB"));
    }
    if (!line.empty() && line.back() == '\r') line.pop_back();
    if (line.size() > kMaxAnswerBytes) line.resize(kMaxAnswerBytes);
    return line;
  }

  // libedit on the terminal, opened and made at the first typed line:
  // UTF-8 whatever the locale says (the terminal is spoken to in UTF-8),
  // the answers as its history. False when it cannot be had; lines are
  // then read plainly.
  bool StartEditor() {
    if (editor_ != nullptr) return true;
    if (editor_failed_) return false;
    edit_ = OpenLibedit();
    if (edit_ == nullptr) {
      editor_failed_ = true;
      return false;
    }
    std::setlocale(LC_CTYPE, "");
    if (std::strcmp(nl_langinfo(CODESET), "UTF-8") != 0) std::setlocale(LC_CTYPE, "C.UTF-8");
    editor_ = edit_->el_init("orvel", stdin, stdout, stderr);
    history_ = edit_->history_init();
    if (editor_ == nullptr || history_ == nullptr) {
      editor_failed_ = true;
      return false;
    }
    HistEvent event;
    edit_->history(history_, &event, H_SETSIZE, kHistoryAnswers);
    edit_->history(history_, &event, H_SETUNIQUE, 1);
    edit_->el_set(editor_, EL_EDITOR, "emacs");
    edit_->el_set(editor_, EL_SIGNAL, 1);
    edit_->el_set(editor_, EL_HIST, edit_->history, history_);
    edit_->el_set(editor_, EL_CLIENTDATA, this);
    edit_->el_set(editor_, EL_PROMPT, &Terminal::Prompt);
    // The answers of a dialogue: Tab is typed like any other character.
    edit_->el_set(editor_, EL_BIND, "^I", "ed-insert", nullptr);
    return true;
  }

  static char* Prompt(EditLine* editor) {
    void* self = nullptr;
    OpenLibedit()->el_get(editor, EL_CLIENTDATA, &self);
    return static_cast<Terminal*>(self)->prompt_.data();
  }

  // One line through libedit; nullopt at the end of input (Ctrl-D on an
  // empty line, or the terminal went away).
  std::optional<std::string> EditedLine() {
    // libedit draws the prompt from the row's start itself: the text already
    // on the row is handed to it, and the cursor goes back to column 1.
    prompt_ = row_text_;
    Emit("\r");
    Flush();
    int count = 0;
    const char* got = edit_->el_gets(editor_, &count);
    if (got == nullptr || count <= 0) return std::nullopt;
    std::string line(got, static_cast<std::size_t>(count));
    while (!line.empty() && (line.back() == '\n' || line.back() == '\r')) line.pop_back();
    line = WithoutControls(line);
    if (!line.empty()) {
      HistEvent event;
      edit_->history(history_, &event, H_ENTER, line.c_str());
    }
    return line;
  }

  // Reads what standard input has into the buffer; false at its end. A
  // read error ends the program naming it.
  bool Fill() {
    taken_ = filled_ = 0;
    for (;;) {
      const ssize_t n = read(STDIN_FILENO, buffer_, sizeof buffer_);
      if (n > 0) {
        filled_ = static_cast<std::size_t>(n);
        return true;
      }
      if (n == 0) return false;
      if (errno != EINTR) throw FatalError(kInputName, std::strerror(errno));
    }
  }

  bool typed_;  // standard input is a terminal
  bool ansi_;   // standard output is a terminal
  char buffer_[65536];
  std::size_t taken_ = 0, filled_ = 0;  // buffer_[taken_, filled_) is read and not yet taken
  PictureSeries screens_{"", "screen-", 4};
  std::string row_text_;  // UTF-8: what the terminal's current row holds before the cursor
  const Libedit* edit_ = nullptr;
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
