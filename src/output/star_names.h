// The names of the fixed stars of the shipped catalogue: a star file may
// hold any stars (its records carry no names), so a record is named only
// when its place is that of a star of the catalogue shipped with orvel.
#pragma once

#include <string_view>

#include "output/fixed_stars.h"

namespace orvel::output {

// The Russian name (UTF-8) of the star of a record, or empty when the
// record's 1975 place is not that of a star of the shipped catalogue.
std::string_view StarName(const StarRecord& record);

}  // namespace orvel::output
