#include <string>

#include "console/console.h"
#include "console/front_end.h"
#include "text/cp866.h"

namespace orvel::console {

std::optional<int> FrontEnd::PollKey() {
  if (!LinePending()) return std::nullopt;
  // A pending line counts as Enter; it is consumed without echo.
  if (!ReadLine()) return kInputEnded;
  return kEnter;
}

void TranscriptFrontEnd::Text(std::string_view cp866) {
  if (graphics_) {
    prompt_ += cp866;
    return;
  }
  Write(cp866::ToUtf8(cp866));
  column_ += static_cast<int>(cp866.size());
}

void TranscriptFrontEnd::LineEnd() {
  if (graphics_) {
    prompt_.clear();
    return;
  }
  Write("\n");
  column_ = 0;
  ++row_;
}

void TranscriptFrontEnd::Moved(int row, int column) {
  if (graphics_) {
    prompt_.clear();
    return;
  }
  // Without positioning, a move to another row starts a new line and a move
  // to the right on the same row is made with blanks.
  if (row != row_ && column_ > 0) {
    Write("\n");
    column_ = 0;
  }
  if (column - 1 > column_) Write(std::string(static_cast<std::size_t>(column - 1 - column_), ' '));
  row_ = row;
  column_ = column - 1;
}

void TranscriptFrontEnd::Cleared() {
  prompt_.clear();
  if (graphics_) return;
  if (column_ > 0) Write("\n");
  row_ = 1;
  column_ = 0;
}

void TranscriptFrontEnd::GraphicsShown(bool shown) {
  prompt_.clear();
  graphics_ = shown;
  // A graphics prompt starts a line of its own.
  if (shown && column_ > 0) {
    Write("\n");
    column_ = 0;
  }
}

void TranscriptFrontEnd::Waiting(Wait wait) {
  if (!graphics_ || wait != Wait::kLine || prompt_.empty()) return;
  Write(cp866::ToUtf8(prompt_));
  column_ = static_cast<int>(prompt_.size());
  prompt_.clear();
}

void TranscriptFrontEnd::Echo(std::string_view cp866) {
  if (echo_answers_) Write(cp866::ToUtf8(cp866) + "\n");
  column_ = 0;
  ++row_;
}

void TranscriptFrontEnd::ShowGivenAnswer(std::string_view cp866) {
  Write(cp866::ToUtf8(cp866) + "\n");
  column_ = 0;
  ++row_;
}

namespace {

class Quiet final : public FrontEnd {
 public:
  void Text(std::string_view) override {}
  void LineEnd() override {}
  void Moved(int, int) override {}
  void Cleared() override {}
  std::optional<std::string> ReadLine() override { return std::nullopt; }
  void Echo(std::string_view) override {}
  bool LinePending() override { return false; }
  bool WaitForEnter() override { return true; }
};

}  // namespace

FrontEnd& QuietFrontEnd() {
  static Quiet quiet;
  return quiet;
}

}  // namespace orvel::console
