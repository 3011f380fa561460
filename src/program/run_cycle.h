// The run of orvel: a loop over stages on the one chart state. Each stage
// returns the stage to continue with, so the re-entry points (full restart,
// person prompt, time prompt) are plain returns.
#pragma once

#include <cstdint>

#include "state/stage.h"

namespace orvel {

// Runs the program from its start banner to its end. A FatalError from any
// stage passes through to the caller. After PrepareReopening (`--open N`)
// the reopened chart's answers are given first.
void RunProgram();

// A new chart from its first question up to its mode menu (not asked):
// the chart computed and listed as the dialogue gives it, for a chart that
// is wanted without the rest of the program. The stage reached: kModeMenu,
// or kEnd when the program ended before it.
Stage ChartUpToModeMenu();

// Loads archived chart `number` into the chart state exactly as `--open N`
// would, with nothing shown (the quiet front end) and no start banner, and
// returns at its mode menu: the chart is computed and listed; no report,
// log or house file is written (the chart is in them already). A
// combination's second chart comes with its first chart and returns where
// its wheel is drawn, the first chart's menu answer given as it was. False
// when the archive has no such chart; FatalError when the archive cannot be
// read or the chart's answers do not reach its listing.
bool LoadArchivedChart(int64_t number);

// A chart from answers given in advance (console::GiveAnswers), with
// nothing shown and no start banner: the stages from a new chart's first
// question on, until `listed` holds after a listing (true: the chart state
// holds the chart, at its mode menu) or the answers run out before (false).
// FatalError for anything else that ends the program.
bool RunGivenAnswersQuietly(bool (*listed)());

}  // namespace orvel
