#include "program/house_stage.h"

#include <iterator>

#include "astro/houses.h"
#include "console/console.h"
#include "program/header_files.h"
#include "program/sky_engine.h"
#include "state/chart_state.h"

namespace orvel {

namespace {

// Placidus steps up to the equal houses of the person code "0".
void ComputePlacidusIntoChart() {
  ChartState& c = chart;
  if (c.ephemeris == Ephemeris::kPrecise) {
    const PreciseCusps p = PreciseHouses(c.jd, c.day_offset, c.latitude, c.longitude, false);
    c.ramc = p.ramc;
    for (std::size_t i = 1; i <= 12; ++i) c.house_cusp[i] = p.cusp[i];
    constexpr std::size_t kChain[] = {10, 11, 12, 1, 2, 3};
    for (std::size_t k = 0; k < std::size(kChain); ++k) c.cusp_chain[k] = p.cusp[kChain[k]];
  } else {
    c.ramc = astro::ReduceRamc(c.ramc_raw, c.day_offset);
    const astro::PlacidusResult r = astro::PlacidusHouses(c.ramc, c.obliquity, c.latitude);
    for (std::size_t i = 1; i <= 12; ++i) c.house_cusp[i] = r.cusp[i];
    for (std::size_t k = 0; k < r.chain.size(); ++k) c.cusp_chain[k] = r.chain[k];
  }
  if (c.person_code == "0") {
    const astro::CuspTable equal = astro::EqualHousesFromAries();
    for (std::size_t i = 1; i <= 12; ++i) c.house_cusp[i] = equal[i];
  }
}

constexpr const char* kCuspHeading = "          ASC         II         III         IV           V           VI";

void PrintCuspRow(Printer& out, const char* lead, std::size_t first, const char* mask) {
  out.Text(lead);
  for (std::size_t i = first; i < first + 6; ++i) out.Text(" ").Masked(mask, {chart.house_cusp[i]});
  out.EndLine();
}

}  // namespace

float HouseOfLongitude(float x) {
  // The previous answer goes in with the cusps and is then replaced, so even a plain query changes
  // the chart state.
  chart.last_house = astro::HouseOfLongitude(x, chart.house_cusp, chart.last_house);
  return chart.last_house;
}

void PlacidusCusps() {
  ComputePlacidusIntoChart();
  if (chart.day_offset > 0) return;

  Printer& out = console::Out();
  out.Text(kCuspHeading).EndLine();
  PrintCuspRow(out, "PLAC-", 1, "  ###.###  ");
  PrintCuspRow(out, "IDUS ", 7, "  ###.#    ");
  out.Text("          DSC        VIII         IX      RA=")
      .Masked("###.## ", {chart.ramc})
      .Text("      XI          XII")
      .EndLine();
  out.EndLine();

  // Not reached in a motion step, so placidus_cusp keeps the cusps of the fixed chart while
  // house_cusp moves.
  for (std::size_t i = 1; i <= 12; ++i) chart.placidus_cusp[i] = chart.house_cusp[i];
}

void KochCusps() {
  ChartState& c = chart;
  const astro::CuspTable koch =
      c.ephemeris == Ephemeris::kPrecise
          ? PreciseHouses(c.jd, c.day_offset, c.latitude, c.longitude, true).cusp
          : astro::KochHouses(c.ramc, c.obliquity, c.latitude, c.placidus_cusp[1], c.placidus_cusp[10]);
  for (std::size_t i = 1; i <= 12; ++i) c.house_cusp[i] = c.koch_cusp[i] = koch[i];

  Printer& out = console::Out();
  out.Text(kCuspHeading).EndLine();
  PrintCuspRow(out, "KOX  ", 1, "  ###.###  ");
  PrintCuspRow(out, "     ", 7, "  ###.#    ");
  out.Text("          DSC        VIII        IX           X           XI          XII").EndLine();
  out.EndLine();

  c.placidus_houses = c.chart_kind == ChartKind::kNatalPlacidus || c.chart_kind == ChartKind::kCombinationPlacidus;
  if (c.placidus_houses) {
    for (std::size_t i = 1; i <= 12; ++i) c.house_cusp[i] = c.placidus_cusp[i];
    c.chart_kind = c.chart_kind == ChartKind::kCombinationPlacidus ? ChartKind::kCombination : ChartKind::kNatal;
  }
}

void ComputeHouses() {
  PlacidusCusps();
  if (chart.day_offset > 0) return;  // only the motion mode moves the chart in time
  KochCusps();
}

void HouseRecomputeEntry() {
  AppendLogLine();
  ComputePlacidusIntoChart();
}

}  // namespace orvel
