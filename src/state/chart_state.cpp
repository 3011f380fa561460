#include "state/chart_state.h"

#include <cmath>

namespace orvel {

ChartState chart;

float MinutesFormToDecimal(float x) {
  const float whole = std::trunc(x);
  return static_cast<float>(whole + (x - whole) / 0.6);
}

float DecimalToMinutesForm(float x) {
  const float whole = std::trunc(x);
  return static_cast<float>(whole + 0.6 * (x - whole));
}

}  // namespace orvel
