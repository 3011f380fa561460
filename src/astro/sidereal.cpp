#include "astro/sidereal.h"

#include <cmath>

#include "astro/calendar.h"

namespace orvel::astro {

TimeResult ConvertTime(const TimeInput& in) {
  TimeResult r;
  r.jd_midnight = JulianDayAtMidnight(in.birth_year, in.birth_month, in.birth_day);
  r.jd = r.jd_midnight + (in.clock_hours - in.greenwich_difference) / 24.0;
  r.weekday_index = static_cast<int16_t>(Weekday(r.jd_midnight));

  // Universal time is counted from 0 h UT of the universal day. When the
  // clock time does not exceed the Greenwich difference that day is the day
  // before the civil date; at equality universal time reads 24 of that day.
  const bool day_before = in.clock_hours <= in.greenwich_difference;
  r.midnight_centuries = static_cast<float>((r.jd_midnight - (day_before ? kJd1900 + 1 : kJd1900)) / 36525);

  const double t = r.midnight_centuries;
  const double x = 0.276919398 + 100.0021359 * t + 0.000001075 * t * t;
  r.sidereal_midnight = 24 * (x - std::trunc(x));
  if (r.sidereal_midnight < 0) r.sidereal_midnight += 24;

  float ut = 24 + in.clock_hours - in.greenwich_difference;
  if (ut > 24) ut -= 24;
  r.universal_hours = ut;

  r.obliquity = static_cast<float>(23.4523 - 0.013 * (r.jd - kJd1900) / 36525);

  // Not reduced: the houses bring it into the circle (a negative sum, west
  // of Greenwich in the early universal hours, included).
  r.ramc_raw = static_cast<float>(15 * (r.universal_hours + r.sidereal_midnight + in.longitude / 15.0 +
                                        0.002737909 * r.universal_hours));
  return r;
}

}  // namespace orvel::astro
