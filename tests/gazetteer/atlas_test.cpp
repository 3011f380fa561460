// The atlas with its committed files: searches in both alphabets and by
// former names, the zone of every atlas town of the former USSR at its own
// position, and the clock the dialogue offers for typed coordinates and
// atlas towns, held against tzdata (zdump -v; Python's zoneinfo through
// tz_offsets.py).
#include "atlas/atlas.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <cmath>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <memory>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include "gazetteer/atlas_loader.h"
#include "gazetteer/atlas_search.h"
#include "gazetteer/clock_rules.h"
#include "selection_session.h"
#include "tz_offsets.h"
#include "state/chart_state.h"
#include "text/cp866.h"

namespace orvel::gazetteer {
namespace {

atlas::Atlas& RealAtlas() {
  static const std::unique_ptr<atlas::Atlas> a =
      atlas::OpenAtlas(ATLAS_DIR "/towns.dat", ATLAS_DIR "/zones.dat");
  return *a;
}

// The atlas in the dialogue for the life of a test.
struct WithAtlas {
  WithAtlas() { UseAtlas(&RealAtlas()); }
  ~WithAtlas() { UseAtlas(nullptr); }
};

int64_t FirstId(const std::string& text) {
  const std::vector<atlas::Town> found = RealAtlas().Search(text, atlas::kMatches);
  return found.empty() ? 0 : found.front().id;
}

TEST(Atlas, SearchesBothAlphabetsFormerNamesAndDiacritics) {
  // GeoNames ids: Almaty 1526384, Saint Petersburg 498817, Yekaterinburg
  // 1486209, Bishkek 1528675, Zürich 2657896, São Paulo 3448439, Sokhumi
  // 611847, Haifa 294801, Chicago 4887398.
  const struct {
    const char* text;
    int64_t id;
  } cases[] = {
      {"алматы", 1526384},    {"Almaty", 1526384},       {"АЛМА-АТА", 1526384}, {"алма ата", 1526384},
      {"Alma-Ata", 1526384},  {"Ленинград", 498817},     {"leningrad", 498817}, {"санкт-петер", 498817},
      {"Свердловск", 1486209}, {"Екатеринбург", 1486209}, {"Фрунзе", 1528675},   {"zurich", 2657896},
      {"Zürich", 2657896},    {"Z?rich", 2657896},       {"sao paulo", 3448439}, {"São Paulo", 3448439},
      {"сухуми", 611847},     {"Сухум", 611847},         {"хайфа", 294801},     {"Haifa", 294801},
      {"чикаго", 4887398},    {"CHICAGO", 4887398},
  };
  for (const auto& c : cases) EXPECT_EQ(FirstId(c.text), c.id) << c.text;
  // ё as е, apostrophes left out.
  EXPECT_EQ(FirstId("Орёл"), FirstId("орел"));
  EXPECT_NE(FirstId("орел"), 0);
  EXPECT_EQ(FirstId("Tolyatti"), FirstId("Tol'yatti"));
  EXPECT_NE(FirstId("tolyatti"), 0);
  EXPECT_TRUE(RealAtlas().Search("xqzxqz", 20).empty());
}

TEST(Atlas, ExactNamesFirstThenTheLargest) {
  const std::vector<atlas::Town> found = RealAtlas().Search("алма", atlas::kMatches);
  ASSERT_GE(found.size(), 3u);
  std::size_t exact = 0;
  while (exact < found.size() && found[exact].exact) ++exact;
  ASSERT_GE(exact, 1u);
  for (std::size_t i = exact; i < found.size(); ++i) EXPECT_FALSE(found[i].exact) << i;
  for (std::size_t i = exact + 1; i < found.size(); ++i) EXPECT_GE(found[i - 1].population, found[i].population) << i;
  EXPECT_EQ(found[exact].id, 1526384);  // Almaty, the largest that begins so
  EXPECT_LE(RealAtlas().Search("а", 100).size(), 100u);
  EXPECT_EQ(RealAtlas().Search("а", atlas::kMatches).size(), atlas::kMatches);
}

// The towns of the file read as the format says, for the tests.
struct FileTown {
  uint32_t id;
  double latitude, longitude;
  uint16_t zone, flags;
};
struct TownsFile {
  std::vector<FileTown> towns;
  std::vector<std::string> zones;
};
TownsFile ReadTownsFile() {
  std::ifstream in(ATLAS_DIR "/towns.dat", std::ios::binary);
  const std::string data((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  const auto u32 = [&](std::size_t at) {
    uint32_t v;
    std::memcpy(&v, data.data() + at, 4);
    return v;
  };
  const auto u16 = [&](std::size_t at) {
    uint16_t v;
    std::memcpy(&v, data.data() + at, 2);
    return v;
  };
  const uint32_t n = u32(8), keys = u32(12), zones = u32(16), folds = u32(20);
  const std::size_t zone_table = 28 + 36 * std::size_t{n} + 8 * std::size_t{keys};
  const std::size_t text = zone_table + 4 * std::size_t{zones} + 8 * std::size_t{folds};
  TownsFile f;
  for (uint32_t i = 0; i < zones; ++i) f.zones.emplace_back(data.c_str() + text + u32(zone_table + 4 * i));
  for (uint32_t i = 0; i < n; ++i) {
    const std::size_t at = 28 + 36 * std::size_t{i};
    f.towns.push_back({u32(at), static_cast<int32_t>(u32(at + 4)) / 1e5, static_cast<int32_t>(u32(at + 8)) / 1e5,
                       u16(at + 16), u16(at + 18)});
  }
  return f;
}

TEST(Atlas, EveryTownOfTheFormerUssrGetsItsOwnZoneAtItsPosition) {
  const TownsFile f = ReadTownsFile();
  ASSERT_GT(f.towns.size(), 25000u);
  int former = 0;
  std::string wrong;
  for (const FileTown& t : f.towns) {
    if (!(t.flags & 1)) continue;
    ++former;
    // As the chart keeps a position: single precision.
    const std::string zone = RealAtlas().ZoneAt(static_cast<float>(t.latitude), static_cast<float>(t.longitude));
    if (zone != f.zones[t.zone]) wrong += std::to_string(t.id) + " " + zone + " " + f.zones[t.zone] + "\n";
  }
  EXPECT_GT(former, 7000);
  EXPECT_EQ(wrong, "");
}

TEST(Atlas, ZonesOfPoints) {
  atlas::Atlas& a = RealAtlas();
  EXPECT_EQ(a.ZoneAt(43.25667, 76.92861), "Asia/Almaty");
  EXPECT_EQ(a.ZoneAt(39.65, 66.96), "Asia/Samarkand");
  EXPECT_EQ(a.ZoneAt(41.3, 69.27), "Asia/Tashkent");
  EXPECT_EQ(a.ZoneAt(50.27961, 127.5405), "Asia/Yakutsk");   // Blagoveshchensk, Amur oblast
  EXPECT_EQ(a.ZoneAt(54.59812, 53.46313), "Europe/Moscow");  // Urussu, Tatarstan
  EXPECT_EQ(a.ZoneAt(55.72156, 54.08293), "Europe/Moscow");  // Aktanysh, Tatarstan
  EXPECT_EQ(a.ZoneAt(54.73, 55.95), "Asia/Yekaterinburg");   // Ufa, Bashkiria
  EXPECT_EQ(a.ZoneAt(43.00697, 40.9893), atlas::kAbkhazia);  // Sukhumi
  EXPECT_EQ(a.ZoneAt(42.5088, 41.8709), "Asia/Tbilisi");     // Zugdidi
  EXPECT_EQ(a.ZoneAt(32.81841, 34.9885), "Asia/Jerusalem");  // Haifa
  EXPECT_EQ(a.ZoneAt(41.85003, -87.65005), "America/Chicago");
  // Open sea: the nautical zones of geo-tz (Etc/GMT+3 from 52.5 to 37.5 west).
  EXPECT_EQ(a.ZoneAt(40, -40), "Etc/GMT+3");
  EXPECT_EQ(a.ZoneAt(-40, 100), "Etc/GMT-7");
  EXPECT_EQ(a.ZoneAt(0, -3), "Etc/GMT");
}

// Files cut short (a broken copy, a full disk): refused with the file's
// name at their first use and at every use after it, never read beyond
// their end.
TEST(Atlas, FilesCutShortAreRefusedAtEveryUse) {
  char dir[] = "/tmp/orvel-atlas-cut-XXXXXX";
  ASSERT_NE(mkdtemp(dir), nullptr);
  const std::string towns = std::string(dir) + "/towns.dat", zones = std::string(dir) + "/zones.dat";
  for (const auto& [from, to] : {std::pair<std::string, std::string>{ATLAS_DIR "/towns.dat", towns},
                                 std::pair<std::string, std::string>{ATLAS_DIR "/zones.dat", zones}}) {
    std::ifstream in(from, std::ios::binary);
    const std::string data((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    std::ofstream(to, std::ios::binary).write(data.data(), static_cast<std::streamsize>(data.size() / 2));
  }
  const std::unique_ptr<atlas::Atlas> a = atlas::OpenAtlas(towns, zones);
  const auto refused = [](const auto& use, const std::string& file) {
    try {
      use();
      ADD_FAILURE() << file << " read";
    } catch (const std::runtime_error& e) {
      EXPECT_NE(std::string(e.what()).find(file + ": damaged"), std::string::npos) << e.what();
    }
  };
  for (int time = 0; time < 2; ++time) {
    refused([&] { a->Search("москва", atlas::kMatches); }, towns);
    refused([&] { a->Plain("Zürich"); }, towns);
    refused([&] { a->ZoneAt(55.75, 37.62); }, zones);
  }
  std::remove(towns.c_str());
  std::remove(zones.c_str());
  rmdir(dir);
}

// --- The clock the dialogue offers --------------------------------------------

float Difference(const std::vector<std::string>& answers, const Date& date, std::string* transcript = nullptr) {
  const Session s = Select(date, answers);
  EXPECT_TRUE(s.consumed_exactly) << answers.front();
  if (transcript) *transcript = s.transcript;
  return chart.greenwich_difference;
}

TEST(AtlasClock, MeasuredCases) {
  WithAtlas with;
  struct Case {
    const char* label;
    std::vector<std::string> answers;
    Date date;
    float difference;  // zdump -v, or the documented rules before 1970
  };
  const std::vector<Case> cases = {
      // Asia/Almaty +06 in winter, +07 in summer (zdump -v); before 1970
      // zone 5 with the decree hour, as the Kazakhstan screen's "6ч".
      {"Almaty typed, code 60, January 1985", {"60", "43.15", "76.56", ""}, {1985, 1, 15, 12}, 6},
      {"Almaty typed, code 60, July 1985", {"60", "43.15", "76.56", ""}, {1985, 7, 15, 12}, 7},
      {"Almaty typed, code 60, 1965", {"60", "43.15", "76.56", ""}, {1965, 7, 15, 12}, 6},
      // Oral (Uralsk) "5ч" on the screen: zone 4 before 1970.
      {"Uralsk typed, code 60, 1965", {"60", "51.14", "51.22", ""}, {1965, 7, 15, 12}, 5},
      // Asia/Samarkand +05 in January 1985, where the Tashkent zone had +06.
      {"Samarkand typed, code 109, January 1985", {"109", "39.39", "66.58", ""}, {1985, 1, 15, 12}, 5},
      {"Tashkent typed, code 109, January 1985", {"109", "41.18", "69.16", ""}, {1985, 1, 15, 12}, 6},
      // Before 1970 the Uzbek screen's table: Tashkent 6, Samarkand 5 from 1930.
      {"Tashkent typed, code 109, 1965", {"109", "41.18", "69.16", ""}, {1965, 1, 15, 12}, 6},
      {"Samarkand typed, code 109, 1965", {"109", "39.39", "66.58", ""}, {1965, 1, 15, 12}, 5},
      // Blagoveshchensk (Amur oblast, no code): Asia/Yakutsk +09 / +10.
      {"Blagoveshchensk typed, code 0, January 1985", {"0", "50.17", "127.32", ""}, {1985, 1, 15, 12}, 9},
      {"Blagoveshchensk typed, code 0, July 1985", {"0", "50.17", "127.32", ""}, {1985, 7, 15, 12}, 10},
      {"Blagoveshchensk typed, code 0, 1965", {"0", "50.17", "127.32", ""}, {1965, 7, 15, 12}, 9},
      // Urussu and Aktanysh lie in Tatarstan, on Moscow's clock.
      {"Urussu typed, code 12, January 1985", {"12", "54.3593", "53.2779", ""}, {1985, 1, 15, 12}, 3},
      {"Aktanysh typed, code 12, January 1985", {"12", "55.4329", "54.0498", ""}, {1985, 1, 15, 12}, 3},
      {"Aktanysh typed, code 12, 1965", {"12", "55.4329", "54.0498", ""}, {1965, 1, 15, 12}, 3},
      {"Ufa typed, code 12, January 1985", {"12", "54.44", "55.57", ""}, {1985, 1, 15, 12}, 5},
      // Asia/Jerusalem: IDT +03 in July 1985, IST +02 in January; before
      // 1880 Haifa's own mean time, 34.9885 degrees east (+2.3326 h).
      {"Haifa typed, code 0, July 1985", {"0", "32.49", "34.5919", ""}, {1985, 7, 15, 12}, 3},
      {"Haifa found, January 1985", {"хайфа", "1", ""}, {1985, 1, 15, 12}, 2},
      {"Haifa found, 1870", {"хайфа", "1", ""}, {1870, 1, 15, 12}, static_cast<float>(34.9885f / 15)},
      // America/Chicago: CDT -05 in July 1985, CST -06 in January; LMT of
      // its own longitude before 18 November 1883.
      {"Chicago typed, code 119", {"119", "", "", "41.51", "-87.39", ""}, {1985, 7, 15, 12}, -5},
      {"Chicago found, January 1985", {"chicago", "1", ""}, {1985, 1, 15, 12}, -6},
      {"Chicago found, 1870", {"chicago", "1", ""}, {1870, 1, 15, 12}, static_cast<float>(-87.65005f / 15)},
      // Berlin at every date: CET +01 in 1900 (zdump -v Europe/Berlin).
      {"Berlin found, 1900", {"berlin", "1", ""}, {1900, 1, 15, 12}, 1},
      // A typed difference still wins.
      {"Almaty found, typed difference", {"алматы", "1", "5"}, {1985, 1, 15, 12}, 5},
  };
  for (const Case& c : cases) EXPECT_NEAR(Difference(c.answers, c.date), c.difference, 1e-4) << c.label;
}

TEST(AtlasClock, AbkhaziaHasOneClockTypedOrPreset) {
  WithAtlas with;
  // Sukhumi: preset 8 of the Georgian screen, typed on it, and found in the
  // atlas; every month from 1960 to 2026.
  for (int year = 1960; year <= 2026; ++year)
    for (int month = 1; month <= 12; ++month) {
      const Date date{static_cast<float>(year), static_cast<float>(month), 15, 12};
      const float preset = Difference({"91", "8"}, date);
      EXPECT_EQ(Difference({"91", "0", "43.00", "41.02", ""}, date), preset) << year << "-" << month;
      EXPECT_EQ(Difference({"сухум", "1", ""}, date), preset) << year << "-" << month;
    }
}

TEST(AtlasClock, RepeatedAndSkippedHoursAreSaidBeforeTheConfirmation) {
  WithAtlas with;
  // zdump -v Europe/Moscow: 26.03.2000 02:00 -> 03:00, 29.10.2000 03:00 -> 02:00.
  std::string said;
  EXPECT_EQ(Difference({"москва", "1", ""}, {2000, 10, 29, 2.30f}, &said), 3);
  EXPECT_NE(said.find(cp866::ToUtf8(SwitchNightNote(LocalReading::kRepeated, 4, 3)) + "\nРазница с Гринвичем: 3"),
            std::string::npos)
      << said;
  EXPECT_NE(said.find("разница 4 или 3"), std::string::npos) << said;
  EXPECT_EQ(Difference({"москва", "1", "4"}, {2000, 10, 29, 2.30f}), 4);  // the operator chooses the other
  EXPECT_EQ(Difference({"0", "55.45", "37.37", ""}, {2000, 3, 26, 2.30f}, &said), 3);
  EXPECT_NE(said.find(cp866::ToUtf8(SwitchNightNote(LocalReading::kSkipped)) + "\nРазница с Гринвичем: 3"),
            std::string::npos)
      << said;
  // Chicago, 26.10.1986 01:30 happened twice (CDT -05, then CST -06).
  EXPECT_EQ(Difference({"chicago", "1", ""}, {1986, 10, 26, 1.30f}, &said), -6);
  EXPECT_NE(said.find("разница -5 или -6"), std::string::npos) << said;
}

TEST(AtlasClock, SearchListsMatchesAndEnterSearchesAgain) {
  WithAtlas with;
  // A name, Enter (back to the prompt), another name, its first match.
  const Session s = Select({1985, 1, 15, 12}, {"ленинград", "", "фрунзе", "1", ""});
  ASSERT_TRUE(s.consumed_exactly);
  EXPECT_NE(s.transcript.find(" 1 Санкт-Петербург, Санкт-Петербург, Россия  59.56 30.19  Europe/Moscow"),
            std::string::npos)
      << s.transcript;
  EXPECT_NE(s.transcript.find(" 1 Бишкек, Бишкек, Киргизия  42.52 74.35  Asia/Bishkek"), std::string::npos);
  EXPECT_EQ(chart.atlas_id, 1528675);
  EXPECT_EQ(chart.zone_name, "Asia/Bishkek");
  EXPECT_EQ(chart.greenwich_difference, 6);  // zdump -v Asia/Bishkek: +06 in 1985's winter
  // A number is still a region code, and an answer with no letter and no
  // number is asked again.
  const Session code = Select({1985, 1, 15, 12}, {"-", "6"});
  ASSERT_TRUE(code.consumed_exactly);
  EXPECT_EQ(chart.region_code, 6);
}

TEST(AtlasClock, AReopenedChartTakesItsStoredTownWithoutTheAtlas) {
  // The atlas files gone since the chart was stored: its town is still the
  // one given, not the region code of the number that chose it.
  const std::unique_ptr<atlas::Atlas> gone = atlas::OpenAtlas("/nonexistent/towns.dat", "/nonexistent/zones.dat");
  UseAtlas(gone.get());
  atlas::Town almaty;
  almaty.id = 1526384;
  almaty.name = "Алматы";
  almaty.zone = "Asia/Almaty";
  almaty.latitude = 43.25667;
  almaty.longitude = 76.92861;
  GiveAtlasTown(almaty);
  const Session s = Select({1985, 1, 15, 12}, {"алматы", "1", ""});
  UseAtlas(nullptr);
  ForgetGivenAtlasTowns();
  EXPECT_TRUE(s.consumed_exactly) << s.transcript;
  EXPECT_EQ(chart.atlas_id, 1526384);
  EXPECT_EQ(chart.region_code, 0);
  EXPECT_FLOAT_EQ(chart.latitude, 43.25667f);
  EXPECT_EQ(chart.zone_name, "Asia/Almaty");
  EXPECT_EQ(chart.greenwich_difference, 6);  // zdump -v Asia/Almaty: +06 in January 1985
}

// --- Typed coordinates of the towns of the former USSR against tzdata -------

// Degrees in whole.minutes form to a hundredth of a minute, as typed.
std::string Typed(double degrees) {
  const double a = std::fabs(degrees);
  const int whole = static_cast<int>(a);
  const long hundredths = std::lround((a - whole) * 6000);
  char text[32];
  std::snprintf(text, sizeof text, "%s%d.%04ld", degrees < 0 ? "-" : "", whole + static_cast<int>(hundredths / 6000),
                hundredths % 6000);
  return text;
}

TEST(AtlasClock, TypedTownsOfTheFormerUssrAgreeWithTzdataFrom1970) {
  WithAtlas with;
  const TownsFile f = ReadTownsFile();
  std::vector<const FileTown*> former;
  for (const FileTown& t : f.towns)
    if ((t.flags & 1) && f.zones[t.zone] != atlas::kAbkhazia) former.push_back(&t);
  std::mt19937 random(29);
  std::shuffle(former.begin(), former.end(), random);
  former.resize(400);
  struct Check {
    const FileTown* town;
    Date date;
    float used;
  };
  std::vector<Check> checks;
  std::vector<std::string> queries;
  std::uniform_int_distribution<int> year(1970, 2026), month(1, 12), day(1, 28), hour(0, 23);
  for (const FileTown* t : former)
    for (int k = 0; k < 3; ++k) {
      const Date date{static_cast<float>(year(random)), static_cast<float>(month(random)),
                      static_cast<float>(day(random)), static_cast<float>(hour(random)) + 0.3f};
      checks.push_back({t, date, Difference({"0", Typed(t->latitude), Typed(t->longitude), ""}, date)});
      std::ostringstream q;
      q << f.zones[t->zone] << " " << date.year << " " << date.month << " " << date.day << " "
        << static_cast<int>(date.clock_hhmm) << " 30";
      queries.push_back(q.str());
    }
  const std::vector<float> offsets = OffsetsFromPython(queries);
  ASSERT_EQ(offsets.size(), checks.size());
  std::string wrong;
  for (std::size_t i = 0; i < checks.size(); ++i)
    if (std::fabs(checks[i].used - offsets[i]) > 1e-4f)
      wrong += std::to_string(checks[i].town->id) + " " + queries[i] + ": " + std::to_string(checks[i].used) + "\n";
  EXPECT_EQ(wrong, "");
}

}  // namespace
}  // namespace orvel::gazetteer
