// One archived chart as plain data: what the dialogue settled, what was
// computed, and the answers that made it. Text is UTF-8, as the database
// keeps it; single-precision values stay single (a float widens to the
// database's double and comes back unchanged).
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "astro/engine.h"

namespace orvel::archive {

// How the place of a chart was settled.
enum class PlaceKind {
  kDefaultTown,    // the default-town question answered with Enter
  kPreset,         // a sample record of the person prompt
  kPresentMoment,  // "TR": the present moment at the default town
  kGazetteer,      // the region menu: a town, or a screen with typed coordinates
};

// Which ephemeris computed the chart's points and cusps.
using orvel::Ephemeris;
using orvel::kEphemerisNames;

// What a chart made from another archived chart is.
enum class Derivation {
  kNone,         // a chart of its own
  kSolarReturn,  // the Sun back at its longitude of the chart it is made from
  kLunarReturn,  // the Moon likewise
  kProgressed,   // the secondary progression of that chart for a date
};

// The names of these values as the archive's columns hold them (and the
// exports write them), in the order of the enumerations.
inline constexpr const char* kPlaceKindNames[] = {"default town", "preset", "present moment", "gazetteer"};
inline constexpr const char* kDerivationNames[] = {"", "solar return", "lunar return", "progressed"};
// The sixteen bodies' columns, Sun to Proserpina (their numbers 1..16).
inline constexpr std::array<const char*, 16> kPointColumns = {
    "sun",    "moon",   "mercury", "venus",      "mars",       "jupiter", "saturn", "uranus",
    "neptune", "pluto", "chiron",  "north_node", "south_node", "selena",  "lilith", "proserpina"};

// A chart point that stands on a fixed star.
struct StarHitRecord {
  int point = 0;          // 1..16 the bodies, 17 the Ascendant, 18 the Midheaven, 19 the Part of Fortune
  int star = 0;           // record 1..107 of the star file
  float separation = 0;   // degrees from exact, measured around the circle
  bool operator==(const StarHitRecord&) const = default;
};

struct ChartRecord {
  int64_t number = 0;              // given by the archive when stored
  std::string computed;            // the machine's clock when it was computed, "YYYY-MM-DD HH:MM:SS"
  int chart_type = 0;              // as answered: 0, 2, 3, 4, 5, 6; 1 for a combination's second chart
  std::optional<int64_t> first_chart;  // a combination's second chart: the number of its first
  std::string menu_answer;         // a second chart: the first chart's mode-menu answer that led to it
  std::string house_system;        // "Koch" or "Placidus": the cusps the chart goes on with
  std::string person_code;         // as typed at the person prompt
  std::string person;              // the name in the report files
  float sex = 0, birth_time_mode = 0;
  float birth_year = 0, birth_month = 0, birth_day = 0;
  float clock_hhmm = 0;            // hours.minutes
  PlaceKind place_kind = PlaceKind::kDefaultTown;
  std::string place;               // the town or region name; empty for typed coordinates alone
  std::optional<int> region_code, town_number;  // the gazetteer's codes as typed
  bool coordinates_typed = false;
  float latitude = 0, longitude = 0;  // decimal degrees, north and east positive
  float zone_hours = 0, clock_shift_hours = 0, greenwich_difference = 0;
  std::optional<int64_t> present_moment;  // "TR": seconds since 1970-01-01 00:00 UTC
  // The town of the world atlas the place was found as, when it was.
  std::optional<int64_t> atlas_id;  // its GeoNames id
  std::string atlas_name, atlas_region, atlas_country;
  std::string zone_name;           // the IANA zone of the place as used; empty when none was decided
  Ephemeris ephemeris = Ephemeris::kClassic;
  // Where an imported chart came from: the file as orvel --import was given
  // it, the line its record begins on, and the country its record names for
  // the place; empty (no line) for a chart of the dialogue.
  std::string source_file;
  std::optional<int64_t> source_line;
  std::string source_country;
  // A return or a progression: the chart it is made from, and what it was
  // asked for ("2027" for a solar return, "15.07.2027" for the others).
  std::optional<int64_t> derived_from;
  Derivation derivation = Derivation::kNone;
  std::string derived_for;
  double jd = 0;
  float universal_hours = 0;
  double sidereal_midnight = 0;    // Greenwich sidereal time at 0 h UT, hours
  float ramc = 0;                  // degrees
  float lunar_day = 0;
  std::array<float, 13> placidus{};  // cusps 1..12
  std::array<float, 13> koch{};
  std::array<float, 17> point_longitude{};  // 1..16, Sun to Proserpina
  std::array<int16_t, 17> motion{};          // 0 direct, 1 retrograde, 2 stationary
  bool stars_read = false;                   // false: the star file could not be read, no hits known
  std::vector<StarHitRecord> star_hits;
  std::vector<std::string> answers;          // the lines typed, in order
  bool operator==(const ChartRecord&) const = default;
};

// One line of the list of charts.
struct ChartSummary {
  int64_t number = 0;
  std::string computed;
  std::string person;
  float birth_time_mode = 0;
  float birth_year = 0, birth_month = 0, birth_day = 0, clock_hhmm = 0;
  PlaceKind place_kind = PlaceKind::kDefaultTown;
  std::string place;
  std::string atlas_name;
  bool coordinates_typed = false;
  float latitude = 0, longitude = 0;
  std::optional<int64_t> first_chart;
  Ephemeris ephemeris = Ephemeris::kClassic;
  std::optional<int64_t> derived_from;
  Derivation derivation = Derivation::kNone;
};

}  // namespace orvel::archive
