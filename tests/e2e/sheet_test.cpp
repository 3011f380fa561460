// orvel --sheet N FILE: what it refuses, before any chart is looked for or
// any file written.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "session.h"

namespace {

TEST(SheetOption, RefusesAFileOfAnotherKindAndAChartNotInTheArchive) {
  const struct {
    const char* options;
    const char* err;  // how standard error begins
  } cases[] = {
      {"--sheet 1 chart.png", "orvel: chart.png: a sheet is written as .pdf or .svg\n"},
      {"--sheet 1 chart", "orvel: chart: a sheet is written as .pdf or .svg\n"},
      {"--sheet 1 chart.pdf", "orvel: chart 1: not in the archive\n"},  // an empty archive
      {"--sheet x chart.svg", "orvel: chart x: not in the archive\n"},
      {"--sheet 0 chart.pdf", "orvel: chart 0: not in the archive\n"},
      {"--sheet 1", "orvel: a chart number and a file must follow --sheet\nusage: orvel"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.options);
    orvel::e2e::SessionSetup setup;
    setup.options = c.options;
    const orvel::e2e::Session run = orvel::e2e::RunSession(setup);
    EXPECT_EQ(run.status, 2);
    EXPECT_EQ(run.err.rfind(c.err, 0), 0u) << run.err;
    EXPECT_EQ(run.out, "");
    for (const char* file : {"chart.pdf", "chart.svg", "chart.png", "0KM.PRN"})
      EXPECT_FALSE(std::filesystem::exists(run.work / file)) << file;
  }
}

}  // namespace
