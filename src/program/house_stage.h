// The house stage over the chart state: the Placidus and Koch cusps of the
// chart (astro/houses) with their tables on the screen, the houses of a
// motion step, and the chart's house of a longitude.
#pragma once

namespace orvel {

// The chart's house number of x; last_house holds the last result.
float HouseOfLongitude(float x);

// Placidus cusps into house_cusp, cusp_chain and ramc (equal houses for the
// person code "0"); with day_offset 0 also the Placidus table on the screen
// and the copy into placidus_cusp.
void PlacidusCusps();

// Koch cusps into house_cusp, the Koch table on the screen, then the chart
// type: types 3 and 4 take the Placidus cusps back and become 0 and 2.
void KochCusps();

// The houses of a chart: PlacidusCusps, then KochCusps.
void ComputeHouses();

// Motion mode, one step (day_offset > 0): the log line, then the Placidus
// cusps for the moved time, nothing printed and no Koch cusps.
void HouseRecomputeEntry();

}  // namespace orvel
