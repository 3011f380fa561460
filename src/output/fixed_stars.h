// The synastry horoscope's finish on the wheel screen: the score rows of
// the extra points, the points that stand on a fixed star of
// "DATA/0_z.dat", the table of the seven traditional planets, then the end.
#pragma once

#include "state/stage.h"

namespace orvel::output {

Stage FixedStarList();

}  // namespace orvel::output
