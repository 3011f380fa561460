#include "astro/ephemeris.h"

#include <cmath>

#include "astro/angles.h"
#include "astro/calendar.h"
#include "astro/planets.h"
#include "astro/sun_moon.h"
#include "astro/two_body.h"

namespace orvel::astro {

namespace {

// |a - b| folded to 0..180.
double SunDistance(float sun_longitude, float point_longitude) {
  double d = std::fabs(static_cast<double>(sun_longitude) - static_cast<double>(point_longitude));
  // With both longitudes in 0..360 the difference is at most 360, so one fold is enough: 350 and
  // 10 differ by 340, which becomes 20.
  if (d > 180) d = 360 - d;
  return d;
}

// Reads the Sun's longitude and the mean apogee from the record, so it must run after the Sun and
// Moon of the same pass.
void ComputePoints(const PassInput& in, EngineBodies& b) {
  const float sun = b.longitude[kSun];
  const float year = in.birth_year;
  if (year >= 1900 || year < 1800) {
    b.longitude[kSelena] = SelenaLongitude(year, in.birth_month, in.birth_day);
    b.longitude[kLilith] = b.mean_apogee;
    b.motion_flag[kLilith] = LilithMark(sun, b.longitude[kLilith]);
    // Selena shares Lilith's mark; her own distance from the Sun is not measured.
    b.motion_flag[kSelena] = b.motion_flag[kLilith];
  }
  b.longitude[kProserpina] = ProserpinaLongitude(year, in.birth_month);
  b.motion_flag[kProserpina] = ProserpinaMark(sun, b.longitude[kProserpina]);
  if (year >= 1800 && year < 1900) {
    b.longitude[kSelena] = SelenaLongitude(year, in.birth_month, in.birth_day);
    b.longitude[kLilith] = LilithLongitude1800(year, in.birth_month, in.birth_day);
    // The 1800 formulas carry no marks.
    b.motion_flag[kSelena] = kDirect;
    b.motion_flag[kLilith] = kDirect;
  }
}

}  // namespace

float SelenaLongitude(float year, float month, float day) {
  const double y = year, mo = month, dy = day;
  // For 1 January 2000 the sum is 5142.9 + 134.7 + 4.286 + 0.141 = 5282.027, which reduces to
  // 242.027.
  if (y >= 1900) return static_cast<float>(NormaliseDegrees((y - 1900) * 51.429 + 134.7 + mo * 4.286 + dy * 0.141));
  return static_cast<float>(NormaliseDegrees((y - 1800) * 51.429 + 31.85 + mo * 4.286 + dy * 0.141));
}

float LilithLongitude1800(float year, float month, float day) {
  const double y = year, mo = month, dy = day;
  return static_cast<float>(NormaliseDegrees((y - 1800) * 40.69 + 41.91 + mo * 3.391 + dy * 0.1114));
}

float ProserpinaLongitude(float year, float month) {
  const double y = year, mo = month;
  double p = (y - 1900) * 0.5105 + 168.7 + mo * 0.043;
  if (y < 1900) p = (y - 1800) * 0.5105 + 119.65 + mo * 0.043;
  return static_cast<float>(NormaliseDegrees(p));
}

int16_t LilithMark(float sun_longitude, float lilith_longitude) {
  const double d = SunDistance(sun_longitude, lilith_longitude);
  // The wider limit is tested first, since a distance above 126 is also above 117. Exactly 126 is
  // still stationary and exactly 117 is direct.
  if (d > 126) return kRetrograde;
  if (d > 117) return kStationary;
  return kDirect;
}

int16_t ProserpinaMark(float sun_longitude, float proserpina_longitude) {
  const double d = SunDistance(sun_longitude, proserpina_longitude);
  if (d > 108) return kRetrograde;
  if (d > 90) return kStationary;
  return kDirect;
}

PassEnd EnginePass(const PassInput& in, EngineBodies& b) {
  const double t = Centuries1900(in.jd, in.day_offset);

  const SunPosition sun = ComputeSun(t);
  b.longitude[kSun] = sun.longitude;
  b.sun_radius_vector = sun.radius_vector;

  const MoonPosition moon = ComputeMoon(t);
  b.longitude[kMoon] = moon.longitude;
  b.longitude[kRahu] = moon.node;
  // The south node is set with the north node, so that it stays opposite
  // on the passes that end after Mars as well.
  b.longitude[kKetu] = static_cast<float>(NormaliseDegrees(static_cast<double>(moon.node) + 180));
  b.mean_apogee = moon.mean_apogee;
  b.elongation = Elongation(moon.longitude, sun.longitude);
  b.lunar_day = LunarDay(b.elongation);
  b.ascendant_plus_elongation =
      static_cast<float>(NormaliseDegrees(static_cast<double>(in.ascendant) + b.elongation));

  const PlanetMeanAnomalies m = MeanAnomalies(t);
  for (Planet p : {Planet::kMercury, Planet::kVenus, Planet::kMars}) {
    b.longitude[static_cast<int>(p)] =
        PlanetLongitude(p, t, m, sun.mean_anomaly, sun.longitude, sun.radius_vector);
  }
  // Both conditions are needed: a day-mode pass with offset 0 runs to the end and so fills the
  // slower bodies that later steps leave alone.
  if (in.day_offset > 0 && in.day_mode_step) return PassEnd::kAfterMars;
  for (Planet p : {Planet::kJupiter, Planet::kSaturn, Planet::kUranus, Planet::kNeptune}) {
    b.longitude[static_cast<int>(p)] =
        PlanetLongitude(p, t, m, sun.mean_anomaly, sun.longitude, sun.radius_vector);
  }

  ComputePoints(in, b);

  b.longitude[kPluto] = TwoBodyLongitude(TwoBody::kPluto, in.jd, in.day_offset, in.frame_year);
  b.longitude[kChiron] = TwoBodyLongitude(TwoBody::kChiron, in.jd, in.day_offset, in.frame_year);
  return PassEnd::kComplete;
}

EngineBodies ClassicPass(double jd, float day_offset, float frame_year) {
  PassInput in;
  in.jd = jd;
  in.day_offset = day_offset;
  in.birth_year = in.frame_year = frame_year;
  in.birth_month = in.birth_day = 1;
  EngineBodies bodies;
  EnginePass(in, bodies);
  return bodies;
}

namespace {

// The sky of the passes a day before, at and a day after a moment.
Sky SkyOfPasses(const EngineBodies& before, const EngineBodies& at, const EngineBodies& after) {
  Sky sky;
  for (int b = kSun; b <= kRahu; ++b) {
    const auto i = static_cast<std::size_t>(b);
    sky.body[i] = {at.longitude[i], ShortWay(before.longitude[i], after.longitude[i]) / 2};
  }
  sky.mean_apogee = {at.mean_apogee, ShortWay(before.mean_apogee, after.mean_apogee) / 2};
  return sky;
}

}  // namespace

Sky ClassicSky(double jd, float day_offset, float frame_year) {
  return SkyOfPasses(ClassicPass(jd - 1, day_offset, frame_year), ClassicPass(jd, day_offset, frame_year),
                     ClassicPass(jd + 1, day_offset, frame_year));
}

std::vector<Sky> ClassicDailySkies(double jd, int count, float frame_year) {
  std::vector<Sky> skies;
  skies.reserve(static_cast<std::size_t>(count > 0 ? count : 0));
  EngineBodies before = ClassicPass(jd - 1, 0, frame_year);
  EngineBodies at = ClassicPass(jd, 0, frame_year);
  for (int i = 0; i < count; ++i) {
    EngineBodies after = ClassicPass(jd + (i + 1), 0, frame_year);
    skies.push_back(SkyOfPasses(before, at, after));
    before = at;
    at = after;
  }
  return skies;
}

void PassOfSky(const PassInput& in, const Sky& sky, EngineBodies& b) {
  for (int k = kSun; k <= kRahu; ++k) {
    const auto i = static_cast<std::size_t>(k);
    b.longitude[i] = static_cast<float>(sky.body[i].longitude);
  }
  b.longitude[kKetu] = static_cast<float>(NormaliseDegrees(static_cast<double>(b.longitude[kRahu]) + 180));
  b.mean_apogee = static_cast<float>(sky.mean_apogee.longitude);
  b.sun_radius_vector = 0;  // the series' own value; no point uses it
  b.elongation = Elongation(b.longitude[kMoon], b.longitude[kSun]);
  b.lunar_day = LunarDay(b.elongation);
  b.ascendant_plus_elongation =
      static_cast<float>(NormaliseDegrees(static_cast<double>(in.ascendant) + b.elongation));

  const float sun = b.longitude[kSun];
  b.longitude[kSelena] = SelenaLongitude(in.birth_year, in.birth_month, in.birth_day);
  b.longitude[kLilith] = b.mean_apogee;
  b.motion_flag[kLilith] = LilithMark(sun, b.longitude[kLilith]);
  b.motion_flag[kSelena] = b.motion_flag[kLilith];
  b.longitude[kProserpina] = ProserpinaLongitude(in.birth_year, in.birth_month);
  b.motion_flag[kProserpina] = ProserpinaMark(sun, b.longitude[kProserpina]);
}

int16_t MotionFlag(float earlier, float now) {
  return ShortWay(earlier, now) < 0 ? kRetrograde : kDirect;
}

void MotionFromSpeed(const Sky& sky, MotionFlags& flags) {
  for (int k = kSun; k <= kRahu; ++k) {
    const auto i = static_cast<std::size_t>(k);
    flags[i] = sky.body[i].speed < 0 ? kRetrograde : kDirect;
  }
  flags[kKetu] = flags[kRahu];
}

void MotionTest(const Longitudes& earlier, const Longitudes& now, MotionFlags& flags) {
  for (int k = 1; k <= kLastComparedBody; ++k) flags[k] = MotionFlag(earlier[k], now[k]);
}

void KeepForMotionTest(const Longitudes& now, Longitudes& kept) {
  for (int k = 1; k <= kLastComparedBody; ++k) kept[k] = now[k];
}

}  // namespace orvel::astro
