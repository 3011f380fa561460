// The wheel in motion: from the still wheel, step by step over the run, the
// engine for the moved moment, the date line, in the day mode the houses
// with their log line, and the chart drawn afresh on the kept picture.
#pragma once

#include "state/stage.h"

namespace orvel {

// The motion run, then the full restart.
Stage MotionRun();

}  // namespace orvel
