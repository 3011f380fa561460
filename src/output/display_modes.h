// What follows the mode menu: the dispatch of the answer, the save of the
// first chart of a combination, the wheel screen (a single chart, or the
// second chart of a combination over the first), the continuation prompt,
// the motion run and the afetika hand-over.
#pragma once

#include "state/stage.h"

namespace orvel::output {

// What the output needs of the chart flow, handed over by the run cycle so
// that the output never depends on it: the engine and the houses for a
// moved moment, and the house of a longitude.
struct ChartSteps {
  void (*ephemeris)() = nullptr;        // one engine pass for jd + day_offset
  void (*houses)() = nullptr;           // the houses for the moved time, with their log line
  float (*house_of)(float) = nullptr;   // house number 1..12 of a longitude
};

// The menu answer carried out: 1 to 4 set the display fields and lead to the
// wheel (or, for the first chart of a combination, to its save and the
// second chart's dialogue); every other answer is the afetika hand-over.
Stage DispatchAnswer();

// Keeps the first chart of a combination and starts the second chart's
// dialogue at the person prompt.
Stage SaveFirstChart();

// The wheel screen with its points, aspects and tables.
Stage WheelScreen();

// After the still wheel: Enter, then end (0), new chart (1) or motion.
Stage ContinuePrompt();

// The wheel in motion over the run, then the full restart.
Stage MotionRun(const ChartSteps& steps);

// The civil date and clock of a motion step from the local clock in whole
// minutes counted from the epoch of the Julian days (the Julian calendar
// before 15 October 1582). The day carries the time of day as its fraction.
struct StepMoment {
  float year = 0, month = 0, day = 0;
  int weekday = 0;  // 0 Sunday
  float hours = 0, minutes = 0;
};
StepMoment MomentOfLocalMinutes(double local_minutes);

// The afetika hand-over: the points with their houses are listed and the
// program "ZEV.TBC" of the working directory is started in place of this one.
Stage HandOver(const ChartSteps& steps);

}  // namespace orvel::output
