// The transits of a period as a PDF table for paper: the table's data made
// of the events (one month a page, in universal time, with the clock of the
// chart's place), drawn by the sheet module, which is opened only now.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "archive/chart_record.h"
#include "output/sheet/transit_table.h"
#include "program/forecast.h"
#include "program/forecast_command.h"

namespace orvel {

// What the table is of: the chart, its record, the period (from 0 h UT of
// `from` to 0 h UT of `to`) and whether the Moon moves in it.
struct TransitTableFor {
  int64_t chart = 0;
  const archive::ChartRecord* record = nullptr;
  CivilDate from, to;
  bool moon = false;
};

// The months of the period, each with its events (those of its days in
// universal time), and the texts of the page. `differences` are the place's
// clock differences at the events, hours.
sheet::TransitTableData TransitTableOf(const std::vector<TransitEvent>& events, const std::vector<float>& differences,
                                       const TransitTableFor& of);

// Draws the table with the sheet module and writes it to `path`, replacing
// a file there. Raises FatalError naming the module or the file.
void WriteTransitTable(const sheet::TransitTableData& data, const std::string& path);

}  // namespace orvel
