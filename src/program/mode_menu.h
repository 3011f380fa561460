// The mode menu after a chart's listing: motion by years, months or days,
// the synastry horoscope, the afetika report, or a change of the birth
// time. Every answer but the change of time first appends the twelve house
// headings to "1.PRN" .. "12.PRN".
#pragma once

#include <string_view>
#include <utility>
#include <vector>

#include "state/stage.h"

namespace orvel {

// Asks the menu into display_mode. The change of time returns to the time
// prompt with no file touched; every other answer writes the headings and
// goes on to the dispatch of the answer.
Stage ModeMenu();

// The heading lines of every house file in the order they are written: the
// house number (1..12) and the line (CP866).
const std::vector<std::pair<int, std::string_view>>& HouseHeadings();

// Appends the headings, the lines of each house as one block of its file.
void AppendHouseHeadings();

}  // namespace orvel
