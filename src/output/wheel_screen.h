// The wheel screen over the chart state: the still wheel of a chart (the
// fixed screen, in a combination the first chart under the second, the
// chart's points, aspect lines and tables) and the picture of a motion step.
#pragma once

#include "astro/calendar.h"

namespace orvel::output {

// The still wheel with its points, aspects and tables. The picture under
// the chart's own layer (the fixed screen, the first chart of a combination)
// is kept: every step of a motion run is composed afresh on it.
void DrawWheelScreen();

// The layer of the chart shown, drawn over the kept picture: a single chart
// with the aspects among its points, or the second chart of a combination
// with its aspects to the first.
void DrawChartLayer();

// The kept picture back for a motion step, with the step's weekday, lunar
// day and date (and clock, but in the motion by years) on the first line.
void DrawMotionStepFrame(const astro::StepMoment& moment);

}  // namespace orvel::output
