#include "console/hand_over.h"

#include <gtest/gtest.h>

#include <cstdlib>

#include "console/fatal.h"

namespace {

// A hand-over that cannot start its program (the fuzzing's working
// directory has no ZEV.TBC) is a fatal error like a missing file, and
// leaves this process as it was: its environment gains nothing.
TEST(HandOver, AMissingProgramIsAFatalErrorThatChangesNothing) {
  try {
    orvel::console::StartInPlace("ZEV.TBC", "./no-such-dir/ZEV.TBC", {"7"}, {{"ORVEL_HAND_OVER_TEST", "1"}});
  } catch (const orvel::FatalError& e) {
    EXPECT_EQ(e.file(), "ZEV.TBC");
    EXPECT_EQ(e.reason(), "No such file or directory");
  }
  EXPECT_EQ(std::getenv("ORVEL_HAND_OVER_TEST"), nullptr);
}

}  // namespace
