// The built-in sample birth records, selected at the person prompt by an
// exact, case-sensitive code.
#pragma once

#include <optional>
#include <string_view>

namespace orvel {

struct PresetRecord {
  std::string_view code;
  float sex;
  float birth_year, birth_month, birth_day;
  float clock_hhmm;            // hours.minutes
  float latitude, longitude;   // decimal degrees, north and east positive
  float zone_hours, clock_shift_hours;
  std::string_view town;       // CP866: where the birth was, for the chart archive
};

// The record of a code ("p" is the same record as "P"), or nullopt.
std::optional<PresetRecord> FindPreset(std::string_view code);

// Copies a record into the chart state; the name and town stay (the town
// of a record is not the chart's town_name).
void ApplyPreset(const PresetRecord& record);

}  // namespace orvel
