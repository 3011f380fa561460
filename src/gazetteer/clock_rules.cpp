// The clock-shift and zone rules as tables of dated conditions. Each table
// row is checked in order and the last row that holds sets the value.
#include "gazetteer/clock_rules.h"

#include <array>
#include <cstdint>
#include <cstdio>
#include <string>

#include "console/console.h"
#include "gazetteer/region_table.h"
#include "state/chart_state.h"
#include "text/cp866.h"

namespace orvel::gazetteer {

namespace {

using namespace orvel::literals;

// The clock condition on the first day of a period.
enum class ClockTest : uint8_t { kAny, kAtOrAfter, kAfter };

constexpr bool ClockHolds(ClockTest test, float threshold, float clock) {
  switch (test) {
    case ClockTest::kAny: return true;
    case ClockTest::kAtOrAfter: return clock >= threshold;
    case ClockTest::kAfter: return clock > threshold;
  }
  return false;
}

// Day d of month m from the stated clock condition on, or a later day:
// the moment is at or after the start of that day's period.
constexpr bool OnOrAfterDay(const BirthMoment& t, float month, float day, ClockTest test, float threshold,
                            float clock) {
  if (t.month != month) return t.month > month;
  if (t.day != day) return t.day > day;
  return ClockHolds(test, threshold, clock);
}

// --- The yearly switch instants ---------------------------------------------

// Within `year` and `month`: from `first_day` with the clock condition up to
// `last_day`, the shift is `value` (2 at a spring start, 1 at an autumn end,
// 0 where decree time was abolished).
struct SwitchRow {
  int16_t year;
  int8_t month;
  int8_t first_day;
  ClockTest test;
  float clock;
  float value;
  int8_t last_day = 31;
};

constexpr ClockTest kAny = ClockTest::kAny;
constexpr ClockTest kGe = ClockTest::kAtOrAfter;
constexpr ClockTest kGt = ClockTest::kAfter;

constexpr std::array kSwitches = {
    SwitchRow{1984, 9, 30, kGe, 3, 1},
    SwitchRow{1985, 3, 31, kGe, 2, 2}, SwitchRow{1985, 9, 29, kGe, 3, 1},
    SwitchRow{1986, 3, 30, kGe, 2, 2}, SwitchRow{1986, 9, 28, kGe, 3, 1},
    SwitchRow{1987, 3, 29, kGe, 2, 2}, SwitchRow{1987, 9, 27, kGe, 3, 1},
    SwitchRow{1988, 3, 27, kGe, 2, 2}, SwitchRow{1988, 9, 25, kGe, 3, 1},
    SwitchRow{1989, 3, 26, kGe, 2, 2}, SwitchRow{1989, 9, 24, kGe, 3, 1},
    SwitchRow{1990, 3, 25, kGe, 2, 2}, SwitchRow{1990, 9, 30, kGe, 3, 1},
    // 1991: no summer hour; decree time abolished from 29 September 3:00
    // to 18 January 1992.
    SwitchRow{1991, 9, 29, kGe, 3, 0}, SwitchRow{1991, 10, 1, kAny, 0, 0},
    SwitchRow{1991, 11, 1, kAny, 0, 0}, SwitchRow{1991, 12, 1, kAny, 0, 0},
    SwitchRow{1992, 1, 1, kAny, 0, 0, 18},
    SwitchRow{1992, 3, 29, kGe, 2, 2}, SwitchRow{1992, 9, 27, kGe, 3, 1},
    SwitchRow{1993, 3, 28, kGe, 2, 2}, SwitchRow{1993, 9, 26, kGe, 3, 1},
    SwitchRow{1994, 3, 27, kGe, 2, 2}, SwitchRow{1994, 9, 25, kGe, 3, 1},
    SwitchRow{1995, 3, 26, kGe, 2, 2}, SwitchRow{1995, 9, 24, kGe, 3, 1},
    SwitchRow{1996, 3, 31, kGe, 2, 2}, SwitchRow{1996, 10, 27, kGe, 3, 1},
    SwitchRow{1997, 3, 30, kGe, 2, 2}, SwitchRow{1997, 10, 26, kGe, 2, 1},
    // 1998: the spring switch was in the night to Sunday 29 March (the
    // table once had Saturday the 28th).
    SwitchRow{1998, 3, 29, kGe, 2, 2}, SwitchRow{1998, 10, 25, kGt, 3, 1},
    SwitchRow{1999, 3, 28, kGe, 2, 2}, SwitchRow{1999, 10, 31, kGe, 3, 1},
    SwitchRow{2000, 3, 26, kGe, 2, 2}, SwitchRow{2000, 10, 29, kGt, 3, 1},
    SwitchRow{2001, 3, 25, kGe, 2, 2}, SwitchRow{2001, 10, 28, kAny, 0, 1},
    SwitchRow{2002, 3, 31, kGt, 2, 2}, SwitchRow{2002, 10, 27, kGt, 3, 1},
    SwitchRow{2003, 3, 30, kGt, 2, 2}, SwitchRow{2003, 10, 26, kGt, 3, 1},
    SwitchRow{2004, 3, 28, kGe, 2, 2},
    SwitchRow{2006, 3, 26, kGe, 2, 2},
};

// Summer time by months (S3), then the switch instants (S4).
float SummerRules(const BirthMoment& t, float shift) {
  if ((t.year >= 1981 && t.year != 1991 && t.month >= 4 && t.month <= 9) ||
      (t.year >= 1996 && t.month >= 4 && t.month <= 10))
    shift = 2;
  for (const SwitchRow& row : kSwitches) {
    if (t.year != row.year || t.month != row.month) continue;
    if (t.day > row.last_day) continue;
    if (OnOrAfterDay(t, row.month, row.first_day, row.test, row.clock, t.clock_hhmm)) shift = row.value;
  }
  return shift;
}

// --- Table Z: dated zone rules per region code ------------------------------

// A condition on the birth date, as the zone rules state them.
struct When {
  enum class Kind : uint8_t { kAlways, kYearAfter, kYearBefore, kYears, kFrom, kMonthsOfYear } kind;
  float year = 0;       // kYearAfter, kYearBefore, first year of kYears, year of kFrom / kMonthsOfYear
  float last_year = 0;  // kYears; kFrom: last year of the period (0 = no end)
  float month = 0;      // kFrom: start month; kMonthsOfYear: first month
  float day = 0;        // kFrom: start day; kMonthsOfYear: last month
  ClockTest test = ClockTest::kAny;
  float clock = 0;

  constexpr bool Holds(const BirthMoment& t) const {
    switch (kind) {
      case Kind::kAlways: return true;
      case Kind::kYearAfter: return t.year > year;
      case Kind::kYearBefore: return t.year < year;
      case Kind::kYears: return t.year >= year && t.year <= last_year;
      case Kind::kFrom:
        if (last_year != 0 && t.year > last_year) return false;
        if (t.year != year) return t.year > year;
        return OnOrAfterDay(t, month, day, test, clock, t.clock_hhmm);
      case Kind::kMonthsOfYear: return t.year == year && t.month >= month && t.month <= day;
    }
    return false;
  }
};

constexpr When Always() { return {When::Kind::kAlways}; }
constexpr When YearsAfter(float y) { return {When::Kind::kYearAfter, y}; }
constexpr When YearsBefore(float y) { return {When::Kind::kYearBefore, y}; }
constexpr When InYears(float first, float last) { return {When::Kind::kYears, first, last}; }
// From day.month.year on (with a clock condition on that day), optionally
// only up to the end of `last_year`.
constexpr When From(float d, float m, float y, ClockTest test = ClockTest::kAny, float clock = 0,
                    float last_year = 0) {
  return {When::Kind::kFrom, y, last_year, m, d, test, clock};
}
constexpr When MonthsOf(float y, float first_month, float last_month) {
  return {When::Kind::kMonthsOfYear, y, 0, first_month, last_month};
}

enum class Target : uint8_t { kZone, kShift };

struct Step {
  Target target = Target::kZone;
  float value = 0;
  When when = Always();
};

struct CodeRule {
  std::array<int16_t, 6> codes;  // 0 ends the list
  std::array<Step, 3> steps;
  int step_count;
};

constexpr Step Zone(float value, When when) { return {Target::kZone, value, when}; }
constexpr Step Shift(float value, When when) { return {Target::kShift, value, when}; }

// For Yakutsk (69) and the Tyumen region (84) the year 1955 counts as
// before the change of zones, which came in 1956; otherwise that one year
// would fall between the two rules and keep the Moscow zone.
constexpr std::array<CodeRule, 23> kCodeRules = {{
    {{4, 20, 30}, {Zone(1, From(19, 1, 1992))}, 1},
    {{7}, {Zone(5, Always())}, 1},
    {{8}, {Zone(3, InYears(1930, 1931))}, 1},
    {{10, 18, 19, 35, 36, 47}, {Zone(3, InYears(1930, 1930))}, 1},
    {{15}, {Zone(3, Always()), Zone(2, From(27, 3, 1988))}, 2},
    {{16}, {Zone(3, YearsAfter(1929)), Zone(2, From(27, 3, 1988, ClockTest::kAfter, 2))}, 2},
    {{25}, {Zone(3, Always()), Zone(4, From(1, 10, 1981)), Zone(2, From(1, 4, 1982))}, 3},
    {{43}, {Zone(3, YearsBefore(1931))}, 1},
    {{48, 52, 53, 95}, {Zone(3, Always()), Zone(2, From(26, 3, 1989))}, 2},
    {{69}, {Zone(8, YearsAfter(1955)), Zone(9, YearsBefore(1956))}, 2},
    {{74}, {Zone(9, Always()), Zone(10, InYears(1930, 1930)), Zone(10, YearsAfter(1955))}, 3},
    {{75, 76}, {Zone(1, YearsAfter(1989))}, 1},
    {{77}, {Zone(1, From(26, 3, 1989))}, 1},
    {{86}, {Zone(1, YearsAfter(1930)), Zone(2, From(2, 8, 1940, ClockTest::kAny, 0, 1991))}, 2},
    {{93}, {Zone(5, Always()), Zone(4, From(1, 4, 1991))}, 2},
    {{96}, {Zone(3, Always()), Zone(4, YearsBefore(1932))}, 2},
    {{99}, {Zone(3, YearsAfter(1930)), Zone(4, YearsAfter(1955))}, 2},
    {{80}, {Zone(3, Always()), Zone(2, From(27, 3, 1988))}, 2},
    {{84}, {Zone(4, YearsAfter(1955)), Zone(5, YearsBefore(1956))}, 2},
    {{106}, {Zone(3, Always()), Zone(2, YearsAfter(1981))}, 2},
    {{108}, {Zone(1, YearsAfter(1893))}, 1},
    {{110}, {Shift(1, MonthsOf(1940, 3, 12))}, 1},
    {{113}, {Zone(3, Always()), Zone(2, YearsAfter(1988))}, 2},
}};

const CodeRule* FindCodeRule(int region_code) {
  for (const CodeRule& rule : kCodeRules)
    for (const int16_t code : rule.codes) {
      if (code == 0) break;
      if (code == region_code) return &rule;
    }
  return nullptr;
}

template <std::size_t N>
constexpr bool IsOneOf(float code, const std::array<int16_t, N>& codes) {
  for (const int16_t c : codes)
    if (code == static_cast<float>(c)) return true;
  return false;
}

// Codes cleared by ForeignReset. The Volgograd region (113), Uzbekistan
// (109) and Dushanbe (115) are not among them: Soviet places with decree
// time (Tashkent and Dushanbe +06 from 1930, zdump -v Asia/Tashkent,
// Asia/Dushanbe).
constexpr std::array<int16_t, 8> kForeignCodes = {107, 108, 110, 111, 112, 117, 118, 119};

}  // namespace

BirthMoment ChartMoment() {
  return {chart.birth_year, chart.birth_month, chart.birth_day, chart.clock_hhmm, chart.clock_hours};
}

float ClockShiftRules(const BirthMoment& t) {
  float shift = 0;
  // S1: the summer of 1917, and the last days of June 1930.
  if (t.year == 1917 && OnOrAfterDay(t, 7, 1, ClockTest::kAtOrAfter, 23, t.clock_hhmm) &&
      (t.month < 12 || t.day <= 28))
    shift = 1;
  if (t.year == 1930 && t.month == 6 && t.day >= 21 && t.day <= 30) shift = 1;
  // S2: decree time from July 1930.
  if ((t.year == 1930 && t.month >= 7) || t.year > 1930) shift = 1;
  // S3, S4.
  return SummerRules(t, shift);
}

float SummerRulesEntry(const BirthMoment& moment, float clock_shift_hours) {
  return SummerRules(moment, clock_shift_hours);
}

float PresentMomentShift(const BirthMoment& moment, float record_offset_hours) {
  return RecordHolds(kDefaultTownZone, moment) ? record_offset_hours - 2 : SummerRulesEntry(moment, 1);
}

float UkraineAdjustment(float ukraine_flag, float clock_shift_hours) {
  return (ukraine_flag == 1 && clock_shift_hours == 2) ? 1.0f : clock_shift_hours;
}

bool ClearedByForeignReset(float region_code) { return IsOneOf(region_code, kForeignCodes); }

ZoneShift ForeignReset(float region_code, ZoneShift place) {
  if (ClearedByForeignReset(region_code)) return {0, 0};
  return place;
}

bool HasCodeZoneRule(int region_code) { return FindCodeRule(region_code) != nullptr; }

ZoneShift CodeZoneRule(int region_code, const BirthMoment& moment, ZoneShift place) {
  const CodeRule* rule = FindCodeRule(region_code);
  if (rule == nullptr) return place;
  for (int i = 0; i < rule->step_count; ++i) {
    const Step& step = rule->steps[static_cast<std::size_t>(i)];
    if (!step.when.Holds(moment)) continue;
    (step.target == Target::kZone ? place.zone_hours : place.clock_shift_hours) = step.value;
  }
  return place;
}

float ZoneThreeBeforeDec1956(const BirthMoment& t, float zone_hours) {
  if (t.year < 1956 || (t.year == 1956 && t.month < 12)) return 3;
  return zone_hours;
}

float UkraineShiftRules(const BirthMoment& t, float shift) {
  if (t.year > 1989) shift = 0;                                                    // U1
  if (t.year == 1990 && t.month >= 7) shift = 1;                                   // U2
  if (t.year >= 1981 && t.year <= 1990 && t.month >= 4 && t.month <= 9) shift = 2;  // U3
  if (t.year == 1990 && t.month == 7 && t.day == 1 && t.clock_hhmm < 2) shift = 0;  // U4
  if (t.year >= 1996 && t.month >= 4 && t.month <= 10) shift = 1;                  // U5
  return shift;
}

float AbkhaziaZoneRules(const BirthMoment& t, float zone_hours) {
  // The only rule that compares the decimal clock.
  const bool from_switch =
      t.year > 1990 || (t.year == 1990 && OnOrAfterDay(t, 6, 24, ClockTest::kAfter, 2, t.clock_hours));
  return from_switch ? 2.0f : zone_hours;
}

float AbkhaziaShiftRule(const BirthMoment& t, float shift) {
  // Since Moscow went back to +3 for good (26 October 2014, 2:00) Abkhazia
  // keeps Moscow's clock, without summer time: zone 2 and the decree hour.
  if (t.year > 2014 || (t.year == 2014 && OnOrAfterDay(t, 10, 26, ClockTest::kAtOrAfter, 2, t.clock_hhmm))) return 1;
  if ((t.year >= 1997 && t.month >= 1 && t.month <= 3) || (t.year >= 1996 && t.month >= 11 && t.month <= 12))
    return 2;
  return shift;
}

ZoneShift AbkhaziaClock(const BirthMoment& t) {
  return {AbkhaziaZoneRules(t, 3), AbkhaziaShiftRule(t, ClockShiftRules(t))};
}

bool InWinter1981(const BirthMoment& t) {
  return (t.year == 1981 && t.month >= 10 && t.month <= 12) || (t.year == 1982 && t.month >= 1 && t.month <= 3);
}

std::string_view Winter1981Note(NoteBefore where) {
  switch (where) {
    case NoteBefore::kConfirmation:
      return "Зимой 1981/82 здесь могли не отменить летнее время (+1 ч): введите разницу ниже"_cp;
    case NoteBefore::kDifferenceLine:
      return "Зимой 1981/82 здесь могли не отменить летнее время (+1 ч): разницу - с кодом 0"_cp;
  }
  return {};
}

float BashkiriaZoneRule(float region_code, float longitude, float zone_hours) {
  return (region_code == 12 && InBashkiria(longitude)) ? 4.0f : zone_hours;
}

DefaultTownClock DefaultTownSummerRule(const BirthMoment& t, DefaultTownClock clock) {
  if (t.year > 1981 && t.month >= 4 && t.month <= 10) return {4, 2};
  return clock;
}

// tzdata's scope: since 1970 each zone's clock holds for the whole of its
// region.
bool RecordHolds(const PlaceZone& zone, const BirthMoment& t) {
  return !zone.name.empty() && (zone.every_date || t.year >= 1970);
}

PlaceClock ClockOfPlace(const PlaceZone& zone, const BirthMoment& t, ZoneShift from_rules) {
  if (!RecordHolds(zone, t)) return {from_rules};
  const RecordOffset offset = RecordOffsetAt(zone.name, static_cast<int>(t.year), static_cast<int>(t.month),
                                             static_cast<int>(t.day), t.clock_hours);
  return {{from_rules.zone_hours, offset.hours - from_rules.zone_hours}, offset.reading};
}

std::string_view SwitchNightNote(LocalReading reading) {
  switch (reading) {
    case LocalReading::kUnique: return {};
    case LocalReading::kSkipped: return "В эту ночь часы переводились, такого времени не было: взято зимнее"_cp;
    case LocalReading::kRepeated: return "В эту ночь часы переводились, это время было дважды: взято зимнее"_cp;
  }
  return {};
}

std::string SwitchNightNote(LocalReading reading, float later_hours, float taken_hours) {
  if (reading != LocalReading::kRepeated) return std::string(SwitchNightNote(reading));
  std::string note("В эту ночь часы переводились, это время было дважды: разница"_cp);
  const auto number = [](float hours) {
    char text[32];
    std::snprintf(text, sizeof text, "%g", static_cast<double>(hours));
    return std::string(text);
  };
  note.append(" ").append(number(later_hours)).append(" ").append("или"_cp).append(" ").append(number(taken_hours));
  return note.append(", ").append("взята"_cp).append(" ").append(number(taken_hours));
}

void SettleClockOfPlace(const PlaceZone& zone) {
  const BirthMoment t = ChartMoment();
  const PlaceClock clock = ClockOfPlace(zone, t, {chart.zone_hours, chart.clock_shift_hours});
  chart.zone_hours = clock.place.zone_hours;
  chart.clock_shift_hours = clock.place.clock_shift_hours;
  if (clock.reading == LocalReading::kUnique) return;
  const RecordClock record = RecordClockAt(zone.name, static_cast<int>(t.year), static_cast<int>(t.month),
                                           static_cast<int>(t.day), t.clock_hours);
  console::Out().Text(SwitchNightNote(clock.reading, record.other_hours, record.hours)).EndLine();
}

void SayWinter1981Note(bool listed_place, NoteBefore where) {
  if (listed_place && InWinter1981(ChartMoment())) console::Out().Text(Winter1981Note(where)).EndLine();
}

void SettleClockOfSelectedPlace(NoteBefore where) {
  SettleClockOfPlace(ZoneOfPlace(chart.region_code, chart.town_number, chart.longitude));
  SayWinter1981Note(InWinter1981List(chart.region_code, chart.town_number, chart.longitude), where);
}

void DefaultTownSummerRule() {
  const DefaultTownClock clock =
      DefaultTownSummerRule(ChartMoment(), {chart.greenwich_difference, chart.clock_shift_hours});
  chart.clock_shift_hours = clock.clock_shift_hours;
  SettleClockOfPlace(kDefaultTownZone);
  SayWinter1981Note(kDefaultTownInWinter1981List, NoteBefore::kDifferenceLine);
  chart.greenwich_difference = chart.zone_hours + chart.clock_shift_hours;
}

}  // namespace orvel::gazetteer
