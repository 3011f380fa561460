// The chart sheet of the chart in the chart state: its data filled from the
// state, the page drawn by the sheet module (opened only now), the document
// written. F2 in the window writes the chart on the screen as
// chart-NNNN.pdf, NNNN its number in the archive; `orvel --sheet N FILE`
// writes archived chart N (a combination's either chart: the sheet of both).
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "output/fixed_stars.h"
#include "output/sheet/sheet.h"
#include "state/chart_state.h"

namespace orvel {

// Where points 1..4 stand in the chart state: in the engine's order (Sun,
// Moon, Mercury, Venus) from the listing up to the mode menu, in the
// wheel's (Moon, Mercury, Venus, Sun) once the wheel is drawn.
enum class PointOrder { kEngine, kWheel };

// The star file as the sheet takes it: its records, or why there are none
// (the sheet is written all the same, saying so).
struct StarCatalogue {
  std::vector<output::StarRecord> records;
  std::string unavailable;
};
StarCatalogue ReadStarCatalogue();

// Keeps the first chart of a combination as it is saved for the second
// chart to be laid over it ("+"), for the combination's sheet.
void KeepFirstChartForSheet(const ChartState& c);

// The sheet's data of a computed chart: the birth data with the place as
// it was chosen, the cusps of both systems, the points in the wheel's order
// with their houses and motion marks, the aspects among the Moon to Lilith
// with the family table and the scores of the Moon to Chiron (as the still
// wheel of a single chart shows them), and the fixed stars the points stand
// on. The second chart of a combination comes with its first chart (kept
// by KeepFirstChartForSheet), the aspects and scores between the two.
sheet::SheetData SheetOfChart(const ChartState& c, PointOrder order, const StarCatalogue& stars);

// The format of a file name: ".pdf" or ".svg", either case.
std::optional<sheet::Format> SheetFormatOf(const std::string& path);

// Draws the sheet with the module and writes it to `path`: into a file of
// its own beside it, which takes the place of the file or link there only
// when whole (the earlier file stays until then; nothing is written through
// a link). Raises FatalError naming the module or the file.
void WriteSheet(const sheet::SheetData& data, sheet::Format format, const std::string& path);

// The name of F2's sheet file: chart-NNNN.pdf by the chart's number in the
// archive (chart.pdf for a chart that is not archived), chart-NNNN-2.pdf
// and on for further copies.
std::string SheetFileName(const std::optional<int64_t>& number, int copy);

// The chart on the screen as chart-NNNN.pdf in the working directory, the
// first name of SheetFileName that nothing has (a dangling link too is
// passed over), written whole before it takes the name: the name, or
// raises FatalError.
std::string WriteSheetUnderFreeName(const sheet::SheetData& data);

// The still wheel's wait for Enter: F2 meanwhile writes the chart on the
// screen as a sheet and names the file on the last line (or says why it
// could not), and the wait goes on.
void WaitForEnterWritingSheets();

// orvel --sheet N FILE: the exit status; every fault is one line on
// standard error.
int SheetOfArchivedChart(int64_t number, const std::string& path);

}  // namespace orvel
