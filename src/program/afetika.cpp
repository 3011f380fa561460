#include "program/afetika.h"

#include <cstddef>
#include <cstdio>
#include <filesystem>
#include <string>
#include <utility>

#include "console/console.h"
#include "console/fatal.h"
#include "console/hand_over.h"
#include "program/house_stage.h"
#include "state/chart_state.h"
#include "text/messages.h"

namespace orvel {

namespace {

// The afetika program, started in place of orvel from the working directory.
constexpr const char* kAfetikaName = "ZEV.TBC";
constexpr const char* kAfetikaPath = "./ZEV.TBC";

std::string Decimal(double value, int decimals) {
  char text[48];
  std::snprintf(text, sizeof text, "%.*f", decimals, value);
  return text;
}

// Appends a number to a list of numbers separated by single spaces. (Built
// with += rather than " " + text: GCC 12 at -O3 warns falsely of an
// overlapping copy, -Wrestrict, in the inlined operator+ of that form.)
void AppendDecimal(std::string& list, double value, int decimals) {
  if (!list.empty()) list += ' ';
  list += Decimal(value, decimals);
}

}  // namespace

Stage HandOver() {
  ChartState& c = chart;
  c.place_memory[71] = c.lunar_day;
  std::string longitudes, houses;
  for (std::size_t i = 1; i <= 16; ++i) {
    const float house = HouseOfLongitude(c.point_longitude[i]);
    console::Out().Text(c.point_name[i]).Text(c.house_label[static_cast<std::size_t>(house)]).Text("  ");
    AppendDecimal(longitudes, c.point_longitude[i], 2);
    AppendDecimal(houses, house, 0);
  }
  std::string cusps;
  for (std::size_t i = 1; i <= 12; ++i) AppendDecimal(cusps, c.house_cusp[i], 2);
  const std::string lunar_day = Decimal(c.lunar_day, 0);
  std::string birth;
  for (const auto& [value, decimals] :
       {std::pair<double, int>{c.birth_year, 0}, {c.birth_month, 0}, {c.birth_day, 0}, {c.clock_hhmm, 2}})
    AppendDecimal(birth, value, decimals);
  console::Out().EndLine();
  try {
    console::StartInPlace(kAfetikaName, kAfetikaPath, {lunar_day},
                          {{"ORVEL_LUNAR_DAY", lunar_day},
                           {"ORVEL_BIRTH", birth},
                           {"ORVEL_POINTS", longitudes},
                           {"ORVEL_HOUSES", houses},
                           {"ORVEL_CUSPS", cusps}});
  } catch (const FatalError& e) {
    // The program is not part of orvel: say what it is, and that nothing of
    // the chart was lost.
    std::error_code error;
    const bool there = std::filesystem::exists(kAfetikaPath, error);
    throw FatalError(e.file(),
                     Printed(there ? Tr("%s (the afetika interpretation program in the working directory could not be "
                                       "started; the report files are complete)")
                                  : Tr("%s (the afetika interpretation program is not in the working directory; the "
                                       "report files are complete)"),
                            Tr(e.reason()).c_str()));
  }
}

}  // namespace orvel
