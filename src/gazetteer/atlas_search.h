// The atlas at the region prompt: an answer that holds a letter (and is not
// a number) searches the world atlas; its matches are listed, one line
// each, and a number chooses one. The place is then the town's: its
// coordinates, its zone, and the difference from Greenwich offered for
// confirmation as after typed coordinates.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "atlas/atlas.h"

namespace orvel::gazetteer {

// What the region prompt was answered with: a region code, or a town of
// the atlas.
struct RegionAnswer {
  float code = 0;
  std::optional<atlas::Town> town;
};

// The prompt, asked until it has its answer: a number is the region code
// (an empty answer 0); an answer with a letter lists the atlas's matches
// (up to 20) and asks "Номер города..." for one: its number chooses it,
// Enter (or 0) goes back to the prompt, and another name searches again.
// Anything else is asked again.
RegionAnswer AskRegion(std::string_view prompt);

// A match's latitude and longitude as its line gives them: whole.minutes
// to the nearest minute ("43.15 76.56"), the same in both code pages.
std::string MatchCoordinates(const atlas::Town& town);

// A match's zone as its line names it (UTF-8): the IANA name, "Абхазия"
// for Abkhazia.
std::string MatchZone(const atlas::Town& town);

// The line of match `number` (CP866): its number, name, region and
// country, the coordinates in degrees.minutes and the zone's name.
std::string MatchLine(int number, const atlas::Town& town, atlas::Atlas& atlas);

// A chart reopened from the archive: the atlas town it was made with takes
// the place of the match chosen at its atlas choice, so that the chart is
// replayed as it was stored even when the atlas has changed since. Given
// in the order of the charts' choices; forgotten at a full restart.
void GiveAtlasTown(const atlas::Town& town);
void ForgetGivenAtlasTowns();

// The town chosen settles the place: coordinates, zone and clock, the
// confirmation of the difference from Greenwich.
void AtlasTownEntry(const atlas::Town& town);

}  // namespace orvel::gazetteer
