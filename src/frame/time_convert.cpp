#include "frame/time_convert.h"

#include <cmath>

#include "astro/angles.h"
#include "console/console.h"
#include "console/cp866.h"
#include "console/files.h"
#include "state/chart_state.h"
#include "frame/header_files.h"

namespace orvel {

using namespace orvel::literals;

double JulianDayAtMidnight(float year, float month, float day) {
  float y = year;
  float m = month;
  if (month < 3) {
    y = year - 1;
    m = month + 12;
  }
  // The calendar switch is made by the date: 4 October 1582 (Julian) was
  // followed by 15 October 1582 (Gregorian). The days 5 to 14 October 1582
  // are read as Julian dates.
  const bool gregorian = year > 1582 || (year == 1582 && (month > 10 || (month == 10 && day >= 15)));
  float b = 0;
  if (gregorian) {
    const float a = std::trunc(y / 100);
    b = 2 - a + std::trunc(a / 4);
  }
  const double q = y < 0 ? 0.75 : 0;
  return std::trunc(365.25 * y - q) + b + std::trunc(30.6001 * (m + 1)) + day + 1720994.5;
}

int DaysInMonth(int year, int month) {
  static constexpr int kDays[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  if (month != 2) return kDays[month - 1];
  const auto divides = [year](int n) { return year % n == 0; };  // 0 remainder, sign aside
  const bool leap = year <= 1582 ? divides(4) : divides(4) && (!divides(100) || divides(400));
  return leap ? 29 : 28;
}

TimeResult ConvertTime(const TimeInput& in) {
  TimeResult r;
  r.jd_midnight = JulianDayAtMidnight(in.birth_year, in.birth_month, in.birth_day);
  r.jd = r.jd_midnight + (in.clock_hours - in.greenwich_difference) / 24.0;

  const float w = static_cast<float>((r.jd_midnight + 1.5) / 7);
  r.weekday_index = static_cast<int16_t>(std::nearbyint(7.0f * (w - std::trunc(w))));

  // Universal time is counted from 0 h UT of the universal day. When the
  // clock time does not exceed the Greenwich difference that day is the day
  // before the civil date; at equality universal time reads 24 of that day.
  const bool day_before = in.clock_hours <= in.greenwich_difference;
  r.midnight_centuries = static_cast<float>((r.jd_midnight - (day_before ? 2415021 : 2415020)) / 36525);

  const double t = r.midnight_centuries;
  const double x = 0.276919398 + 100.0021359 * t + 0.000001075 * t * t;
  r.sidereal_midnight = 24 * (x - std::trunc(x));
  if (r.sidereal_midnight < 0) r.sidereal_midnight += 24;

  float ut = 24 + in.clock_hours - in.greenwich_difference;
  if (ut > 24) ut -= 24;
  r.universal_hours = ut;

  r.obliquity = static_cast<float>(23.4523 - 0.013 * (r.jd - 2415020) / 36525);

  // Not reduced: the houses bring it into the circle (a negative sum, west
  // of Greenwich in the early universal hours, included).
  r.ramc_raw = static_cast<float>(15 * (r.universal_hours + r.sidereal_midnight + in.longitude / 15.0 +
                                        0.002737909 * r.universal_hours));
  return r;
}

float LimitLatitude(float latitude) {
  // Beyond 64 degrees the semi-arcs of the houses are not defined for every
  // point of the ecliptic; the south is limited as the north is.
  if (latitude > 64) return 64;
  if (latitude < -64) return -64;
  return latitude;
}

namespace {

void PrintSummary() {
  Printer& out = console::Out();
  const astro::DegMinSec st = astro::DegMinSecFields(chart.sidereal_midnight);
  out.Masked(" JD-#######.## ", {chart.jd});
  out.Text(" ST=").Masked("-## ## ##", {st.whole, st.minutes, st.seconds});
  out.Text(" Местное время "_cp).Masked("##.##  ", {chart.clock_hours});
  out.Text("   GT ").Masked("##.##  ", {chart.universal_hours});
  out.Text(" Разница с Гр.="_cp).Number(chart.greenwich_difference).Text("   ");
  out.Text(chart.weekday_abbrev[static_cast<std::size_t>(chart.weekday_index)]).Text(" ");
  out.Text(" FI").Number(std::nearbyint(chart.latitude));
  out.Text(" LA").Number(std::nearbyint(chart.longitude));
  out.Zone().Number(chart.birth_day).Number(chart.birth_month).Number(chart.birth_year);
  out.Zone().Text(chart.person_name).EndLine();
}

}  // namespace

void TimeConversion() {
  ChartState& c = chart;
  if (c.greenwich_override == 0) c.greenwich_difference = c.clock_shift_hours + c.zone_hours;
  c.clock_minutes = static_cast<int16_t>(std::nearbyint(100 * (c.clock_hhmm - std::trunc(c.clock_hhmm))));
  c.latitude = LimitLatitude(c.latitude);

  ReportFile report("0KM.PRN", FileMode::kAppend);
  WriteTitleBanner(report);

  console::Out()
      .Text("Декретное+летнее время= "_cp)
      .Number(c.greenwich_difference)
      .Text("Пояс = "_cp)
      .Number(c.zone_hours)
      .EndLine();

  const TimeResult r = ConvertTime(
      {c.birth_year, c.birth_month, c.birth_day, c.clock_hours, c.greenwich_difference, c.longitude});
  c.jd_midnight = r.jd_midnight;
  c.jd = r.jd;
  c.weekday_index = r.weekday_index;
  c.midnight_centuries = r.midnight_centuries;
  c.sidereal_midnight = r.sidereal_midnight;
  c.universal_hours = r.universal_hours;
  c.obliquity = r.obliquity;
  c.ramc_raw = r.ramc_raw;

  PrintSummary();
  c.region_code = static_cast<float>(c.weekday_index + 1);
  WriteHeader(report);
  AppendLogLine();
}

}  // namespace orvel
