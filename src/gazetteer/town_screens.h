// The texts of the town screens, as data: for a region code, the lines that
// the operator reads to find a birthplace (towns with latitude and longitude
// as degree-minute digit groups, and notes on the local history of zone,
// decree and summer time). All text is CP866.
#pragma once

#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace orvel::gazetteer {

using ScreenLines = std::span<const std::string_view>;

// The screen of a screen-kind region code (3, 5, 9, 12, 21, 22, 60, 68, 70,
// 78 to 84, 88, 94, 102 to 114, 118, 119); empty for any other code.
ScreenLines TownScreen(int region_code);

// The numbered screens and their sub-screens.
ScreenLines UkraineScreen();         // region 85, 23 lines
ScreenLines CrimeaLines();           // Ukraine town 3, 5 lines
ScreenLines DnepropetrovskLines();   // Ukraine town 7, 3 lines
ScreenLines GeorgiaScreen();         // region 91, 18 lines

// The numbers of lines of words and numbers (a screen, the region menu),
// each with its label: the words since the number before it on its line,
// none for the second of two numbers (a longitude after its latitude); the
// lines read from left to right and from the top down.
struct LabelledNumber {
  std::string label;
  std::string_view number;  // a word of digits only
};
std::vector<LabelledNumber> LabelledNumbers(ScreenLines lines);

// The name (CP866) a numbered screen gives the town of a number (85
// Ukraine, 91 Georgia): the words before the number on its screen; empty
// for a number the screen does not name as a town.
std::string NumberedTownName(float region_code, float town_number);

}  // namespace orvel::gazetteer
