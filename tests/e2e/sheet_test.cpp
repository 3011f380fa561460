// orvel --sheet N FILE: what it refuses, before any chart is looked for or
// any file written, and that a sheet of a kept chart writes nothing but its
// file.
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <map>
#include <string>

#include "archive/chart_archive.h"
#include "session.h"
#include "test_files.h"

namespace {

namespace fs = std::filesystem;

TEST(SheetOption, RefusesAFileOfAnotherKindAndAChartNotInTheArchive) {
  const struct {
    const char* options;
    const char* err;  // how standard error begins
  } cases[] = {
      {"--sheet 1 chart.png", "orvel: chart.png: a sheet is written as .pdf or .svg\n"},
      {"--sheet 1 chart", "orvel: chart: a sheet is written as .pdf or .svg\n"},
      {"--sheet 1 chart.pdf", "orvel: chart 1: not in the archive\n"},  // an empty archive
      {"--sheet x chart.svg", "orvel: chart x: not a chart number\n"},
      {"--sheet 0 chart.pdf", "orvel: chart 0: not a chart number\n"},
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

namespace {

// Every file of a working directory by path, but the session's own input
// and streams and SQLite's shared-memory index of the archive (a reader may
// build it afresh).
std::map<std::string, std::string> WorkFiles(const fs::path& work) {
  std::map<std::string, std::string> files;
  for (const auto& entry : fs::recursive_directory_iterator(work)) {
    if (!entry.is_regular_file()) continue;
    const std::string name = fs::relative(entry.path(), work).string();
    if (name == "input.txt" || name == "out.txt" || name == "err.txt" || name == "AAA/charts.sqlite-shm") continue;
    files[name] = orvel::testing::ReadAll(entry.path());
  }
  return files;
}

// A natal chart (its still wheel), a new chart, then a combination: charts
// 1, 2 and 3 of the archive, with their journal in 0KM.PRN, AAA/QX.S and
// the house files, and a screen of each wheel.
TEST(SheetOption, ASheetOfAKeptChartWritesNothingButItsFile) {
  orvel::e2e::SessionSetup charts;
  charts.input = "\n1\n\nИванов Пётр\n1985\n7\n15\n10.30\n\n1\n\n1\n"
                 "2\n\nИванов\n2000\n3\n1\n12\n\n1\nПетров\n1990\n3\n8\n7.15\n\n\n\n0\n";
  charts.clock = "2026-01-10 09:09:09";
  const orvel::e2e::Session made = orvel::e2e::RunSession(charts);
  ASSERT_EQ(made.status, 0) << made.err;
  const std::map<std::string, std::string> before = WorkFiles(made.work);
  ASSERT_TRUE(before.count("0KM.PRN") && before.count("AAA/QX.S") && before.count("1.PRN"));
  ASSERT_EQ(orvel::archive::OpenChartArchive((made.work / "AAA/charts.sqlite").string(),
                                             orvel::archive::OpenFor::kReading)->List().size(), 3u);

  std::map<std::string, std::string> texts;  // of each sheet, by the chart's number
  for (const char* number : {"1", "2", "3"}) {
    SCOPED_TRACE(number);
    orvel::e2e::SessionSetup setup;
    setup.options = std::string("--sheet ") + number + " sheet.pdf";
    setup.prepare = [&](const fs::path& work) {
      fs::copy(made.work, work, fs::copy_options::recursive | fs::copy_options::overwrite_existing);
    };
    const orvel::e2e::Session run = orvel::e2e::RunSession(setup);
    EXPECT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(run.err, "");
    EXPECT_EQ(run.out, "");
    std::map<std::string, std::string> after = WorkFiles(run.work);
    ASSERT_TRUE(after.count("sheet.pdf"));
    EXPECT_EQ(after["sheet.pdf"].rfind("%PDF-", 0), 0u);
    after.erase("sheet.pdf");
    FILE* pipe = popen(("pdftotext -raw '" + (run.work / "sheet.pdf").string() + "' -").c_str(), "r");
    char buf[4096];
    for (std::size_t n; pipe != nullptr && (n = std::fread(buf, 1, sizeof buf, pipe)) > 0;) texts[number].append(buf, n);
    if (pipe != nullptr) pclose(pipe);
    for (const auto& [name, bytes] : after) {
      EXPECT_TRUE(before.count(name)) << name << " was made";
      if (before.count(name) && name.rfind("AAA/charts.sqlite", 0) != 0) {
        EXPECT_EQ(bytes, before.at(name)) << name << " changed";
      }
    }
    for (const auto& [name, bytes] : before) EXPECT_TRUE(after.count(name)) << name << " is gone";
    EXPECT_EQ(orvel::archive::OpenChartArchive((run.work / "AAA/charts.sqlite").string(),
                                               orvel::archive::OpenFor::kReading)->List().size(), 3u);
  }
  // Either chart of the combination gives the sheet of both.
  EXPECT_EQ(texts["1"].rfind("Гороскоп: Иванов Пётр\n", 0), 0u) << texts["1"].substr(0, 100);
  EXPECT_EQ(texts["2"].rfind("Совмещение: Иванов и Петров\n", 0), 0u) << texts["2"].substr(0, 100);
  EXPECT_EQ(texts["2"], texts["3"]);
}

}  // namespace

namespace {

// A chart without its birth time (answer 1 at "Известен час рождения?") is
// marked so in the list of charts, as on its sheet; a chart with its time
// is not.
TEST(ChartListMark, AChartWithoutItsBirthTimeIsMarked) {
  orvel::e2e::SessionSetup charts;
  charts.input = "\n1\n1\nБез часа\n1990\n3\n8\n\n\n1\n\n1\n\n1\n\nС часом\n1990\n3\n8\n7.15\n\n1\n\n0\n";
  charts.clock = "2026-01-10 09:09:09";
  const orvel::e2e::Session made = orvel::e2e::RunSession(charts);
  ASSERT_EQ(made.status, 0) << made.err;
  orvel::e2e::SessionSetup list;
  list.options = "--charts";
  list.prepare = [&](const fs::path& work) {
    fs::copy(made.work, work, fs::copy_options::recursive | fs::copy_options::overwrite_existing);
  };
  const orvel::e2e::Session run = orvel::e2e::RunSession(list);
  EXPECT_EQ(run.status, 0) << run.err;
  const std::vector<std::string> lines = orvel::testing::Lines(run.out);
  ASSERT_EQ(lines.size(), 2u) << run.out;
  // Newest first.
  EXPECT_NE(lines[0].find("С часом"), std::string::npos) << lines[0];
  EXPECT_EQ(lines[0].find("время неизвестно"), std::string::npos) << lines[0];
  EXPECT_NE(lines[1].find("Без часа"), std::string::npos) << lines[1];
  EXPECT_NE(lines[1].find("12.00  СОЧИ  (время неизвестно)"), std::string::npos) << lines[1];
}

}  // namespace
