// orvel --place TEXT: the atlas's matches for a name, with the difference
// from Greenwich that their clocks show now, for a quick look-up from the
// shell.
#pragma once

#include <string>

namespace orvel {

// Prints one line a match to standard output (UTF-8): its number, name,
// region, country, coordinates (degrees.minutes), zone and the difference
// now. Returns the exit status: 0 (no match is said on standard error), 1
// when the atlas cannot be read or standard output fails.
int PrintAtlasPlaces(const std::string& text_utf8);

}  // namespace orvel
