// A chart sheet from the answers of a chart, for scripts/make-sheet-picture:
// the answers (UTF-8 lines on standard input) are given to the dialogue in
// this process up to the mode menu, in the working directory (which needs
// AAA/ and DATA/), and the sheet is written to the file named, PDF or SVG.
#include <cstdio>
#include <exception>
#include <iostream>
#include <string>
#include <vector>

#include "program/chart_sheet.h"
#include "sheet_session.h"
#include "state/chart_state.h"

int main(int argc, char** argv) {
  if (argc != 2 || !orvel::SheetFormatOf(argv[1])) {
    std::fputs("usage: sheet_of_answers FILE.pdf|FILE.svg < answers\n", stderr);
    return 2;
  }
  std::vector<std::string> answers;
  for (std::string line; std::getline(std::cin, line);) answers.push_back(line);
  try {
    orvel::testing::ChartOfAnswers(answers);
    orvel::testing::WriteSheetFile(
        orvel::SheetOfChart(orvel::chart, orvel::PointOrder::kEngine, orvel::ReadStarCatalogue()),
        *orvel::SheetFormatOf(argv[1]), argv[1]);
  } catch (const std::exception& e) {
    std::fprintf(stderr, "sheet_of_answers: %s\n", e.what());
    return 1;
  }
  return 0;
}
