// The town screens as data: the line count of every screen, the 80-column
// screen width, the lines the program has always shown (kept byte for byte,
// Latin look-alike letters included) and the digit groups of every town.
#include "gazetteer/town_screens.h"

#include <gtest/gtest.h>

#include <cctype>
#include <cstdlib>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "text/cp866.h"

namespace orvel::gazetteer {
namespace {

// Screen 85 is the Ukrainian screen, 91 the Georgian one; the two Ukrainian
// sub-screens get the numbers 853 (Crimea, town 3) and 857 (Dnepropetrovsk
// oblast, town 7) here.
ScreenLines Screen(int id) {
  switch (id) {
    case 85: return UkraineScreen();
    case 91: return GeorgiaScreen();
    case 853: return CrimeaLines();
    case 857: return DnepropetrovskLines();
    default: return TownScreen(id);
  }
}

// Line counts of the region table, and of the numbered screens.
struct Count {
  int id;
  std::size_t lines;
};
const std::vector<Count> kCounts = {
    {3, 14}, {5, 3}, {9, 3}, {12, 9}, {21, 4}, {22, 8}, {60, 20}, {68, 5}, {70, 2}, {78, 3}, {79, 6}, {80, 3}, {81, 4}, {82, 3}, {83, 6}, {84, 10}, {88, 14}, {94, 6}, {102, 4}, {103, 19}, {104, 9}, {105, 2}, {106, 2}, {107, 35}, {108, 38}, {109, 22}, {110, 60}, {111, 23}, {112, 21}, {113, 4}, {114, 6}, {118, 29}, {119, 29},
    {85, 23}, {853, 5}, {857, 3}, {91, 18}};

TEST(TownScreens, EveryScreenHasItsLineCount) {
  for (const Count& c : kCounts) EXPECT_EQ(Screen(c.id).size(), c.lines) << "screen " << c.id;
}

TEST(TownScreens, OtherCodesHaveNoScreen) {
  for (int code : {0, 1, 6, 20, 85, 91, 100, 115, 117, 120, -3}) EXPECT_TRUE(TownScreen(code).empty()) << code;
}

// Every line fits the 80-column screen; the one exception is the old
// Georgian line that has always run over and wraps to the next row.
TEST(TownScreens, LinesFitTheScreen) {
  const std::string long_line = cp866::FromUtf8(
      "Цхакая 4216 4205 Цхинвал 4214 4357 Чиатура 4218 4317 Летнее время введено 31.03.1991г в 2 ч");
  for (const Count& c : kCounts) {
    for (std::string_view line : Screen(c.id)) {
      if (line == long_line) continue;
      EXPECT_LE(line.size(), 80u) << "screen " << c.id << ": " << cp866::ToUtf8(line);
      EXPECT_FALSE(line.empty()) << "screen " << c.id;
      EXPECT_NE(line.back(), ' ') << "screen " << c.id << ": " << cp866::ToUtf8(line);
    }
  }
}

// The lines the program has always shown, at their places (screen, index
// from 0, text in UTF-8; the Latin letters in "ЛЕТHЕЕ ВPЕМЯ", "Поpтугалии",
// "Mосковское" are Latin in the original and stay so).
struct Fixed {
  int id;
  std::size_t index;
  const char* text;
};
const std::vector<Fixed> kFixed = {
    {12, 4, " Башкирия: 5ч Баймак 52°35 58°20 Бакалы 55°10 53°48 Бирск 55°25 55°32"},
    {60, 0, "Казахстан Алма-Ата 4315 7657 6ч"},
    {60, 2, "Актюбинск 5ч. 5017 5710 Челкар 4750 5936 Эмба 4850 5808"},
    {70, 0, "Барабинск 5521 7822 Бердск 5447 8302 Искитим 5431 8324 Новос-ск 5502 8255"},
    {70, 1, "Ордынское 54°22 81°56 Сузун 5347 8219"},
    {107, 9, "в Италии. Испании Поpтугалии 4.10.1582  15.10.1582"},
    {107, 26, "Польша 2 Белосток 5307 2311 Быдгощ 5307 1753 Варшава 5211 2058"},
    {108, 7, "ГОД ЛЕТНЕЕ ВРЕМЯ С  ПО                               ВЫЧЕТ ОТ ВРЕМЕНИ РОЖДЕНИЯ"},
    {108, 8, "  1916  30.04 23  01.10  1  1 час       1946  14.04  2  07.10  3  1"},
    {109, 0, "01.05.1924 в 24:00 введены часовые пояса ───┐  │  │  │  │  │  │  │  │  │"},
    {109, 21, "19.01.1992 в России, Казахстане вновь введено декретное время"},
    {110, 0, " ЛЕТHЕЕ ВPЕМЯ"},
    {110, 1, "1916 21.05-01.10 1951 15.04-21.10"},
    {110, 42, "Абердин 5712 -0212 Лондон  5131 -0000"},
    {118, 0, "Афганистан 4.5 Кабул 3429 6912  Бангладеш 6 Дакка 2346 9023"},
    {118, 27, "Шри Ланка 5.5 Коломбо 654 7952"},
    {118, 28, "                             To continue press ENTER 2 times"},
    {119, 0, " Аляска: -9 Анкоридж 6113-150"},
    {119, 27, "Де-Мойн 4132 -9339"},
    {119, 28, "               To continue press ENTER 2 times"},
    {91, 0, "Ахалкалаки 4124 4329 Ахалцихе 4138 43 Богдановка 4118 4335"},
    {91, 15, "Цхакая 4216 4205 Цхинвал 4214 4357 Чиатура 4218 4317 Летнее время введено 31.03.1991г в 2 ч"},
    {91, 16, "В ночь на 29 10 1994 г. стрелки переведены на 1 час вперед, т. е."},
    {91, 17, "Mосковское время отменено."},
};

TEST(TownScreens, FixedLinesStandAtTheirPlaces) {
  for (const Fixed& f : kFixed) {
    const ScreenLines lines = Screen(f.id);
    ASSERT_LT(f.index, lines.size()) << "screen " << f.id;
    EXPECT_EQ(cp866::ToUtf8(lines[f.index]), f.text) << "screen " << f.id << " line " << f.index;
  }
}

// The Latin look-alikes are single bytes below 0x80 in the stored text: the
// H and P of " ЛЕТHЕЕ ВPЕМЯ", the M of "Mосковское", the p of "Поpтугалии".
TEST(TownScreens, LatinLookAlikesSurvive) {
  EXPECT_EQ(TownScreen(110)[0].substr(4, 1), "H");
  EXPECT_EQ(TownScreen(110)[0].substr(9, 1), "P");
  EXPECT_EQ(GeorgiaScreen()[17].substr(0, 1), "M");
  EXPECT_NE(TownScreen(107)[9].find(cp866::FromUtf8("Поpтугалии")), std::string_view::npos);
}

const std::vector<const char*> kUkraine = {
    "Белгород-Днестровский 1  Донецк   8  Николаев 4658 32",
    "Винница          2       Одесса   5",
    "Запоpожье       12       Полтава 11",
    "Львов           9        Ровно 50 37 26 15 Сумы 10",
    "Ворошиловград (Луганск) 4 Тернополь 4933 2535",
    "Днепропетровск   6       Ужгород 4837 2218",
    "Кривой Рог  4755 3321   Хмельницкий 4925 27",
    "ДНЕПРОПЕТРОВСКАЯ ОБЛ. 7  Херсон  4638 3236",
    "Житомир  50 15 28 40    Харьков 13",
    "Ждaнов, Мариуполь 4706 3731 Чернигов 5130 3118",
    "Ивано-Франковск 4856 2443 Черновцы 4818 2556",
    "Кировоград 4830 3218   Черкассы 4926 3204",
    "Краматорск 4842 3733",
    "КРЫМСКАЯ АР   3",
    "Луцк 5045 2520",
    "Bведение летнего вpемени  отмена летн. вр.",
    "1.07.90 2ч   -3 отм декp 30.09.90 3ч -3",
    "31.03.91 2ч  -3          29.09.91 3ч -2",
    "29.03.92 2ч  -3          27.09.92 3ч -2",
    "28.03.93 2ч  -3          26.09.93 3ч -2",
    "27.03.94 2ч  -3          25.09.94 3ч -2",
    "26.03.95 2ч  -3          24.09.95 3ч -2",
    "31.03.96 2ч  -3",
};
const std::vector<const char*> kCrimea = {
    "Алупка 4425 3403 Севастополь 4436 3332 Алушта 4440 3425",
    "Симферополь 4457 3406 Джанкой 4543 3424 Феодосия 4502 3523",
    "Евпатория 4512 3322 Керчь 4521 3628 Красногвардейское 4529 3417 Чеpномоpское",
    "4530 3242 Ялта 4430 3410   29.03.1997 в 2ч введено КИЕВСКОЕ время",
    "27.03.1994 в 2ч введено МОСКОВСКОЕ время",
};
const std::vector<const char*> kDnepropetrovsk = {
    "Днепродзержинск 4831 3433 Кривой Рог 4755 3321 Новомосковск 4838 3514",
    "Никополь 4734 3421 Днепpопетpовск 4827 3459",
    "Павлоград 4831 3552 Синельниково 4819 3531 Марганец 4740 3436",
};

TEST(TownScreens, NumberedScreensAreTheKnownTexts) {
  const struct {
    ScreenLines lines;
    const std::vector<const char*>& text;
  } screens[] = {{UkraineScreen(), kUkraine}, {CrimeaLines(), kCrimea}, {DnepropetrovskLines(), kDnepropetrovsk}};
  for (const auto& s : screens) {
    ASSERT_EQ(s.lines.size(), s.text.size());
    for (std::size_t i = 0; i < s.text.size(); ++i) EXPECT_EQ(cp866::ToUtf8(s.lines[i]), s.text[i]) << i;
  }
  // The Abkhazian towns of the Georgian screen carry their numbers.
  for (const char* numbered : {"Очамчира   1", "Гагра 2", "Сухуми     8"}) {
    bool found = false;
    for (std::string_view line : GeorgiaScreen())
      found = found || cp866::ToUtf8(line).find(numbered) != std::string::npos;
    EXPECT_TRUE(found) << numbered;
  }
}

// Digit groups. A screen line is split at blanks into tokens:
//   - a word has a letter in it (Cyrillic or Latin: "Москва", "4ч.", "(8ч)");
//   - a group is an optional minus and digits ("5545", "-0212", "654",
//     "32"), or degrees and minutes around a degree sign ("52°35"); a token
//     with a minus inside ("6130-150") is two groups;
//   - anything else (dates with dots or colons, "4.5", box drawing) is
//     neither and ends a run.
// Only groups right after a word are read, as a run of consecutive groups
// (not after a word that ends a phrase with a comma or semicolon, as in
// "штатов; 1967-1986"):
//   - 2 groups are latitude and longitude;
//   - 4 groups of at most two digits are degrees and minutes of each
//     ("Житомир  50 15 28 40");
//   - runs of other lengths are not coordinates: a town number
//     ("Сухуми     8"), an hour count ("Польша 2"), a date written with
//     blanks ("29 10 1994"), a table of zones under the years.
// In a group of digits the last two are minutes and the rest degrees; a
// group of one or two digits is whole degrees ("Николаев 4658 32"). Lines
// that start with a number (the summer-time tables) are read from their
// first word only.
struct Group {
  bool negative = false;
  int degrees = 0;
  int minutes = 0;
  bool whole_degrees = false;  // one or two digits, no minutes
};

bool IsLetter(unsigned char b) {
  return std::isalpha(b) || (b >= 0x80 && b <= 0xAF) || (b >= 0xE0 && b <= 0xF7);
}

bool AllDigits(std::string_view s) {
  if (s.empty()) return false;
  for (char c : s)
    if (!std::isdigit(static_cast<unsigned char>(c))) return false;
  return true;
}

std::optional<Group> ParseGroup(std::string_view s) {
  Group g;
  if (!s.empty() && s[0] == '-') {
    g.negative = true;
    s.remove_prefix(1);
  }
  const std::size_t deg = s.find('\xF8');  // the degree sign in CP866
  if (deg != std::string_view::npos) {
    const std::string_view d = s.substr(0, deg), m = s.substr(deg + 1);
    if (!AllDigits(d) || !AllDigits(m)) return std::nullopt;
    g.degrees = std::atoi(std::string(d).c_str());
    g.minutes = std::atoi(std::string(m).c_str());
    return g;
  }
  if (!AllDigits(s) || s.size() > 5) return std::nullopt;
  if (s.size() <= 2) {
    g.degrees = std::atoi(std::string(s).c_str());
    g.whole_degrees = true;
  } else {
    g.degrees = std::atoi(std::string(s.substr(0, s.size() - 2)).c_str());
    g.minutes = std::atoi(std::string(s.substr(s.size() - 2)).c_str());
  }
  return g;
}

// The groups of one token: none when it is not made of groups.
std::vector<Group> TokenGroups(std::string_view token) {
  const std::size_t minus = token.find('-', 1);
  if (minus != std::string_view::npos) {
    auto a = ParseGroup(token.substr(0, minus)), b = ParseGroup(token.substr(minus));
    if (a && b) return {*a, *b};
    return {};
  }
  if (auto g = ParseGroup(token)) return {*g};
  return {};
}

struct Coordinate {
  Group latitude, longitude;
};

// Checks one line; returns the coordinates it holds, and fails for a run
// that cannot be read.
std::vector<Coordinate> LineCoordinates(std::string_view line, const std::string& where) {
  std::vector<std::string_view> tokens;
  for (std::size_t i = 0; i < line.size();) {
    const std::size_t j = std::min(line.find(' ', i), line.size());
    if (j > i) tokens.push_back(line.substr(i, j - i));
    i = j + 1;
  }
  std::vector<Coordinate> out;
  bool after_word = false;
  std::vector<Group> run;
  auto finish = [&] {
    if (run.size() == 2) {
      out.push_back({run[0], run[1]});
    } else if (run.size() == 4) {
      bool short_groups = true;
      for (const Group& g : run) short_groups = short_groups && g.whole_degrees && !g.negative;
      EXPECT_TRUE(short_groups) << where << ": four groups that are not degrees and minutes";
      Group lat{false, run[0].degrees, run[1].degrees, false}, lon{false, run[2].degrees, run[3].degrees, false};
      out.push_back({lat, lon});
    }
    run.clear();
  };
  for (std::string_view t : tokens) {
    bool letter = false;
    for (char c : t) letter = letter || IsLetter(static_cast<unsigned char>(c));
    if (letter) {
      finish();
      after_word = t.back() != ',' && t.back() != ';';
      continue;
    }
    const std::vector<Group> groups = TokenGroups(t);
    if (groups.empty()) {
      finish();
      after_word = false;
      continue;
    }
    if (after_word) run.insert(run.end(), groups.begin(), groups.end());
  }
  finish();
  return out;
}

bool Valid(const Group& g, int limit) {
  return g.minutes < 60 && g.degrees * 60 + g.minutes <= limit * 60;
}

TEST(TownScreens, EveryCoordinateIsDegreesAndMinutes) {
  for (const Count& c : kCounts) {
    std::size_t found = 0;
    const ScreenLines lines = Screen(c.id);
    for (std::size_t i = 0; i < lines.size(); ++i) {
      const std::string where = "screen " + std::to_string(c.id) + " line " + std::to_string(i) + ": " +
                                cp866::ToUtf8(lines[i]);
      for (const Coordinate& xy : LineCoordinates(lines[i], where)) {
        ++found;
        EXPECT_TRUE(Valid(xy.latitude, 90)) << where;
        EXPECT_TRUE(Valid(xy.longitude, 180)) << where;
      }
    }
    // Every screen lists towns (the Ukrainian screen mostly by number).
    EXPECT_GE(found, 1u) << "screen " << c.id;
  }
}

// The reader itself, on the forms the screens use.
TEST(TownScreens, DigitGroupReader) {
  struct Case {
    const char* line;
    std::vector<int> expected;  // latitude and longitude in minutes of arc, signed
  } cases[] = {
      {"Москва 5545 3735", {55 * 60 + 45, 37 * 60 + 35}},
      {"Ордынское 54°22 81°56", {54 * 60 + 22, 81 * 60 + 56}},
      {"Житомир  50 15 28 40    Харьков 13", {50 * 60 + 15, 28 * 60 + 40}},
      {"Николаев 4658 32", {46 * 60 + 58, 32 * 60}},
      {" Аляска: -9 Анкоридж 6130-150", {61 * 60 + 30, -(1 * 60 + 50)}},
      {"Шри Ланка 5.5 Коломбо 654 7952", {6 * 60 + 54, 79 * 60 + 52}},
      {"Абердин 5712 -0212 Лондон  5131 -0000", {57 * 60 + 12, -(2 * 60 + 12), 51 * 60 + 31, 0}},
      {"Сухуми     8 Тбилиси 4141 4450", {41 * 60 + 41, 44 * 60 + 50}},
      {"  1916  01.05  2  30.09  2  1 час       1946  14.04  2  17.10  3  1", {}},
      {"В ночь на 29 10 1994 г. стрелки переведены", {}},
  };
  for (const Case& c : cases) {
    std::vector<int> got;
    for (const Coordinate& xy : LineCoordinates(cp866::FromUtf8(c.line), c.line)) {
      for (const Group& g : {xy.latitude, xy.longitude})
        got.push_back((g.negative ? -1 : 1) * (g.degrees * 60 + g.minutes));
    }
    EXPECT_EQ(got, c.expected) << c.line;
  }
}

}  // namespace
}  // namespace orvel::gazetteer
