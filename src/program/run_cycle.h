// The run of orvel: a loop over stages on the one chart state. Each stage
// returns the stage to continue with, so the re-entry points (full restart,
// person prompt, time prompt) are plain returns.
#pragma once

namespace orvel {

// Runs the program from its start banner to its end. A FatalError from any
// stage passes through to the caller.
void RunProgram();

}  // namespace orvel
