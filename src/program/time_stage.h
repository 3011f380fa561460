// The time stage: settles the Greenwich difference, converts the birth
// moment (astro/sidereal), prints the summary and writes the chart header
// files.
#pragma once

namespace orvel {

void TimeConversion();

}  // namespace orvel
