#include "gazetteer/manual_entry.h"

#include <cmath>

#include "console/console.h"
#include "console/cp866.h"
#include "state/chart_state.h"
#include "gazetteer/clock_rules.h"

namespace orvel::gazetteer {

using namespace orvel::literals;
using console::InputNumber;
using console::Out;
using console::Question;

void ManualCoordinateEntry() {
  do {
    chart.latitude = MinutesFormToDecimal(InputNumber("Широта "_cp, Question::kYes));
  } while (std::fabs(chart.latitude) > 90);
  do {
    // The two letters o of the prompt are Latin.
    chart.longitude = MinutesFormToDecimal(InputNumber("Дoлгoта "_cp, Question::kYes));
  } while (chart.longitude < -180 || chart.longitude > 180);
  chart.place_memory[89] = chart.longitude;

  Out().Text("Летнее время вводилось в ночь с последней субботы марта на последнее"_cp).EndLine();
  Out().Text("воскресение переводом стрелок часов с 2ч на 3ч"_cp).EndLine();
  chart.clock_shift_hours = WinterShift1981(ChartMoment(), chart.region_code, chart.clock_shift_hours);
  Out().EndLine();
  chart.zone_hours = BashkiriaZoneRule(chart.region_code, chart.longitude, chart.zone_hours);
  GreenwichConfirmation();
}

void GreenwichConfirmation() {
  chart.greenwich_difference = chart.zone_hours + chart.clock_shift_hours;
  Out().Text("Разница с Гринвичем:"_cp).Number(chart.greenwich_difference);
  chart.greenwich_override = InputNumber("< ENTER >( или введите:) "_cp, Question::kYes);
  if (chart.greenwich_override != 0) chart.greenwich_difference = chart.greenwich_override;
}

void PauseCoordinatePrompts() {
  chart.latitude = MinutesFormToDecimal(InputNumber("Latitude (dd.mm) ", Question::kNo));
  if (std::fabs(chart.latitude) > 90) return;
  chart.longitude = MinutesFormToDecimal(InputNumber("Longitude (dd.mm) ", Question::kYes));
}

}  // namespace orvel::gazetteer
