#include "gazetteer/place_zone.h"

#include <array>
#include <cmath>

#include "atlas/atlas.h"
#include "console/console.h"
#include "gazetteer/atlas_loader.h"
#include "gazetteer/region_table.h"
#include "gazetteer/zone_record.h"
#include "state/chart_state.h"

namespace orvel::gazetteer {

namespace {

// The zones of the former USSR, with the zone number (Moscow = 2) their
// places had before 1970: the rules of the region code whose city lies in
// the zone, or where no city of the gazetteer does, tzdata's offset of
// 1 January 1969 less the decree hour (Kazakhstan's west 4, as its screen
// gives 5 h with the decree hour; Samarkand 4, as the Uzbek screen's table).
struct SovietZone {
  std::string_view zone;
  int16_t code = 0;  // the city whose rules hold before 1970; 0 none
};

// A city of the gazetteer in each zone where there is one, whose rules held
// there before 1970; 0 for the zones without one.
constexpr std::array<SovietZone, 51> kSovietZones = {{
    {"Europe/Moscow", 6},       {"Europe/Volgograd", 16},  {"Europe/Saratov", 15},
    {"Europe/Samara", 52},      {"Europe/Ulyanovsk", 95},  {"Europe/Astrakhan", 53},
    {"Europe/Kirov", 48},       {"Europe/Kaliningrad", 30}, {"Europe/Minsk", 4},
    {"Europe/Kyiv", 20},        {"Europe/Kiev", 20},       {"Europe/Uzhgorod", 20},
    {"Europe/Zaporozhye", 20},  {"Europe/Simferopol", 20}, {"Europe/Chisinau", 86},
    {"Europe/Riga", 76},        {"Europe/Tallinn", 75},    {"Europe/Vilnius", 77},
    {"Asia/Tbilisi", 87},       {"Asia/Yerevan", 14},      {"Asia/Baku", 89},
    {"Asia/Yekaterinburg", 2},  {"Asia/Omsk", 7},          {"Asia/Novosibirsk", 62},
    {"Asia/Barnaul", 45},       {"Asia/Tomsk", 63},        {"Asia/Novokuznetsk", 61},
    {"Asia/Krasnoyarsk", 46},   {"Asia/Irkutsk", 67},      {"Asia/Chita", 65},
    {"Asia/Yakutsk", 69},       {"Asia/Vladivostok", 72},  {"Asia/Magadan", 58},
    {"Asia/Sakhalin", 74},      {"Asia/Kamchatka", 73},    {"Asia/Almaty", 90},
    {"Asia/Bishkek", 92},       {"Asia/Tashkent", 93},     {"Asia/Dushanbe", 115},
    {"Asia/Ashgabat", 97},      {"Asia/Samarkand", 0},     {"Asia/Qostanay", 0},
    {"Asia/Qyzylorda", 0},      {"Asia/Aqtobe", 0},        {"Asia/Aqtau", 0},
    {"Asia/Atyrau", 0},         {"Asia/Oral", 0},          {"Asia/Khandyga", 0},
    {"Asia/Ust-Nera", 0},       {"Asia/Srednekolymsk", 0}, {"Asia/Anadyr", 0},
}};

const SovietZone* FindSovietZone(std::string_view zone) {
  for (const SovietZone& z : kSovietZones)
    if (z.zone == zone) return &z;
  return nullptr;
}

float SovietZoneNumber(const SovietZone& zone, const BirthMoment& t) {
  // Where no city of the gazetteer lies: the record's offset of 1 January
  // 1969 less the decree hour.
  if (zone.code == 0) return RecordOffsetAt(zone.zone, 1969, 1, 1, 12).hours - 1;
  const RegionEntry* entry = FindRegion(zone.code);
  float hours = entry != nullptr && entry->zone ? *entry->zone : 2.0f;
  if (entry != nullptr && entry->rule == DateRule::kCode) hours = CodeZoneRule(zone.code, t, {hours, 0}).zone_hours;
  if (entry != nullptr && entry->rule == DateRule::kZoneThreeBeforeDec1956) hours = ZoneThreeBeforeDec1956(t, hours);
  return hours;
}

RegionRules RulesBefore1970(float region_code) {
  if (region_code == 0 || region_code == 12 || region_code == 60 || region_code == 109 ||
      ClearedByForeignReset(region_code))
    return RegionRules::kZoneNumber;
  return RegionRules::kRegion;
}

}  // namespace

void SettleClockOfZone(std::string_view zone, RegionRules rules, bool winter_1982_listed, NoteBefore where) {
  const BirthMoment t = ChartMoment();
  // No zone (a damaged record): the clock of the rules as they stand.
  if (zone.empty()) return SayWinter1981Note(winter_1982_listed, where);
  chart.zone_name = std::string(zone);
  if (zone == atlas::kAbkhazia) {
    // The clock of the Abkhazian towns, at every date; no zone of the
    // record kept (AtlasZoneOfKept reads it back).
    const ZoneShift clock = AbkhaziaClock(t);
    chart.zone_hours = clock.zone_hours;
    chart.clock_shift_hours = clock.clock_shift_hours;
    chart.zone_name.clear();
  } else if (const SovietZone* soviet = FindSovietZone(zone)) {
    // The zone number of the coordinates ("Пояс"); the record from 1970
    // makes the shift the rest of its offset.
    if (rules == RegionRules::kZoneNumber) {
      chart.zone_hours = SovietZoneNumber(*soviet, t);
      chart.clock_shift_hours = ClockShiftRules(t);
    }
    SettleClockOfPlace({zone, false});
  } else {
    // Every date the record covers; before the zone's first standard time
    // the mean time of the place's own longitude.
    const RecordClock clock =
        RecordClockAt(zone, static_cast<int>(t.year), static_cast<int>(t.month), static_cast<int>(t.day), t.clock_hours);
    if (clock.local_mean_time) {
      chart.zone_hours = chart.longitude / 15;
      chart.clock_shift_hours = 0;
    } else {
      chart.zone_hours = clock.summer ? clock.hours - 1 : clock.hours;
      chart.clock_shift_hours = clock.hours - chart.zone_hours;
      if (const std::string note = SwitchNightNote(clock.reading, clock.other_hours, clock.hours); !note.empty())
        console::Out().Text(note).EndLine();
    }
  }
  SayWinter1981Note(winter_1982_listed, where);
}

std::string AtlasZoneOfKept(std::string_view zone_name) {
  return std::string(zone_name.empty() ? atlas::kAbkhazia : zone_name);
}

void SettleClockOfTypedPlace(NoteBefore where) {
  const std::string zone = AtlasZoneAt(chart.latitude, chart.longitude);
  if (zone.empty()) return SettleClockOfSelectedPlace(where);
  // Region 12 by the republic the coordinates lie in: Tatarstan on
  // Moscow's clock, Bashkiria on Yekaterinburg's.
  const bool listed = chart.region_code == 12
                          ? zone == "Europe/Moscow"
                          : InWinter1981List(chart.region_code, chart.town_number, chart.longitude);
  SettleClockOfZone(zone, RulesBefore1970(chart.region_code), listed, where);
}

}  // namespace orvel::gazetteer
