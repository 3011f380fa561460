#include "program/transit_sheet.h"

#include <cmath>
#include <cstdio>

#include "astro/calendar.h"
#include "astro/transits.h"
#include "console/fatal.h"
#include "console/files.h"
#include "console/platform.h"
#include "output/aspects.h"
#include "output/sheet/sheet_layout.h"
#include "program/sky_engine.h"
#include "program/transit_report.h"

namespace orvel {

namespace {

constexpr const char* kMonths[12] = {"Январь", "Февраль", "Март",     "Апрель",  "Май",    "Июнь",
                                     "Июль",   "Август",  "Сентябрь", "Октябрь", "Ноябрь", "Декабрь"};

// "05.03 14:22"
std::string DayAndMinute(const MinuteReading& m) {
  char text[32];
  std::snprintf(text, sizeof text, "%02d.%02d %02d:%02d", m.day, m.month, m.hours, m.minutes);
  return text;
}

// The chart: its birth date and clock as the dialogue was given them (or
// that the time is not known), its place and its houses.
std::string ChartNote(int64_t chart, const archive::ChartRecord& r) {
  const bool time_unknown = r.birth_time_mode == 1;
  const int hhmm = static_cast<int>(std::nearbyint(r.clock_hhmm * 100));
  char moment[96];
  std::snprintf(moment, sizeof moment, "%02d.%02d.%04d%s%d:%02d", static_cast<int>(r.birth_day),
                static_cast<int>(r.birth_month), static_cast<int>(r.birth_year),
                time_unknown ? ", время неизвестно, карта на " : " ", hhmm / 100, hhmm % 100);
  std::string place = !r.atlas_name.empty() ? r.atlas_name : r.place;
  if (!place.empty()) place += ", ";
  place += sheet::CoordinateText(r.latitude, "с. ш.", "ю. ш.") + ", " + sheet::CoordinateText(r.longitude, "в. д.", "з. д.");
  return "Карта " + std::to_string(chart) + ": " + moment + " по часам места, " + place +
         (time_unknown ? "; без домов." : std::string("; дома по ") + (r.house_system == "Placidus" ? "Плацидусу" : "Коху") + ".");
}

}  // namespace

sheet::TransitTableData TransitTableOf(const std::vector<TransitEvent>& events, const std::vector<float>& differences,
                                       const TransitTableFor& of) {
  const archive::ChartRecord& r = *of.record;
  sheet::TransitTableData d;
  d.title = "Транзиты к карте " + std::to_string(of.chart) + (r.person.empty() ? "" : ": " + r.person);
  d.notes.push_back(ChartNote(of.chart, r));
  d.notes.push_back("Период: от 0 ч UT " + DateText(of.from) + " до 0 ч UT " + DateText(of.to) + ".");
  d.notes.push_back(std::string("Транзитные точки: Солнце — Плутон, Хирон, Раху") + (of.moon ? ", Луна" : "") +
                    "; их точные аспекты гармоник до 8 к 16 точкам карты" +
                    (r.birth_time_mode == 1 ? "." : ", Асценденту и Середине неба."));
  d.ephemeris = EngineNote(r.ephemeris,
                           astro::JulianDayAtMidnight(static_cast<float>(of.from.year),
                                                      static_cast<float>(of.from.month),
                                                      static_cast<float>(of.from.day)));
  d.version = ORVEL_VERSION;

  // Every month of the period, to the month of its last day.
  CivilDate last = of.to;
  if (last.day == 1 && --last.month == 0) {
    last.month = 12;
    --last.year;
  }
  for (int y = of.from.year, m = of.from.month; y < last.year || (y == last.year && m <= last.month);) {
    d.months.push_back({std::string(kMonths[m - 1]) + " " + std::to_string(y), {}});
    if (++m > 12) {
      m = 1;
      ++y;
    }
  }
  for (std::size_t i = 0; i < events.size(); ++i) {
    const TransitEvent& e = events[i];
    const MinuteReading ut = ReadingOf(e.jd, 0);
    const long month = static_cast<long>(ut.year - of.from.year) * 12 + (ut.month - of.from.month);
    if (month < 0 || month >= static_cast<long>(d.months.size())) continue;
    const int harmonic = astro::kTransitAspects[static_cast<std::size_t>(e.aspect)].harmonic;
    d.months[static_cast<std::size_t>(month)].rows.push_back(
        {DayAndMinute(ut), DayAndMinute(ReadingOf(e.jd, i < differences.size() ? differences[i] : 0)), MovingText(e),
         AspectText(e.aspect), harmonic, output::FamilyColour(output::AspectFamily(harmonic)), PointNameRu(e.point),
         HouseNumeral(e.house)});
  }
  return d;
}

void WriteTransitTable(const sheet::TransitTableData& data, const std::string& path) {
  std::string why;
  const auto draw = reinterpret_cast<sheet::DrawTransitTableFunction>(
      console::ModuleSymbol(ORVEL_SHEET_MODULE, sheet::kDrawTransitTableSymbol, why));
  if (draw == nullptr) throw FatalError(ORVEL_SHEET_MODULE, why);
  std::string document;
  if (!draw(&data, &document, &why)) throw FatalError(path, why);
  WriteWholeFile(path, document, false);
}

}  // namespace orvel
