// Towns of the former USSR that have borne more than one name: the names a
// chart's place may have been typed or chosen under, so that the archive's
// search for one of them finds the others.
#pragma once

#include <span>
#include <string_view>

namespace orvel::gazetteer {

// One town: its names (CP866), the present one first, then the earlier
// ones, then the spellings of the gazetteer's own menu where they differ
// ("Сkт-Петербург", "Нижн.Новгор.").
using TownNames = std::span<const std::string_view>;

std::span<const TownNames> RenamedTowns();

}  // namespace orvel::gazetteer
