// The clock of a place known by its coordinates: typed ones (code 0, every
// screen that leads to them) and the towns of the atlas. The zone is the
// one the coordinates lie in (the atlas's time-zone boundaries):
// - in the former USSR, from 1 January 1970 the record's offset for that
//   zone at the birth's local time; before 1970 the documented rules of the
//   region, with the zone number of the coordinates' zone where the region
//   spans several zones (codes 12, 60, 109), where there is no region
//   (code 0, an atlas town) or where the region is a foreign one;
// - Abkhazia (which the boundaries give to both Asia/Tbilisi and
//   Europe/Moscow): the rules of the Abkhazian towns at every date, typed
//   or preset alike (the record has no clock of its own for it);
// - elsewhere, the record's offset at every date it covers, and before the
//   zone's first standard time the local mean time of the place's own
//   longitude.
// Without the atlas the clock is the selected region's.
#pragma once

#include <string>
#include <string_view>

#include "gazetteer/clock_rules.h"

namespace orvel::gazetteer {

// How the rules of the region stand to the coordinates' zone before 1970.
enum class RegionRules : uint8_t {
  kRegion,      // a region in one zone: its own rules
  kZoneNumber,  // the zone number of the coordinates
};

// Stage form: the clock of the place at chart.latitude and
// chart.longitude in `zone` (an atlas zone name) for the chart's moment,
// into zone_hours and clock_shift_hours, and chart.zone_name; the
// switch-night line when there is one; the winter 1981/82 note at `where`
// for a place of the list.
void SettleClockOfZone(std::string_view zone, RegionRules rules, bool winter_1982_listed, NoteBefore where);

// The atlas zone a chart was settled in, from the zone name it keeps
// (chart.zone_name, as the archive stores it): that name, or Abkhazia,
// where the chart keeps none, its clock being no zone of the record.
std::string AtlasZoneOfKept(std::string_view zone_name);

// Typed coordinates: the zone they lie in, settled as above; when the
// atlas cannot be had, the clock of the selected region
// (SettleClockOfSelectedPlace).
void SettleClockOfTypedPlace(NoteBefore where);

}  // namespace orvel::gazetteer
