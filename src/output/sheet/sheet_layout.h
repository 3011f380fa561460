// The page layout of the chart sheet, pure: the module draws with it, the
// tests call it. Lengths are in points (1/72 inch), angles are longitudes
// in degrees.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "output/sheet/sheet.h"

namespace orvel::sheet {

// The page: A4.
inline constexpr double kPageWidth = 595.2756;   // 210 mm
inline constexpr double kPageHeight = 841.8898;  // 297 mm

// The tables beside the wheel: their left edge, the baselines of their
// headings, the height of a row (row r's baseline 2 points below r rows
// under the heading's). The points' table has a row for each of the 19
// points (the Sun first), the cusps' table a row of the system names and
// then one for each cusp.
inline constexpr double kTablesX = 440;
inline constexpr double kPointTableY = 100;
inline constexpr double kCuspTableY = 318;
inline constexpr double kRowHeight = 10;

// A longitude as the sheet shows it: sign 0 (Aries) .. 11 (Pisces),
// degrees 0..29 and minutes 0..59 of the sign, rounded to the nearest
// minute (halves to even); 29°59.7′ Pisces is 0°00′ Aries.
struct SignPosition {
  int sign = 0;
  int degrees = 0;
  int minutes = 0;
};
SignPosition SignPositionOf(double longitude);
// "17°20′ ♓"
std::string SignPositionText(double longitude);
// The symbol of sign 0..11.
std::string SignSymbol(int sign);
// An arc as whole degrees and minutes, rounded to the minute: "0°12′".
std::string ArcText(double degrees);
// A latitude or longitude in degrees and minutes with its side of the
// world: `positive` north or east, `negative` south or west.
std::string CoordinateText(double degrees, const char* positive, const char* negative);

// Where symbols stand around a circle: each at its own angle, as near its
// point's longitude as it can be while every two stay at least
// `gap_degrees` apart (symbols of close points fan out to either side of
// their group's mean). The gap is held to at most 360 / n.
std::vector<double> FanOut(const std::vector<double>& longitudes, double gap_degrees);

// The smallest angle between the centres of two symbols of `size` on a
// circle of `radius`: a chord of `size`.
double SymbolGapDegrees(double size, double radius);

struct Rgb {
  std::uint8_t r = 0, g = 0, b = 0;
};
// A colour of the screen wheel (0..15) as printed on white paper.
Rgb PaperColour(int screen_colour);

// The wheel on the page: its centre and the radii of its rings.
struct WheelGeometry {
  double centre_x = 228, centre_y = 292;
  double sign_radius = 191, sign_size = 15;      // sign symbols, outside the ring
  double ring_radius = 180;                      // the dotted ring, a dot every 2.5 degrees
  double label_radius = 169, label_size = 12;    // cusp numbers, Asc and MC
  double label_offset = 3;                       // degrees into the house
  double motion_radius = 157.5, motion_size = 7;  // R and S beside a symbol
  double symbol_radius = 146, symbol_size = 13;  // point symbols
  double scale_radius = 126;                     // the degree scale, ticks outwards
  double dot_radius = 123;                       // true positions
  double aspect_radius = 120;                    // ends of the aspect lines

  struct Xy {
    double x = 0, y = 0;
  };
  // The page point of a longitude at a radius: 0 Aries at the left of the
  // centre, the zodiac counter-clockwise, as on the screen.
  Xy At(double longitude, double radius) const;
};

// One mark of the wheel, drawn centred at (angle, radius) within a circle
// of diameter `size`.
struct Mark {
  enum class Kind { kSign, kPoint, kMotion, kCusp };
  Kind kind = Kind::kPoint;
  int index = 0;  // sign 0..11, point 1..19, cusp 1..12
  double angle = 0;
  double radius = 0;
  double size = 0;
};
// Every mark of the wheel: the signs, the point symbols (not the Ascendant
// and Midheaven, which are cusp labels), the motion marks, the cusp labels.
std::vector<Mark> WheelMarks(const SheetData& data, const WheelGeometry& geometry);
// True when the circles of two marks cover each other.
bool Overlap(const Mark& a, const Mark& b, const WheelGeometry& geometry);

}  // namespace orvel::sheet
