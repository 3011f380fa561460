// The transits of a period as a PDF table: one A4 page a month, in the
// chart sheet's style, drawn by the sheet module (opened only now).
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "archive/chart_record.h"
#include "program/forecast.h"

namespace orvel {

struct TransitSheetOf {
  int64_t chart = 0;
  const archive::ChartRecord& record;
  std::string from, to;  // DD.MM.YYYY
  const std::vector<TransitEvent>& events;
  const std::vector<float>& differences;
};

// A file name ending in ".pdf" (either case).
bool TransitSheetFormatOk(const std::string& path);

// Draws the table and writes it to `path`. Raises FatalError naming the
// module or the file.
void WriteTransitSheet(const std::string& path, const TransitSheetOf& of);

}  // namespace orvel
