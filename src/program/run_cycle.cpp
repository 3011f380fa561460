// The run: the start banner once per program start, then the loop of stages
// over the one chart state until a stage ends the program.
#include "program/run_cycle.h"

#include "gazetteer/place_selection.h"
#include "output/fixed_stars.h"
#include "program/afetika.h"
#include "program/after_menu.h"
#include "program/chart_sheet.h"
#include "program/dialogue.h"
#include "program/ephemeris_stage.h"
#include "program/header_files.h"
#include "program/house_stage.h"
#include "program/mode_menu.h"
#include "program/motion_run.h"
#include "program/time_stage.h"
#include "state/chart_state.h"
#include "state/initial_state.h"
#include "state/stage.h"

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
    case Stage::kModeMenu:
      return ModeMenu();
    case Stage::kDispatch:
      return DispatchAnswer();
    case Stage::kWheel:
      return WheelScreen();
    case Stage::kContinue:
      return ContinuePrompt();
    case Stage::kMotion:
      return MotionRun();
    case Stage::kFixedStars: {
      // The finish waits for Enter; F2 meanwhile writes the chart's sheet.
      const Stage next = output::FixedStarList();
      WaitForEnterWritingSheets();
      return next;
    }
    case Stage::kHandOver:
      return HandOver();
    case Stage::kEnd:
      break;
  }
  return Stage::kEnd;
}

}  // namespace

namespace {

Stage RunUntil(Stage stage, Stage stop) {
  while (stage != Stage::kEnd && stage != stop) stage = RunStage(stage);
  return stage;
}

}  // namespace

void RunProgram() {
  AppendStartBanner();
  RunUntil(Stage::kInitialise, Stage::kEnd);
}

Stage ChartUpToModeMenu() { return RunUntil(Stage::kInitialise, Stage::kModeMenu); }

}  // namespace orvel
