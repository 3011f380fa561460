#include "console/hand_over.h"

#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "console/fatal.h"

namespace orvel::console {

void StartInPlace(const std::string& name, const std::string& path, const std::vector<std::string>& arguments,
                  const std::vector<EnvironmentEntry>& environment) {
  for (const auto& [key, value] : environment) {
    if (setenv(key.c_str(), value.c_str(), 1) != 0) throw FatalError(name, std::strerror(errno));
  }
  std::vector<char*> argv;
  std::string program = path;
  argv.push_back(program.data());
  std::vector<std::string> args = arguments;
  for (std::string& a : args) argv.push_back(a.data());
  argv.push_back(nullptr);
  // What was printed must reach the screen before this process is replaced.
  std::fflush(stdout);
  std::fflush(stderr);
  execv(path.c_str(), argv.data());
  throw FatalError(name, std::strerror(errno));
}

}  // namespace orvel::console
