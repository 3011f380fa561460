// The place selection as the operator meets it: scripted sessions through
// PlaceSelection, from the region menu to the settled Greenwich difference.
#include "gazetteer/place_selection.h"

#include <gtest/gtest.h>

#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "console/console.h"
#include "gazetteer/clock_rules.h"
#include "gazetteer/region_menu.h"
#include "gazetteer/region_table.h"
#include "gazetteer/town_screens.h"
#include "scripted_console.h"
#include "selection_session.h"
#include "state/chart_state.h"
#include "text/cp866.h"

namespace orvel::gazetteer {
namespace {

constexpr char kCodePrompt[] = " ВВЕДИТЕ КОД, ЗАТЕМ <ENTER> ";
constexpr char kTownPrompt[] = " НАЖМИТЕ ЦИФРЫ, СООТВЕТСТВУЮЩИЕ ГОРОДУ, ЗАТЕМ < ENTER > ";
constexpr char kLatitudePrompt[] = "Широта ? ";
constexpr char kLongitudePrompt[] = "Дoлгoта ? ";  // Latin o
constexpr char kConfirmPrompt[] = "< ENTER >( или введите:) ? ";

bool Contains(const std::string& text, const std::string& part) { return text.find(part) != std::string::npos; }

// What a list of CP866 lines looks like in the transcript: each line ended,
// a line longer than 80 columns continued on the next row.
std::string ScreenImage(ScreenLines lines) {
  std::string image;
  for (const std::string_view line : lines) {
    for (std::size_t at = 0; at < line.size(); at += console::kColumns) {
      if (at > 0) image += '\n';
      image += cp866::ToUtf8(line.substr(at, console::kColumns));
    }
    image += '\n';
  }
  return image;
}

// The transcript after the answer to the region prompt.
std::string AfterCode(const Session& s, const std::string& code) {
  const std::string mark = std::string(kCodePrompt) + code + "\n";
  const std::size_t at = s.transcript.find(mark);
  return at == std::string::npos ? std::string() : s.transcript.substr(at + mark.size());
}

const Date k15Jan1985{1985, 1, 15, 12};
const Date k15Jun1985{1985, 6, 15, 10};

// --- The region menu --------------------------------------------------------

TEST(RegionMenu, LinesAndPrompt) {
  const Session s = Select(k15Jan1985, {"6"});
  ASSERT_TRUE(s.consumed_exactly);
  // 23 lines with their line ends, the 24th followed directly by the prompt.
  std::string expected;
  const auto lines = RegionMenuLines();
  ASSERT_EQ(lines.size(), 24u);
  for (std::size_t i = 0; i < 23; ++i) expected += cp866::ToUtf8(lines[i]) + "\n";
  expected += cp866::ToUtf8(lines[23]) + kCodePrompt + "6\n";
  EXPECT_EQ(s.transcript.substr(0, expected.size()), expected);
  EXPECT_EQ(cp866::ToUtf8(lines[23]), "ГЕРМАНИЯ    108 КРАСНОД КРАЙ 3 Псков  27 Томск 63");
}

TEST(RegionMenu, LatinLookAlikesAreKeptByteForByte) {
  const auto lines = RegionMenuLines();
  // CP866 bytes: Т 0x92, А 0x80, С 0x91, Н 0x8D, Ш 0x98, т 0xE2; Latin T A P k C.
  EXPECT_TRUE(Contains(std::string(lines[0]), "\x54\x41\x92\x80\x50\x91\x92\x80\x8D"));  // TAТАPСТАН
  EXPECT_TRUE(Contains(std::string(lines[10]), "\x91\x6B\xE2"));                       // Сkт
  EXPECT_TRUE(Contains(std::string(lines[19]), "\x43\x98\x41"));                       // CШA
  for (std::size_t i = 0; i < 23; ++i) EXPECT_EQ(lines[i].size(), 77u) << "menu line " << i + 1;
  EXPECT_EQ(lines[23].size(), 49u);
}

TEST(RegionMenu, EveryShownCodeHasAnEntryAndEveryEntryIsShownOrHidden) {
  // The codes are read off the menu text itself, so the table and the menu
  // cannot drift apart; 100 and 117 are accepted without being shown.
  std::set<int> shown;
  for (const std::string_view line : RegionMenuLines()) {
    std::istringstream words{std::string(line)};
    for (std::string word; words >> word;)
      if (word.find_first_not_of("0123456789") == std::string::npos) shown.insert(std::stoi(word));
  }
  std::set<int> hidden;
  for (const RegionEntry& entry : RegionTable())
    if (!shown.contains(entry.code)) hidden.insert(entry.code);
  EXPECT_EQ(hidden, (std::set<int>{100, 117}));
  for (const int code : shown) EXPECT_NE(FindRegion(static_cast<float>(code)), nullptr) << code;
  EXPECT_EQ(RegionTable().size(), 119u);
}

// --- Cities ------------------------------------------------------------------

struct Place {
  float latitude, longitude, zone_hours, clock_shift_hours, greenwich_difference;
};

void ExpectPlace(const Place& p, const std::string& label) {
  EXPECT_NEAR(chart.latitude, p.latitude, 1e-4) << label;
  EXPECT_NEAR(chart.longitude, p.longitude, 1e-4) << label;
  EXPECT_EQ(chart.zone_hours, p.zone_hours) << label;
  EXPECT_EQ(chart.clock_shift_hours, p.clock_shift_hours) << label;
  EXPECT_EQ(chart.greenwich_difference, p.greenwich_difference) << label;
}

TEST(CityEntries, DocumentedPlaces) {
  struct Case {
    std::string label;
    Date date;
    std::vector<std::string> answers;
    Place place;
  };
  // Documented: Moscow 55.45 / 37.35 gives 55.75 / 37.5833 in zone 2, with
  // difference 4 in summer 1985 and 3 in winter; code 117 lies at -73.95 in
  // zone -4; Belgorod (116) keeps zone 2 and the Soviet shift.
  const std::vector<Case> cases = {
      {"Moscow, winter 1985", k15Jan1985, {"6"}, {55.75f, 37.58333f, 2, 1, 3}},
      {"Moscow, summer 1985", k15Jun1985, {"6"}, {55.75f, 37.58333f, 2, 2, 4}},
      {"code 27, Yoshkar-Ola", k15Jan1985, {"27", "1"}, {56.63333f, 47.86667f, 2, 1, 3}},
      {"code 117", k15Jun1985, {"117"}, {40.75f, -73.95f, -4, 0, -4}},
      {"Belgorod, summer 1985", k15Jun1985, {"116"}, {50.6f, 36.56667f, 2, 2, 4}},
      {"Riga 1995", {1995, 1, 15, 12}, {"76"}, {56.96667f, 24.08333f, 1, 1, 2}},
      {"Riga 1985", k15Jan1985, {"76"}, {56.96667f, 24.08333f, 2, 1, 3}},
      {"Omsk 1950", {1950, 1, 15, 12}, {"7"}, {55.0f, 73.4f, 5, 1, 6}},
      // The Russian reforms (zdump -v Europe/Moscow: +04 all year from
      // 27.03.2011, +03 from 26.10.2014); Riga's clock did not follow them.
      {"Moscow, winter 2012", {2012, 1, 15, 12}, {"6"}, {55.75f, 37.58333f, 2, 2, 4}},
      {"Moscow, summer 2015", {2015, 6, 15, 12}, {"6"}, {55.75f, 37.58333f, 2, 1, 3}},
      {"Riga, summer 2015", {2015, 6, 15, 12}, {"76"}, {56.96667f, 24.08333f, 1, 2, 3}},
  };
  for (const Case& c : cases) {
    const Session s = Select(c.date, c.answers);
    EXPECT_TRUE(s.consumed_exactly) << c.label;
    ExpectPlace(c.place, c.label);
    EXPECT_EQ(chart.place_memory[89], chart.longitude) << c.label;
  }
}

TEST(CityEntries, RulesWhereTheRecordIsSilent) {
  // Before 1970, on the screens of several zones and in Abkhazia the
  // documented rules give the difference (zone plus decree and summer
  // hours); Uzbekistan and Dushanbe keep decree time there, as Tashkent and
  // Dushanbe had it (zdump -v: +05 to +06 on 21.06.1930).
  struct Case {
    std::string label;
    Date date;
    std::vector<std::string> answers;
    float zone, difference;
  };
  const std::vector<Case> cases = {
      {"Uzbekistan 1965", {1965, 1, 15, 12}, {"109", "41.20", "69.18", ""}, 4, 5},
      {"Dushanbe 1965", {1965, 1, 15, 12}, {"115"}, 5, 6},
      {"Dushanbe 1925", {1925, 1, 15, 12}, {"115"}, 5, 5},  // no decree time before 1930
      {"Tashkent 1965", {1965, 1, 15, 12}, {"93"}, 5, 6},
      {"Syktyvkar 1965", {1965, 1, 15, 12}, {"25"}, 3, 4},  // zone 3: the rules, not Moscow's record
      {"Komi 1969", {1969, 12, 31, 23.59f}, {"106", "61.41", "50.49", ""}, 3, 4},
      {"Volgograd 1950", {1950, 6, 15, 12}, {"16"}, 3, 4},
      {"Kazakhstan, summer 1985", k15Jun1985, {"60", "43.15", "76.57", ""}, 4, 6},
      {"Asia, 1985", k15Jun1985, {"118", "41.20", "69.18", ""}, 0, 0},
      {"Sukhumi, winter 1985", k15Jan1985, {"91", "8"}, 3, 4},
  };
  for (const Case& c : cases) {
    const Session s = Select(c.date, c.answers);
    ASSERT_TRUE(s.consumed_exactly) << c.label;
    EXPECT_EQ(chart.zone_hours, c.zone) << c.label;
    EXPECT_EQ(chart.greenwich_difference, c.difference) << c.label;
  }
}

TEST(CityEntries, TwoTownsUnderOneCode) {
  struct Case {
    std::vector<std::string> answers;
    float latitude, longitude;  // whole.minutes: the region table, and GeoNames for Pskov and Kostroma
    int questions;
  };
  // The menu names two towns for 27 and for 38; the question after the code
  // tells them apart (1 or 2, anything else asked again). All four keep
  // Moscow's clock.
  const std::vector<Case> cases = {
      {{"27", "1"}, 56.38f, 47.52f, 1},  {{"27", "2"}, 57.49f, 28.20f, 1},
      {{"38", "1"}, 42.58f, 47.30f, 1},  {{"38", "2"}, 57.46f, 40.56f, 1},
      {{"27", "", "3", "1.5", "2"}, 57.49f, 28.20f, 4},
  };
  for (const Case& c : cases) {
    const Session s = Select(k15Jun1985, c.answers);
    const std::string label = c.answers.front() + " then " + c.answers.back();
    ASSERT_TRUE(s.consumed_exactly) << label;
    ExpectPlace({MinutesFormToDecimal(c.latitude), MinutesFormToDecimal(c.longitude), 2, 2, 4}, label);
    EXPECT_EQ(chart.town_number, std::stof(c.answers.back())) << label;
    const std::string question = c.answers.front() == "27" ? "Йошкар-ола = 1   Псков = 2 " : "Махачкала = 1   Кострома = 2 ";
    std::string expected;
    for (std::size_t i = 1; i < c.answers.size(); ++i) expected += question + c.answers[i] + "\n";
    EXPECT_EQ(AfterCode(s, c.answers.front()), expected) << label;
    EXPECT_EQ(static_cast<int>(c.answers.size()) - 1, c.questions);
  }
}

TEST(CityEntries, NoteLines) {
  struct Case {
    std::string code;
    float year;
    std::string note;  // empty: none printed
  };
  // Documented notes: 75 and 76 up to 1989 only, 89 and 93 always.
  const std::string tallinn = "Восточноев время (GMT+2) введено 01/05/1921\n";
  const std::string riga = "Восточноевp время (GMT+2) введено 11/05/1926\n";  // Latin p
  const std::string baku = "07 01 1996 02 -04 Азербайджан, сдвиг в 3-ий пояс\n";
  const std::string tashkent = "Летнее время не вводилось с 1992 г.\n";
  const std::vector<Case> cases = {
      {"75", 1989, tallinn}, {"75", 1990, ""}, {"76", 1985, riga}, {"76", 1995, ""},
      {"89", 1985, baku},    {"89", 2000, baku}, {"93", 1985, tashkent}, {"93", 2000, tashkent},
  };
  for (const Case& c : cases) {
    const Session s = Select({c.year, 1, 15, 12}, {c.code});
    ASSERT_TRUE(s.consumed_exactly);
    EXPECT_EQ(AfterCode(s, c.code), c.note) << c.code << " in " << c.year;
  }
}

TEST(CityEntries, OmskBefore1924IsTypedIn) {
  // Omsk's preset holds only from 1924: an earlier chart asks for the place
  // and shows the difference, instead of computing a chart at whatever
  // coordinates the record held before.
  const Session s = Select({1920, 5, 1, 12}, {"7", "54.59", "73.22", "4.54"}, 10, 20);
  ASSERT_TRUE(s.consumed_exactly);
  EXPECT_TRUE(Contains(AfterCode(s, "7"), kLatitudePrompt));
  EXPECT_NEAR(chart.latitude, 54.98333f, 1e-4);
  EXPECT_NEAR(chart.longitude, 73.36667f, 1e-4);
  EXPECT_EQ(chart.greenwich_difference, 4.54f);
}

TEST(CityEntries, CodesWithoutEntryKeepThePlaceHeld) {
  // Documented: a code that selects nothing changes no coordinate.
  for (const std::string code : {"120", "-1", "6.5", "1000"}) {
    const Session s = Select(k15Jan1985, {code}, 12.5f, 33.25f);
    EXPECT_TRUE(s.consumed_exactly) << code;
    ExpectPlace({12.5f, 33.25f, 2, 1, 3}, code);
  }
}

// --- Numbered screens --------------------------------------------------------

TEST(UkraineScreen, TownsAndSubScreens) {
  {
    // Documented: town 6 gives longitude 34.59 in whole.minutes (34.9833).
    const Session s = Select(k15Jan1985, {"85", "6"});
    ASSERT_TRUE(s.consumed_exactly);
    ExpectPlace({48.45f, 34.98333f, 2, 1, 3}, "Ukraine 6");
    EXPECT_EQ(chart.town_number, 6);
    EXPECT_EQ(chart.ukraine_flag, 1);
    EXPECT_EQ(AfterCode(s, "85"), ScreenImage(UkraineScreen()) + kTownPrompt + "6\n");
  }
  {
    // 1993 from the record (zdump -v Europe/Kyiv): EET +02 in winter, EEST
    // +03 from 28.03 to 26.09.1993.
    Select({1993, 1, 10, 12}, {"85", "13"});
    ExpectPlace({50.0f, 36.25f, 2, 0, 2}, "Kharkov, January 1993");
    Select({1993, 7, 1, 12}, {"85", "13"});
    ExpectPlace({50.0f, 36.25f, 2, 1, 3}, "Kharkov, July 1993");
  }
  {
    // Lugansk in 1930 is in zone 3 (documented town rule).
    Select({1930, 8, 1, 12}, {"85", "4"});
    ExpectPlace({48.56667f, 39.33333f, 3, 1, 4}, "Lugansk 1930");
  }
  {
    // Crimea after 1992: zone 1, the five Crimea lines, then manual entry;
    // the offered difference is the record's (zdump -v Europe/Simferopol:
    // MSK +03 on 10.01.1995).
    const Session s = Select({1995, 1, 10, 12}, {"85", "3", "44.36", "33.32", ""});
    ASSERT_TRUE(s.consumed_exactly);
    EXPECT_EQ(chart.zone_hours, 1);
    const std::string after = AfterCode(s, "85");
    EXPECT_TRUE(Contains(after, std::string(kTownPrompt) + "3\n" + ScreenImage(CrimeaLines()) + kLatitudePrompt));
    EXPECT_EQ(chart.greenwich_difference, 3);
  }
  {
    const Session s = Select(k15Jan1985, {"85", "7", "48.31", "34.33", ""});
    ASSERT_TRUE(s.consumed_exactly);
    EXPECT_TRUE(Contains(AfterCode(s, "85"), std::string(kTownPrompt) + "7\n" + ScreenImage(DnepropetrovskLines()) +
                                                 kLatitudePrompt));
    EXPECT_EQ(chart.greenwich_difference, 3);
  }
  {
    // A number that is not listed keeps the place held.
    const Session s = Select({1997, 7, 15, 12}, {"85", "14"}, 1, 2);
    ASSERT_TRUE(s.consumed_exactly);
    ExpectPlace({1, 2, 2, 1, 3}, "Ukraine 14, July 1997");  // shift 1 (documented 15 July 1997)
  }
}

TEST(GeorgiaScreen, AbkhazianTownsAndOthers) {
  {
    // Documented: town 5 keeps the previous coordinates and zone 3.
    const Session s = Select(k15Jan1985, {"91", "5"}, 12.5f, 33.25f);
    ASSERT_TRUE(s.consumed_exactly);
    ExpectPlace({12.5f, 33.25f, 3, 1, 4}, "Georgia 5");
    EXPECT_EQ(AfterCode(s, "91"), ScreenImage(GeorgiaScreen()) + kTownPrompt + "5\n");
  }
  {
    // Gagra: GeoNames 43.27858 N, 40.27124 E; the preset is 43.17 / 40.16.
    Select(k15Jan1985, {"91", "2"});
    EXPECT_NEAR(chart.latitude, 43.27858f, 1.0f / 60);
    EXPECT_NEAR(chart.longitude, 40.27124f, 1.0f / 60);
    EXPECT_EQ(chart.greenwich_difference, 4);
  }
  {
    // Sukhumi from 24.06.1990 after 2:00 is in zone 2; in December 1996 the
    // shift is 2 (Abkhazia rules).
    Select({1996, 12, 1, 12}, {"91", "8"});
    ExpectPlace({43.0f, 41.03333f, 2, 2, 4}, "Sukhumi 1996");
  }
  {
    // Town 0: manual entry in zone 3.
    const Session s = Select(k15Jan1985, {"91", "0", "41.41", "44.51", ""});
    ASSERT_TRUE(s.consumed_exactly);
    EXPECT_EQ(chart.greenwich_difference, 4);
  }
}

// --- Manual entry and the Greenwich difference --------------------------------

TEST(ManualEntry, RangesAndReasks) {
  struct Case {
    std::vector<std::string> answers;  // after code 0
    float latitude, longitude;
    int latitude_prompts, longitude_prompts;
  };
  // Documented: 55.45 -> 55.75, -33.27 -> -33.45, 90 accepted, 90.01 asked
  // again; -0.12 -> -0.2, 180 accepted, -180.01 asked again. Minutes of 60
  // or more (37.75 would read as 38.25) are asked again, west and south too.
  const std::vector<Case> cases = {
      {{"55.45", "37.35", ""}, 55.75f, 37.58333f, 1, 1},
      {{"-33.27", "-0.12", ""}, -33.45f, -0.2f, 1, 1},
      {{"90.01", "90", "180", ""}, 90.0f, 180.0f, 2, 1},
      {{"-91", "-90.01", "-90", "-180.01", "181", "-180", ""}, -90.0f, -180.0f, 3, 3},
      {{"37.75", "37.60", "37.45", "-37.75", "37.59", ""}, 37.75f, 37.98333f, 3, 2},
  };
  for (const Case& c : cases) {
    std::vector<std::string> answers = {"0"};
    answers.insert(answers.end(), c.answers.begin(), c.answers.end());
    const Session s = Select(k15Jan1985, answers);
    ASSERT_TRUE(s.consumed_exactly) << c.answers[0];
    EXPECT_NEAR(chart.latitude, c.latitude, 1e-4);
    EXPECT_NEAR(chart.longitude, c.longitude, 1e-4);
    EXPECT_EQ(chart.place_memory[89], chart.longitude);
    const std::string after = AfterCode(s, "0");
    int lat = 0, lon = 0;
    for (std::size_t at = 0; (at = after.find(kLatitudePrompt, at)) != std::string::npos; ++at) ++lat;
    for (std::size_t at = 0; (at = after.find(kLongitudePrompt, at)) != std::string::npos; ++at) ++lon;
    EXPECT_EQ(lat, c.latitude_prompts) << c.answers[0];
    EXPECT_EQ(lon, c.longitude_prompts) << c.answers[0];
  }
}

TEST(ManualEntry, NoteAndConfirmationLine) {
  // Region 0, 15 November 1981: zone 2, decree 1, no winter hour for code 0
  // (documented: the line shows 3).
  const Session s = Select({1981, 11, 15, 12}, {"0", "55.45", "37.35", ""});
  ASSERT_TRUE(s.consumed_exactly);
  EXPECT_EQ(AfterCode(s, "0"), std::string(kLatitudePrompt) + "55.45\n" + kLongitudePrompt +
                                   "37.35\n"
                                   "Летнее время вводилось в ночь с последней субботы марта на последнее\n"
                                   "воскресение переводом стрелок часов с 2ч на 3ч\n"
                                   "\n"
                                   "Разница с Гринвичем: 3 " +
                                   kConfirmPrompt + "\n");
  ExpectPlace({55.75f, 37.58333f, 2, 1, 3}, "region 0, November 1981");
  EXPECT_EQ(chart.greenwich_override, 0);
}

TEST(ManualEntry, GreenwichConfirmationAnswers) {
  struct Case {
    std::string code;
    Date date;
    std::vector<std::string> answers;  // at the confirmation prompt
    float offered, difference, override_value;
  };
  // Enter keeps the offered difference; a typed number replaces it, 0
  // included; a difference outside -12 to +14 hours, or no number, is asked
  // again with the line shown anew. Great Britain's offered difference is
  // the record's (zdump -v Europe/London: GMT in January 1950, BST from
  // 16.04 to 22.10.1950 and all through 1940); region 103 is Moscow's clock.
  const std::vector<Case> cases = {
      {"110", {1950, 1, 10, 12}, {""}, 0, 0, 0},
      {"110", {1950, 1, 10, 12}, {"1"}, 0, 1, 1},
      {"110", {1950, 5, 10, 12}, {""}, 1, 1, 0},
      {"110", {1950, 5, 10, 12}, {"0"}, 1, 0, 0},
      {"110", {1940, 5, 10, 12}, {""}, 1, 1, 0},
      {"103", k15Jan1985, {"0"}, 3, 0, 0},
      {"103", k15Jan1985, {"-12"}, 3, -12, -12},
      {"103", k15Jan1985, {"-13", "14.5", "14"}, 3, 14, 14},
      {"103", k15Jan1985, {"три", "2.5"}, 3, 2.5f, 2.5f},
      // Differences this large once sent the engine into endless loops.
      {"103", k15Jan1985, {"1e15", "-3e9", "3e9", "-1"}, 3, -1, -1},
  };
  for (const Case& c : cases) {
    std::vector<std::string> answers = {c.code, "51.31", "-0.07"};
    answers.insert(answers.end(), c.answers.begin(), c.answers.end());
    const Session s = Select(c.date, answers);
    const std::string label = c.code + " answered " + c.answers.back();
    ASSERT_TRUE(s.consumed_exactly) << label;
    EXPECT_EQ(chart.greenwich_difference, c.difference) << label;
    EXPECT_EQ(chart.greenwich_override, c.override_value) << label;
    // The time conversion forms the difference from zone and shift when
    // nothing non-zero was typed: they carry the typed 0 too.
    EXPECT_EQ(chart.zone_hours + chart.clock_shift_hours, c.difference) << label;
    std::string asked;
    for (const std::string& answer : c.answers) {
      std::ostringstream line;
      line << "Разница с Гринвичем: " << c.offered << " " << kConfirmPrompt << answer << "\n";
      asked += line.str();
    }
    EXPECT_TRUE(s.transcript.ends_with(asked)) << label << "\n" << s.transcript;
  }
}

TEST(ManualEntry, WinterOf1981TakesTheRecordAndATypedDifference) {
  // The difference offered in December 1981 is the record's, with no hidden
  // extra hour (zdump -v: Europe/Moscow MSK +03, Europe/Volgograd +04,
  // Europe/London GMT); Europe's screen keeps its rules (0). Where the winter
  // note stands, a typed difference is taken as usual.
  struct Case {
    std::string code;
    std::string typed;
    float difference;
  };
  const std::vector<Case> cases = {{"3", "", 3},   {"3", "4", 4},  {"21", "", 3}, {"110", "", 0},
                                   {"107", "", 0}, {"113", "", 4}, {"0", "", 3}};
  for (const Case& c : cases) {
    const Session s = Select({1981, 12, 15, 12}, {c.code, "45.02", "39.00", c.typed});
    ASSERT_TRUE(s.consumed_exactly) << c.code;
    EXPECT_EQ(chart.greenwich_difference, c.difference) << c.code << " typed " << c.typed;
  }
}

TEST(ManualEntry, TatarstanOrBashkiria) {
  // Region 12 with longitude 58.10 is in zone 4 and the line shows 5 for a
  // date of 1985 outside summer (documented). Ufa (55.58) is Bashkiria too,
  // Kazan (49.07) Tatarstan; from 1992 each republic has its own record
  // (zdump: Asia/Yekaterinburg +05, Europe/Moscow +03 on 15.01.2015).
  struct Case {
    Date date;
    std::string longitude;
    float zone, difference;
  };
  const std::vector<Case> cases = {
      {k15Jan1985, "58.10", 4, 5}, {k15Jan1985, "55.58", 4, 5}, {k15Jan1985, "49.07", 2, 3},
      {{2015, 1, 15, 12}, "55.58", 4, 5}, {{2015, 1, 15, 12}, "49.07", 2, 3},
  };
  for (const Case& c : cases) {
    const Session s = Select(c.date, {"12", "54.44", c.longitude, ""});
    ASSERT_TRUE(s.consumed_exactly) << c.longitude;
    EXPECT_EQ(chart.zone_hours, c.zone) << c.longitude;
    EXPECT_EQ(chart.greenwich_difference, c.difference) << c.longitude << " in " << c.date.year;
  }
}

TEST(ManualEntry, UnitedStatesPausePrompts) {
  {
    // Enter, Enter, then the usual prompts (documented).
    const Session s = Select(k15Jan1985, {"119", "", "", "40.45", "-73.57", "-5"});
    ASSERT_TRUE(s.consumed_exactly);
    EXPECT_TRUE(Contains(AfterCode(s, "119"), ScreenImage(TownScreen(119)) + "Latitude (dd.mm) \nLongitude (dd.mm) ? \n" +
                                                  kLatitudePrompt + "40.45\n"));
    EXPECT_NEAR(chart.latitude, 40.75f, 1e-4);
    EXPECT_NEAR(chart.longitude, -73.95f, 1e-4);
    EXPECT_EQ(chart.greenwich_difference, -5);
  }
  {
    // Values typed at the pause prompts do not survive.
    Select(k15Jan1985, {"119", "10.00", "20.00", "40.45", "-73.57", ""});
    EXPECT_NEAR(chart.latitude, 40.75f, 1e-4);
    EXPECT_NEAR(chart.longitude, -73.95f, 1e-4);
    EXPECT_EQ(chart.greenwich_difference, 0);
  }
  {
    // A latitude beyond 90 at the pause goes straight to the manual entry.
    const Session s = Select(k15Jan1985, {"119", "95", "40.45", "-73.57", ""});
    ASSERT_TRUE(s.consumed_exactly);
    EXPECT_FALSE(Contains(s.transcript, "Longitude"));
  }
}

// --- Every region code --------------------------------------------------------

TEST(EveryRegionCode, ScreensHaveTheirLineCounts) {
  for (const RegionEntry& entry : RegionTable()) {
    if (entry.kind != RegionKind::kScreen) continue;
    EXPECT_EQ(TownScreen(entry.code).size(), static_cast<std::size_t>(entry.screen_lines)) << "screen " << entry.code;
  }
  EXPECT_EQ(UkraineScreen().size(), 23u);
  EXPECT_EQ(GeorgiaScreen().size(), 18u);
  EXPECT_EQ(CrimeaLines().size(), 5u);
  EXPECT_EQ(DnepropetrovskLines().size(), 3u);
  EXPECT_TRUE(TownScreen(6).empty());
}

// Where each code ends on 15 January 1985 at 12:00 (decree time, no summer).
// Source: the region table (whole.minutes, zone column) with the dated zone
// rules for that day; screens, code 0 and Georgia's town 0 take the typed
// 50.00 / 40.00; Ukraine's town 6, Georgia's town 8 (Sukhumi) and the first
// towns of 27 and 38 are taken. Where the record holds (every place in one
// zone) its offset is the difference: Uzbekistan (109, by Tashkent) and
// Dushanbe (115) +06 with decree time (zdump -v Asia/Tashkent,
// Asia/Dushanbe), New York (117) on EST, -5 (zdump -v America/New_York).
struct WalkRow {
  int code;
  float latitude, longitude;  // whole.minutes
  float zone_hours, greenwich_difference;
};

constexpr float kTypedLatitude = 50.00f, kTypedLongitude = 40.00f;
constexpr WalkRow M(int code, float zone, float difference) {
  return {code, kTypedLatitude, kTypedLongitude, zone, difference};
}

const std::vector<WalkRow> kWalk = {
    M(0, 2, 3),
    {1, 59.55f, 30.15f, 2, 3},     {2, 56.51f, 60.36f, 4, 5},    M(3, 2, 3),
    {4, 53.54f, 27.34f, 2, 3},     M(5, 4, 5),                   {6, 55.45f, 37.35f, 2, 3},
    {7, 55.00f, 73.24f, 5, 6},     {8, 53.13f, 45.00f, 2, 3},    M(9, 3, 4),
    {10, 54.12f, 37.37f, 2, 3},    {11, 64.34f, 40.32f, 2, 3},   M(12, 2, 3),
    {13, 45.02f, 39.00f, 2, 3},    {14, 40.11f, 44.30f, 3, 4},   {15, 51.31f, 46.00f, 3, 4},
    {16, 48.44f, 44.25f, 3, 4},    {17, 45.03f, 41.59f, 2, 3},   {18, 59.13f, 39.57f, 2, 3},
    {19, 47.13f, 39.42f, 2, 3},    {20, 50.26f, 30.31f, 2, 3},   M(21, 2, 3),
    M(22, 2, 3),                   {23, 68.59f, 33.07f, 2, 3},   {24, 61.46f, 34.23f, 2, 3},
    {25, 61.41f, 50.49f, 2, 3},    {26, 57.00f, 40.58f, 2, 3},   {27, 56.38f, 47.52f, 2, 3},
    {28, 55.10f, 61.24f, 4, 5},    {29, 58.31f, 31.16f, 2, 3},   {30, 54.41f, 20.31f, 2, 3},
    {31, 54.32f, 36.16f, 2, 3},    {32, 53.16f, 34.23f, 2, 3},   {33, 52.58f, 36.06f, 2, 3},
    {34, 56.08f, 47.16f, 2, 3},    {35, 54.39f, 39.43f, 2, 3},   {36, 56.08f, 40.23f, 2, 3},
    {37, 54.09f, 45.09f, 2, 3},    {38, 42.58f, 47.30f, 2, 3},   {39, 57.38f, 39.53f, 2, 3},
    {40, 56.52f, 35.55f, 2, 3},    {41, 54.48f, 32.02f, 2, 3},   {42, 51.44f, 36.11f, 2, 3},
    {43, 51.40f, 39.12f, 2, 3},    {44, 52.43f, 41.26f, 2, 3},   {45, 53.21f, 83.46f, 6, 7},
    {46, 56.00f, 92.49f, 6, 7},    {47, 52.37f, 39.37f, 2, 3},   {48, 58.37f, 49.43f, 3, 4},
    {49, 46.19f, 44.15f, 2, 3},    {50, 56.20f, 44.00f, 2, 3},   {51, 55.47f, 49.08f, 2, 3},
    {52, 53.12f, 50.10f, 3, 4},    {53, 46.22f, 48.03f, 3, 4},   {54, 43.28f, 43.37f, 2, 3},
    {55, 43.01f, 44.40f, 2, 3},    {56, 43.19f, 45.40f, 2, 3},   {57, 58.00f, 56.13f, 4, 5},
    {58, 59.34f, 150.48f, 10, 11}, {59, 54.44f, 55.58f, 4, 5},   M(60, 4, 5),
    {61, 55.22f, 86.05f, 6, 7},    {62, 55.02f, 82.56f, 6, 7},   {63, 56.29f, 84.57f, 6, 7},
    {64, 57.09f, 65.30f, 4, 5},    {65, 52.02f, 113.29f, 8, 9},  {66, 51.50f, 107.36f, 7, 8},
    {67, 52.19f, 104.18f, 7, 8},   M(68, 5, 6),                  {69, 62.02f, 129.39f, 8, 9},
    M(70, 6, 7),                   {71, 48.29f, 135.05f, 9, 10}, {72, 43.07f, 131.55f, 9, 10},
    {73, 53.03f, 158.39f, 11, 12}, {74, 46.58f, 142.45f, 10, 11}, {75, 59.25f, 24.45f, 2, 3},
    {76, 56.58f, 24.05f, 2, 3},    {77, 54.41f, 25.17f, 2, 3},   M(78, 7, 8),
    M(79, 2, 3),                   M(80, 3, 4),                  M(81, 4, 5),
    M(82, 2, 3),                   M(83, 6, 7),                  M(84, 4, 5),
    {85, 48.27f, 34.59f, 2, 3},    {86, 47.01f, 28.49f, 2, 3},   {87, 41.41f, 44.51f, 3, 4},
    M(88, 4, 5),                   {89, 40.23f, 49.52f, 3, 4},   {90, 43.16f, 76.56f, 5, 6},
    {91, 43.00f, 41.02f, 3, 4},    {92, 42.53f, 74.35f, 5, 6},   {93, 41.20f, 69.18f, 5, 6},
    M(94, 3, 4),                   {95, 54.18f, 48.21f, 3, 4},   {96, 56.50f, 53.12f, 3, 4},
    {97, 37.57f, 58.23f, 4, 5},    {98, 55.27f, 65.18f, 4, 5},   {99, 51.47f, 55.03f, 4, 5},
    {100, 66.34f, 66.35f, 4, 5},   {101, 51.42f, 94.25f, 6, 7},  M(102, 6, 7),
    M(103, 2, 3),                  M(104, 2, 3),                 M(105, 3, 4),
    M(106, 2, 3),                  M(107, 0, 0),                 M(108, 1, 1),
    M(109, 4, 6),                  M(110, 0, 0),                 M(111, 1, 1),
    M(112, 0, 0),                  M(113, 3, 4),                 M(114, 4, 5),
    {115, 38.35f, 68.48f, 5, 6},   {116, 50.36f, 36.34f, 2, 3},  {117, 40.45f, -73.57f, -4, -5},
    M(118, 0, 0),                  M(119, 0, 0),
};

std::vector<std::string> WalkAnswers(int code) {
  std::vector<std::string> answers = {std::to_string(code)};
  if (code == 85) return {"85", "6"};
  if (code == 91) return {"91", "8"};
  if (code == 27 || code == 38) return {std::to_string(code), "1"};
  const RegionEntry* entry = FindRegion(static_cast<float>(code));
  if (code == 0 || entry->kind == RegionKind::kScreen) {
    if (entry != nullptr && entry->pause_prompts) answers.insert(answers.end(), {"", ""});
    answers.insert(answers.end(), {"50.00", "40.00", ""});
  }
  return answers;
}

TEST(EveryRegionCode, ReachesItsPlace) {
  ASSERT_EQ(kWalk.size(), 120u);
  for (int code = 0; code <= 119; ++code) {
    const WalkRow& row = kWalk[static_cast<std::size_t>(code)];
    ASSERT_EQ(row.code, code);
    const Session s = Select(k15Jan1985, WalkAnswers(code), -1, -1);
    const std::string label = "code " + std::to_string(code);
    EXPECT_TRUE(s.consumed_exactly) << label;
    EXPECT_FLOAT_EQ(chart.latitude, MinutesFormToDecimal(row.latitude)) << label;
    EXPECT_FLOAT_EQ(chart.longitude, MinutesFormToDecimal(row.longitude)) << label;
    EXPECT_EQ(chart.zone_hours, row.zone_hours) << label;
    EXPECT_EQ(chart.greenwich_difference, row.greenwich_difference) << label;
    EXPECT_EQ(chart.region_code, code);

    // A screen prints exactly its lines, then the entry prompts follow.
    const RegionEntry* entry = FindRegion(static_cast<float>(code));
    if (entry != nullptr && entry->kind == RegionKind::kScreen) {
      const std::string next = entry->pause_prompts ? "Latitude (dd.mm) " : kLatitudePrompt;
      EXPECT_EQ(AfterCode(s, std::to_string(code)).substr(0, ScreenImage(TownScreen(code)).size() + next.size()),
                ScreenImage(TownScreen(code)) + next)
          << label;
    }
  }
}

// --- The winter of 1981/82 ---------------------------------------------------

// The regions a February 1982 newspaper listed as kept on summer time that
// winter (tzdata's notes on Russia, after Stepan Golosunov), by the codes
// and towns of the gazetteer that lie in them.
const std::set<int> kWinterListCodes = {
    3,  13,      // Krasnodar krai (and Adygea, then part of it)
    17, 79,      // Stavropol krai (and Karachay-Cherkessia)
    11,          // Arkhangelsk oblast
    36,          // Vladimir oblast
    18,          // Vologda oblast
    43,          // Voronezh oblast
    50,          // Gorky oblast (Nizhny Novgorod)
    26,          // Ivanovo oblast
    47,          // Lipetsk oblast
    8,           // Penza oblast
    19, 22,      // Rostov oblast
    35,          // Ryazan oblast
    44,          // Tambov oblast
    64, 84, 100, // Tyumen oblast (100 is Salekhard)
    39,          // Yaroslavl oblast
    25, 106,     // Komi ASSR
    51, 12,      // Tatar ASSR (12 west of Bashkiria)
    34,          // Chuvash ASSR
    37,          // Mordovian ASSR
    49,          // Kalmyk ASSR
    54,          // Kabardino-Balkar ASSR
    55,          // North Ossetian ASSR
    56,          // Chechen-Ingush ASSR
    27,          // town 1: Yoshkar-Ola, Mari ASSR
    38,          // town 1: Makhachkala, Dagestan ASSR; town 2: Kostroma oblast
};

struct WinterPath {
  std::string label;
  std::vector<std::string> answers;
  bool listed;
  bool typed;  // the coordinates typed in: the note before the confirmation
};

std::vector<WinterPath> WinterPaths() {
  std::vector<WinterPath> paths;
  for (int code = 0; code <= 119; ++code) {
    const RegionEntry* entry = FindRegion(static_cast<float>(code));
    const bool typed = code == 0 || (entry != nullptr && entry->kind == RegionKind::kScreen);
    paths.push_back({"code " + std::to_string(code), WalkAnswers(code), kWinterListCodes.contains(code), typed});
  }
  paths.push_back({"Pskov", {"27", "2"}, false, false});
  paths.push_back({"Kostroma", {"38", "2"}, true, false});
  paths.push_back({"Tatarstan, Kazan typed", {"12", "55.47", "49.07", ""}, true, true});
  paths.push_back({"Bashkiria, Ufa typed", {"12", "54.44", "55.58", ""}, false, true});
  paths.push_back({"Ukraine, typed", {"85", "0", "50.26", "30.31", ""}, false, true});
  paths.push_back({"Crimea", {"85", "3", "44.57", "34.06", ""}, false, true});
  paths.push_back({"Georgia, typed", {"91", "0", "41.41", "44.51", ""}, false, true});
  return paths;
}

bool ShowsWinterNote(const Session& s, const WinterPath& path) {
  const std::string note = cp866::ToUtf8(Winter1981Note(path.typed ? NoteBefore::kConfirmation : NoteBefore::kDifferenceLine));
  const std::string other = cp866::ToUtf8(Winter1981Note(path.typed ? NoteBefore::kDifferenceLine : NoteBefore::kConfirmation));
  EXPECT_FALSE(Contains(s.transcript, other)) << path.label;
  if (path.typed) return Contains(s.transcript, note + "\nРазница с Гринвичем:");
  return s.transcript.ends_with(note + "\n");  // the last line before the chart's difference
}

TEST(Winter1981Note, EveryListedPlaceOnEveryPathAndNoOther) {
  // Inside the winter the listed places say it once, each in its place;
  // on the days around it, and at every other place, nothing is said.
  const std::vector<Date> inside = {{1981, 10, 1, 0.30f}, {1981, 12, 15, 12}, {1982, 3, 31, 23.30f}};
  const std::vector<Date> outside = {{1981, 9, 30, 23.30f}, {1982, 4, 1, 0.30f}, {1980, 12, 15, 12}, {1982, 12, 15, 12}};
  for (const WinterPath& path : WinterPaths()) {
    for (const Date& date : inside) {
      const Session s = Select(date, path.answers);
      ASSERT_TRUE(s.consumed_exactly) << path.label;
      EXPECT_EQ(ShowsWinterNote(s, path), path.listed) << path.label << " in " << date.month << "." << date.year << "\n"
                                                       << s.transcript;
    }
    if (!path.listed) continue;
    for (const Date& date : outside) {
      const Session s = Select(date, path.answers);
      EXPECT_FALSE(ShowsWinterNote(s, path)) << path.label << " in " << date.month << "." << date.year;
    }
  }
}

}  // namespace
}  // namespace orvel::gazetteer
