#include "output/fixed_stars.h"

#include "console/console.h"
#include "output/aspects.h"

namespace orvel::output {

Stage FixedStarList() {
  ExtraScoreRows();
  console::WaitForEnter();
  return Stage::kEnd;
}

}  // namespace orvel::output
