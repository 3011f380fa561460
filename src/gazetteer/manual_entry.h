// The birthplace typed by hand, and the confirmation of the difference from
// Greenwich: the only path on which the operator sees that difference and
// may type another one.
#pragma once

#include <optional>
#include <string_view>

namespace orvel::gazetteer {

// Latitude and longitude in whole.minutes form (each asked again while out
// of range or with minutes of 60 or more), the summer-time note, the
// Bashkiria zone, the clock of the time-zone record where it holds, the
// winter 1981/82 note for a listed region, then GreenwichConfirmation.
void ManualCoordinateEntry();

// greenwich_difference = zone + shift, shown; Enter keeps it, a typed
// number (0 included) replaces it and is kept in greenwich_override, and a
// difference outside -12 to +14 hours is asked again.
void GreenwichConfirmation();

// An answer to the confirmation: empty (keep the offered difference) or a
// typed difference; nullopt when it has to be asked again.
struct DifferenceAnswer {
  bool typed = false;
  float hours = 0;
};
std::optional<DifferenceAnswer> ParseDifferenceAnswer(std::string_view answer_cp866);

// The English prompts after the United States screen; their values are
// replaced by the manual entry that follows.
void PauseCoordinatePrompts();

}  // namespace orvel::gazetteer
