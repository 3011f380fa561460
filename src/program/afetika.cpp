#include "program/afetika.h"

#include <cstddef>
#include <cstdio>
#include <string>

#include "console/console.h"
#include "console/hand_over.h"
#include "program/house_stage.h"
#include "state/chart_state.h"

namespace orvel {

namespace {

std::string Decimal(double value, int decimals) {
  char text[48];
  std::snprintf(text, sizeof text, "%.*f", decimals, value);
  return text;
}

}  // namespace

Stage HandOver() {
  ChartState& c = chart;
  c.place_memory[71] = c.lunar_day;
  std::string longitudes, houses;
  for (std::size_t i = 1; i <= 16; ++i) {
    const float house = HouseOfLongitude(c.point_longitude[i]);
    console::Out().Text(c.point_name[i]).Text(c.house_label[static_cast<std::size_t>(house)]).Text("  ");
    longitudes += (i > 1 ? " " : "") + Decimal(c.point_longitude[i], 2);
    houses += (i > 1 ? " " : "") + Decimal(house, 0);
  }
  std::string cusps;
  for (std::size_t i = 1; i <= 12; ++i) cusps += (i > 1 ? " " : "") + Decimal(c.house_cusp[i], 2);
  const std::string lunar_day = Decimal(c.lunar_day, 0);
  const std::string birth = Decimal(c.birth_year, 0) + " " + Decimal(c.birth_month, 0) + " " +
                            Decimal(c.birth_day, 0) + " " + Decimal(c.clock_hhmm, 2);
  console::Out().EndLine();
  console::StartInPlace("ZEV.TBC", "./ZEV.TBC", {lunar_day},
                        {{"ORVEL_LUNAR_DAY", lunar_day},
                         {"ORVEL_BIRTH", birth},
                         {"ORVEL_POINTS", longitudes},
                         {"ORVEL_HOUSES", houses},
                         {"ORVEL_CUSPS", cusps}});
}

}  // namespace orvel
