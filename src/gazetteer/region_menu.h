// The region menu of the place selection.
#pragma once

#include <span>
#include <string>
#include <string_view>

#include "gazetteer/atlas_search.h"

namespace orvel::gazetteer {

// The 24 menu lines (CP866).
std::span<const std::string_view> RegionMenuLines();

// Prints the menu, asks for the region code and returns it (an empty answer
// is 0), or the town of the atlas that a name found (AskRegion). The code is
// not checked: a code without an entry selects nothing.
RegionAnswer RegionMenu();

// The menu's label of a region code (CP866), its words as the menu shows
// them: "Москва" for 6, "TAТАPСТАН БАШКИPИЯ" for 12. A code that labels two
// towns (27, 38) gives the first or the second by the town number answered
// (1 or 2). Empty for a code the menu does not show.
std::string RegionLabel(float region_code, float town_number);

}  // namespace orvel::gazetteer
