// The one fatal condition of the program: a file that cannot be opened,
// read or written, or the end of the operator's input (standard input ended,
// the window was closed). main reports it as
// "orvel: <file>: <reason>" and exits with status 1; lines already written
// stay written. The window closed is the exception: that is how the
// operator leaves, so main ends there with status 0 and no message.
#pragma once

#include <stdexcept>
#include <string>

#include "text/messages.h"

namespace orvel {

class FatalError : public std::runtime_error {
 public:
  FatalError(std::string file, std::string reason)
      : std::runtime_error(file + ": " + reason), file_(std::move(file)), reason_(std::move(reason)) {}
  const std::string& file() const { return file_; }
  const std::string& reason() const { return reason_; }
  // "<file>: <reason>" as the operator reads it: a reason that the
  // messages' catalogue knows (and a file that is one of the streams) in
  // the operator's language.
  std::string Shown() const { return Tr(file_) + ": " + Tr(reason_); }
  // The operator closed the window (the close button, Ctrl-Q, Ctrl-C).
  bool ClosesWindow() const;

 private:
  std::string file_;
  std::string reason_;
};

// What the end of input is reported as (translated where it is shown).
inline constexpr const char* kInputName = N_("standard input");
inline constexpr const char* kEndOfInput = N_("end of input");
// What the window's closing is reported as (the close button, Ctrl-Q, Ctrl-C).
inline constexpr const char* kWindowName = "window";
inline constexpr const char* kWindowClosed = "closed";

inline FatalError EndOfInputError() { return FatalError(kInputName, kEndOfInput); }
inline FatalError WindowClosedError() { return FatalError(kWindowName, kWindowClosed); }

inline bool FatalError::ClosesWindow() const { return file_ == kWindowName && reason_ == kWindowClosed; }

}  // namespace orvel
