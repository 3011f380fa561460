#include "program/chart_sheet.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdio>
#include <cstdint>
#include <cstdlib>
#include <optional>

#include "astro/houses.h"
#include "console/console.h"
#include "console/fatal.h"
#include "console/files.h"
#include "console/platform.h"
#include "output/aspects.h"
#include "output/star_names.h"
#include "output/wheel.h"
#include "program/forecast_command.h"
#include "program/run_cycle.h"
#include "program/sky_engine.h"
#include "text/cp866.h"

namespace orvel {

namespace {

using output::WheelLongitudes;

std::string Trimmed(const std::string& cp866) {
  const std::size_t first = cp866.find_first_not_of(' ');
  if (first == std::string::npos) return {};
  return cp866::ToUtf8(cp866.substr(first, cp866.find_last_not_of(' ') - first + 1));
}

int Whole(float x) { return static_cast<int>(x); }

// The cusps 1..12 of the chart state's house_cusp.
template <std::size_t N>
std::array<double, 13> CuspsOf(const std::array<float, N>& cusp) {
  std::array<double, 13> out{};
  for (std::size_t i = 1; i <= 12; ++i) out[i] = cusp[i];
  return out;
}

void FillHouses(const ChartState& c, sheet::SheetData& d) {
  d.placidus = CuspsOf(c.placidus_cusp);
  d.koch = CuspsOf(c.koch_cusp);
  d.houses = c.placidus_houses ? sheet::HouseSystem::kPlacidus : sheet::HouseSystem::kKoch;
}

void FillPoints(const ChartState& c, PointOrder order, const WheelLongitudes& points, sheet::SheetData& d) {
  Bounded<int16_t, 20> motion = c.motion_flag;
  if (order == PointOrder::kEngine) output::ReorderIntoDrawingOrder(motion);
  Bounded<float, 20> cusps = c.house_cusp;  // the house search writes into its copy
  float house = 0;
  for (int i = 1; i <= sheet::kLastPoint; ++i) {
    sheet::Point& p = d.points[At(i)];
    p.longitude = points[At(i)];
    house = astro::HouseOfLongitude(points[At(i)], cusps, house);
    p.house = static_cast<int>(house);
    p.motion = i <= 16 ? motion[At(i)] : 0;
  }
}

// The aspects, families and scores of the still wheel of a single chart
// (the year and month modes: points 1..15).
void FillAspects(const ChartState& c, const WheelLongitudes& points, sheet::SheetData& d) {
  const output::AspectTable table{c.aspect_denominator, c.aspect_angle, c.aspect_boundary};
  std::array<int, 10> count{};
  for (int i = 1; i <= sheet::kLastAspectPoint; ++i) {
    for (int j = i + 1; j <= sheet::kLastAspectPoint; ++j) {
      const output::PairAspect a = output::ClassifyPair(table, points[At(i)], points[At(j)], i, j, c.aspect_level);
      if (!a.drawn) continue;
      d.aspects.push_back({i, j, a.separation, c.aspect_numerator[At(a.zone)], a.harmonic, a.family,
                           output::AspectStrength(table, a.separation, a.zone)});
      ++count[At(a.family)];
    }
  }
  const std::array<float, 10> expected = output::ExpectedCounts(ChartKind::kNatal, sheet::kLastAspectPoint, 1);
  int total = 0;
  std::size_t row = 0;
  for (const int family : output::kFamilies) {
    d.families[row++] = {family, count[At(family)],
                         output::Deviation(static_cast<float>(count[At(family)]), expected[At(family)])};
    total += count[At(family)];
  }
  d.families[row] = {0, total, output::Deviation(static_cast<float>(total), expected[0])};

  const output::SingleScores scores = output::ScoreSingleChart(table, points, false);
  for (int i = 1; i <= sheet::kLastScoredPoint; ++i) d.scores[At(i)] = scores.score[At(i)];
  d.score_total = static_cast<int>(scores.total);
  d.score_deviation = output::ScoreDeviation(scores.total);
}

void FillStars(const ChartState& c, const WheelLongitudes& points, const StarCatalogue& catalogue,
               sheet::SheetData& d) {
  d.stars_unavailable = catalogue.unavailable;
  const std::vector<output::Star> stars = output::StarsOfYear(catalogue.records, c.birth_year);
  for (const output::StarHit& hit : output::StarConjunctions(points, stars)) {
    const output::Star& star = stars[At(hit.star)];
    std::string name(output::StarName(catalogue.records[At(hit.star)]));
    if (name.empty()) name = "звезда № " + std::to_string(hit.star + 1);
    d.stars.push_back({hit.point, name, output::Separation(points[At(hit.point)], star.longitude), star.orb});
  }
}

}  // namespace

StarCatalogue ReadStarCatalogue() {
  StarCatalogue catalogue;
  try {
    catalogue.records = output::StarFileRecords();
  } catch (const FatalError& e) {
    catalogue.unavailable = e.what();
  }
  return catalogue;
}

sheet::SheetData SheetOfChart(const ChartState& c, PointOrder order, const StarCatalogue& stars) {
  sheet::SheetData d;
  d.person = Trimmed(c.person_name);
  d.place = Trimmed(c.town_name);
  // A town of the atlas: its name, its country and the zone of its clock.
  if (c.atlas_id != 0) {
    d.place = c.atlas_name + (c.atlas_country.empty() ? "" : ", " + c.atlas_country);
    if (!c.zone_name.empty()) d.place += " (" + c.zone_name + ")";
  }
  d.year = Whole(c.birth_year);
  d.month = Whole(c.birth_month);
  d.day = Whole(c.birth_day);
  const output::WheelClock clock = output::ClockOfHhmm(c.clock_hhmm);
  d.clock_hours = Whole(clock.hours);
  d.clock_minutes = Whole(clock.minutes);
  d.weekday = c.weekday_index;
  d.latitude = c.latitude;
  d.longitude = c.longitude;
  d.zone_hours = c.zone_hours;
  d.greenwich_difference = c.greenwich_difference;
  d.universal_hours = c.universal_hours;
  d.jd = c.jd;
  d.sidereal_midnight_hours = c.sidereal_midnight;
  d.local_sidereal_hours = c.ramc / 15.0;
  d.lunar_day = Whole(c.lunar_day);
  d.version = ORVEL_VERSION;
  d.ephemeris = c.ephemeris == Ephemeris::kPrecise ? PreciseEngineNote(c.jd) : "классические (ряды программы)";

  // The points in the wheel's order, the angles and the Part of Fortune
  // from the cusps.
  WheelLongitudes points = c.point_longitude;
  if (order == PointOrder::kEngine) output::ReorderIntoDrawingOrder(points);
  output::AnglesFromCusps(points, c.house_cusp);

  for (int i = 1; i <= sheet::kLastPoint; ++i) d.colours.point[At(i)] = output::PointColour(i);
  for (int sign = 0; sign < 12; ++sign) d.colours.sign[At(sign)] = output::SignColour(sign);
  for (int cusp = 2; cusp <= 12; ++cusp) d.colours.cusp[At(cusp)] = output::CuspColour(cusp);
  for (const int family : output::kFamilies) d.colours.family[At(family)] = output::FamilyColour(family);

  FillHouses(c, d);
  FillPoints(c, order, points, d);
  FillAspects(c, points, d);
  FillStars(c, points, stars, d);
  return d;
}

std::optional<sheet::Format> SheetFormatOf(const std::string& path) {
  std::string ending = path.size() >= 4 ? path.substr(path.size() - 4) : "";
  std::transform(ending.begin(), ending.end(), ending.begin(), [](unsigned char ch) { return std::tolower(ch); });
  if (ending == ".pdf") return sheet::Format::kPdf;
  if (ending == ".svg") return sheet::Format::kSvg;
  return std::nullopt;
}

namespace {

// The document drawn by the sheet module, opened now. Raises FatalError
// naming the module, or `path` when the page cannot be drawn.
std::string SheetDocument(const sheet::SheetData& data, sheet::Format format, const std::string& path) {
  std::string why;
  const auto draw = reinterpret_cast<sheet::DrawSheetFunction>(
      console::ModuleSymbol(ORVEL_SHEET_MODULE, sheet::kDrawSheetSymbol, why));
  if (draw == nullptr) throw FatalError(ORVEL_SHEET_MODULE, why);
  std::string document;
  if (!draw(&data, format, &document, &why)) throw FatalError(path, why);
  return document;
}

}  // namespace

void WriteSheet(const sheet::SheetData& data, sheet::Format format, const std::string& path) {
  WriteWholeFile(path, SheetDocument(data, format, path), false);
}

std::string WriteSheetUnderFreeName(const sheet::SheetData& data) {
  const std::string document = SheetDocument(data, sheet::Format::kPdf, "chart-NNNN.pdf");
  for (int n = 1; n <= 9999; ++n) {
    char name[32];
    std::snprintf(name, sizeof name, "chart-%04d.pdf", n);
    if (WriteWholeFile(name, document, true)) return name;
  }
  throw FatalError("chart-9999.pdf", "no free name left");
}

void WaitForEnterWritingSheets() {
  using namespace orvel::literals;
  while (console::WaitForEnterOrSheet()) {
    try {
      const std::string name = WriteSheetUnderFreeName(SheetOfChart(chart, PointOrder::kWheel, ReadStarCatalogue()));
      console::ShowNotice(std::string("Лист карты записан в "_cp) + name);
    } catch (const FatalError& e) {
      // The chart goes on; only the sheet is not there.
      console::ShowNotice(cp866::FromUtf8("orvel: " + std::string(e.what())));
    }
  }
}

int SheetOfArchivedChart(const std::string& number, const std::string& path) {
  const std::optional<sheet::Format> format = SheetFormatOf(path);
  if (!format) {
    std::fprintf(stderr, "orvel: %s: a sheet is written as .pdf or .svg\n", path.c_str());
    return 2;
  }
  char* end = nullptr;
  const long n = std::strtol(number.c_str(), &end, 10);
  if (number.empty() || *end != '\0' || n < 1 || n > 999999999 || !LoadArchivedChart(static_cast<int64_t>(n))) {
    std::fprintf(stderr, "orvel: chart %s: not in the archive\n", number.c_str());
    return 2;
  }
  try {
    sheet::SheetData data = SheetOfChart(chart, PointOrder::kEngine, ReadStarCatalogue());
    data.title = DerivedChartTitle(static_cast<int64_t>(n));
    WriteSheet(data, *format, path);
  } catch (const FatalError& e) {
    std::fprintf(stderr, "orvel: %s\n", e.what());
    return 1;
  }
  return 0;
}

}  // namespace orvel
