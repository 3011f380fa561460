// The program hand-over: another program file started in place of this one.
#pragma once

#include <string>
#include <utility>
#include <vector>

namespace orvel::console {

using EnvironmentEntry = std::pair<std::string, std::string>;

// Starts the program file `path` itself in place of this process: no shell,
// no search of PATH. `arguments` follow its name; `environment` is added to
// this program's own, which itself stays unchanged. Returns only by
// raising FatalError that names `name` and the reason the program could
// not be started.
[[noreturn]] void StartInPlace(const std::string& name, const std::string& path,
                               const std::vector<std::string>& arguments,
                               const std::vector<EnvironmentEntry>& environment);

}  // namespace orvel::console
