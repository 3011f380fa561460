// The run: the start banner once per program start, then the loop of stages
// over the one chart state until a stage ends the program.
#include "frame/run_cycle.h"

#include "state/chart_state.h"
#include "frame/dialogue.h"
#include "frame/ephemeris_stage.h"
#include "frame/header_files.h"
#include "frame/houses.h"
#include "state/stage.h"
#include "frame/startup_tables.h"
#include "frame/time_convert.h"
#include "gazetteer/place_selection.h"

namespace orvel {

namespace {

Stage RunStage(Stage stage) {
  switch (stage) {
    case Stage::kInitialise:
      InitialiseChartState(chart);
      return Stage::kChartType;
    case Stage::kChartType:
      return ChartTypeQuestions();
    case Stage::kPerson:
      return PersonPrompt();
    case Stage::kTimePrompt:
      return TimePrompt();
    case Stage::kPlace:
      gazetteer::PlaceSelection();
      return Stage::kTimeConversion;
    case Stage::kTimeConversion:
      TimeConversion();
      return Stage::kHouses;
    case Stage::kHouses:
      ComputeHouses();
      return Stage::kEphemeris;
    case Stage::kEphemeris:
      return ComputeEphemeris();
    case Stage::kEnd:
      break;
  }
  return Stage::kEnd;
}

}  // namespace

void RunProgram() {
  AppendStartBanner();
  for (Stage stage = Stage::kInitialise; stage != Stage::kEnd;) stage = RunStage(stage);
}

}  // namespace orvel
