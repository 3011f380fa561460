// The afetika hand-over: the points are listed with their houses, and the
// interpretation program "ZEV.TBC" of the working directory is started in
// place of this one with the chart in its arguments and environment.
#pragma once

#include "state/stage.h"

namespace orvel {

Stage HandOver();

}  // namespace orvel
