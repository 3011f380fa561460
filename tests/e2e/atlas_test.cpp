// The atlas in the built orvel: a town found by name at the region prompt
// and what the archive keeps of it, --open replaying the stored place even
// when it is no longer what the atlas gives, --charts finding the town's
// name, and orvel --place.
#include <gtest/gtest.h>

#include <SQLiteCpp/SQLiteCpp.h>

#include <filesystem>
#include <string>

#include "archive/chart_archive.h"
#include "session.h"
#include "text/cp866.h"

namespace {

namespace fs = std::filesystem;
using orvel::e2e::RunSession;
using orvel::e2e::Session;
using orvel::e2e::SessionSetup;

constexpr const char* kClock = "2026-01-10 09:09:09";
// A natal chart, 15 January 1985 at 10.30, the place found as "алматы",
// its first match, the offered difference kept; then the mode menu's end.
constexpr const char* kFoundAlmaty = "\n1\n\nАнна\n1985\n1\n15\n10.30\n1\nалматы\n1\n\n";

Session RunAtlasChart(const std::string& input, const std::string& options = "", const fs::path& archive_from = {}) {
  SessionSetup setup;
  setup.input = input;
  setup.clock = kClock;
  setup.options = options;
  if (!archive_from.empty())
    setup.prepare = [archive_from](const fs::path& work) {
      for (const char* suffix : {"", "-wal", "-shm"}) {
        const fs::path file = archive_from / (std::string("AAA/charts.sqlite") + suffix);
        if (fs::exists(file)) fs::copy_file(file, work / "AAA" / file.filename());
      }
    };
  return RunSession(setup);
}

TEST(AtlasSession, AFoundTownIsKeptWithItsAtlasPlaceAndZone) {
  const Session s = RunAtlasChart(kFoundAlmaty);
  EXPECT_EQ(s.status, 1) << s.err;  // the input ends at the mode menu
  // Asia/Almaty: +06 in January 1985 (zdump -v).
  EXPECT_NE(s.out.find(" 1 Алматы, Алматы, Казахстан  43.15 76.56  Asia/Almaty"), std::string::npos) << s.out;
  EXPECT_NE(s.out.find("Разница с Гринвичем: 6 < ENTER >"), std::string::npos) << s.out;
  const auto archive =
      orvel::archive::OpenChartArchive((s.work / "AAA/charts.sqlite").string(), orvel::archive::OpenFor::kReading);
  const auto r = archive->Load(1);
  ASSERT_TRUE(r);
  EXPECT_EQ(r->atlas_id, 1526384);  // GeoNames' Almaty
  EXPECT_EQ(r->atlas_name, "Алматы");
  EXPECT_EQ(r->atlas_region, "Алматы");
  EXPECT_EQ(r->atlas_country, "Казахстан");
  EXPECT_EQ(r->zone_name, "Asia/Almaty");
  EXPECT_NEAR(r->latitude, 43.25667, 1e-4);
  EXPECT_NEAR(r->longitude, 76.92861, 1e-4);
  EXPECT_EQ(r->greenwich_difference, 6);
  EXPECT_EQ(r->place, "Алматы");
  EXPECT_FALSE(r->region_code);

  // --charts finds the town's name.
  const Session listed = RunAtlasChart("", "--charts алмат", s.work);
  EXPECT_EQ(listed.status, 0) << listed.err;
  EXPECT_NE(listed.out.find("Анна"), std::string::npos) << listed.out;
  EXPECT_EQ(RunAtlasChart("", "--charts бишкек", s.work).out, "");
}

TEST(AtlasSession, OpenReplaysTheStoredPlaceWhateverTheAtlasGivesNow) {
  const Session made = RunAtlasChart(kFoundAlmaty);
  // As if the atlas had changed since: the stored place is another one now
  // (Yekaterinburg's position and zone, +05 in January 1985).
  {
    SQLite::Database db((made.work / "AAA/charts.sqlite").string(), SQLite::OPEN_READWRITE);
    db.exec("UPDATE chart SET latitude = 56.8519, longitude = 60.6122, atlas_name = 'Город-проба', "
            "zone_name = 'Asia/Yekaterinburg' WHERE number = 1");
  }
  const Session opened = RunAtlasChart("", "--open 1", made.work);
  EXPECT_EQ(opened.status, 1) << opened.err;
  EXPECT_NE(opened.out.find("Разница с Гринвичем: 5 < ENTER >"), std::string::npos) << opened.out;
  EXPECT_NE(opened.out.find("FI 57  LA 61"), std::string::npos) << opened.out;
  EXPECT_NE(opened.Read("0KM.PRN").find(orvel::cp866::FromUtf8("Город-проба")), std::string::npos);
}

TEST(AtlasSession, AnAbkhazianTownIsReopenedOnAbkhaziasClock) {
  // Sukhumi, 15 January 1985: the Georgian SSR's +04 (zdump -v Asia/Tbilisi),
  // kept with no zone of the record, and the same when reopened.
  const Session made = RunAtlasChart("\n1\n\nАнна\n1985\n1\n15\n10.30\n1\nсухум\n1\n\n");
  EXPECT_NE(made.out.find("Разница с Гринвичем: 4 < ENTER >"), std::string::npos) << made.out;
  const auto archive =
      orvel::archive::OpenChartArchive((made.work / "AAA/charts.sqlite").string(), orvel::archive::OpenFor::kReading);
  const auto r = archive->Load(1);
  ASSERT_TRUE(r);
  EXPECT_EQ(r->atlas_id, 611847);  // GeoNames' Sokhumi
  EXPECT_EQ(r->zone_name, "");
  const Session opened = RunAtlasChart("", "--open 1", made.work);
  EXPECT_NE(opened.out.find("Разница с Гринвичем: 4 < ENTER >"), std::string::npos) << opened.out;
}

TEST(AtlasSession, PlaceOptionPrintsTheMatchesWithTodaysDifference) {
  SessionSetup setup;
  setup.clock = "2026-07-10 09:09:09";
  setup.options = "--place хайфа";
  const Session s = RunSession(setup);
  EXPECT_EQ(s.status, 0) << s.err;
  // Asia/Jerusalem: IDT +03 in July 2026.
  EXPECT_NE(s.out.find(" 1 Хайфа, Хайфский округ, Израиль  32.49 34.59  Asia/Jerusalem  +3"), std::string::npos) << s.out;
  // A name of several words is all of them.
  setup.options = "--place нижний новгород";
  const Session two_words = RunSession(setup);
  EXPECT_EQ(two_words.status, 0) << two_words.err;
  EXPECT_EQ(two_words.out.rfind(" 1 Нижний Новгород, Нижегородская область, Россия", 0), 0u) << two_words.out;
  EXPECT_EQ(two_words.out.find("Тагил"), std::string::npos) << two_words.out;
  setup.options = "--place xqzxqz";
  const Session none = RunSession(setup);
  EXPECT_EQ(none.status, 0);
  EXPECT_EQ(none.out, "");
  EXPECT_NE(none.err.find("no town of the atlas"), std::string::npos) << none.err;
}

TEST(AtlasSession, PlaceOptionGivesAbkhaziaMoscowsClockNow) {
  // Abkhazia keeps Moscow's clock, +3 all year since 26 October 2014.
  SessionSetup setup;
  setup.clock = "2026-07-10 09:09:09";
  setup.options = "--place сухум";
  const Session s = RunSession(setup);
  EXPECT_EQ(s.status, 0) << s.err;
  EXPECT_NE(s.out.find(" 1 Сухум, Абхазия, Грузия  43.00 40.59  Абхазия  +3\n"), std::string::npos) << s.out;
}

}  // namespace
