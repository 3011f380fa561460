// The printable chart sheet: one A4 page in Russian with the chart wheel in
// vector graphics, the points in sign, degrees and minutes, the cusps of
// both house systems, the aspects with their families and scores, the fixed
// stars the points stand on, and the birth data. A combination's sheet lays
// the two wheels over each other (the first chart inside, the second
// outside, as on the screen), names both persons and tabulates the aspects
// between the two charts.
//
// The page is drawn by the module orvel-sheet.so (cairo's PDF and SVG
// surfaces and the DejaVu Sans font), which the program opens only when a
// sheet is written: a chart that prints no sheet never maps cairo. The
// module takes the plain data below and nothing else; the program fills it
// from the chart state. Texts are UTF-8.
//
// Points are numbered as on the screen wheel (its drawing order): 1 Moon,
// 2 Mercury, 3 Venus, 4 Sun, 5 Mars, 6 Jupiter, 7 Saturn, 8 Uranus,
// 9 Neptune, 10 Pluto, 11 Chiron, 12 Rahu, 13 Ketu, 14 Selena, 15 Lilith,
// 16 Proserpina, 17 Ascendant, 18 Midheaven, 19 Part of Fortune.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace orvel::sheet {

inline constexpr int kLastPoint = 19;
inline constexpr int kAscendant = 17, kMidheaven = 18, kFortune = 19;
// The last of the bodies; the points after it come from the cusps.
inline constexpr int kLastBody = 16;
// The points of the aspect grid and of the family table: the Moon to
// Lilith, as on the still wheel of a single chart.
inline constexpr int kLastAspectPoint = 15;
// The points of the score column: the Moon to Chiron.
inline constexpr int kLastScoredPoint = 11;

struct Point {
  double longitude = 0;  // degrees, 0..360
  int house = 0;         // 1..12 in the chart's house system
  int motion = 0;        // 0 direct, 1 retrograde, 2 (or more) stationary
};

// One aspect line of the wheel: points `first` < `second` of a single
// chart, or in a combination point `first` of the second chart and point
// `second` of the first chart; the aspect fraction numerator / harmonic
// (360 numerator / harmonic degrees), its family code (1, 2, 3, 5 or 7) and
// strength (10 exact .. 0 at the edge of its zone).
struct Aspect {
  int first = 0, second = 0;
  double separation = 0;
  int numerator = 0, harmonic = 0;
  int family = 0;
  int strength = 0;
};

// A family row of the aspect table: the lines drawn and the deviation from
// what random positions give, in tenths (0 as many, 10 twice, -10 none).
struct FamilyRow {
  int family = 0;  // 0: the total
  int count = 0;
  double deviation = 0;
};

// A point standing on a fixed star: the separation (degrees, 0 is exact)
// and the star's orb.
struct StarHit {
  int point = 0;
  std::string star;  // its name, or its record number in the star file
  double distance = 0;
  double orb = 0;
};

enum class HouseSystem { kPlacidus, kKoch };

// One chart: its birth data and what was computed of it.
struct ChartData {
  // The title in place of "Гороскоп: <person>" when the chart is not a
  // birth's: a return or a progression says what it is and of which chart
  // ("Солярный возврат карты 12 в 2027 году: Иванов Пётр"), and its date
  // and clock are its moment's.
  std::string title;
  std::string person;
  // The place as it was chosen: the town (of a sample record, of the region
  // menu, of the world atlas), else the region or screen of the menu; with
  // the region and the country where they are known. Empty for coordinates
  // typed alone. `coordinates_typed`: the latitude and longitude were typed.
  std::string place;
  bool coordinates_typed = false;
  std::string zone_name;        // the IANA zone of the place, where it is known
  bool present_moment = false;  // "TR": the sky of a moment, not a birth
  bool time_unknown = false;    // the birth time is not known: no houses, angles or Part of Fortune
  std::optional<int64_t> number;  // the chart's number in the archive
  int year = 0, month = 0, day = 0;
  int clock_hours = 0, clock_minutes = 0;  // the clock time as typed
  int weekday = 0;                         // 0 Sunday .. 6 Saturday
  double latitude = 0, longitude = 0;      // of the place, degrees, north and east positive
  double house_latitude = 0;               // the latitude the houses were computed for (held at 64 degrees)
  double zone_hours = 0;                   // the standard zone, east of Greenwich
  double greenwich_difference = 0;         // the clock's difference from Greenwich, hours
  double universal_hours = 0;
  double jd = 0;
  double sidereal_midnight_hours = 0;  // sidereal time at 0 h of the universal day
  double local_sidereal_hours = 0;     // at the moment and the place
  int lunar_day = 0;
  // The engine that computed the chart, as the foot names it ("классические ...").
  std::string ephemeris;

  HouseSystem houses = HouseSystem::kKoch;  // the chart's own
  std::array<double, 13> placidus{};        // cusps 1..12
  std::array<double, 13> koch{};
  std::array<Point, kLastPoint + 1> points{};  // 1..19 (17..19 not known without the birth time)
  std::vector<StarHit> stars;

  bool HousesHeld() const { return house_latitude != latitude; }
  const std::array<double, 13>& Cusps() const { return houses == HouseSystem::kPlacidus ? placidus : koch; }
  // The points the chart knows: 1..16, and 17..19 with the birth time.
  int LastPoint() const { return time_unknown ? kLastBody : kLastPoint; }
};

struct SheetData {
  ChartData chart;                 // the chart; of a combination, the second (the outer wheel)
  std::optional<ChartData> first;  // a combination's first chart (the inner wheel)
  std::string version;             // the program's

  // A single chart: the lines among its points 1..15, their families and
  // the scores of its points 1..11. A combination: the lines between the
  // second chart's points 1..15 and the first chart's, and the scores of
  // both charts' points 1..11 against the other's.
  std::vector<Aspect> aspects;
  std::array<FamilyRow, 6> families{};  // 1, 2, 3, 5, 7, then the total
  std::array<int, kLastScoredPoint + 1> scores{};        // points 1..11 of `chart`
  std::array<int, kLastScoredPoint + 1> first_scores{};  // of `first`
  int score_total = 0;
  double score_deviation = 0;

  std::string stars_unavailable;  // why the star lists are missing, when they are

  // The screen wheel's colours (0..15), which the sheet prints darkened for
  // paper: of points 1..19, of signs 0 (Aries)..11, of cusps 2..12 but 10
  // (the sheet draws the Ascendant and Midheaven black), of aspect families
  // by their code.
  struct Colours {
    std::array<int, kLastPoint + 1> point{};
    std::array<int, 12> sign{};
    std::array<int, 13> cusp{};
    std::array<int, 8> family{};
  };
  Colours colours;

  bool Combination() const { return first.has_value(); }
  // The chart whose houses the wheel draws: a combination's first chart.
  const ChartData& HouseChart() const { return first ? *first : chart; }
};

enum class Format { kPdf, kSvg };

// --- The module ---------------------------------------------------------

// The module's entry point: draws the sheet as a PDF or SVG document into
// `document`. False, with the reason in `why`, when it cannot (the font
// missing, cairo failing).
inline constexpr const char* kDrawSheetSymbol = "orvel_draw_sheet";
using DrawSheetFunction = bool (*)(const SheetData* data, Format format, std::string* document, std::string* why);

// The font of the sheet (package fonts-dejavu-core).
inline constexpr const char* kFontFile = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";
inline constexpr const char* kBoldFontFile = "/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf";

}  // namespace orvel::sheet

extern "C" __attribute__((visibility("default"))) bool orvel_draw_sheet(const orvel::sheet::SheetData* data,
                                                                       orvel::sheet::Format format,
                                                                       std::string* document, std::string* why);
