// The page layout of the chart sheet, pure: the module draws with it, the
// tests call it. Lengths are in points (1/72 inch), y growing downwards;
// angles are longitudes in degrees.
//
// Every text of the page is laid out as the box a PDF reader gives it (its
// advance across, the font's ascent and descent up and down), and the wheel
// is laid out so that no two boxes cover each other and no line runs
// through a box: the point symbols stand on the side of the house cusps
// their points are on while their house has room for them, and a cusp line
// is broken where a house too narrow for its symbols lets them cross it.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "output/sheet/sheet.h"

namespace orvel::sheet {

// The page: A4.
inline constexpr double kPageWidth = 595.2756;   // 210 mm
inline constexpr double kPageHeight = 841.8898;  // 297 mm
inline constexpr double kMargin = 28;

// The tables beside the wheel: their left edge, the baselines of their
// headings, the height of a row (row r's baseline 2 points below r rows
// under the heading's). The points' table has a row for each point (the
// Sun first), the cusps' table a row of the system names and then one for
// each cusp.
inline constexpr double kTablesX = 442;
inline constexpr double kPointTableY = 128;
inline constexpr double kCuspTableY = 346;
inline constexpr double kRowHeight = 10;
// The tables below the wheel: the top of their headings.
inline constexpr double kLowerY = 548;
// The foot lines' baselines: the program, and above it the ephemeris.
inline constexpr double kFootY = kPageHeight - 18;
inline constexpr double kEngineFootY = kFootY - 9;

// The height of a text's box as a reader of the page measures it: the
// font's ascent above the baseline and its descent below (DejaVu Sans:
// 0.928 and 0.236 of the size).
inline constexpr double kAscent = 0.928, kDescent = 0.236;

// An arc as whole degrees and minutes, rounded to the minute: "0°12′".
std::string ArcText(double degrees);
// A latitude or longitude in degrees and minutes with its side of the
// world: `positive` north or east, `negative` south or west.
std::string CoordinateText(double degrees, const char* positive, const char* negative);

// A text cut at `bytes` (UTF-8) without splitting a character.
std::string CutUtf8(const std::string& text, std::size_t bytes);

// Where symbols stand around a circle: each at its own angle, as near its
// point's longitude as it can be while every two stay at least
// `gap_degrees` apart (symbols of close points fan out to either side of
// their group's mean). The gap is held to at most 360 / n.
std::vector<double> FanOut(const std::vector<double>& longitudes, double gap_degrees);

// One thing to stand on a ring: the angle it wants and how far it reaches
// to either side of its centre (degrees of the ring).
struct RingItem {
  double angle = 0;
  double half_width = 0;
};
struct RingPlacement {
  std::vector<double> angles;  // of the items, 0..360
  std::vector<bool> crossed;   // of the walls: a wall that items stand across
};
// Places the items as near their angles as they can be without two
// reaching into each other, each between the two walls (angles, in any
// order) its angle lies between; where two walls leave too little room for
// their items, the wall with the more room beyond it is crossed and the
// items share the wider room, until every room suffices. Without walls,
// the items fan out around the whole circle.
RingPlacement PlaceOnRing(const std::vector<RingItem>& items, const std::vector<double>& walls);

struct Rgb {
  std::uint8_t r = 0, g = 0, b = 0;
};
// A colour of the screen wheel (0..15) as printed on white paper.
Rgb PaperColour(int screen_colour);

// A rectangle of the page.
struct Box {
  double x0 = 0, y0 = 0, x1 = 0, y1 = 0;
  double Width() const { return x1 - x0; }
  double Height() const { return y1 - y0; }
};
// True when the two boxes share more than their edges.
bool BoxesOverlap(const Box& a, const Box& b);
// The part of the segment from a to b inside the box, as the fractions
// t0 < t1 of the way from a to b; none when the segment misses it.
struct Xy {
  double x = 0, y = 0;
};
bool SegmentInBox(Xy a, Xy b, const Box& box, double* t0, double* t1);

// The size of a text's box: its advance and its height (the font's ascent
// and descent at its size).
struct BoxSize {
  double width = 0, height = 0;
};

// The wheel on the page: its centre and the radii of its rings. A single
// chart has one ring of point symbols; a combination two, the first chart
// inside the second.
struct WheelGeometry {
  double centre_x = 231, centre_y = 322;
  double outer_radius = 203;                 // the zodiac band's outer circle
  double sign_radius = 193;                  // sign symbols, inside the band
  double ring_radius = 183;                  // the dotted ring, the band's inner edge, a dot every 2.5 degrees
  double label_radius = 174;                 // cusp numbers, Asc and MC
  double symbol_radius = 148;                // the point symbols (of a combination's second chart)
  double dot_radius = 123;                   // their true positions (a single chart's: fixed)
  double inner_symbol_radius = 0;            // a combination's first chart's symbols; 0: none
  double inner_dot_radius = 0;               // and its true positions
  double separation_radius = 0;              // the dotted circle between the two charts; 0: none
  double scale_radius = 124;                 // the degree scale, ticks outwards
  double aspect_radius = 120;                // ends of the aspect lines, the cusp lines' inner end
  double clearance = 0.9;                    // kept between a box and a line or another box

  static WheelGeometry Single();
  static WheelGeometry Combination();

  // The page point of a longitude at a radius: 0 Aries at the left of the
  // centre, the zodiac counter-clockwise, as on the screen.
  Xy At(double longitude, double radius) const;
};

// The boxes of the wheel's texts, measured by the module in its fonts.
struct WheelSizes {
  std::array<BoxSize, kLastPoint + 1> point{};  // the symbols of points 1..19
  BoxSize motion{};                             // R or S
  std::array<BoxSize, 13> cusp{};               // the labels of cusps 1 (Asc) .. 12, 10 MC
  std::array<BoxSize, 12> sign{};
};

// One mark of the wheel: a symbol centred in its box.
struct Mark {
  enum class Kind { kSign, kPoint, kMotion, kCusp };
  Kind kind = Kind::kPoint;
  int index = 0;      // sign 0..11, point 1..19, cusp 1..12
  bool inner = false;  // of a combination's first chart
  double angle = 0;
  double radius = 0;
  Box box;
  double scale = 1;  // of the mark's size: a crowded house sets its symbols smaller
  Xy Centre() const { return {(box.x0 + box.x1) / 2, (box.y0 + box.y1) / 2}; }
};

// One line of the wheel that runs past marks.
struct Line {
  enum class Kind { kCusp, kLeader, kSpoke };
  Kind kind = Kind::kCusp;
  int index = 0;  // the cusp 1..12, the point 1..19, the sign boundary 0..11
  bool inner = false;
  Xy a, b;
};

struct WheelLayout {
  WheelGeometry geometry;
  std::vector<Mark> marks;
  std::vector<Line> lines;  // cusp lines in pieces where they are broken
};

// The marks and lines of the wheel of `data`: the signs, the symbols of the
// points (a single chart's Ascendant and Midheaven are the labels of their
// cusps), their motion marks just outside them, the cusp labels, the cusp
// lines of the chart whose houses the wheel shows (none without the birth
// time), the leaders from the true positions to the symbols, the sign
// boundaries across the zodiac band.
WheelLayout LayOutWheel(const SheetData& data, const WheelSizes& sizes);

}  // namespace orvel::sheet
