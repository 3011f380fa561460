// The first conversation of every chart: chart type, sex, birth-time
// question, the person (preset codes, "TR", or a name with the birth date),
// the clock time and the default-town question.
#pragma once

#include "state/stage.h"

namespace orvel {

Stage ChartTypeQuestions();
Stage PersonPrompt();
Stage TimePrompt();

}  // namespace orvel
