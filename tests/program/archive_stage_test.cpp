// The archive in the run, in process on a real archive: a chart loaded back
// with nothing shown is the chart state that the dialogue gave.
#include "program/archive_stage.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "archive/chart_archive.h"
#include "program/run_cycle.h"
#include "scratch_directory.h"
#include "scripted_console.h"
#include "state/chart_state.h"
#include "text/cp866.h"

namespace orvel {
namespace {

TEST(ArchiveStage, LoadArchivedChartGivesTheChartStateWithNothingShown) {
  const testing::ScratchDirectory scratch;
  std::filesystem::create_directories("AAA");
  std::filesystem::create_directories("DATA");
  // A combination, its wheel in years, the end: two charts archived.
  const auto typed = testing::RunScripted({"2", "", "Иванов", "2000", "3", "1", "12", "", "1", "Петров", "1990", "3",
                                           "8", "7.15", "", "", "", "0"},
                                          [] { RunProgram(); });
  ASSERT_FALSE(typed.reached_end) << typed.transcript.substr(typed.transcript.size() > 600 ? typed.transcript.size() - 600 : 0);
  const auto archive = archive::OpenChartArchive(kArchiveFile, archive::OpenFor::kReading);
  ASSERT_EQ(archive->List().size(), 2u);
  const archive::ChartRecord first = archive->Load(1).value(), second = archive->Load(2).value();

  for (const archive::ChartRecord& r : {first, second}) {
    bool loaded = false;
    const auto quiet = testing::RunScripted({}, [&] { loaded = LoadArchivedChart(r.number); });
    EXPECT_TRUE(loaded) << r.number;
    EXPECT_EQ(quiet.transcript, "") << "shown while loading chart " << r.number;
    EXPECT_EQ(chart.person_name, cp866::FromUtf8(r.person));
    EXPECT_EQ(chart.jd, r.jd);
    for (std::size_t k = 1; k <= 16; ++k) {
      EXPECT_EQ(chart.point_longitude[k], r.point_longitude[k]) << r.number << " " << k;
      EXPECT_EQ(chart.motion_flag[k], r.motion[k]) << r.number << " " << k;
    }
  }
  // The second chart comes with its first under it.
  EXPECT_EQ(chart.chart_kind, ChartKind::kSecondChart);
  EXPECT_EQ(chart.first_birth_year, first.birth_year);
  EXPECT_EQ(chart.other_chart_longitude[16], first.point_longitude[16]);
  // Loading is no new chart.
  EXPECT_EQ(archive::OpenChartArchive(kArchiveFile, archive::OpenFor::kReading)->List().size(), 2u);

  bool loaded = true;
  testing::RunScripted({}, [&] { loaded = LoadArchivedChart(3); });
  EXPECT_FALSE(loaded);
}

}  // namespace
}  // namespace orvel
