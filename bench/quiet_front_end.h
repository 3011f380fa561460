// A front end that shows nothing: the benchmarks draw into the screen
// models only.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "console/front_end.h"

namespace orvel::bench {

class QuietFrontEnd final : public console::FrontEnd {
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

}  // namespace orvel::bench
