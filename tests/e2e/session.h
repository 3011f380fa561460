// End-to-end support: the built orvel run in a fresh working directory with
// AAA/ and DATA/, its clock fixed with libfaketime, its standard input fed from
// a script, on the terminal front end.
#pragma once

#include <filesystem>
#include <functional>
#include <string>

namespace orvel::e2e {

struct SessionSetup {
  std::string input;         // the answers, UTF-8, one per line
  std::string clock;         // libfaketime's FAKETIME, a date and time, e.g. "2026-06-15 10:30:00", on the
                             // machine's clock, which stands still there; empty: the real clock
  std::string tz = "UTC";    // the machine's time zone
  std::string options;       // more options after --terminal
  std::string streams = "< input.txt > out.txt";  // the shell's redirections of standard input and output
  std::string before;        // a shell command run first in the same shell (ulimit, ...)
  std::string launcher;      // a command that runs orvel (setpriv ...); empty: orvel is run itself
  bool with_log_directory = true;             // AAA/
  bool log_is_directory = false;              // AAA/QX.S made a directory, so it cannot be opened
  std::filesystem::path files;                // copied into the working directory first, when set
  std::filesystem::path star_catalogue = ORVEL_STAR_CATALOGUE;  // put into DATA/ when it exists
  // Run on the working directory before orvel starts, when set.
  std::function<void(const std::filesystem::path&)> prepare;
};

struct Session {
  std::filesystem::path work;  // the working directory, removed by the destructor
  int status = -1;
  std::string out, err;
  Session() = default;
  Session(Session&& other) noexcept;
  Session& operator=(Session&&) = delete;
  ~Session();
  std::string Read(const std::string& name) const;
};

Session RunSession(const SessionSetup& setup);
// A session of answers at a clock time, in a plain working directory.
Session RunScript(const std::string& input, const std::string& clock);

}  // namespace orvel::e2e
