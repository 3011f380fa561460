#include "program/archive_glue.h"

namespace orvel {

// GLUE: to be replaced by the archive's loader. Until it is built there is
// no archived chart to load.
bool LoadArchivedChart(int /*number*/) { return false; }

}  // namespace orvel
