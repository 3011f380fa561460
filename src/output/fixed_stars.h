// The synastry horoscope's finish on the wheel screen: the score rows of
// the extra points, the points that stand on a fixed star of
// "DATA/0_z.dat" (or, when the working directory has none, of the catalogue
// installed with the program), the table of the seven traditional planets;
// after the wait for Enter, the end.
//
// The star file holds 107 records of nine numbers (separated by commas,
// blanks or line ends): right ascension in hours, minutes and seconds of
// time and its yearly change in seconds of time; declination in degrees
// (the sign is the sign of this field), arcminutes and arcseconds and its
// yearly change in units of 15 arcseconds; an orb value v, the orb being
// 1/(v + 2) degrees. Positions are those of 1975.
#pragma once

#include <array>
#include <string>
#include <vector>

#include "state/chart_state.h"
#include "state/stage.h"

namespace orvel::output {

inline constexpr int kStarRecords = 107;
inline constexpr int kStarFields = 9;
inline constexpr const char* kStarFile = "DATA/0_z.dat";
// The catalogue installed with the program (share/orvel), read when the
// working directory has no star file.
inline constexpr const char* kInstalledStarFile = "0_z.dat";

using StarRecord = std::array<float, kStarFields>;

// The records of a star file's text; raises FatalError naming the file and
// the record when a field is not a number or records are missing.
std::vector<StarRecord> ParseStarRecords(const std::string& text, const std::string& file = kStarFile);

// The star file's records: those of DATA/0_z.dat, or, when nothing at all
// stands in its place, those of the catalogue installed with the program,
// which one line on standard error names. Anything else in its place (a
// damaged file, a directory, a dangling link) is read, and refused, as it
// is: FatalError naming the file.
std::vector<StarRecord> StarFileRecords();

struct Star {
  float longitude = 0;  // ecliptic, degrees 0..360, of the year
  float orb = 0;        // degrees
};
// A record's star at the year: its position moved from 1975 by the yearly
// changes, on the ecliptic of the year.
Star StarOfYear(const StarRecord& record, float year);
// Every record's star at the year, in the records' order.
std::vector<Star> StarsOfYear(const std::vector<StarRecord>& records, float year);

// A chart point that stands on a star: within the star's orb, measured
// around the circle, the edge itself excluded.
struct StarHit {
  int point = 0;
  int star = 0;  // index into the stars as given
};
// For the points 1..19 in order, the stars each stands on, in ascending
// order of their longitudes.
std::vector<StarHit> StarConjunctions(const Bounded<float, 20>& points, const std::vector<Star>& stars);

// The list has a row for each hit from row 24 upwards, up to row 1.
inline constexpr int kStarListRows = 24;

// Draws the finish; the program's last wait for Enter follows.
Stage FixedStarList();

}  // namespace orvel::output
