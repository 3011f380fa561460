/*
 * Asks the opening questions of a chart and writes the answers into the shared chart state; each
 * stage function returns the stage that follows. The usual path runs from chart type to person,
 * then to the time and on to the place. A preset or the present moment goes from the person prompt
 * straight to the time conversion, and the default town skips the place stage. Those short cuts
 * reset the Greenwich override, while the way to the place stage leaves it alone.
 */
#include "program/dialogue.h"

#include <cmath>
#include <string>

#include "astro/calendar.h"
#include "console/clock.h"
#include "console/console.h"
#include "gazetteer/clock_rules.h"
#include "gazetteer/place_selection.h"
#include "gazetteer/region_table.h"
#include "gazetteer/zone_record.h"
#include "program/archive_stage.h"
#include "program/presets.h"
#include "state/chart_state.h"
#include "text/cp866.h"

namespace orvel {

using namespace orvel::literals;
using console::InputNumber;
using console::Out;
using console::Question;

namespace {

// The default town, also the place of the present-moment chart.
constexpr float kDefaultLatitude = 43.6f;
constexpr float kDefaultLongitude = 39.75f;

// Asks until the answer is a whole number within [low, high].
float AskWhole(std::string_view prompt, Question question, float low, float high) {
  // A refused answer brings the same prompt again with no message: 5.5 fails because its truncated
  // value is 5.
  for (;;) {
    const float value = InputNumber(prompt, question);
    if (value >= low && value <= high && value == std::trunc(value)) return value;
  }
}

// The present moment at the default town: the machine's clock in universal
// time (a reopened chart's own moment), shown as the default town's clock
// showed it.
void PresentMoment() {
  ChartState& c = chart;
  // Fetching the moment also notes it for the archive and uses up a reopened chart's stored
  // moment, so it is done once per chart.
  const gazetteer::LocalClock local =
      gazetteer::LocalClockAt(gazetteer::kDefaultTownZone.name, PresentMomentSeconds());
  // The last field is the time of day in seconds: 14:30:36 gives 52236, which divided by 3600
  // below is 14.51 hours.
  const ClockReading now{local.year, local.month, local.day, local.hours, local.minutes, local.seconds,
                         local.hours * 3600.0 + local.minutes * 60.0 + local.seconds};
  c.latitude = kDefaultLatitude;
  c.longitude = kDefaultLongitude;
  c.birth_year = static_cast<float>(now.year);
  c.birth_month = static_cast<float>(now.month);
  c.birth_day = static_cast<float>(now.day);
  c.clock_hours = static_cast<float>(now.seconds_since_midnight / 3600);
  c.clock_hhmm = DecimalToMinutesForm(c.clock_hours);
  c.zone_hours = 2;
  Out().Text(" СОЧИ "_cp).Zone().Number(c.birth_year).Number(c.birth_month).Number(c.birth_day);
  Out().Zone().Text(ClockTimeText(now)).EndLine();
  c.clock_shift_hours = gazetteer::PresentMomentShift(gazetteer::ChartMoment(), local.offset_hours);
  gazetteer::SayWinter1981Note(gazetteer::kDefaultTownInWinter1981List, gazetteer::NoteBefore::kDifferenceLine);
}

}  // namespace

Stage ChartTypeQuestions() {
  ChartState& c = chart;
  do {
    Out().EndLine();
    Out().Text("СОВМЕЩЕНИЕ = 2   ГОРОСКОП = < ENTER >   ПЛАЦИДУС = 3   ЗВЕЗДHЫЙ = 5"_cp).EndLine();
    c.chart_kind = InputNumber("СОВМЕЩЕНИЕ ПО ПЛАЦИДУСУ = 4 "_cp, Question::kNo);
  } while (c.chart_kind < ChartKind::kNatal || c.chart_kind > ChartKind::kLast);
  // Combinations are not asked for the sex here, and the state keeps the value it had.
  if (c.chart_kind != ChartKind::kCombination && c.chart_kind != ChartKind::kCombinationPlacidus) c.sex = InputNumber(" М / Ж, 1 / 2  "_cp, Question::kNo);
  Out().Text("Известен час рождения? Нажмите < ENTER > -  если известен, < 1 > - неизвестен"_cp).EndLine();
  c.birth_time_mode = InputNumber("Если Вы не знаете час рождения и хотели бы его узнать < 2 > "_cp, Question::kNo);
  return Stage::kPerson;
}

Stage PersonPrompt() {
  ChartState& c = chart;
  Out().EndLine();
  c.person_code = console::InputText(" KTO "_cp, Question::kNo);
  Out().EndLine().Text(ClockTimeText(ReadClock())).EndLine();

  // A place settled here never takes the Greenwich difference typed for an
  // earlier chart of the run.
  if (const std::optional<PresetRecord> preset = FindPreset(c.person_code)) {
    // Presets are looked up before "TR", so a preset with that code would win.
    c.greenwich_override = 0;
    ApplyPreset(*preset);
    gazetteer::StorePlace();
    return Stage::kTimeConversion;
  }
  // Only these two spellings count; "Tr" is taken as a person's name.
  if (c.person_code == "TR" || c.person_code == "tr") {
    c.greenwich_override = 0;
    PresentMoment();
    gazetteer::StorePlace();
    return Stage::kTimeConversion;
  }
  c.person_name = c.person_code;
  c.birth_year = AskWhole("Гoд   "_cp, Question::kNo, -999, 3333);
  c.birth_month = AskWhole("Мecяц "_cp, Question::kYes, 1, 12);
  // The upper limit for the day depends on both year and month, so it can be found only after they
  // are answered.
  const int days = astro::DaysInMonth(static_cast<int>(c.birth_year), static_cast<int>(c.birth_month));
  c.birth_day = AskWhole("Число "_cp, Question::kYes, 1, static_cast<float>(days));
  return Stage::kTimePrompt;
}

Stage TimePrompt() {
  ChartState& c = chart;
  for (;;) {
    Out().Text("Час.мин?  Если время рождения неизвестно ( при нажатии < ENTER >,"_cp).EndLine();
    c.clock_hhmm = InputNumber("Гороскоп будет рассчитан на 12 часов дня!"_cp, Question::kYes);
    // Enter and a typed 0 look the same here, and both become noon; 24 is still accepted by the
    // range check below.
    if (c.clock_hhmm == 0) c.clock_hhmm = c.clock_hours = 12;
    // The hh.mm form is turned into decimal hours, so 14.30 becomes 14.5.
    c.clock_hours = MinutesFormToDecimal(c.clock_hhmm);
    // Rounding is needed because a float rarely holds hh.mm exactly: minutes that come out a hair
    // under 30 would be cut to 29 by a plain cast.
    c.clock_minutes = static_cast<int16_t>(std::nearbyint(100 * (c.clock_hhmm - std::trunc(c.clock_hours))));
    // The check comes after the conversions, so a refused time such as 14.75 has already been
    // written to the state and is overwritten by the next answer.
    if (c.clock_hhmm >= 0 && c.clock_hhmm <= 24 && MinutesBelowSixty(c.clock_hhmm)) break;
  }

  // Set before the question, so the place stage also starts from zone 2.
  c.zone_hours = 2;
  const float other = InputNumber("МЕСТО РОЖДЕНИЯ: СОЧИ =< ENTER >, ДРУГОЙ ГОРОД = ЛЮБАЯ ЦИФРА, КРОМЕ 0 "_cp, Question::kNo);
  if (other != 0) return Stage::kPlace;
  c.greenwich_override = 0;
  c.latitude = kDefaultLatitude;
  c.longitude = kDefaultLongitude;
  c.town_name = std::string("СОЧИ"_cp);
  c.clock_shift_hours = 1;
  // Zone 2 plus the clock shift of 1 makes 3. These values are in place before the town's summer
  // rule is called.
  c.greenwich_difference = 3;
  gazetteer::DefaultTownSummerRule();
  return Stage::kTimeConversion;
}

}  // namespace orvel
