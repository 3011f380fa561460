// Order of work: the region code; the Soviet clock shift for the date (for
// every code, foreign ones included) with the Ukrainian adjustment; manual
// entry for code 0; the foreign reset; then the entry of the code: a city
// preset, a screen before manual entry, or a numbered screen.
#include "gazetteer/place_selection.h"

#include <algorithm>

#include "console/console.h"
#include "gazetteer/atlas_search.h"
#include "gazetteer/clock_rules.h"
#include "gazetteer/manual_entry.h"
#include "gazetteer/region_menu.h"
#include "gazetteer/region_table.h"
#include "gazetteer/town_screens.h"
#include "state/chart_state.h"
#include "text/cp866.h"

namespace orvel::gazetteer {

namespace {

using namespace orvel::literals;
using console::Out;

constexpr std::string_view kTownPrompt = " НАЖМИТЕ ЦИФРЫ, СООТВЕТСТВУЮЩИЕ ГОРОДУ, ЗАТЕМ < ENTER > "_cp;

void PrintLines(ScreenLines lines) {
  for (const std::string_view line : lines) Out().Text(line).EndLine();
}

void TakePreset(float latitude, float longitude) {
  chart.latitude = MinutesFormToDecimal(latitude);
  chart.longitude = MinutesFormToDecimal(longitude);
}

// The date rule of a city or screen entry, over the zone and shift held.
void ApplyDateRule(const RegionEntry& entry) {
  const BirthMoment t = ChartMoment();
  switch (entry.rule) {
    case DateRule::kCode: {
      const ZoneShift place = CodeZoneRule(entry.code, t, {chart.zone_hours, chart.clock_shift_hours});
      chart.zone_hours = place.zone_hours;
      chart.clock_shift_hours = place.clock_shift_hours;
      break;
    }
    case DateRule::kZoneThreeBeforeDec1956:
      chart.zone_hours = ZoneThreeBeforeDec1956(t, chart.zone_hours);
      break;
    default:  // Bashkiria runs in the manual entry; Ukraine and Georgia are numbered
      break;
  }
}

// The clock of the place from the time-zone record where it holds, the
// winter 1981/82 note, then StorePlace.
void SettlePlace() {
  SettleClockOfSelectedPlace(NoteBefore::kDifferenceLine);
  StorePlace();
}

// A code with two towns asks which one is meant; the answer is kept in
// town_number.
bool SecondTownChosen(const RegionEntry& entry) {
  if (entry.town_question.empty()) return false;
  do {
    chart.town_number = console::InputNumber(entry.town_question, console::Question::kNo);
  } while (chart.town_number != 1 && chart.town_number != 2);
  return chart.town_number == 2;
}

void CityEntry(const RegionEntry& entry) {
  if (entry.preset_after_year && !(chart.birth_year > *entry.preset_after_year)) {
    // Omsk before 1924 had no zone time: the birthplace is typed in, and the
    // operator confirms or types the difference from Greenwich.
    ManualCoordinateEntry();
    return;
  }
  if (SecondTownChosen(entry))
    TakePreset(entry.second_latitude, entry.second_longitude);
  else
    TakePreset(entry.latitude, entry.longitude);
  if (entry.zone) chart.zone_hours = *entry.zone;
  ApplyDateRule(entry);
  if (entry.note_when == NoteWhen::kAlways || (entry.note_when == NoteWhen::kUpTo1989 && chart.birth_year <= 1989))
    Out().Text(entry.note).EndLine();
  SettlePlace();
}

void ScreenEntry(const RegionEntry& entry) {
  if (entry.zone) chart.zone_hours = *entry.zone;
  const ScreenLines lines = TownScreen(entry.code);
  const std::size_t before_rule =
      entry.rule_after_line == 0 ? lines.size() : std::min<std::size_t>(lines.size(), entry.rule_after_line);
  PrintLines(lines.first(before_rule));
  ApplyDateRule(entry);
  PrintLines(lines.subspan(before_rule));
  if (entry.pause_prompts) PauseCoordinatePrompts();
  ManualCoordinateEntry();
}

void UkraineEntry() {
  PrintLines(UkraineScreen());
  chart.town_number = console::InputNumber(kTownPrompt, console::Question::kNo);
  chart.clock_shift_hours = UkraineShiftRules(ChartMoment(), chart.clock_shift_hours);
  const NumberedTown* town = FindTown(UkraineTowns(), chart.town_number);
  if (town == nullptr) return SettlePlace();
  switch (town->action) {
    case TownAction::kManual:
      return ManualCoordinateEntry();
    case TownAction::kCrimea:
      if (chart.birth_year > 1992) chart.zone_hours = 1;
      PrintLines(CrimeaLines());
      return ManualCoordinateEntry();
    case TownAction::kDnepropetrovsk:
      PrintLines(DnepropetrovskLines());
      return ManualCoordinateEntry();
    case TownAction::kPreset:
      TakePreset(town->latitude, town->longitude);
      if (town->zone_three_in_1930 && chart.birth_year == 1930) chart.zone_hours = 3;
      return SettlePlace();
  }
}

void GeorgiaEntry() {
  PrintLines(GeorgiaScreen());
  chart.zone_hours = 3;
  chart.town_number = console::InputNumber(kTownPrompt, console::Question::kNo);
  const NumberedTown* town = FindTown(GeorgiaTowns(), chart.town_number);
  if (town != nullptr && town->action == TownAction::kManual) return ManualCoordinateEntry();
  if (town != nullptr) {
    // The Abkhazian towns.
    const ZoneShift clock = AbkhaziaClock(ChartMoment());
    chart.zone_hours = clock.zone_hours;
    chart.clock_shift_hours = clock.clock_shift_hours;
    TakePreset(town->latitude, town->longitude);
  }
  SettlePlace();
}

}  // namespace

void StorePlace() {
  chart.place_memory[89] = chart.longitude;
  chart.longitude = chart.place_memory[89];
  chart.greenwich_difference = chart.zone_hours + chart.clock_shift_hours;
}

void PlaceSelection() {
  chart.clock_shift_hours = 0;
  chart.greenwich_override = 0;
  chart.town_name.clear();
  chart.ukraine_flag = 0;
  chart.coordinates_typed = false;
  chart.atlas_id = 0;
  chart.atlas_name.clear();
  chart.atlas_region.clear();
  chart.atlas_country.clear();
  chart.zone_name.clear();

  const RegionAnswer answer = RegionMenu();
  if (answer.town) {
    chart.region_code = 0;
    return AtlasTownEntry(*answer.town);
  }
  chart.region_code = answer.code;
  chart.ukraine_flag = chart.region_code == 85 ? 1 : 0;
  chart.clock_shift_hours = ClockShiftRules(ChartMoment());
  chart.clock_shift_hours = UkraineAdjustment(chart.ukraine_flag, chart.clock_shift_hours);
  if (chart.region_code == 0) return ManualCoordinateEntry();

  const ZoneShift reset = ForeignReset(chart.region_code, {chart.zone_hours, chart.clock_shift_hours});
  chart.zone_hours = reset.zone_hours;
  chart.clock_shift_hours = reset.clock_shift_hours;

  const RegionEntry* entry = FindRegion(chart.region_code);
  if (entry == nullptr) return StorePlace();
  switch (entry->kind) {
    case RegionKind::kCity: return CityEntry(*entry);
    case RegionKind::kScreen: return ScreenEntry(*entry);
    case RegionKind::kNumbered: return entry->code == 85 ? UkraineEntry() : GeorgiaEntry();
  }
}

}  // namespace orvel::gazetteer
