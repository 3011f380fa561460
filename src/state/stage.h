// The stages of a run. Each stage procedure returns the stage to continue
// with; the loop in program/run_cycle carries them out.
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
  kModeMenu,        // what to do with the chart, and the house files
  kDispatch,        // the menu answer carried out: wheel, combination or hand-over
  kWheel,           // the still wheel with its aspects and tables
  kContinue,        // after the wheel: end, new chart or motion
  kMotion,          // the wheel in motion, then a full restart
  kFixedStars,      // the synastry horoscope's finish, then the end
  kHandOver,        // the afetika program started in place of this one
  kEnd,
};

}  // namespace orvel
