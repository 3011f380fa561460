#include "program/time_stage.h"

#include <cmath>
#include <cstdio>
#include <string>

#include "astro/angles.h"
#include "astro/houses.h"
#include "astro/sidereal.h"
#include "console/console.h"
#include "console/files.h"
#include "output/wheel.h"
#include "program/header_files.h"
#include "state/chart_state.h"
#include "text/cp866.h"

namespace orvel {

using namespace orvel::literals;

namespace {

void StoreTime(const astro::TimeResult& r) {
  ChartState& c = chart;
  c.jd_midnight = r.jd_midnight;
  c.jd = r.jd;
  c.weekday_index = r.weekday_index;
  c.midnight_centuries = r.midnight_centuries;
  c.sidereal_midnight = r.sidereal_midnight;
  c.universal_hours = r.universal_hours;
  c.obliquity = r.obliquity;
  c.ramc_raw = r.ramc_raw;
}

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

std::string HeldLatitudeNote(float place_latitude, float held) {
  // Degrees and whole minutes, as the coordinates are typed.
  const int minutes = static_cast<int>(std::nearbyint(std::fabs(place_latitude) * 60));
  char text[80];
  std::snprintf(text, sizeof text, "%d\xF8%02d' %s", minutes / 60, minutes % 60,
                std::string(place_latitude < 0 ? "ю.ш."_cp : "с.ш."_cp).c_str());
  char limit[16];
  std::snprintf(limit, sizeof limit, "%d\xF8", static_cast<int>(std::fabs(held)));
  return std::string("Широта "_cp) + text + std::string(" за пределом домов: дома рассчитаны для "_cp) + limit +
         " " + std::string(place_latitude < 0 ? "ю.ш."_cp : "с.ш."_cp);
}

void TimeConversion() {
  ChartState& c = chart;
  if (c.greenwich_override == 0) c.greenwich_difference = c.clock_shift_hours + c.zone_hours;
  c.clock_minutes = static_cast<int16_t>(output::ClockOfHhmm(c.clock_hhmm).minutes);
  c.place_latitude = c.latitude;
  c.latitude = astro::LimitLatitude(c.latitude);
  // Beyond the houses' limit the chart is computed for the limit; the
  // operator is told so, once, after the place.
  if (c.latitude != c.place_latitude) console::Out().Text(HeldLatitudeNote(c.place_latitude, c.latitude)).EndLine();

  ReportFile report("0KM.PRN", FileMode::kAppend);
  WriteTitleBanner(report);

  console::Out()
      .Text("Декретное+летнее время= "_cp)
      .Number(c.greenwich_difference)
      .Text("Пояс = "_cp)
      .Number(c.zone_hours)
      .EndLine();

  StoreTime(astro::ConvertTime(
      {c.birth_year, c.birth_month, c.birth_day, c.clock_hours, c.greenwich_difference, c.longitude}));

  PrintSummary();
  // The house of a longitude answers with the one found last when the cusps
  // do not go round the circle; for a chart's first question that has always
  // been the weekday number 1..7.
  c.last_house = static_cast<float>(c.weekday_index + 1);
  WriteHeader(report);
  AppendLogLine();
}

}  // namespace orvel
