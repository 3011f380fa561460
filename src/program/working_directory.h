// orvel --init: a working directory made ready for the program, with AAA/
// for the log, DATA/ holding the star catalogue installed with the program
// and, where it makes AAA/, orvel.conf choosing the precise engine. What is
// there already is kept as it is.
#pragma once

#include <optional>
#include <string>

namespace orvel {

// The directory made when none is named: ~/orvel (the desktop entry's
// working directory too); nullopt when there is no home directory.
std::optional<std::string> DefaultWorkingDirectory();

// Makes `directory` (with the folders above it) ready, says on standard
// output where and what was made, and returns the exit status: 0, or 1 with
// the reason on standard error.
int InitWorkingDirectory(const std::string& directory);

}  // namespace orvel
