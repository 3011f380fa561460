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
#include "output/display_modes.h"
#include "output/fixed_stars.h"
#include "output/mode_menu.h"

namespace orvel {

namespace {

// What the output stages need of the chart flow.
float HouseNumber(float longitude) { return HouseOfLongitude(longitude); }
constexpr output::ChartSteps kChartSteps{ComputeEphemerisStep, HouseRecomputeEntry, HouseNumber};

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
    case Stage::kModeMenu:
      return output::ModeMenu();
    case Stage::kDispatch:
      return output::DispatchAnswer();
    case Stage::kWheel:
      return output::WheelScreen();
    case Stage::kContinue:
      return output::ContinuePrompt();
    case Stage::kMotion:
      return output::MotionRun(kChartSteps);
    case Stage::kFixedStars:
      return output::FixedStarList();
    case Stage::kHandOver:
      return output::HandOver(kChartSteps);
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
