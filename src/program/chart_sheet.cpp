#include "program/chart_sheet.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdio>
#include <cstdint>
#include <optional>

#include "astro/houses.h"
#include "console/console.h"
#include "console/fatal.h"
#include "console/files.h"
#include "console/platform.h"
#include "gazetteer/region_menu.h"
#include "gazetteer/region_table.h"
#include "gazetteer/town_screens.h"
#include "output/aspects.h"
#include "output/star_names.h"
#include "output/wheel.h"
#include "program/forecast_command.h"
#include "program/archive_stage.h"
#include "program/run_cycle.h"
#include "program/sky_engine.h"
#include "text/cp866.h"
#include "text/messages.h"

namespace orvel {

namespace {

using archive::PlaceKind;
using output::WheelLongitudes;
using namespace orvel::literals;

// The spaces are cut while the text is still one byte per character, and only the rest becomes
// UTF-8. For "  AB " first is 2 and the last letter is at 3, so two characters are kept.
std::string Trimmed(const std::string& cp866) {
  const std::size_t first = cp866.find_first_not_of(' ');
  // A blank field has no first letter, and substr would throw if it were given npos as its start.
  if (first == std::string::npos) return {};
  return cp866::ToUtf8(cp866.substr(first, cp866.find_last_not_of(' ') - first + 1));
}

int Whole(float x) { return static_cast<int>(x); }

// The cusps 1..12 of the chart state's house_cusp.
template <std::size_t N>
std::array<double, 13> CuspsOf(const std::array<float, N>& cusp) {
  // Both arrays count cusps from 1, so slot 0 stays zero.
  std::array<double, 13> out{};
  for (std::size_t i = 1; i <= 12; ++i) out[i] = cusp[i];
  return out;
}

// The place as the astrologer chose it (UTF-8): the atlas town with its
// region and country; else the town of a sample record, of the default
// town or of the region menu (a city, a numbered town), or the region or
// screen of the menu; with the country where the gazetteer knows it.
void FillPlace(const ChartState& c, const archive::ChartRecord& chosen, sheet::ChartData& d) {
  d.coordinates_typed = chosen.coordinates_typed;
  d.zone_name = chosen.zone_name;
  std::vector<std::string> parts;
  const auto add = [&](std::string part) {
    if (!part.empty()) parts.push_back(std::move(part));
  };
  std::string country;
  if (!chosen.atlas_name.empty()) {
    add(chosen.atlas_name);
    add(chosen.atlas_region);
    country = chosen.atlas_country;
  } else {
    switch (chosen.place_kind) {
      case PlaceKind::kDefaultTown:
      case PlaceKind::kPresentMoment:
        add("Сочи");
        country = cp866::ToUtf8(gazetteer::CountryOfPlace(gazetteer::kDefaultTownRegion, 0));
        if (d.zone_name.empty()) d.zone_name = gazetteer::kDefaultTownZone.name;
        break;
      case PlaceKind::kPreset:
        add(chosen.place);
        break;
      case PlaceKind::kGazetteer: {
        const float code = chosen.region_code ? static_cast<float>(*chosen.region_code) : c.region_code;
        const float town = chosen.town_number ? static_cast<float>(*chosen.town_number) : 0;
        const gazetteer::RegionEntry* entry = gazetteer::FindRegion(code);
        std::string label = cp866::ToUtf8(gazetteer::RegionLabel(code, town));
        if (entry != nullptr && entry->kind == gazetteer::RegionKind::kNumbered) {
          // A numbered town by its name on the screen, with the screen's.
          const gazetteer::NumberedTown* numbered =
              gazetteer::FindTown(code == 85 ? gazetteer::UkraineTowns() : gazetteer::GeorgiaTowns(), town);
          if (numbered != nullptr && numbered->action == gazetteer::TownAction::kPreset && !c.coordinates_typed)
            add(cp866::ToUtf8(gazetteer::NumberedTownName(code, town)));
        }
        add(label);
        country = cp866::ToUtf8(gazetteer::CountryOfPlace(code, town));
        // The zone of the place where the gazetteer knows it (code 0 has
        // Moscow's clock for coordinates anywhere) and the clock is its own.
        if (d.zone_name.empty() && code != 0 && c.greenwich_override == 0)
          d.zone_name = gazetteer::ZoneOfPlace(code, town, c.longitude).name;
        break;
      }
    }
  }
  // The country once: a label that is the country itself ("УКРАИНА") gives
  // way to it.
  if (!country.empty() && !parts.empty() &&
      cp866::FoldForSearch(cp866::FromUtf8(parts.back())) == cp866::FoldForSearch(cp866::FromUtf8(country)))
    parts.pop_back();
  add(country);
  for (const std::string& part : parts) d.place += (d.place.empty() ? "" : ", ") + part;
}

// The chart's points in the wheel's order with their houses and motion
// marks; the angles and the Part of Fortune from the cusps.
void FillPoints(const ChartState& c, PointOrder order, sheet::ChartData& d) {
  WheelLongitudes points = c.point_longitude;
  if (order == PointOrder::kEngine) output::ReorderIntoDrawingOrder(points);
  output::AnglesFromCusps(points, c.house_cusp);
  Bounded<int16_t, 20> motion = c.motion_flag;
  if (order == PointOrder::kEngine) output::ReorderIntoDrawingOrder(motion);
  Bounded<float, 20> cusps = c.house_cusp;  // the house search writes into its copy
  float house = 0;
  for (int i = 1; i <= sheet::kLastPoint; ++i) {
    sheet::Point& p = d.points[At(i)];
    p.longitude = points[At(i)];
    house = astro::HouseOfLongitude(points[At(i)], cusps, house);
    p.house = static_cast<int>(house);
    p.motion = i <= sheet::kLastBody ? motion[At(i)] : 0;
  }
}

sheet::ChartData ChartDataOf(const ChartState& c, PointOrder order) {
  sheet::ChartData d;
  d.person = Trimmed(c.person_name);
  const archive::ChartRecord chosen = PlaceOfChart();
  d.present_moment = chosen.place_kind == PlaceKind::kPresentMoment;
  d.time_unknown = c.birth_time_mode == 1;
  d.number = ArchiveNumberOfChart();
  FillPlace(c, chosen, d);
  d.year = Whole(c.birth_year);
  d.month = Whole(c.birth_month);
  d.day = Whole(c.birth_day);
  const output::WheelClock clock = output::ClockOfHhmm(c.clock_hhmm);
  d.clock_hours = Whole(clock.hours);
  d.clock_minutes = Whole(clock.minutes);
  d.weekday = c.weekday_index;
  d.latitude = c.place_latitude;
  d.house_latitude = c.latitude;
  d.longitude = c.longitude;
  d.zone_hours = c.zone_hours;
  d.greenwich_difference = c.greenwich_difference;
  d.universal_hours = c.universal_hours;
  d.jd = c.jd;
  d.sidereal_midnight_hours = c.sidereal_midnight;
  d.local_sidereal_hours = c.ramc / 15.0;
  d.lunar_day = Whole(c.lunar_day);
  d.ephemeris = EngineNote(c.ephemeris, c.jd);
  d.placidus = CuspsOf(c.placidus_cusp);
  d.koch = CuspsOf(c.koch_cusp);
  d.houses = c.placidus_houses ? sheet::HouseSystem::kPlacidus : sheet::HouseSystem::kKoch;
  FillPoints(c, order, d);
  return d;
}

// The longitudes of a chart's points as the aspect and score functions
// take them.
WheelLongitudes LongitudesOf(const sheet::ChartData& d) {
  WheelLongitudes points{};
  for (int i = 1; i <= sheet::kLastPoint; ++i) points[At(i)] = static_cast<float>(d.points[At(i)].longitude);
  points[0] = points[17];
  return points;
}

// The aspects among the points 1..15 as the still wheel of the year and
// month modes draws and counts them, with the family table and the score
// columns: of a single chart each pair once; of a combination every point
// of its second chart against every point of its first, the score columns
// of both charts.
void FillAspects(const ChartState& c, sheet::SheetData& d) {
  const output::AspectTable table{c.aspect_denominator, c.aspect_angle, c.aspect_boundary};
  const WheelLongitudes points = LongitudesOf(d.chart);
  const WheelLongitudes others = d.first ? LongitudesOf(*d.first) : points;
  std::array<int, 10> count{};
  for (int i = 1; i <= sheet::kLastAspectPoint; ++i) {
    for (int j = d.first ? 1 : i + 1; j <= sheet::kLastAspectPoint; ++j) {
      const output::PairAspect a = output::ClassifyPair(table, points[At(i)], others[At(j)], i, j, c.aspect_level);
      if (!a.drawn) continue;
      d.aspects.push_back({i, j, a.separation, c.aspect_numerator[At(a.zone)], a.harmonic, a.family,
                           output::AspectStrength(table, a.separation, a.zone)});
      ++count[At(a.family)];
    }
  }
  const std::array<float, 10> expected =
      output::ExpectedCounts(d.first ? ChartKind::kCombination : ChartKind::kNatal, sheet::kLastAspectPoint, 1);
  int total = 0;
  std::size_t row = 0;
  for (const int family : output::kFamilies) {
    d.families[row++] = {family, count[At(family)],
                         output::Deviation(static_cast<float>(count[At(family)]), expected[At(family)])};
    total += count[At(family)];
  }
  d.families[row] = {0, total, output::Deviation(static_cast<float>(total), expected[0])};

  if (!d.first) {
    const output::SingleScores scores = output::ScoreSingleChart(table, points, false);
    for (int i = 1; i <= sheet::kLastScoredPoint; ++i) d.scores[At(i)] = scores.score[At(i)];
    d.score_total = static_cast<int>(scores.total);
    d.score_deviation = output::ScoreDeviation(scores.total);
    return;
  }
  const output::OverlayScores scores = output::ScoreOverlay(table, points, others, false);
  for (int i = 1; i <= sheet::kLastScoredPoint; ++i) {
    d.scores[At(i)] = scores.this_chart[At(i)];
    d.first_scores[At(i)] = scores.first_chart[At(i)];
  }
  // As the combination's score column shows the total and its deviation.
  d.score_total = static_cast<int>(scores.total / 2);
  d.score_deviation = scores.total / 22 - 10;
}

// The fixed stars a chart's points stand on (the angles and the Part of
// Fortune only with the birth time).
void FillStars(const StarCatalogue& catalogue, sheet::ChartData& d) {
  const std::vector<output::Star> stars = output::StarsOfYear(catalogue.records, static_cast<float>(d.year));
  const WheelLongitudes points = LongitudesOf(d);
  for (const output::StarHit& hit : output::StarConjunctions(points, stars)) {
    if (hit.point > d.LastPoint()) continue;
    const output::Star& star = stars[At(hit.star)];
    std::string name(output::StarName(catalogue.records[At(hit.star)]));
    if (name.empty()) name = "звезда № " + std::to_string(hit.star + 1);
    d.stars.push_back({hit.point, name, output::Separation(points[At(hit.point)], star.longitude), star.orb});
  }
}

// The first chart of the combination under way, kept when it is saved.
struct KeptFirstChart {
  sheet::ChartData data;
  float year = 0, month = 0, day = 0, clock_hhmm = 0;  // as the chart state keeps them of it
};
std::optional<KeptFirstChart> kept_first;

}  // namespace

StarCatalogue ReadStarCatalogue() {
  StarCatalogue catalogue;
  try {
    catalogue.records = output::StarFileRecords();
  } catch (const FatalError& e) {
    catalogue.unavailable = e.Shown();
  }
  return catalogue;
}

void KeepFirstChartForSheet(const ChartState& c) {
  kept_first = KeptFirstChart{ChartDataOf(c, PointOrder::kEngine), c.birth_year, c.birth_month, c.birth_day,
                              c.clock_hhmm};
}

sheet::SheetData SheetOfChart(const ChartState& c, PointOrder order, const StarCatalogue& stars) {
  sheet::SheetData d;
  d.version = ORVEL_VERSION;
  d.chart = ChartDataOf(c, order);
  // The second chart of a combination is drawn over its first, when that is
  // the first chart the chart state keeps.
  if (c.SecondChart() && kept_first && kept_first->year == c.first_birth_year &&
      kept_first->month == c.first_birth_month && kept_first->day == c.first_birth_day &&
      kept_first->clock_hhmm == c.first_clock_hhmm)
    d.first = kept_first->data;

  for (int i = 1; i <= sheet::kLastPoint; ++i) d.colours.point[At(i)] = output::PointColour(i);
  for (int sign = 0; sign < 12; ++sign) d.colours.sign[At(sign)] = output::SignColour(sign);
  for (int cusp = 2; cusp <= 12; ++cusp) d.colours.cusp[At(cusp)] = output::CuspColour(cusp);
  for (const int family : output::kFamilies) d.colours.family[At(family)] = output::FamilyColour(family);

  FillAspects(c, d);
  d.stars_unavailable = stars.unavailable;
  FillStars(stars, d.chart);
  if (d.first) FillStars(stars, *d.first);
  return d;
}

// Only the last four characters count: "a.PDF" is a PDF, "a.pdf.txt" has no format, and a name
// shorter than four characters has none either.
std::optional<sheet::Format> SheetFormatOf(const std::string& path) {
  std::string ending = path.size() >= 4 ? path.substr(path.size() - 4) : "";
  // Taking the character as unsigned matters because tolower is undefined for negative values,
  // which bytes of non-Latin names could give.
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
  // The module reports failure by its return value and fills in the reason; here that becomes an
  // error against the output path, while a module that cannot be opened is named itself.
  if (!draw(&data, format, &document, &why)) throw FatalError(path, why);
  return document;
}

}  // namespace

// The drawing is finished before the write is called, so a page that cannot be drawn leaves an
// existing file as it was.
void WriteSheet(const sheet::SheetData& data, sheet::Format format, const std::string& path) {
  WriteWholeFile(path, SheetDocument(data, format, path), false);
}

std::string SheetFileName(const std::optional<int64_t>& number, int copy) {
  const std::string base = number ? Printed("chart-%04lld", static_cast<long long>(*number)) : "chart";
  return copy <= 1 ? base + ".pdf" : base + "-" + std::to_string(copy) + ".pdf";
}

std::string WriteSheetUnderFreeName(const sheet::SheetData& data) {
  const std::string document = SheetDocument(data, sheet::Format::kPdf, SheetFileName(data.chart.number, 1));
  for (int copy = 1; copy <= 9999; ++copy) {
    const std::string name = SheetFileName(data.chart.number, copy);
    if (WriteWholeFile(name, document, true)) return name;
  }
  throw FatalError(SheetFileName(data.chart.number, 9999), N_("no free name left"));
}

void WaitForEnterWritingSheets() {
  using namespace orvel::literals;
  while (console::WaitForEnterOrSheet()) {
    try {
      const std::string name = WriteSheetUnderFreeName(SheetOfChart(chart, PointOrder::kWheel, ReadStarCatalogue()));
      console::ShowNotice(std::string("Лист карты записан в "_cp) + name);
    } catch (const FatalError& e) {
      // The chart goes on; only the sheet is not there.
      console::ShowNotice(cp866::FromUtf8("orvel: " + e.Shown()));
    }
  }
}

int SheetOfArchivedChart(int64_t number, const std::string& path) {
  const std::optional<sheet::Format> format = SheetFormatOf(path);
  if (!format) {
    std::fprintf(stderr, Tr("orvel: %s: a sheet is written as .pdf or .svg\n"), path.c_str());
    return 2;
  }
  try {
    // Either chart of a combination gives the sheet of both: a first chart
    // is loaded with its second.
    if (!LoadArchivedChart(ArchivedSecondChart(number).value_or(number))) {
      std::fprintf(stderr, Tr("orvel: chart %lld: not in the archive\n"), static_cast<long long>(number));
      return 2;
    }
    sheet::SheetData data = SheetOfChart(chart, PointOrder::kEngine, ReadStarCatalogue());
    // A return or a progressed chart says what it is.
    data.chart.title = DerivedChartTitle(number);
    WriteSheet(data, *format, path);
  } catch (const FatalError& e) {
    std::fprintf(stderr, "orvel: %s\n", e.Shown().c_str());
    return 1;
  }
  return 0;
}

}  // namespace orvel
