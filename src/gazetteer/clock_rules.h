// How far the local clock of a birthplace ran ahead of Greenwich: the
// standard zone (`zone_hours`, whole hours east of Greenwich, Moscow = 2)
// and the decree-plus-summer shift (`clock_shift_hours`: 1 for the decree
// hour of 1930, one more for summer time).
//
// Every rule is a pure function of the birth moment and the values set so
// far, and returns the new value; rules run in a fixed order and a later rule
// overwrites an earlier one. The clock is compared in the hours.minutes form
// as typed, so "clock >= 2" means 2:00 or later and "clock > 3" later than
// 3:00. All values are single precision, as the chart record holds them.
//
// From 1970 on (for the foreign places, always) the world's time-zone record
// gives the clock wherever it describes the place (ClockOfPlace); the rules
// above hold before 1970 and where the record is silent.
//
// The stage forms at the end read and write the chart record; the program's
// dialogue calls them for the "TR" preset and the default town.
#pragma once

#include <cstdint>
#include <string_view>

#include "gazetteer/zone_record.h"

namespace orvel::gazetteer {

struct BirthMoment {
  float year = 0;
  float month = 0;
  float day = 0;
  float clock_hhmm = 0;   // hours.minutes as typed (2.30 = 2 h 30 min)
  float clock_hours = 0;  // decimal hours (one rule uses it)
};

// The birth moment held in the chart record.
BirthMoment ChartMoment();

struct ZoneShift {
  float zone_hours = 2;
  float clock_shift_hours = 0;
  bool operator==(const ZoneShift&) const = default;
};

// Decree time (1917 summer, 21 June 1930 on), summer time from 1981 and the
// yearly switch instants: the shift of the Soviet clock, starting from 0.
float ClockShiftRules(const BirthMoment& moment);

// Only the summer-time part (from 1981 on) applied over `clock_shift_hours`,
// for the present-moment chart whose caller has set the decree hour already.
float SummerRulesEntry(const BirthMoment& moment, float clock_shift_hours);

// The shift of the present-moment chart at the default town (zone 2): where
// the record holds, its offset at that instant less the zone; before 1970
// (a machine clock set back) the summer rules over the decree hour.
float PresentMomentShift(const BirthMoment& moment, float record_offset_hours);

// Ukraine (region 85): a summer shift of 2 counts as 1.
float UkraineAdjustment(float ukraine_flag, float clock_shift_hours);

// Foreign screens and cities whose zone and shift start again from 0.
// Uzbekistan (109) and Dushanbe (115) are not among them: they kept Soviet
// decree time like the rest of the Union.
bool ClearedByForeignReset(float region_code);
ZoneShift ForeignReset(float region_code, ZoneShift place);

// The dated zone rules of individual region codes (and the British war-time
// shift of 1940). Codes without such a rule are returned unchanged.
bool HasCodeZoneRule(int region_code);
ZoneShift CodeZoneRule(int region_code, const BirthMoment& moment, ZoneShift place);

// Zone 3 before December 1956 (southern and Volga regions).
float ZoneThreeBeforeDec1956(const BirthMoment& moment, float zone_hours);

// Region 85, after the town number: the Ukrainian history of summer and
// decree time.
float UkraineShiftRules(const BirthMoment& moment, float clock_shift_hours);

// Region 91, the Abkhazian towns: zone 2 from 24 June 1990 after 2:00, and
// the winter hour from late 1996 once the town's preset is taken, until
// Moscow's clock (+3 all year) from 26 October 2014, 2:00.
float AbkhaziaZoneRules(const BirthMoment& moment, float zone_hours);
float AbkhaziaShiftRule(const BirthMoment& moment, float clock_shift_hours);
// The clock of Abkhazia at a moment, wherever the place comes from (a town
// of the Georgian screen, typed coordinates, the atlas): both rules over
// zone 3 of the Georgian SSR and the Soviet shift of the date.
ZoneShift AbkhaziaClock(const BirthMoment& moment);

// The winter of 1981/82: from 1 October 1981 to 31 March 1982. Some regions
// may have stayed on summer time through it (a newspaper list of February
// 1982, quoted in tzdata's notes); the record does not show it, so the
// difference stays the record's and a listed place gets one note line.
bool InWinter1981(const BirthMoment& moment);
// Where the note stands: before the Greenwich confirmation (typed
// coordinates), or before the line with the difference (a preset, where
// nothing is confirmed and the other difference needs the manual entry).
enum class NoteBefore : uint8_t { kConfirmation, kDifferenceLine };
std::string_view Winter1981Note(NoteBefore where);

// Region 12 east of Bashkiria's boundary (InBashkiria, region_table.h):
// zone 4.
float BashkiriaZoneRule(float region_code, float longitude, float zone_hours);

// The default town (zone 2, shift 1, difference 3 set by the caller): summer
// from April to October after 1981 gives difference 4 and shift 2. The
// record, which holds there from 1970, has the last word on every date this
// rule touches.
struct DefaultTownClock {
  float greenwich_difference = 3;
  float clock_shift_hours = 1;
  bool operator==(const DefaultTownClock&) const = default;
};
DefaultTownClock DefaultTownSummerRule(const BirthMoment& moment, DefaultTownClock clock);

// The clock of a place whose zone the record describes: where the record
// holds (RecordHolds), the record's offset at the local time, split into the
// place's zone (kept from the rules above) and the rest as the shift;
// elsewhere the values of the rules above. A clock time the switch night
// skipped or repeated is read on the standard (winter) clock.
bool RecordHolds(const PlaceZone& zone, const BirthMoment& moment);
struct PlaceClock {
  ZoneShift place;
  LocalReading reading = LocalReading::kUnique;
  bool operator==(const PlaceClock&) const = default;
};
PlaceClock ClockOfPlace(const PlaceZone& zone, const BirthMoment& moment, ZoneShift from_rules);

// The one line said when the clock time fell on a switch night; empty for an
// ordinary moment. A repeated hour names both differences, the later (summer)
// one and the earlier (winter) one taken, so that the operator can type the
// other.
std::string_view SwitchNightNote(LocalReading reading);
std::string SwitchNightNote(LocalReading reading, float later_hours, float taken_hours);

// Stage forms over the chart record.
// ClockOfPlace over zone_hours and clock_shift_hours, saying the switch-night
// line when there is one.
void SettleClockOfPlace(const PlaceZone& zone);
// The winter 1981/82 line, for a place of the list and a date in that winter.
void SayWinter1981Note(bool listed_place, NoteBefore where);
// Both for the place a selection reached (region code, town number and
// typed longitude), with the winter note at `where`.
void SettleClockOfSelectedPlace(NoteBefore where);
// The default town: its summer rule, then the record, then the winter note;
// rewrites greenwich_difference and clock_shift_hours.
void DefaultTownSummerRule();

}  // namespace orvel::gazetteer
