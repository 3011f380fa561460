// The one chart record of orvel. Every stage reads the fields that earlier
// stages wrote and overwrites them in place; nothing is allocated per chart.
// Precision follows the record: float for single, double for double,
// int16_t for 16-bit integers. Text is code page 866 bytes.
#pragma once

#include <array>
#include <cstdint>
#include <string>

#include "astro/angles.h"

namespace orvel {

// Arrays are indexed from 0 with inclusive upper bounds, so an array with
// bounds 0..20 has 21 elements.
template <typename T, std::size_t Last>
using Bounded = std::array<T, Last + 1>;

using Grid21 = std::array<std::array<int16_t, 21>, 21>;

struct ChartState {
  // --- Birth data and place ---
  float chart_kind = 0;       // 0 Koch, 1 second chart, 2 combination, 3 Placidus, 4 combination Placidus, 5 star, 6 like 0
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
  float latitude = 0;   // degrees, north positive
  float longitude = 0;  // degrees, east positive
  float zone_hours = 0;
  float clock_shift_hours = 0;
  float greenwich_difference = 0;
  float greenwich_override = 0;
  std::string town_name;
  float region_code = 0;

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

  // --- Arrays ---
  Bounded<float, 20> house_cusp{};
  Bounded<float, 16> placidus_cusp{};
  Bounded<float, 11> cusp_chain{};  // not cleared at initialisation
  Bounded<float, 20> point_longitude{};
  Bounded<std::string, 20> point_name{};
  Bounded<std::string, 130> house_label{};
  Bounded<std::string, 11> weekday_abbrev{};     // not cleared at initialisation
  Bounded<int16_t, 99> aspect_numerator{};       // not cleared at initialisation
  Bounded<int16_t, 99> aspect_denominator{};     // not cleared at initialisation
  Bounded<float, 99> aspect_angle{};             // not cleared at initialisation
  Bounded<float, 99> aspect_boundary{};          // not cleared at initialisation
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
  float ephemeris_pass = 0;  // 0 no day-before pass yet, 1 chart pass running, 2 after the motion test
  float sun_radius_vector = 0;  // astronomical units
  float mean_apogee = 0;
  double elongation = 0;  // Moon minus Sun, degrees
  float lunar_day = 0;    // 1 to 30

  // --- Place selection (gazetteer) ---
  float town_number = 0;   // number typed on a numbered screen (Ukraine, Georgia)
  float ukraine_flag = 0;  // 1 while the region code is 85
  Bounded<float, 89> place_memory{};  // slot 89: the longitude of the place just settled

  // --- Output and display modes ---
  float display_mode = 0;
  float pen_on = 0;
};

// The chart state of the run (static lifetime).
extern ChartState chart;

// Whole.minutes form: 9.55 is 9 h 55 min, 59.55 is 59 degrees 55 minutes.
// The conversions cut toward zero, so negative values convert symmetrically.
float MinutesFormToDecimal(float x);
float DecimalToMinutesForm(float x);
// False when the minutes after the point are 60 or more (9.60, -37.75).
bool MinutesBelowSixty(float x);

// The arcsine in degrees and deg_to_rad are the astronomy engine's.
using astro::ArcSinDeg;
using astro::kDegToRad;

}  // namespace orvel
