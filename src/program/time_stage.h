// The time stage: settles the Greenwich difference, holds the latitude to
// the houses' limit (saying so), converts the birth moment
// (astro/sidereal), prints the summary and writes the chart header files.
#pragma once

#include <string>

namespace orvel {

// The note line (CP866) of a place beyond the houses' limit: its latitude,
// and the latitude the houses are computed for.
std::string HeldLatitudeNote(float place_latitude, float held);

void TimeConversion();

}  // namespace orvel
