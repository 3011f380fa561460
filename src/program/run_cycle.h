// The run of orvel: a loop over stages on the one chart state. Each stage
// returns the stage to continue with, so the re-entry points (full restart,
// person prompt, time prompt) are plain returns.
#pragma once

#include "state/stage.h"

namespace orvel {

// Runs the program from its start banner to its end. A FatalError from any
// stage passes through to the caller.
void RunProgram();

// A new chart from its first question up to its mode menu (not asked):
// the chart computed and listed as the dialogue gives it, for a chart that
// is wanted without the rest of the program. The stage reached: kModeMenu,
// or kEnd when the program ended before it.
Stage ChartUpToModeMenu();

}  // namespace orvel
