// The chart archive in the run. Every chart that reaches its listing (not
// the steps of a motion run) is kept in AAA/charts.sqlite with the answers
// that made it; an archived chart is reopened by giving those answers again
// as if they had just been typed. The archive never costs a chart: when it
// cannot be opened or written, one line on standard error says why, and the
// run, its screens, files and exit status go on as without it; the next
// chart of the run is tried afresh. The run keeps one connection to the
// archive.
#pragma once

#include <cstdint>
#include <exception>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "archive/chart_archive.h"
#include "console/fatal.h"
#include "state/stage.h"

namespace orvel {

inline constexpr const char* kArchiveFile = "AAA/charts.sqlite";

// Told by the run cycle after every stage: where a chart's answers begin
// (the full restart; the person prompt of a combination's second chart),
// the chart type answered, and how the place was settled. A reopened
// combination's second chart is given here when its dialogue begins.
void NoteStage(Stage done, Stage next);

// The moment of a "TR" chart, in seconds since 1970-01-01 00:00 UTC: the
// machine's clock, or the archived moment of the chart being reopened.
int64_t PresentMomentSeconds();

// Stores the chart just listed. A chart whose answers were all given from
// the archive (reopened, nothing typed anew) is there already and is not
// stored again. "the chart is not archived" is said only when it is not.
void ArchiveListedChart();

// The place of the chart under way as the archive keeps it: the record's
// place fields (how the place was chosen, its name, the region code and
// town number, whether coordinates were typed, the atlas town and the zone
// when they are known); the record's other fields are left empty.
archive::ChartRecord PlaceOfChart();

// The archive's number of the chart last listed: stored, or given from the
// archive; none when it is not in the archive.
std::optional<int64_t> ArchiveNumberOfChart();

// The second chart of a combination whose first chart is `first`, when the
// archive has one. Raises FatalError naming the archive when it cannot be
// read.
std::optional<int64_t> ArchivedSecondChart(int64_t first);

// --- Reopening ---

// Prepares the run to reopen chart `number` as `--open` does: its answers
// (for a combination, both charts' answers; the second chart's when its
// person prompt comes) are given in advance, so that the dialogue shows the
// same screens and writes the same file lines up to the mode menu, which
// the operator answers. False when the archive has no such chart; raises
// FatalError naming the archive when it cannot be read.
bool PrepareReopening(int64_t number);

// True when a chart given by PrepareReopening or PrepareQuietLoading was
// computed with the precise engine (it is computed with it again).
bool ReopeningUsesPreciseEngine();

// True once the last chart given by PrepareReopening or
// PrepareQuietLoading has been listed with all its answers.
bool ReopenedChartListed();

// As PrepareReopening for a chart to be loaded with nothing shown: the
// chart alone (a first chart without its second); a second chart with its
// first chart and the first chart's menu answer as they were given.
bool PrepareQuietLoading(int64_t number);

// --- Importing and exporting ---

// The working directory's archive, the module opened at the first call.
// Raises FatalError naming the archive when it cannot be opened (for
// writing: made when missing).
std::unique_ptr<archive::ChartArchive> OpenWorkingArchive(bool for_writing);

// A reading of the archive: what `call` returns, a failure of the archive
// (raised by the module with its reason) raised as FatalError naming the
// archive like any file.
template <typename Call>
auto ReadingArchive(Call call) -> decltype(call()) {
  try {
    return call();
  } catch (const FatalError&) {
    throw;
  } catch (const std::exception& e) {
    throw FatalError(kArchiveFile, e.what());
  }
}

// Where an imported chart comes from (UTF-8): the file as it was named, the
// line of its record, and the place and country its record names.
struct ChartOrigin {
  std::string file;
  int64_t line = 0;
  std::string place, country;
};

// From now on a listed chart is not stored but kept, as coming from
// `origin`, until TakeListedChart takes it; nullopt stores the charts again.
void KeepListedChartsFrom(std::optional<ChartOrigin> origin);
bool ChartKept();
std::optional<archive::ChartRecord> TakeListedChart();

// --- Charts made from an archived chart ---

// Archived chart `number` as it was stored; nullopt when the archive has no
// such chart. Raises FatalError naming the archive when it cannot be read.
std::optional<archive::ChartRecord> ArchivedChart(int64_t number);

// A return or a progression of archived chart `natal`: what it is, what it
// was asked for (UTF-8) and its own answers from its chart type on (CP866),
// with which it is archived and reopened as a chart of its own.
struct DerivedChart {
  int64_t natal = 0;
  archive::Derivation kind = archive::Derivation::kNone;
  std::string asked_for;
  std::vector<std::string> answers;
};

// Prepares the run to show a derived chart over its natal chart: the natal
// chart's answers as the first chart of a combination (of its own house
// system), the operator's answer at its mode menu, then the derived chart's
// answers as the second chart, which is archived linked to the natal chart.
// Reopening a derived chart (PrepareReopening) shows it so again; quiet
// loading loads it alone. False when the natal chart is not in the archive.
bool PrepareDerivedChart(const DerivedChart& derived);

// Prints the archived charts to standard output, newest first, one line
// each: number, when computed, person, birth date and clock time, place;
// with a text (not empty), only those whose person or place (or the atlas's
// name of the place) contains it, compared in Unicode with letter case, ё
// and е, and Latin letters that look Cyrillic not told apart; those at a
// town the text names by another of its names (Ленинград, Санкт-Петербург);
// and those born in the year or on the date the text is ("1962",
// "05.02.1962"). Raises FatalError naming the archive when it cannot be read.
void PrintArchivedCharts(const std::string& text_utf8);

// Writes a consistent copy of the archive, taken while other orvel
// processes go on storing, to `file`: a file of its own beside it, put in
// the place of `file` only when whole. Raises FatalError naming the archive
// or the file.
void BackUpArchive(const std::string& file);

}  // namespace orvel
