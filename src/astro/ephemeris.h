// The engine pass: one run of the ephemeris for one moment, from the
// centuries to the south node, over a plain record of the 21 chart points.
// Pure: no console, no files, no chart state; everything it reads is in
// PassInput, everything it writes is in EngineBodies.
//
// Order of one pass (EnginePass):
//   T and T^2; Sun; Moon with the mean node (body 12), the south node (13,
//   set together with 12), the mean apogee, the elongation, the lunar day
//   and ascendant + elongation; Mercury, Venus, Mars;
//   -- early return for a step of the day mode (day_offset > 0) --
//   Jupiter to Neptune; Selena and Lilith (years from 1900, and before
//   1800) with their marks; Proserpina with its marks; Selena and Lilith
//   for 1800 to 1899; Pluto and Chiron.
//
// After the early return these stay exactly as they were before the call:
// longitudes 6 to 11 and 14 to 16 and motion flags 14 to 16 (and every
// index outside 1..16). Bodies 1 to 5, 12 and 13 and all the other fields
// of EngineBodies are new. The motion flags of bodies 1 to 13 are never
// touched by a pass; MotionTest sets them.
//
// The program drives it for a chart from its ephemeris stage
// (program/ephemeris_stage): a pass for the day before, KeepForMotionTest, a
// pass for the moment and MotionTest; the motion modes run one pass per
// step. A search over time (program/sky_engine) takes the sky of any moment
// from ClassicPass and ClassicSky below.
#pragma once

#include <array>
#include <cstdint>
#include <vector>

namespace orvel::astro {

// Body numbers, the index into the chart's point arrays.
enum Body : int {
  kSun = 1,
  kMoon = 2,
  kMercury = 3,
  kVenus = 4,
  kMars = 5,
  kJupiter = 6,
  kSaturn = 7,
  kUranus = 8,
  kNeptune = 9,
  kPluto = 10,
  kChiron = 11,
  kRahu = 12,
  kKetu = 13,
  kSelena = 14,
  kLilith = 15,
  kProserpina = 16,
};
inline constexpr int kBodyCount = 16;
// Bodies 1 to 13 move with the moment and are marked by comparison with the
// day before; Selena, Lilith and Proserpina carry the marks of their own
// rules (they follow the birth date, not the moment).
inline constexpr int kLastComparedBody = kKetu;

// Same layout as point_longitude and motion_flag of the chart (0..20).
using Longitudes = std::array<float, 21>;
using MotionFlags = std::array<int16_t, 21>;

inline constexpr int16_t kDirect = 0;
inline constexpr int16_t kRetrograde = 1;
inline constexpr int16_t kStationary = 2;

struct PassInput {
  double jd = 0;          // Julian day of the moment (already moved back for the day-before pass)
  float day_offset = 0;   // days added by the motion modes; 0 for a chart
  float birth_year = 0;   // the date of the linear points (Selena, Lilith, Proserpina)
  float birth_month = 0;
  float birth_day = 0;
  float frame_year = 0;   // the birth year whose frame (B1950 or J2000) Pluto and Chiron are referred to
  bool day_mode_step = false;  // with day_offset > 0: only the Sun to Mars are recomputed
  float ascendant = 0;     // house_cusp[1]
};

struct EngineBodies {
  Longitudes longitude{};
  MotionFlags motion_flag{};
  float sun_radius_vector = 0;
  float mean_apogee = 0;
  double elongation = 0;
  float lunar_day = 0;
  float ascendant_plus_elongation = 0;  // house_cusp[19]
};

enum class PassEnd { kAfterMars, kComplete };

PassEnd EnginePass(const PassInput& in, EngineBodies& bodies);

// --- The sky of a moment ---------------------------------------------------
//
// What either engine gives for any moment, as plain values: the bodies that
// move with the moment (the Sun to Chiron and the mean node, bodies 1 to 12)
// and the mean apogee, each with its speed. A chart pass is made of it, and a
// search over time (transits, returns) asks for it moment by moment.

struct SkyBody {
  double longitude = 0;  // degrees, 0..360
  double speed = 0;      // degrees a day
};

struct Sky {
  std::array<SkyBody, kRahu + 1> body{};  // kSun..kRahu; 0 is not used
  SkyBody mean_apogee{};
};

// One pass of the classic engine at jd + day_offset for the sky: its
// series, Pluto and Chiron in the frame of frame_year (the chart's birth
// year), the birth date of the computed points set to 1 January of it.
EngineBodies ClassicPass(double jd, float day_offset, float frame_year);
// The classic engine's sky at jd + day_offset: the longitudes of its pass
// there, each speed from the passes a day before and a day after, taken the
// short way round.
Sky ClassicSky(double jd, float day_offset, float frame_year);
// ClassicSky at jd, jd + 1, ... (`count` days), each day's pass computed
// once for its neighbours too.
std::vector<Sky> ClassicDailySkies(double jd, int count, float frame_year);

// A whole pass from a given sky (the precise engine's): bodies 1 to 12 from
// it, Ketu opposite Rahu, Lilith its mean apogee in every year with the
// marks of the Sun-distance rule (Selena carrying Lilith's), Selena and
// Proserpina by their formulas, and the lunar values of the Sun and the
// Moon. Every index of EngineBodies that a pass writes is written, whatever
// in.day_mode_step says.
void PassOfSky(const PassInput& in, const Sky& sky, EngineBodies& bodies);

// --- Computed points -------------------------------------------------------

// Selena by the birth date: the 1900 formula from 1900 on, the 1800 formula
// before (continued back before 1800), reduced into 0..360.
float SelenaLongitude(float year, float month, float day);
// Lilith by the birth date for 1800 to 1899 (from 1900 on, and before 1800,
// Lilith is the mean apogee of the moment).
float LilithLongitude1800(float year, float month, float day);
// Proserpina by the birth year and month, reduced into 0..360.
float ProserpinaLongitude(float year, float month);
// The marks by the distance from the Sun, folded to 0..180: Lilith (and
// Selena) 2 beyond 117, 1 beyond 126; Proserpina 2 beyond 90, 1 beyond 108;
// 0 otherwise.
int16_t LilithMark(float sun_longitude, float lilith_longitude);
int16_t ProserpinaMark(float sun_longitude, float proserpina_longitude);

// --- Motion test -----------------------------------------------------------

// 1 (retrograde) when the change from `earlier` to `now`, taken the short
// way round the circle (ShortWay), is negative; otherwise 0. A body going back through
// 0 Aries (0.1 to 359.9) is retrograde, one going forward through it (359.9
// to 0.1) is not.
int16_t MotionFlag(float earlier, float now);
// MotionFlag for bodies 1 to kLastComparedBody; flags 14 to 16 keep their
// own marks.
void MotionTest(const Longitudes& earlier, const Longitudes& now, MotionFlags& flags);
// The marks of bodies 1 to kLastComparedBody from their speeds: 1 while the
// speed is negative (Ketu moves as Rahu does), otherwise 0; flags 14 to 16
// keep their own marks.
void MotionFromSpeed(const Sky& sky, MotionFlags& flags);
// The day-before values the motion test needs: bodies 1 to kLastComparedBody.
void KeepForMotionTest(const Longitudes& now, Longitudes& kept);

}  // namespace orvel::astro
