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
#include <poll.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <string>

#include "console/front_end.h"
#include "console/png_file.h"

namespace orvel::console {

namespace {

class Terminal final : public TranscriptFrontEnd {
 public:
  Terminal()
      : TranscriptFrontEnd(isatty(STDIN_FILENO) != 1),
        ansi_(isatty(STDOUT_FILENO) == 1),
        keyboard_(isatty(STDIN_FILENO) == 1) {}
  ~Terminal() override {
    if (ansi_) CursorShown(true);  // the shell gets its cursor back
    std::fflush(stdout);
  }

  void Moved(int row, int column) override {
    if (!ansi_ || graphics_) return TranscriptFrontEnd::Moved(row, column);
    std::printf("\x1b[%d;%dH", row, column);
    row_ = row;
    column_ = column - 1;
  }
  void Cleared() override {
    if (!ansi_ || graphics_) return TranscriptFrontEnd::Cleared();
    std::fputs("\x1b[2J\x1b[H", stdout);
    row_ = 1;
    column_ = 0;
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
  // Keys pressed during an animation come from an operator at a terminal: a
  // typed line counts as Enter. A script's lines answer the prompts and the
  // waits only, so an animation runs through.
  std::optional<int> PollKey() override {
    if (!keyboard_) return std::nullopt;
    return TranscriptFrontEnd::PollKey();
  }
  bool LinePending() override {
    std::fflush(stdout);
    if (pending_.find('\n') != std::string::npos) return true;
    pollfd p{STDIN_FILENO, POLLIN, 0};
    return poll(&p, 1, 0) == 1 && (p.revents & (POLLIN | POLLHUP)) != 0;
  }

 private:
  void Write(std::string_view utf8) override { std::fwrite(utf8.data(), 1, utf8.size(), stdout); }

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

  bool ansi_;
  bool keyboard_;
  std::string pending_;
  int screens_written_ = 0;
};

}  // namespace

FrontEnd& TerminalFrontEnd() {
  static Terminal terminal;
  return terminal;
}

}  // namespace orvel::console
