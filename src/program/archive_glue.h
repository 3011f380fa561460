// GLUE: the one point where the chart sheet meets the chart archive.
// `orvel --sheet N FILE` needs archived chart N in the chart state as it
// stands after the chart's listing and houses (up to the mode menu, points
// in the engine's order), loaded without showing anything.
#pragma once

namespace orvel {

// Loads archived chart N into the chart state quietly, up to the mode
// menu; false when there is no chart N.
bool LoadArchivedChart(int number);

}  // namespace orvel
