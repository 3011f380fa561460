// The run: the start banner once per program start, then the loop of stages
// over the one chart state until a stage ends the program.
#include "program/run_cycle.h"

#include "console/fatal.h"
#include "console/files.h"
#include "console/front_end.h"
#include "gazetteer/place_selection.h"
#include "output/fixed_stars.h"
#include "program/afetika.h"
#include "program/after_menu.h"
#include "program/archive_stage.h"
#include "program/chart_sheet.h"
#include "program/dialogue.h"
#include "program/ephemeris_stage.h"
#include "program/header_files.h"
#include "program/house_stage.h"
#include "program/mode_menu.h"
#include "program/motion_run.h"
#include "program/sky_engine.h"
#include "program/time_stage.h"
#include "state/chart_state.h"
#include "state/initial_state.h"
#include "state/stage.h"
#include "text/messages.h"

namespace orvel {

namespace {

Stage RunStage(Stage stage) {
  switch (stage) {
    case Stage::kInitialise:
      InitialiseChartState(chart);
      chart.ephemeris = RunEphemeris();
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

// One stage, and what the archive notes of it.
Stage RunAndNote(Stage stage) {
  const Stage next = RunStage(stage);
  NoteStage(stage, next);
  return next;
}

// The stages from `stage` on until `stop` comes next (or the program ends),
// each noted for the archive.
Stage RunUntil(Stage stage, Stage stop) {
  while (stage != Stage::kEnd && stage != stop) stage = RunAndNote(stage);
  return stage;
}

}  // namespace

void RunProgram() {
  AppendStartBanner();
  RunUntil(Stage::kInitialise, Stage::kEnd);
}

Stage ChartUpToModeMenu() { return RunUntil(Stage::kInitialise, Stage::kModeMenu); }

bool RunGivenAnswersQuietly(bool (*listed)()) {
  console::FrontEnd* shown = console::SetFrontEnd(&console::QuietFrontEnd());
  try {
    for (Stage stage = Stage::kInitialise; stage != Stage::kEnd;) {
      const Stage next = RunAndNote(stage);
      if (stage == Stage::kEphemeris && listed()) {
        console::SetFrontEnd(shown);
        return true;
      }
      stage = next;
    }
  } catch (const FatalError& e) {
    console::SetFrontEnd(shown);
    if (e.file() != kInputName || e.reason() != kEndOfInput) throw;
    return false;
  }
  console::SetFrontEnd(shown);
  return false;
}

bool LoadArchivedChart(int64_t number) {
  if (!PrepareQuietLoading(number)) return false;
  // The chart is in the journal already: its report, log and house files
  // are not written again.
  struct JournalAside {
    JournalAside() { SetReportFilesAside(true); }
    ~JournalAside() { SetReportFilesAside(false); }
  } aside;
  if (RunGivenAnswersQuietly(ReopenedChartListed)) return true;
  throw FatalError(kArchiveFile,
                   Printed(Tr("chart %lld: its answers do not reach its listing"), static_cast<long long>(number)));
}

}  // namespace orvel
