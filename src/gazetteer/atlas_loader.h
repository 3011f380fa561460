// The one loader of the atlas module (orvel-atlas.so): opened at the first
// search or zone lookup of a run, so that a chart that uses neither maps
// nothing of it. Its files are found as the star catalogue is (beside the
// program in the build tree, else in share/orvel of the installation).
#pragma once

#include "atlas/atlas.h"

namespace orvel::gazetteer {

// The atlas, opened once; nullptr when the module or its files cannot be
// had, and then one line on standard error says why (once a run), and the
// selection goes on without it.
atlas::Atlas* TheAtlas();

// The zone at a point of the atlas; empty when there is no atlas or the
// lookup fails (said once, as above).
std::string AtlasZoneAt(float latitude, float longitude);

// A name for a screen of code page 866 (Atlas::Plain); the name as it is
// when there is no atlas or it cannot be read (said once, as above).
std::string AtlasPlain(const std::string& text_utf8);

// For the tests, which link the atlas code: the atlas to use instead of
// the module (nullptr: the module again).
void UseAtlas(atlas::Atlas* atlas);

}  // namespace orvel::gazetteer
