// The initial state of a chart, made at every start and full restart: the
// whole chart state cleared, then the start-up tables built (aspect
// fractions, angles and boundaries, point names, weekday names, house
// labels) and the constants and settings set.
#pragma once

namespace orvel {

struct ChartState;

// Clears the whole chart state and builds the start-up tables into it.
void InitialiseChartState(ChartState& c);

}  // namespace orvel
