#include "state/chart_state.h"

#include <cmath>

namespace orvel {

ChartState chart;

float MinutesFormToDecimal(float x) {
  const float whole = std::trunc(x);
  return static_cast<float>(whole + (x - whole) / 0.6);
}

bool MinutesBelowSixty(float x) {
  // A thousandth of a minute absorbs the single-precision error of the
  // typed value: 9.59 passes, 9.6 does not.
  const double minutes = 100 * std::fabs(static_cast<double>(x) - std::trunc(static_cast<double>(x)));
  return minutes < 59.999;
}

float DecimalToMinutesForm(float x) {
  const float whole = std::trunc(x);
  return static_cast<float>(whole + 0.6 * (x - whole));
}

}  // namespace orvel
