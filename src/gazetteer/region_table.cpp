// The region table and the numbered towns of Ukraine and Georgia.
// Coordinates are in whole.minutes form as the screens print them.
#include "gazetteer/region_table.h"

#include <array>

#include "text/cp866.h"

namespace orvel::gazetteer {

namespace {

using namespace orvel::literals;

constexpr std::optional<float> kKeep{};  // the entry keeps the zone held
constexpr DateRule kCode = DateRule::kCode;
constexpr DateRule k1956 = DateRule::kZoneThreeBeforeDec1956;
constexpr DateRule kBashkiria = DateRule::kBashkiria;
constexpr DateRule kUkraine = DateRule::kUkraine;
constexpr DateRule kAbkhazia = DateRule::kAbkhazia;

constexpr RegionEntry City(int16_t code, float latitude, float longitude, std::optional<float> zone = {},
                           DateRule rule = DateRule::kNone) {
  return {.code = code, .kind = RegionKind::kCity, .latitude = latitude, .longitude = longitude, .zone = zone,
          .rule = rule};
}
constexpr RegionEntry Screen(int16_t code, int16_t lines, std::optional<float> zone = {},
                             DateRule rule = DateRule::kNone) {
  return {.code = code, .kind = RegionKind::kScreen, .zone = zone, .rule = rule, .screen_lines = lines};
}
constexpr RegionEntry Numbered(int16_t code, int16_t lines, std::optional<float> zone, DateRule rule) {
  return {.code = code, .kind = RegionKind::kNumbered, .zone = zone, .rule = rule, .screen_lines = lines};
}
constexpr RegionEntry WithNote(RegionEntry e, std::string_view note, NoteWhen when) {
  e.note = note;
  e.note_when = when;
  return e;
}
constexpr RegionEntry RuleAfterLine(RegionEntry e, int16_t line) {
  e.rule_after_line = line;
  return e;
}
constexpr RegionEntry PresetAfterYear(RegionEntry e, float year) {
  e.preset_after_year = year;
  return e;
}
constexpr RegionEntry WithPausePrompts(RegionEntry e) {
  e.pause_prompts = true;
  return e;
}
constexpr RegionEntry SecondTown(RegionEntry e, std::string_view question, float latitude, float longitude) {
  e.town_question = question;
  e.second_latitude = latitude;
  e.second_longitude = longitude;
  return e;
}

// The lines that four cities print before their place is stored.
constexpr std::string_view kTallinnNote = "Восточноев время (GMT+2) введено 01/05/1921"_cp;
// Riga: EET from 11 May 1926 (zdump -v Europe/Riga).
constexpr std::string_view kRigaNote = "Восточноевp время (GMT+2) введено 11/05/1926"_cp;  // Latin p
constexpr std::string_view kBakuNote = "07 01 1996 02 -04 Азербайджан, сдвиг в 3-ий пояс"_cp;
constexpr std::string_view kTashkentNote = "Летнее время не вводилось с 1992 г."_cp;

// Code, then the preset in whole.minutes (cities) or the line count
// (screens), the zone the entry sets and its date rule; the comment is the
// menu label.
constexpr std::array<RegionEntry, 119> kRegions = {
    City(1, 59.55f, 30.15f),                                  // Сkт-Петербург
    City(2, 56.51f, 60.36f, 4),                               // Екатеринбург
    Screen(3, 14, kKeep, k1956),                              // КРАСНОД КРАЙ
    City(4, 53.54f, 27.34f, kKeep, kCode),                    // Минск
    Screen(5, 3, 4),                                          // ОРЕНБ. ОБЛ
    City(6, 55.45f, 37.35f),                                  // Москва
    PresetAfterYear(City(7, 55.00f, 73.24f, 5, kCode), 1923), // Oмск
    City(8, 53.13f, 45.00f, kKeep, kCode),                    // Пенза
    Screen(9, 3, 3),                                          // АРМЕНИЯ
    City(10, 54.12f, 37.37f, kKeep, kCode),                   // Тула
    City(11, 64.34f, 40.32f),                                 // Архангельск
    Screen(12, 9, kKeep, kBashkiria),                         // TAТАPСТАН БАШКИPИЯ
    City(13, 45.02f, 39.00f, kKeep, k1956),                   // Краснодар
    City(14, 40.11f, 44.30f, 3),                              // Ереван
    City(15, 51.31f, 46.00f, 3, kCode),                       // Cаратов
    City(16, 48.44f, 44.25f, kKeep, kCode),                   // Волгоград
    City(17, 45.03f, 41.59f, kKeep, k1956),                   // Cтаврополь
    City(18, 59.13f, 39.57f, kKeep, kCode),                   // Вологда
    City(19, 47.13f, 39.42f, kKeep, kCode),                   // Ростов-н-Дону
    City(20, 50.26f, 30.31f, kKeep, kCode),                   // Киев
    Screen(21, 4),                                            // ЛЕHИHГP ОБЛ
    Screen(22, 8),                                            // РОСТОВ. ОБЛ
    City(23, 68.59f, 33.07f),                                 // Мурманск
    City(24, 61.46f, 34.23f),                                 // Петрозаводск
    City(25, 61.41f, 50.49f, 3, kCode),                       // Сыктывкар
    City(26, 57.00f, 40.58f),                                 // Иваново
    SecondTown(City(27, 56.38f, 47.52f), "Йошкар-ола = 1   Псков = 2 "_cp, 57.49f, 28.20f),  // Йошкар-ола, Псков
    City(28, 55.10f, 61.24f, 4),                              // Челябинск
    City(29, 58.31f, 31.16f),                                 // Новгород: the town lies at 31 degrees 16 minutes east
    City(30, 54.41f, 20.31f, kKeep, kCode),                   // Калининград
    City(31, 54.32f, 36.16f),                                 // Калуга
    City(32, 53.16f, 34.23f),                                 // Брянск
    City(33, 52.58f, 36.06f),                                 // Орел
    City(34, 56.08f, 47.16f, kKeep, k1956),                   // Чебоксары
    City(35, 54.39f, 39.43f, kKeep, kCode),                   // Рязань
    City(36, 56.08f, 40.23f, kKeep, kCode),                   // Владимир
    City(37, 54.09f, 45.09f, kKeep, k1956),                   // Саранск
    SecondTown(City(38, 42.58f, 47.30f), "Махачкала = 1   Кострома = 2 "_cp, 57.46f, 40.56f),  // Махачкала, Кострома
    City(39, 57.38f, 39.53f),                                 // Ярославль
    City(40, 56.52f, 35.55f),                                 // Тверь
    City(41, 54.48f, 32.02f),                                 // Смоленск
    City(42, 51.44f, 36.11f),                                 // Курск
    City(43, 51.40f, 39.12f, kKeep, kCode),                   // Воронеж
    City(44, 52.43f, 41.26f, kKeep, k1956),                   // Тамбов
    City(45, 53.21f, 83.46f, 6),                              // Барнаул
    City(46, 56.00f, 92.49f, 6),                              // Красноярск
    City(47, 52.37f, 39.37f, kKeep, kCode),                   // Липецк
    City(48, 58.37f, 49.43f, 3, kCode),                       // Киров
    City(49, 46.19f, 44.15f),                                 // Элиста
    City(50, 56.20f, 44.00f, kKeep, k1956),                   // Нижн.Новгор.
    City(51, 55.47f, 49.08f, kKeep, k1956),                   // Казань
    City(52, 53.12f, 50.10f, 3, kCode),                       // Самара
    City(53, 46.22f, 48.03f, 3, kCode),                       // Астрахань
    City(54, 43.28f, 43.37f, kKeep, k1956),                   // Нальчик
    City(55, 43.01f, 44.40f, kKeep, k1956),                   // Владикавказ
    City(56, 43.19f, 45.40f, kKeep, k1956),                   // Грозный
    City(57, 58.00f, 56.13f, 4),                              // Пермь
    City(58, 59.34f, 150.48f, 10),                            // Магадан
    City(59, 54.44f, 55.58f, 4),                              // Уфа
    Screen(60, 20, 4),                                        // КАЗАХСТАH
    City(61, 55.22f, 86.05f, 6),                              // Кемерово
    City(62, 55.02f, 82.56f, 6),                              // Новосибирск
    City(63, 56.29f, 84.57f, 6),                              // Томск
    City(64, 57.09f, 65.30f, 4),                              // Тюмень
    City(65, 52.02f, 113.29f, 8),                             // Чита
    City(66, 51.50f, 107.36f, 7),                             // Улан-Уде
    City(67, 52.19f, 104.18f, 7),                             // Иркутск
    Screen(68, 5, 5),                                         // ОМСКАЯ ОБЛ
    City(69, 62.02f, 129.39f, kKeep, kCode),                  // Якутск
    Screen(70, 2, 6),                                         // НОВОСИБ.OБЛ
    City(71, 48.29f, 135.05f, 9),                             // Хабаровск
    City(72, 43.07f, 131.55f, 9),                             // Владивосток
    City(73, 53.03f, 158.39f, 11),                            // Петроп.-Камч.
    City(74, 46.58f, 142.45f, 9, kCode),                      // Южно-Сах.
    WithNote(City(75, 59.25f, 24.45f, kKeep, kCode), kTallinnNote, NoteWhen::kUpTo1989),  // Таллин
    WithNote(City(76, 56.58f, 24.05f, kKeep, kCode), kRigaNote, NoteWhen::kUpTo1989),  // Рига
    City(77, 54.41f, 25.17f, kKeep, kCode),                   // Вильнюс
    Screen(78, 3, 7),                                         // ИPКУТСКАЯ ОБЛ
    Screen(79, 6, kKeep, k1956),                              // СТАВPОПОЛЬЕ
    Screen(80, 3, 3, kCode),                                  // САРАТОВСКАЯ
    Screen(81, 4, 4),                                         // ПЕPМСКАЯ ОБЛ.
    Screen(82, 3),                                            // ТУЛЬСК ОБЛ
    Screen(83, 6, 6),                                         // КPАСHОЯP KP
    Screen(84, 10, kKeep, kCode),                             // ТЮМЕН.ОБЛ
    Numbered(85, 23, kKeep, kUkraine),                        // УКРАИНА
    City(86, 47.01f, 28.49f, kKeep, kCode),                   // Кишинев
    City(87, 41.41f, 44.51f, 3),                              // Тбилиси
    Screen(88, 14, 4),                                        // СВЕPДЛ. ОБЛ
    WithNote(City(89, 40.23f, 49.52f, 3), kBakuNote, NoteWhen::kAlways),  // Баку
    City(90, 43.16f, 76.56f, 5),                              // Алма-Ата
    Numbered(91, 18, 3, kAbkhazia),                           // ГРУЗИЯ
    City(92, 42.53f, 74.35f, 5),                              // Бишкек
    WithNote(City(93, 41.20f, 69.18f, 5, kCode), kTashkentNote, NoteWhen::kAlways),  // Ташкент
    Screen(94, 6, 3),                                         // САМАРСКАЯ ОБЛ
    City(95, 54.18f, 48.21f, 3, kCode),                       // Ульяновск
    City(96, 56.50f, 53.12f, 3, kCode),                       // Ижевск
    City(97, 37.57f, 58.23f, 4),                              // Ашхабад
    City(98, 55.27f, 65.18f, 4),                              // Курган
    City(99, 51.47f, 55.03f, kKeep, kCode),                   // Оренбург
    City(100, 66.34f, 66.35f, 4),                             // (not in menu)
    City(101, 51.42f, 94.25f, 6),                             // Кызыл
    Screen(102, 4, 6),                                        // КЕМЕPОВ ОБЛ
    Screen(103, 19),                                          // Москов.обл
    Screen(104, 9),                                           // БЕЛАРУСЬ
    Screen(105, 2, 3),                                        // АЗЕРБАЙДЖАН
    Screen(106, 2, 3, kCode),                                 // КОМИ
    Screen(107, 35),                                          // ЕВРОПА
    RuleAfterLine(Screen(108, 38, kKeep, kCode), 7),          // ГЕРМАНИЯ
    Screen(109, 22, 4),                                       // УЗБЕК-АH
    RuleAfterLine(Screen(110, 60, kKeep, kCode), 25),         // ВЕЛИКОБРИТ
    Screen(111, 23, 1),                                       // ФРАНЦИЯ
    Screen(112, 21),                                          // ВСЕ СТОЛИЦЫ
    Screen(113, 4, 3, kCode),                                 // ВОЛГОГР.ОБЛ
    Screen(114, 6, 4),                                        // ЧЕЛЯБ ОБЛ
    City(115, 38.35f, 68.48f, 5),                             // Душанбе
    City(116, 50.36f, 36.34f),                                // Белгород
    City(117, 40.45f, -73.57f, -4),                           // (not in menu)
    Screen(118, 29),                                          // АЗИЯ
    WithPausePrompts(Screen(119, 29)),                        // CШA
};

constexpr std::string_view kKyiv = "Europe/Kyiv";
constexpr std::string_view kTbilisi = "Asia/Tbilisi";

constexpr std::array<NumberedTown, 14> kUkraineTowns = {{
    {.number = 0, .action = TownAction::kManual, .clock_zone = kKyiv},
    {.number = 1, .latitude = 46.12, .longitude = 30.19, .clock_zone = kKyiv},   // Белгород-Днестровский
    {.number = 2, .latitude = 49.14, .longitude = 28.29, .clock_zone = kKyiv},   // Винница
    {.number = 3, .action = TownAction::kCrimea, .clock_zone = "Europe/Simferopol"},           // КРЫМСКАЯ АР
    {.number = 4, .latitude = 48.34, .longitude = 39.20, .zone_three_in_1930 = true, .clock_zone = kKyiv},  // Ворошиловград (Луганск)
    {.number = 5, .latitude = 46.28, .longitude = 30.44, .clock_zone = kKyiv},   // Одесса
    {.number = 6, .latitude = 48.27, .longitude = 34.59, .clock_zone = kKyiv},   // Днепропетровск
    {.number = 7, .action = TownAction::kDnepropetrovsk, .clock_zone = kKyiv},   // ДНЕПРОПЕТРОВСКАЯ ОБЛ.
    {.number = 8, .latitude = 48.00, .longitude = 37.48, .zone_three_in_1930 = true, .clock_zone = kKyiv},  // Донецк
    {.number = 9, .latitude = 49.49, .longitude = 24.01, .clock_zone = kKyiv},   // Львов
    {.number = 10, .latitude = 50.54, .longitude = 34.46, .clock_zone = kKyiv},  // Сумы
    {.number = 11, .latitude = 49.35, .longitude = 34.34, .clock_zone = kKyiv},  // Полтава
    {.number = 12, .latitude = 47.49, .longitude = 35.10, .clock_zone = kKyiv},  // Запорожье
    {.number = 13, .latitude = 50.00, .longitude = 36.15, .clock_zone = kKyiv},  // Харьков
}};

// The Abkhazian towns (1, 2, 8) have no zone: the tz database does not
// describe Abkhazia's clock, and the rules hold there at every date.
constexpr std::array<NumberedTown, 4> kGeorgiaTowns = {{
    {.number = 0, .action = TownAction::kManual, .clock_zone = kTbilisi},
    {.number = 1, .latitude = 42.44, .longitude = 41.28},  // Очамчира
    // Gagra lies at 43 degrees 17 minutes north, 40 degrees 16 minutes east
    // (GeoNames 43.27858, 40.27124).
    {.number = 2, .latitude = 43.17, .longitude = 40.16},  // Гагра
    {.number = 8, .latitude = 43.00, .longitude = 41.02},  // Сухуми
}};

// The zone of each region code in the world's time-zone record (IANA names,
// zone1970.tab of tzdata): a city's own, a screen's by its main city, the
// numbered screens' for typed coordinates. `every_date` marks the foreign
// places, whose clock the record gives for any date, not from 1970 only.
struct CodeZone {
  int16_t code;
  std::string_view zone;
  bool every_date = false;
};

constexpr std::string_view kMoscow = "Europe/Moscow";
constexpr std::string_view kYekaterinburg = "Asia/Yekaterinburg";

constexpr std::array kCodeZones = {
    CodeZone{1, kMoscow},         CodeZone{2, kYekaterinburg},    CodeZone{3, kMoscow},
    CodeZone{4, "Europe/Minsk"},  CodeZone{5, kYekaterinburg},    CodeZone{6, kMoscow},
    CodeZone{7, "Asia/Omsk"},     CodeZone{8, kMoscow},           CodeZone{9, "Asia/Yerevan"},
    CodeZone{10, kMoscow},        CodeZone{11, kMoscow},          CodeZone{13, kMoscow},
    CodeZone{14, "Asia/Yerevan"}, CodeZone{15, "Europe/Saratov"}, CodeZone{16, "Europe/Volgograd"},
    CodeZone{17, kMoscow},        CodeZone{18, kMoscow},          CodeZone{19, kMoscow},
    CodeZone{20, kKyiv},          CodeZone{21, kMoscow},          CodeZone{22, kMoscow},
    CodeZone{23, kMoscow},        CodeZone{24, kMoscow},          CodeZone{25, kMoscow},
    CodeZone{26, kMoscow},        CodeZone{27, kMoscow},          CodeZone{28, kYekaterinburg},
    CodeZone{29, kMoscow},        CodeZone{30, "Europe/Kaliningrad"}, CodeZone{31, kMoscow},
    CodeZone{32, kMoscow},        CodeZone{33, kMoscow},          CodeZone{34, kMoscow},
    CodeZone{35, kMoscow},        CodeZone{36, kMoscow},          CodeZone{37, kMoscow},
    CodeZone{38, kMoscow},        CodeZone{39, kMoscow},          CodeZone{40, kMoscow},
    CodeZone{41, kMoscow},        CodeZone{42, kMoscow},          CodeZone{43, kMoscow},
    CodeZone{44, kMoscow},        CodeZone{45, "Asia/Barnaul"},   CodeZone{46, "Asia/Krasnoyarsk"},
    CodeZone{47, kMoscow},        CodeZone{48, "Europe/Kirov"},   CodeZone{49, kMoscow},
    CodeZone{50, kMoscow},        CodeZone{51, kMoscow},          CodeZone{52, "Europe/Samara"},
    CodeZone{53, "Europe/Astrakhan"}, CodeZone{54, kMoscow},      CodeZone{55, kMoscow},
    CodeZone{56, kMoscow},        CodeZone{57, kYekaterinburg},   CodeZone{58, "Asia/Magadan"},
    CodeZone{59, kYekaterinburg}, CodeZone{61, "Asia/Novokuznetsk"}, CodeZone{62, "Asia/Novosibirsk"},
    CodeZone{63, "Asia/Tomsk"},   CodeZone{64, kYekaterinburg},   CodeZone{65, "Asia/Chita"},
    CodeZone{66, "Asia/Irkutsk"}, CodeZone{67, "Asia/Irkutsk"},   CodeZone{68, "Asia/Omsk"},
    CodeZone{69, "Asia/Yakutsk"}, CodeZone{70, "Asia/Novosibirsk"}, CodeZone{71, "Asia/Vladivostok"},
    CodeZone{72, "Asia/Vladivostok"}, CodeZone{73, "Asia/Kamchatka"}, CodeZone{74, "Asia/Sakhalin"},
    CodeZone{75, "Europe/Tallinn"}, CodeZone{76, "Europe/Riga"},  CodeZone{77, "Europe/Vilnius"},
    CodeZone{78, "Asia/Irkutsk"}, CodeZone{79, kMoscow},          CodeZone{80, "Europe/Saratov"},
    CodeZone{81, kYekaterinburg}, CodeZone{82, kMoscow},          CodeZone{83, "Asia/Krasnoyarsk"},
    CodeZone{84, kYekaterinburg}, CodeZone{85, kKyiv},            CodeZone{86, "Europe/Chisinau"},
    CodeZone{87, kTbilisi},       CodeZone{88, kYekaterinburg},   CodeZone{89, "Asia/Baku"},
    CodeZone{90, "Asia/Almaty"},  CodeZone{91, kTbilisi},         CodeZone{92, "Asia/Bishkek"},
    CodeZone{93, "Asia/Tashkent"}, CodeZone{94, "Europe/Samara"}, CodeZone{95, "Europe/Ulyanovsk"},
    CodeZone{96, "Europe/Samara"}, CodeZone{97, "Asia/Ashgabat"}, CodeZone{98, kYekaterinburg},
    CodeZone{99, kYekaterinburg}, CodeZone{100, kYekaterinburg},  CodeZone{101, "Asia/Krasnoyarsk"},
    CodeZone{102, "Asia/Novokuznetsk"}, CodeZone{103, kMoscow},   CodeZone{104, "Europe/Minsk"},
    CodeZone{105, "Asia/Baku"},   CodeZone{106, kMoscow},         CodeZone{108, "Europe/Berlin", true},
    CodeZone{109, "Asia/Tashkent"}, CodeZone{110, "Europe/London", true}, CodeZone{111, "Europe/Paris", true},
    CodeZone{113, "Europe/Volgograd"}, CodeZone{114, kYekaterinburg}, CodeZone{115, "Asia/Dushanbe"},
    CodeZone{116, kMoscow},       CodeZone{117, "America/New_York", true},
};

// The codes of the 1982 list (region_table.h) whose every place lies in a
// listed region: 3 and 13 Krasnodar krai (Adygea and its towns then part of
// it), 8 Penza, 11 Arkhangelsk, 17 and 79 Stavropol krai (with Cherkessk), 18
// Vologda, 19 and 22 Rostov, 25 and 106 Komi, 26 Ivanovo, 34 Cheboksary, 35
// Ryazan, 36 Vladimir, 37 Saransk, 39 Yaroslavl, 43 Voronezh, 44 Tambov, 47
// Lipetsk, 49 Elista, 50 Gorky, 51 Kazan, 54 Nalchik, 55 Vladikavkaz
// (Ordzhonikidze), 56 Grozny, 64 and 84 Tyumen, 100 Salekhard (Tyumen
// oblast). 38 is Makhachkala (Dagestan) or Kostroma, both listed.
constexpr int16_t kWinter1981Codes[] = {3,  8,  11, 13, 17, 18, 19, 22, 25, 26, 34, 35, 36, 37,  38,
                                        39, 43, 44, 47, 49, 50, 51, 54, 55, 56, 64, 79, 84, 100, 106};

}  // namespace

std::span<const RegionEntry> RegionTable() { return kRegions; }

const RegionEntry* FindRegion(float region_code) {
  for (const RegionEntry& entry : kRegions)
    if (region_code == static_cast<float>(entry.code)) return &entry;
  return nullptr;
}

std::span<const NumberedTown> UkraineTowns() { return kUkraineTowns; }
std::span<const NumberedTown> GeorgiaTowns() { return kGeorgiaTowns; }

const NumberedTown* FindTown(std::span<const NumberedTown> towns, float town_number) {
  for (const NumberedTown& town : towns)
    if (town_number == static_cast<float>(town.number)) return &town;
  return nullptr;
}

bool InBashkiria(float longitude) { return longitude > 53.46f; }

PlaceZone ZoneOfPlace(float region_code, float town_number, float longitude) {
  if (region_code == 0) return {kMoscow};
  if (region_code == 12) return {InBashkiria(longitude) ? kYekaterinburg : kMoscow};
  if (region_code == 85 || region_code == 91) {
    if (const NumberedTown* town = FindTown(region_code == 85 ? UkraineTowns() : GeorgiaTowns(), town_number))
      return {town->clock_zone};
  }
  for (const CodeZone& entry : kCodeZones)
    if (region_code == static_cast<float>(entry.code)) return {entry.zone, entry.every_date};
  return {};
}

bool InWinter1981List(float region_code, float town_number, float longitude) {
  if (region_code == 12) return !InBashkiria(longitude);  // Tatarstan
  if (region_code == 27) return town_number == 1;          // Yoshkar-Ola (Mari), not Pskov
  for (const int16_t code : kWinter1981Codes)
    if (region_code == static_cast<float>(code)) return true;
  return false;
}

std::string_view CountryOfPlace(float region_code, float town_number) {
  struct CodeCountry {
    int16_t code;
    std::string_view country;
  };
  static constexpr std::string_view kBelarus = "Беларусь"_cp, kArmenia = "Армения"_cp, kUkraine = "Украина"_cp,
                                    kGeorgia = "Грузия"_cp, kAzerbaijan = "Азербайджан"_cp,
                                    kKazakhstan = "Казахстан"_cp, kUzbekistan = "Узбекистан"_cp, kUsa = "США"_cp;
  static constexpr CodeCountry kOthers[] = {
      {4, kBelarus},     {104, kBelarus},  {9, kArmenia},       {14, kArmenia},
      {20, kUkraine},    {85, kUkraine},   {86, "Молдова"_cp},   {87, kGeorgia},
      {91, kGeorgia},    {89, kAzerbaijan}, {105, kAzerbaijan}, {60, kKazakhstan},
      {90, kKazakhstan}, {92, "Киргизия"_cp}, {93, kUzbekistan}, {109, kUzbekistan},
      {97, "Туркмения"_cp}, {115, "Таджикистан"_cp}, {75, "Эстония"_cp}, {76, "Латвия"_cp},
      {77, "Литва"_cp},  {108, "Германия"_cp}, {110, "Великобритания"_cp}, {111, "Франция"_cp},
      {117, kUsa},       {119, kUsa},
  };
  if (FindRegion(region_code) == nullptr) return {};
  if (region_code == 107 || region_code == 112 || region_code == 118) return {};
  if (region_code == 85 && town_number == 3) return {};
  if (region_code == 91 && (town_number == 1 || town_number == 2 || town_number == 8)) return {};
  for (const CodeCountry& entry : kOthers)
    if (region_code == static_cast<float>(entry.code)) return entry.country;
  return "Россия"_cp;
}

}  // namespace orvel::gazetteer
