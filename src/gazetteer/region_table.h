// The gazetteer as data: what each region code of the menu selects.
//
// A city carries its preset coordinates in whole.minutes form (59.55 is
// 59 degrees 55 minutes; south and west negative), converted to decimal
// degrees when the preset is taken. A screen is a list of towns that the
// operator reads before typing the coordinates in. Ukraine and Georgia are
// numbered screens: some towns carry a number that takes their preset.
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string_view>

#include "gazetteer/zone_record.h"

namespace orvel::gazetteer {

enum class RegionKind : uint8_t { kCity, kScreen, kNumbered };

// The dated rule an entry applies after its own zone (see clock_rules.h).
enum class DateRule : uint8_t {
  kNone,
  kCode,                    // CodeZoneRule of the entry's code
  kZoneThreeBeforeDec1956,  // ZoneThreeBeforeDec1956
  kBashkiria,               // BashkiriaZoneRule, once the longitude is typed
  kUkraine,                 // UkraineShiftRules after the town number
  kAbkhazia,                // AbkhaziaZoneRules for the numbered Abkhazian towns
};

// When a city prints its note line before the place is stored.
enum class NoteWhen : uint8_t { kNever, kAlways, kUpTo1989 };

struct RegionEntry {
  int16_t code = 0;
  RegionKind kind = RegionKind::kCity;
  float latitude = 0;   // city preset, whole.minutes, north positive
  float longitude = 0;  // city preset, whole.minutes, east positive
  std::optional<float> zone{};  // zone set by the entry; none keeps the zone held
  DateRule rule = DateRule::kNone;
  int16_t screen_lines = 0;     // lines of the screen (screens and numbered screens)
  int16_t rule_after_line = 0;  // a screen's rule runs after this line; 0 = after the last
  std::string_view note{};      // CP866
  NoteWhen note_when = NoteWhen::kNever;
  // The preset applies only to birth years after this one (Omsk: 1923).
  std::optional<float> preset_after_year{};
  bool pause_prompts = false;  // the United States screen asks the pause prompts
  // Two towns under one code (27 and 38): the question that tells them apart
  // (answer 1 the preset above, 2 this town) and the second town's preset.
  std::string_view town_question{};  // CP866
  float second_latitude = 0;         // whole.minutes
  float second_longitude = 0;        // whole.minutes
};

// Every entry, in code order (codes 1 to 119).
std::span<const RegionEntry> RegionTable();

// The entry of a region code compared exactly; nullptr when the code selects
// nothing (0, negative, fractional, above 119).
const RegionEntry* FindRegion(float region_code);

// What a number typed on a numbered screen does.
enum class TownAction : uint8_t {
  kPreset,          // take the town's coordinates
  kManual,          // type the coordinates in
  kCrimea,          // Ukraine 3: the Crimea lines, then manual entry
  kDnepropetrovsk,  // Ukraine 7: the Dnepropetrovsk region lines, then manual entry
};

struct NumberedTown {
  int16_t number = 0;
  TownAction action = TownAction::kPreset;
  float latitude = 0;   // whole.minutes
  float longitude = 0;  // whole.minutes
  bool zone_three_in_1930 = false;  // Lugansk and Donetsk
  std::string_view clock_zone{};    // in the time-zone record; empty for Abkhazia
};

std::span<const NumberedTown> UkraineTowns();
std::span<const NumberedTown> GeorgiaTowns();

// The town of a typed number, compared exactly; nullptr when the number is
// not listed (nothing is set then).
const NumberedTown* FindTown(std::span<const NumberedTown> towns, float town_number);

// Region 12 shows Tatarstan and Bashkiria on one screen: a typed longitude
// east of 53.46 degrees (between Urussu, 53 degrees 27 minutes, in Tatarstan
// and Oktyabrsky, 53 degrees 28 minutes, in Bashkiria) is Bashkiria, on the
// clock of Yekaterinburg (zone 4); the rest is Tatarstan, on Moscow's.
bool InBashkiria(float longitude);

// The zone in the world's time-zone record of the place a selection reached:
// a city's own, a screen's by its main city, a numbered town's (the screen's
// for a number that is not listed), typed coordinates of code 0 on Moscow's
// clock, and region 12 by the republic of the typed longitude. None for the
// screens that span several zones (60, 107, 112, 118, 119), for Abkhazia and
// for codes that select nothing.
PlaceZone ZoneOfPlace(float region_code, float town_number, float longitude);

// The places of the regions that a February 1982 newspaper listed as kept
// on summer time through the winter of 1981/82 (quoted in tzdata's notes on
// Russia): the ASSRs of Dagestan, Kabardino-Balkaria, Kalmykia, Komi, Mari,
// Mordovia, North Ossetia, Tatarstan, Chechnya-Ingushetia and Chuvashia, the
// Krasnodar and Stavropol krais, and the oblasts of Arkhangelsk, Vladimir,
// Vologda, Voronezh, Gorky, Ivanovo, Kostroma, Lipetsk, Penza, Rostov,
// Ryazan, Tambov, Tyumen and Yaroslavl. Region 12 by the republic of the
// typed longitude, 27 by the town chosen (Yoshkar-Ola, not Pskov).
bool InWinter1981List(float region_code, float town_number, float longitude);

// The country (CP866, its name of today) of the place a selection reached:
// of a city or a screen of one country, of a numbered town. Empty where the
// menu's entry spans several countries (Europe, Asia, the capitals), for
// typed coordinates of code 0, for the Crimea (Ukraine's town 3) and the
// Abkhazian towns, whose country is disputed, and for codes that select
// nothing.
std::string_view CountryOfPlace(float region_code, float town_number);

// The default town (Sochi, Krasnodar krai) and the present moment.
inline constexpr PlaceZone kDefaultTownZone{"Europe/Moscow"};
inline constexpr bool kDefaultTownInWinter1981List = true;
inline constexpr float kDefaultTownRegion = 3;  // the region code of the default town's krai

}  // namespace orvel::gazetteer
