#include "program/place_lookup.h"

#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <exception>
#include <vector>

#include "atlas/atlas.h"
#include "console/clock.h"
#include "console/fatal.h"
#include "gazetteer/atlas_loader.h"
#include "gazetteer/atlas_search.h"
#include "gazetteer/clock_rules.h"
#include "gazetteer/zone_record.h"
#include "text/messages.h"

namespace orvel {

namespace {

std::string Hours(float hours) {
  char text[24];
  std::snprintf(text, sizeof text, "%+g", static_cast<double>(hours));
  return text;
}

// The difference of a town's clock now: the record's, or for Abkhazia its
// own rules at today's date on Moscow's calendar.
float DifferenceNow(const atlas::Town& town, int64_t now) {
  if (town.zone == atlas::kAbkhazia) {
    const gazetteer::LocalClock local = gazetteer::LocalClockAt("Europe/Moscow", now);
    const float hours = static_cast<float>(local.hours) + static_cast<float>(local.minutes) / 60;
    const gazetteer::ZoneShift clock = gazetteer::AbkhaziaClock(
        {static_cast<float>(local.year), static_cast<float>(local.month), static_cast<float>(local.day),
         static_cast<float>(local.hours) + static_cast<float>(local.minutes) / 100, hours});
    return clock.zone_hours + clock.clock_shift_hours;
  }
  if (town.zone.empty()) return static_cast<float>(std::lround(town.longitude / 15));
  return gazetteer::LocalClockAt(town.zone, now).offset_hours;
}

}  // namespace

int PrintAtlasPlaces(const std::string& text) {
  atlas::Atlas* a = gazetteer::TheAtlas();
  if (a == nullptr) return 1;
  std::vector<atlas::Town> towns;
  try {
    towns = a->Search(text, atlas::kMatches);
  } catch (const std::exception& e) {
    std::fprintf(stderr, "orvel: %s\n", Tr(std::string(e.what())).c_str());
    return 1;
  }
  if (towns.empty()) std::fprintf(stderr, Tr("orvel: %s: no town of the atlas has that name\n"), text.c_str());
  const int64_t now = ReadUtcSeconds();
  try {
    for (std::size_t i = 0; i < towns.size(); ++i) {
      const atlas::Town& t = towns[i];
      std::printf("%2zu %s%s%s, %s  %s  %s  %s\n", i + 1, t.name.c_str(), t.region.empty() ? "" : ", ",
                  t.region.c_str(), t.country.c_str(), gazetteer::MatchCoordinates(t).c_str(),
                  gazetteer::MatchZone(t).c_str(), Hours(DifferenceNow(t, now)).c_str());
    }
  } catch (const FatalError& e) {
    std::fprintf(stderr, "orvel: %s\n", e.Shown().c_str());
    return 1;
  }
  if (std::fflush(stdout) != 0 || std::ferror(stdout)) {
    std::fprintf(stderr, Tr("orvel: standard output: %s\n"), std::strerror(errno));
    return 1;
  }
  return 0;
}

}  // namespace orvel
