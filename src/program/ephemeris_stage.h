// The astronomy stage over the chart state: the day-before pass and the
// chart pass of the engine, the motion marks, the listing of the sixteen
// bodies, the chart's place in the archive, and the hand-over to the output.
#pragma once

#include "state/stage.h"

namespace orvel {

// From the chart flow (day_offset 0): computes, marks and lists the bodies,
// and keeps the chart in the archive.
// Returns the stage that follows: the wheel for the second chart of a
// combination (after Enter), otherwise the mode menu.
Stage ComputeEphemeris();

// From the motion modes (day_offset > 0): one engine pass for the moment
// jd + day_offset, without the motion test and the listing.
void ComputeEphemerisStep();

}  // namespace orvel
