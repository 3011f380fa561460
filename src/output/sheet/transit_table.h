// The transits of a period on paper: a table of the exact aspects, one A4
// page a month (a month with more events than a page holds goes on over as
// many pages as it needs), in the chart sheet's type and colours. Drawn by
// the sheet module orvel-sheet.so, like the chart sheet, from the plain data
// below; the program makes the texts (UTF-8) of its events.
#pragma once

#include <cstddef>
#include <string>
#include <vector>

namespace orvel::sheet {

// One event: the moment in universal time and on the clock of the chart's
// place, the moving body, the aspect and the natal point, the natal house
// the body stands in; the screen colour (0..15) of the aspect's family,
// which the page darkens for paper.
struct TransitRow {
  std::string universal;  // "05.03 14:22"
  std::string local;      // "05.03 17:22"
  std::string moving;     // "Марс R"
  std::string aspect;     // "1/4"
  int harmonic = 1;       // below 7 in bold, as on the chart sheet's grid
  int aspect_colour = 0;
  std::string point;      // "Солнце"
  std::string house;      // "X"
};

struct TransitMonth {
  std::string name;  // "Март 2027"
  std::vector<TransitRow> rows;
};

struct TransitTableData {
  std::string title;               // "Транзиты к карте 12: Иванов Пётр"
  std::vector<std::string> notes;  // the lines under it: the chart, the period, what is counted
  std::vector<TransitMonth> months;
  std::string ephemeris;  // the engine, as the chart sheet's foot names it
  std::string version;    // the program's
};

// --- The layout (pure) ----------------------------------------------------

// Two columns of rows a page.
inline constexpr std::size_t kTransitColumns = 2;
inline constexpr std::size_t kTransitRowsPerColumn = 87;
inline constexpr std::size_t kTransitRowsPerPage = kTransitColumns * kTransitRowsPerColumn;

// A page: rows [first, first + count) of month `month`, part `part` of
// the month's `parts` pages. A month without events has a page of its own.
struct TransitPage {
  std::size_t month = 0;
  std::size_t first = 0, count = 0;
  int part = 1, parts = 1;
};
std::vector<TransitPage> TransitPages(const std::vector<TransitMonth>& months,
                                      std::size_t rows_per_page = kTransitRowsPerPage);
// The rows of a page's left column; the rest stand in the right one, so
// that a page that is not full has its columns of about one length.
std::size_t LeftColumnRows(std::size_t count);

// --- The module -----------------------------------------------------------

// Draws the table as a PDF document into `document`; false, with the reason
// in `why`, when it cannot (the font missing, cairo failing).
inline constexpr const char* kDrawTransitTableSymbol = "orvel_draw_transit_table";
using DrawTransitTableFunction = bool (*)(const TransitTableData* data, std::string* document, std::string* why);

}  // namespace orvel::sheet

extern "C" __attribute__((visibility("default"))) bool orvel_draw_transit_table(
    const orvel::sheet::TransitTableData* data, std::string* document, std::string* why);
