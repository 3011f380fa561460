// Texts compared for a search, in Unicode: the operator's words against the
// names a chart keeps (UTF-8). Letters are folded so that two texts that
// read alike fold alike; every other character, one outside code page 866
// too, matches only itself.
#pragma once

#include <string>
#include <string_view>

namespace orvel::text {

// `utf8` folded for searching: small letters for capitals (Latin and
// Cyrillic), е for ё, and the Cyrillic letter for a Latin one that looks
// like it ("Oмск" with a Latin O reads as "омск"). The result is UTF-8;
// a malformed byte becomes U+FFFD, which no typed letter folds to.
std::string SearchFolded(std::string_view utf8);

// Whether `word` (folded) stands in `text` (folded) as a whole word: not
// inside a longer word ("калинин" is not in "калининград").
bool ContainsWord(std::string_view text, std::string_view word);

}  // namespace orvel::text
