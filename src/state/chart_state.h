// The one chart record of orvel. Every stage reads the fields that earlier
// stages wrote and overwrites them in place; nothing is allocated per chart.
// Precision follows the record: float for single, double for double,
// int16_t for 16-bit integers. Text is code page 866 bytes.
#pragma once

#include <array>
#include <cstdint>
#include <string>

#include "astro/engine.h"

namespace orvel {

// Arrays are indexed from 0 with inclusive upper bounds, so an array with
// bounds 0..20 has 21 elements. The initial state (state/initial_state)
// clears every field and array and builds the start-up tables again.
template <typename T, std::size_t Last>
using Bounded = std::array<T, Last + 1>;

using Grid21 = std::array<std::array<int16_t, 21>, 21>;

// A point, cusp or record number as an index into the arrays.
constexpr std::size_t At(int i) { return static_cast<std::size_t>(i); }

// The values of chart_kind (a single-precision field, as the chart type
// prompt reads it).
struct ChartKind {
  static constexpr float kNatal = 0;                // natal chart, Koch houses
  static constexpr float kSecondChart = 1;          // second chart of a combination
  static constexpr float kCombination = 2;          // combination, Koch houses
  static constexpr float kNatalPlacidus = 3;        // becomes kNatal once the houses are computed
  static constexpr float kCombinationPlacidus = 4;  // becomes kCombination likewise
  static constexpr float kStarChart = 5;
  static constexpr float kLast = 6;                 // accepted although not offered; like kNatal
};


// The answers of the mode menu after a chart's listing (display_mode).
struct DisplayMode {
  static constexpr float kYears = 1;       // motion a day a step over a year
  static constexpr float kMonths = 2;      // 0.07 of a day a step over a month
  static constexpr float kDays = 3;        // four minutes a step over a week, the houses turning
  static constexpr float kSynastry = 4;    // the 19-point wheel with the fixed stars (kept as kDays)
  static constexpr float kChangeTime = 5;  // back to the time prompt
};

struct ChartState {
  // --- Birth data and place ---
  float chart_kind = 0;  // a ChartKind value
  float sex = 0;              // 1 man, 2 woman; stored only
  float birth_time_mode = 0;  // 0 known, 1 not known, 2 to be found; stored only
  std::string person_code;
  std::string person_name;
  float birth_year = 0;
  float birth_month = 0;
  float birth_day = 0;
  float clock_hhmm = 0;   // hours.minutes as typed
  float clock_hours = 0;  // decimal hours
  int16_t clock_minutes = 0;
  float latitude = 0;   // degrees, north positive; held at 64 degrees for the houses by the time stage
  float place_latitude = 0;  // the place's own latitude, before it is held
  float longitude = 0;  // degrees, east positive
  float zone_hours = 0;
  float clock_shift_hours = 0;
  float greenwich_difference = 0;
  float greenwich_override = 0;
  std::string town_name;
  float region_code = 0;  // the code typed at the region prompt

  // --- Time and house results ---
  double jd_midnight = 0;
  double jd = 0;
  int16_t weekday_index = 0;
  float midnight_centuries = 0;
  double sidereal_midnight = 0;
  float universal_hours = 0;
  float obliquity = 0;
  float ramc_raw = 0;
  float ramc = 0;
  float day_offset = 0;
  float last_house = 0;  // the house of a longitude found last (program/house_stage)
  // The chart went on with the Placidus cusps (types 3 and 4 at their
  // listing), not the Koch ones (program/house_stage).
  bool placidus_houses = false;

  // --- Arrays ---
  Bounded<float, 20> house_cusp{};
  Bounded<float, 16> placidus_cusp{};
  Bounded<float, 12> koch_cusp{};  // 1..12: the Koch cusps of the chart, kept when types 3 and 4 take Placidus
  Bounded<float, 11> cusp_chain{};  // MC, 11, 12, 1, 2, 3 of the Placidus cusps
  Bounded<float, 20> point_longitude{};
  Bounded<std::string, 20> point_name{};
  Bounded<std::string, 130> house_label{};
  Bounded<std::string, 11> weekday_abbrev{};  // start-up table, 0..6
  Bounded<int16_t, 99> aspect_numerator{};    // start-up tables, 1..99
  Bounded<int16_t, 99> aspect_denominator{};
  Bounded<float, 99> aspect_angle{};
  Bounded<float, 99> aspect_boundary{};       // 0..98; 99 stays 0
  Bounded<float, 20> saved_longitude{};
  Bounded<float, 20> other_chart_longitude{};

  // --- Work arrays of the astronomy and output stages ---
  Bounded<int16_t, 20> motion_flag{};  // 0 direct, 1 retrograde "R", 2 stationary "S"
  Bounded<int16_t, 20> dot_x{}, dot_y{}, glyph_x{}, glyph_y{};
  Bounded<int16_t, 20> point_score{}, score_this{}, score_first{};
  std::array<std::array<float, 21>, 21> pair_separation{};
  Grid21 pair_harmonic{}, pair_family{};
  std::array<Grid21, 4> pair_line{};

  // --- Settings and constants (set at initialisation) ---
  float body_count = 0;
  float table_last_point = 0;
  float aspect_level = 0;
  float aspect_option = 0;
  double pi = 0;
  float deg_to_rad = 0;
  double two_pi = 0;
  double arcsec_per_radian = 0;

  // --- Astronomy engine ---
  Ephemeris ephemeris = Ephemeris::kClassic;  // set when a chart begins: the run's choice or the archived chart's
  float ephemeris_pass = 0;  // 0 no day-before pass yet, 1 chart pass running, 2 after the motion test
  float lunar_day = 0;    // 1 to 30
  float frame_year = 0;   // the chart's birth year, whose frame Pluto and Chiron keep in a motion run

  // --- Place selection (gazetteer) ---
  float town_number = 0;   // number typed on a numbered screen (Ukraine, Georgia)
  float ukraine_flag = 0;  // 1 while the region code is 85
  Bounded<float, 89> place_memory{};  // slot 89: the longitude of the place just settled
  bool coordinates_typed = false;     // the place selection ended with typed coordinates
  // The town of the world atlas the place was chosen as (atlas_id 0: none),
  // its names in UTF-8 as the atlas gives them (they may hold letters that
  // code page 866 lacks), and the IANA zone of the place as used for typed
  // coordinates or an atlas town (empty: none decided).
  int64_t atlas_id = 0;
  std::string atlas_name, atlas_region, atlas_country;
  std::string zone_name;

  // --- Output and display modes ---
  float display_mode = 0;     // the mode menu's answer, a DisplayMode (4 is kept as 3)
  int16_t first_point = 0;    // 0 in day mode, 1 otherwise
  float step_days = 0;        // motion step
  float run_days = 0;         // motion run length
  float display_offset_days = 0;  // the motion offset summed step by step, for the date line
  float wheel_hours = 0;      // the clock on the wheel's first line: whole hours
  float wheel_minutes = 0;    // and whole minutes
  // The first chart of a combination.
  float first_birth_year = 0, first_birth_month = 0, first_birth_day = 0;
  float first_clock_hhmm = 0;
  float first_lunar_day = 0;

  // --- Wheel drawing (screen positions of what is drawn, for erasing) ---
  float pen_on = 0;           // 1 symbols in their colours, 0 in colour 0 (erasing)
  float glyph_radius = 0;     // radius of the next point symbol
  int16_t draw_colour = 0;    // colour of dotted circles
  std::array<Bounded<int16_t, 20>, 4> house_tick{};  // x1, y1, x2, y2 by cusp number

  // --- Aspect tables ---
  Bounded<int16_t, 9> family_count{};   // lines drawn per family code; 0: the total
  Bounded<float, 9> family_expected{};  // expected per family code; 0: the total
  float score_total = 0;

  // --- Fixed stars (records 1..107) ---
  Bounded<float, 107> star_longitude{};  // of the chart's year, in file order

  // Day mode: the motion by days, and the synastry horoscope's 19-point
  // wheel, which is drawn and computed the same way.
  bool DayMode() const { return display_mode == DisplayMode::kDays; }
  // The second chart of a combination, shown over the first.
  bool SecondChart() const { return chart_kind == ChartKind::kSecondChart; }
};

// The chart state of the run (static lifetime).
extern ChartState chart;

// Whole.minutes form: 9.55 is 9 h 55 min, 59.55 is 59 degrees 55 minutes.
// The conversions cut toward zero, so negative values convert symmetrically.
float MinutesFormToDecimal(float x);
float DecimalToMinutesForm(float x);
// False when the minutes after the point are 60 or more (9.60, -37.75).
bool MinutesBelowSixty(float x);

}  // namespace orvel
