#include "gazetteer/manual_entry.h"

#include <cmath>
#include <optional>
#include <string_view>

#include "console/console.h"
#include "gazetteer/clock_rules.h"
#include "gazetteer/place_zone.h"
#include "state/chart_state.h"
#include "text/cp866.h"

namespace orvel::gazetteer {

using namespace orvel::literals;
using console::InputNumber;
using console::Out;
using console::Question;

namespace {

// A coordinate in whole.minutes form, asked until its minutes are below 60
// and its degrees lie within the limit; returns decimal degrees.
float AskCoordinate(std::string_view prompt, float limit) {
  for (;;) {
    const float typed = InputNumber(prompt, Question::kYes);
    const float degrees = MinutesFormToDecimal(typed);
    if (MinutesBelowSixty(typed) && std::fabs(degrees) <= limit) return degrees;
  }
}

}  // namespace

std::optional<DifferenceAnswer> ParseDifferenceAnswer(std::string_view answer) {
  if (answer.find_first_not_of(" \t\r") == std::string_view::npos) return DifferenceAnswer{};
  const std::optional<float> hours = console::ParseNumber(answer);
  if (!hours || *hours < -12 || *hours > 14) return std::nullopt;
  return DifferenceAnswer{.typed = true, .hours = *hours};
}

void ManualCoordinateEntry() {
  chart.latitude = AskCoordinate("Широта "_cp, 90);
  // The two letters o of the prompt are Latin.
  chart.longitude = AskCoordinate("Дoлгoта "_cp, 180);
  chart.place_memory[89] = chart.longitude;
  chart.coordinates_typed = true;

  Out().Text("Летнее время вводилось в ночь с последней субботы марта на последнее"_cp).EndLine();
  Out().Text("воскресение переводом стрелок часов с 2ч на 3ч"_cp).EndLine();
  Out().EndLine();
  chart.zone_hours = BashkiriaZoneRule(chart.region_code, chart.longitude, chart.zone_hours);
  SettleClockOfTypedPlace(NoteBefore::kConfirmation);
  GreenwichConfirmation();
}

void GreenwichConfirmation() {
  chart.greenwich_difference = chart.zone_hours + chart.clock_shift_hours;
  std::optional<DifferenceAnswer> answer;
  while (!answer) {
    Out().Text("Разница с Гринвичем:"_cp).Number(chart.greenwich_difference);
    answer = ParseDifferenceAnswer(console::InputText("< ENTER >( или введите:) "_cp, Question::kYes));
  }
  chart.greenwich_override = answer->hours;
  if (!answer->typed) return;
  // The typed difference replaces the offered one, 0 included; the shift
  // takes up what the zone does not, so zone + shift stays the difference.
  chart.greenwich_difference = answer->hours;
  chart.clock_shift_hours = answer->hours - chart.zone_hours;
}

void PauseCoordinatePrompts() {
  chart.latitude = MinutesFormToDecimal(InputNumber("Latitude (dd.mm) ", Question::kNo));
  if (std::fabs(chart.latitude) > 90) return;
  chart.longitude = MinutesFormToDecimal(InputNumber("Longitude (dd.mm) ", Question::kYes));
}

}  // namespace orvel::gazetteer
