// What follows the mode menu: the answer carried out, the first chart of a
// combination kept, the still wheel, and the continuation prompt after it.
// The motion run (program/motion_run) and the afetika hand-over
// (program/afetika) follow from here.
#pragma once

#include "state/stage.h"

namespace orvel {

// The menu answer carried out: 1 to 4 set the display fields and lead to the
// wheel (or, for the first chart of a combination, to its save and the
// second chart's dialogue); every other answer is the afetika hand-over.
Stage DispatchAnswer();

// Keeps the first chart of a combination and starts the second chart's
// dialogue at the person prompt.
Stage SaveFirstChart();

// The still wheel; the synastry horoscope goes on to the fixed stars.
Stage WheelScreen();

// After the still wheel: Enter (F2 meanwhile writes the chart's sheet),
// then end (0), new chart (1) or motion.
Stage ContinuePrompt();

}  // namespace orvel
