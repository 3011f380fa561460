#include "output/fixed_stars.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstddef>
#include <filesystem>
#include <numeric>
#include <optional>
#include <string_view>

#include "astro/angles.h"
#include "console/console.h"
#include "console/fatal.h"
#include "console/files.h"
#include "console/platform.h"
#include "output/aspects.h"
#include "output/wheel.h"
#include "text/messages.h"

namespace orvel::output {

namespace {


bool Separator(char c) { return c == ',' || c == ' ' || c == '\t' || c == '\r' || c == '\n'; }

// from_chars takes no leading plus, so it is removed first. The whole token must be consumed, so
// "1.5x" is refused, and so are "inf" and "nan", which from_chars would accept.
std::optional<float> Number(std::string_view token) {
  if (!token.empty() && token.front() == '+') token.remove_prefix(1);
  float value = 0;
  const auto [end, error] = std::from_chars(token.data(), token.data() + token.size(), value);
  if (error != std::errc() || end != token.data() + token.size() || !std::isfinite(value)) return std::nullopt;
  return value;
}

std::string Place(std::size_t record, std::size_t field) {
  return Printed(Tr("record %zu, field %zu"), record + 1, field + 1);
}

// The seven traditional planets of the table at the left edge, in the
// drawing order's numbers, with their colours there.
constexpr std::pair<int, int> kPlanetTable[] = {{4, 14}, {1, 15}, {2, 9}, {3, 2}, {5, 12}, {6, 11}, {7, 7}};

}  // namespace

std::vector<StarRecord> ParseStarRecords(const std::string& text, const std::string& file) {
  std::vector<StarRecord> records;
  StarRecord record{};
  std::size_t field = 0;
  std::size_t at = 0;
  while (records.size() < kStarRecords) {
    while (at < text.size() && Separator(text[at])) ++at;
    if (at == text.size()) break;
    std::size_t end = at;
    while (end < text.size() && !Separator(text[end])) ++end;
    const std::optional<float> value = Number(std::string_view(text).substr(at, end - at));
    if (!value) throw FatalError(file, Printed(Tr("%s is not a number"), Place(records.size(), field).c_str()));
    record[field] = *value;
    if (++field == kStarFields) {
      records.push_back(record);
      field = 0;
    }
    at = end;
  }
  if (records.size() < kStarRecords) {
    throw FatalError(file, Printed(Tr("only %zu numbers, %d needed (%s is missing)"), records.size() * kStarFields + field,
                                  kStarRecords * kStarFields, Place(records.size(), field).c_str()));
  }
  return records;
}

std::vector<StarRecord> StarFileRecords() {
  std::error_code error;
  if (std::filesystem::symlink_status(kStarFile, error).type() == std::filesystem::file_type::not_found) {
    if (const auto installed = console::InstalledDataFile(kInstalledStarFile)) {
      console::Notice(Printed(Tr("%s: missing in the working directory; the installed star catalogue %s is read instead"),
                             kStarFile, installed->c_str()));
      return ParseStarRecords(ReadFileBytes(installed->string()), installed->string());
    }
  }
  return ParseStarRecords(ReadFileBytes(kStarFile));
}

Star StarOfYear(const StarRecord& r, float year) {
  const double y = year - 1975.0f;
  const double t = (year - 1900.0f) / 100.0;
  const double obliquity = 23.452294 - 0.0130125 * t - 1.64e-06 * t * t;
  // Right ascension in degrees from hours, minutes and seconds, moved on by y years from 1975: 6 h
  // 30 min gives 90 + 7.5 = 97.5.
  const double alpha = 15 * r[0] + 0.25 * r[1] + 0.0041667 * r[2] + 0.0041667 * r[3] * y;
  // The sign is the sign of the degrees; the yearly change counts away from
  // the equator with it.
  double delta = r[5] / 60.0 + std::fabs(r[4]) + r[6] / 3600.0 + 0.0041667 * r[7] * y;
  if (r[4] < 0) delta = -delta;
  // n over cos(alpha) is the tangent of the ecliptic longitude. Both parts are passed on because
  // their quotient alone would lose the quadrant.
  const double n = astro::CosDeg(obliquity) * astro::SinDeg(alpha) + astro::SinDeg(obliquity) * astro::TanDeg(delta);
  // The orb shrinks as r[8] grows: 0 gives 0.5 degrees, 2 gives 0.25. This needs r[8] above -2.
  return {static_cast<float>(astro::QuadrantArctan(n, astro::CosDeg(alpha))), 1 / (r[8] + 2.0f)};
}

std::vector<Star> StarsOfYear(const std::vector<StarRecord>& records, float year) {
  std::vector<Star> stars;
  for (const StarRecord& record : records) stars.push_back(StarOfYear(record, year));
  return stars;
}

std::vector<StarHit> StarConjunctions(const Bounded<float, 20>& points, const std::vector<Star>& stars) {
  // Each star keeps its own orb; equal longitudes keep the file's order.
  std::vector<int> ascending(stars.size());
  // Indices are sorted instead of the stars, so a hit still holds the star's place in the file.
  std::iota(ascending.begin(), ascending.end(), 0);
  std::stable_sort(ascending.begin(), ascending.end(),
                   [&](int a, int b) { return stars[At(a)].longitude < stars[At(b)].longitude; });
  std::vector<StarHit> hits;
  for (int i = 1; i <= 19; ++i) {
    for (const int k : ascending) {
      const Star& star = stars[At(k)];
      if (Separation(points[At(i)], star.longitude) < star.orb) hits.push_back({i, k});
    }
  }
  return hits;
}

Stage FixedStarList() {
  ChartState& c = chart;
  ExtraScoreRows();

  const std::vector<Star> stars = StarsOfYear(StarFileRecords(), c.birth_year);
  for (std::size_t k = 0; k < stars.size(); ++k) c.star_longitude[k + 1] = stars[k].longitude;

  // The list grows upwards from row 24, one row a hit, as far as row 1.
  int row = kStarListRows + 1;
  for (const StarHit& hit : StarConjunctions(c.point_longitude, stars)) {
    // Hits come in point order, so when the rows run out the highest-numbered points are the ones
    // dropped.
    if (--row < 1) break;
    DrawGlyph(1, 16 * (row - 1) + 3, kDotColour, Symbol::kStar);
    // This overwrites the point's glyph position; after several hits it keeps the last row.
    c.glyph_x[At(hit.point)] = 24;
    c.glyph_y[At(hit.point)] = static_cast<int16_t>(16 * (row - 1));
    DrawPointGlyph(hit.point);
  }

  for (int n = 0; n < 7; ++n) {
    const auto [point, colour] = kPlanetTable[n];
    DrawGlyph(1, 210 + 16 * n, colour, PointSymbol(point));
    // Text row 14 starts at pixel 208, level with the glyph at 210. Rounding can print 360, as for
    // 359.6.
    console::OutAt(14 + n, 4).Number(std::nearbyint(c.point_longitude[At(point)]));
  }
  return Stage::kEnd;
}

}  // namespace orvel::output
