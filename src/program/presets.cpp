/*
 * Holds a fixed table of sample births and copies a chosen one into the chart. FindPreset looks a
 * code up and hands back a copy of its record or nothing; ApplyPreset then overwrites the sex,
 * date, clock time, coordinates and time shifts of the shared chart state. The lookup itself
 * changes no state, so a caller can test a code first.
 */
#include "program/presets.h"

#include <array>

#include "state/chart_state.h"
#include "text/cp866.h"

namespace orvel {

namespace {

using namespace orvel::literals;

// Sample births at real places, with the zone and the decree-plus-summer
// shift that held there at that date. Latitudes and longitudes are decimal
// degrees.
constexpr std::array<PresetRecord, 23> kPresets = {{
    {"1", 1, 1956, 3, 14, 7.40f, 55.75f, 37.5833f, 2, 1, "Москва"_cp},
    {"12", 2, 1962, 11, 2, 23.15f, 59.9167f, 30.25f, 2, 1, "Ленинград"_cp},
    {"27", 1, 1971, 7, 19, 14.05f, 55.7833f, 49.1333f, 2, 1, "Казань"_cp},
    {"2", 2, 1948, 5, 30, 4.20f, 50.4333f, 30.5167f, 2, 1, "Киев"_cp},
    {"S", 1, 1983, 8, 21, 18.30f, 43.6f, 39.75f, 2, 2, "Сочи"_cp},  // summer time
    {"H", 2, 1939, 12, 25, 12.00f, 50.0f, 36.25f, 2, 1, "Харьков"_cp},
    {"L", 1, 1977, 2, 8, 3.55f, 59.9167f, 30.25f, 2, 1, "Ленинград"_cp},
    {"LEN", 2, 1925, 10, 6, 16.45f, 59.9167f, 30.25f, 2, 0, "Ленинград"_cp},  // before decree time
    {"T2", 1, 1990, 6, 11, 10.10f, 41.6833f, 44.85f, 3, 2, "Тбилиси"_cp},  // summer time
    {"T", 2, 1967, 9, 3, 21.30f, 41.3333f, 69.3f, 5, 1, "Ташкент"_cp},
    {"TAT", 1, 1958, 4, 17, 6.25f, 55.7833f, 49.1333f, 2, 1, "Казань"_cp},
    {"M", 2, 1986, 5, 27, 8.45f, 55.75f, 37.5833f, 2, 2, "Москва"_cp},  // summer time
    {"TA", 1, 1979, 10, 30, 13.20f, 43.2667f, 76.9333f, 5, 1, "Алма-Ата"_cp},
    {"AN", 2, 1953, 6, 8, 17.00f, 55.0333f, 82.9333f, 6, 1, "Новосибирск"_cp},
    {"11", 1, 1944, 2, 19, 5.05f, 56.85f, 60.6f, 4, 1, "Свердловск"_cp},
    {"PU", 2, 1969, 4, 4, 2.30f, 59.7167f, 30.4f, 2, 1, "Пушкин"_cp},
    {"P", 1, 1988, 12, 12, 19.50f, 58.0f, 56.2167f, 4, 1, "Пермь"_cp},
    {"7", 2, 1935, 8, 15, 11.11f, 55.0f, 73.4f, 5, 1, "Омск"_cp},
    {"25", 1, 1972, 1, 25, 0.40f, 52.3167f, 104.3f, 7, 1, "Иркутск"_cp},
    {"30", 2, 1981, 11, 30, 15.35f, 54.7167f, 20.5f, 2, 1, "Калининград"_cp},  // on Moscow time until 1989
    {"V", 1, 1960, 7, 7, 7.07f, 43.1167f, 131.9167f, 9, 1, "Владивосток"_cp},
    {"22", 2, 1993, 3, 22, 22.22f, 47.2167f, 39.7f, 2, 1, "Ростов-на-Дону"_cp},
    {"9", 1, 1999, 9, 9, 9.09f, 40.1833f, 44.5f, 3, 2, "Ереван"_cp},  // summer time
}};

}  // namespace

std::optional<PresetRecord> FindPreset(std::string_view code) {
  // Changes only the local view, not the caller's text. No other small letter is accepted: "s"
  // finds nothing although "S" is in the table.
  if (code == "p") code = "P";
  // Whole codes are compared, so "T", "TA" and "TAT" select three different records whatever their
  // order in the table.
  for (const PresetRecord& r : kPresets)
    if (r.code == code) return r;
  return std::nullopt;
}

void ApplyPreset(const PresetRecord& r) {
  ChartState& c = chart;
  c.sex = r.sex;
  c.birth_year = r.birth_year;
  c.birth_month = r.birth_month;
  c.birth_day = r.birth_day;
  c.clock_hhmm = r.clock_hhmm;
  // Both forms of the time are kept: 7.40 means 7 hours 40 minutes, which is about 7.67 in decimal
  // hours. The header prints the first form.
  c.clock_hours = MinutesFormToDecimal(r.clock_hhmm);
  // Unlike the clock time, the coordinates are already decimal and are copied as they are.
  c.latitude = r.latitude;
  c.longitude = r.longitude;
  // Zone and shift stay separate values; code "S" has 2 and 2, together four hours.
  c.zone_hours = r.zone_hours;
  c.clock_shift_hours = r.clock_shift_hours;
}

}  // namespace orvel
