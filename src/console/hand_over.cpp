#include "console/hand_over.h"

#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstring>
#include <string_view>

#include "console/fatal.h"

extern char** environ;

namespace orvel::console {

void StartInPlace(const std::string& name, const std::string& path, const std::vector<std::string>& arguments,
                  const std::vector<EnvironmentEntry>& environment) {
  std::vector<std::string> args = {path};
  args.insert(args.end(), arguments.begin(), arguments.end());
  // The new program's environment: this one's, with the entries in place of
  // any of the same name. This process's own is left as it is, so that a
  // hand-over that fails changes nothing.
  std::vector<std::string> env;
  for (char** e = environ; *e != nullptr; ++e) {
    const std::string_view entry = *e;
    bool replaced = false;
    for (const auto& [key, value] : environment)
      replaced = replaced || (entry.size() > key.size() && entry.starts_with(key) && entry[key.size()] == '=');
    if (!replaced) env.emplace_back(entry);
  }
  for (const auto& [key, value] : environment) env.push_back(key + "=" + value);
  const auto pointers = [](std::vector<std::string>& strings) {
    std::vector<char*> out;
    for (std::string& s : strings) out.push_back(s.data());
    out.push_back(nullptr);
    return out;
  };
  std::vector<char*> argv = pointers(args);
  std::vector<char*> envp = pointers(env);
  // What was printed must reach the screen before this process is replaced.
  std::fflush(stdout);
  std::fflush(stderr);
  // A closed pipe and the file size limit end the new program as they end
  // any other (this one only ignores them to report the failed write).
  const auto pipe_handler = std::signal(SIGPIPE, SIG_DFL);
  const auto size_handler = std::signal(SIGXFSZ, SIG_DFL);
  execve(path.c_str(), argv.data(), envp.data());
  const int error = errno;
  std::signal(SIGPIPE, pipe_handler);
  std::signal(SIGXFSZ, size_handler);
  throw FatalError(name, std::strerror(error));
}

}  // namespace orvel::console
