// Test support for the chart sheet: a chart computed from its answers in
// this process, the sheet module as built, and the tools that read a
// document back.
#pragma once

#include <string>
#include <vector>

#include "output/sheet/sheet.h"

namespace orvel::testing {

// The chart that the answers give, computed up to its mode menu in the
// current directory (which needs AAA/); its transcript (UTF-8).
std::string ChartOfAnswers(const std::vector<std::string>& answers);

// Draws the sheet with the module file as built and writes it to `path`.
void WriteSheetFile(const sheet::SheetData& data, sheet::Format format, const std::string& path);

// What a shell command writes on standard output.
std::string CommandOutput(const std::string& command);

}  // namespace orvel::testing
