// The stages of a run. Each stage procedure returns the stage to continue
// with; the loop in run_cycle.cpp carries them out.
#pragma once

namespace orvel {

enum class Stage {
  kInitialise,      // full restart: the chart state cleared, start-up tables built
  kChartType,       // chart type, sex and birth-time questions
  kPerson,          // the person prompt (second chart of a combination enters here)
  kTimePrompt,      // the clock time (the change-time answer enters here)
  kPlace,           // the gazetteer
  kTimeConversion,  // universal and sidereal time, header files
  kHouses,
  kEphemeris,
  kEnd,
};

}  // namespace orvel
