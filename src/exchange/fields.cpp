#include "exchange/fields.h"

#include <charconv>
#include <cmath>
#include <optional>

#include "text/cp866.h"
#include "text/json_string.h"
#include "text/sign_position.h"

namespace orvel::exchange {

namespace {

using archive::ChartRecord;
using text::JsonString;

constexpr std::string_view kPointNames[] = {"",        "sun",        "moon",       "mercury",  "venus",
                                            "mars",    "jupiter",    "saturn",     "uranus",   "neptune",
                                            "pluto",   "chiron",     "north_node", "south_node", "selena",
                                            "lilith",  "proserpina", "ascendant",  "midheaven", "fortune"};

constexpr const char* kMotionMarks[] = {"", "R", "S"};

Cell Null() { return {"", "null"}; }
Cell Number(std::string text) { return {text, text}; }
Cell Whole(int64_t v) { return Number(std::to_string(v)); }
Cell Single(float v) { return std::isfinite(v) ? Number(ShortestFloat(v)) : Null(); }
Cell Double(double v) { return std::isfinite(v) ? Number(ShortestDouble(v)) : Null(); }
Cell Text(const std::string& v) { return {v, JsonString(v)}; }
Cell TextOrNull(const std::string& v) { return v.empty() ? Null() : Text(v); }
Cell Flag(bool v) { return {v ? "1" : "0", v ? "true" : "false"}; }
template <typename T>
Cell Optional(const std::optional<T>& v) {
  return v ? Whole(static_cast<int64_t>(*v)) : Null();
}

// As the archive keeps them: [[point, star, separation], ...] for CSV; a
// list of objects with the point's name for JSON.
Cell StarHits(const ChartRecord& r) {
  if (!r.stars_read) return Null();
  Cell c{"[", "["};
  for (std::size_t k = 0; k < r.star_hits.size(); ++k) {
    const archive::StarHitRecord& h = r.star_hits[k];
    const std::string comma = k > 0 ? "," : "";
    c.csv += comma + "[" + std::to_string(h.point) + "," + std::to_string(h.star) + "," + ShortestFloat(h.separation) + "]";
    c.json += comma + "{\"point\": " + std::to_string(h.point) + ", \"point_name\": " +
              JsonString(PointName(h.point)) + ", \"star\": " + std::to_string(h.star) +
              ", \"separation\": " + ShortestFloat(h.separation) + "}";
  }
  c.csv += "]";
  c.json += "]";
  return c;
}

Cell Answers(const ChartRecord& r) {
  std::string list = "[";
  for (std::size_t k = 0; k < r.answers.size(); ++k) list.append(k > 0 ? "," : "").append(JsonString(r.answers[k]));
  list += "]";
  return {list, list};
}

std::vector<Column> MakeColumns() {
  std::vector<Column> c;
  const auto add = [&](std::string name, std::function<Cell(const ChartRecord&)> cell) {
    c.push_back({std::move(name), std::move(cell)});
  };
  add("number", [](const ChartRecord& r) { return Whole(r.number); });
  add("computed", [](const ChartRecord& r) { return Text(r.computed); });
  add("chart_type", [](const ChartRecord& r) { return Whole(r.chart_type); });
  add("first_chart", [](const ChartRecord& r) { return Optional(r.first_chart); });
  add("menu_answer", [](const ChartRecord& r) { return r.first_chart ? Text(r.menu_answer) : Null(); });
  add("house_system", [](const ChartRecord& r) { return Text(r.house_system); });
  add("person_code", [](const ChartRecord& r) { return Text(r.person_code); });
  add("person", [](const ChartRecord& r) { return Text(r.person); });
  add("sex", [](const ChartRecord& r) { return Single(r.sex); });
  add("birth_time_mode", [](const ChartRecord& r) { return Single(r.birth_time_mode); });
  add("birth_year", [](const ChartRecord& r) { return Single(r.birth_year); });
  add("birth_month", [](const ChartRecord& r) { return Single(r.birth_month); });
  add("birth_day", [](const ChartRecord& r) { return Single(r.birth_day); });
  add("clock_time", [](const ChartRecord& r) { return Single(r.clock_hhmm); });
  add("place_kind",
      [](const ChartRecord& r) { return Text(archive::kPlaceKindNames[static_cast<int>(r.place_kind)]); });
  add("place", [](const ChartRecord& r) { return Text(r.place); });
  add("region_code", [](const ChartRecord& r) { return Optional(r.region_code); });
  add("town_number", [](const ChartRecord& r) { return Optional(r.town_number); });
  add("coordinates_typed", [](const ChartRecord& r) { return Flag(r.coordinates_typed); });
  add("latitude", [](const ChartRecord& r) { return Single(r.latitude); });
  add("longitude", [](const ChartRecord& r) { return Single(r.longitude); });
  add("zone_hours", [](const ChartRecord& r) { return Single(r.zone_hours); });
  add("clock_shift_hours", [](const ChartRecord& r) { return Single(r.clock_shift_hours); });
  add("greenwich_difference", [](const ChartRecord& r) { return Single(r.greenwich_difference); });
  add("present_moment", [](const ChartRecord& r) { return Optional(r.present_moment); });
  add("jd", [](const ChartRecord& r) { return Double(r.jd); });
  add("universal_time", [](const ChartRecord& r) { return Single(r.universal_hours); });
  add("sidereal_time", [](const ChartRecord& r) { return Double(r.sidereal_midnight); });
  add("ramc", [](const ChartRecord& r) { return Single(r.ramc); });
  add("lunar_day", [](const ChartRecord& r) { return Single(r.lunar_day); });
  for (std::size_t i = 1; i <= 12; ++i)
    add("placidus_" + std::to_string(i), [i](const ChartRecord& r) { return Single(r.placidus[i]); });
  for (std::size_t i = 1; i <= 12; ++i)
    add("koch_" + std::to_string(i), [i](const ChartRecord& r) { return Single(r.koch[i]); });
  for (std::size_t k = 1; k <= 16; ++k)
    add(std::string(kPointNames[k]), [k](const ChartRecord& r) { return Single(r.point_longitude[k]); });
  for (std::size_t k = 1; k <= 16; ++k)
    add(std::string(kPointNames[k]) + "_sign",
        [k](const ChartRecord& r) { return Text(text::SignPositionText(r.point_longitude[k])); });
  for (std::size_t k = 1; k <= 16; ++k)
    add(std::string(kPointNames[k]) + "_motion", [k](const ChartRecord& r) {
      const int mark = r.motion[k];
      return Text(mark >= 0 && mark <= 2 ? kMotionMarks[mark] : "?");
    });
  add("star_hits", StarHits);
  add("answers", Answers);
  add("ephemeris", [](const ChartRecord& r) { return Text(archive::kEphemerisNames[static_cast<int>(r.ephemeris)]); });
  add("atlas_id", [](const ChartRecord& r) { return Optional(r.atlas_id); });
  add("atlas_name", [](const ChartRecord& r) { return TextOrNull(r.atlas_name); });
  add("atlas_region", [](const ChartRecord& r) { return TextOrNull(r.atlas_region); });
  add("atlas_country", [](const ChartRecord& r) { return TextOrNull(r.atlas_country); });
  add("zone_name", [](const ChartRecord& r) { return TextOrNull(r.zone_name); });
  add("source_file", [](const ChartRecord& r) { return TextOrNull(r.source_file); });
  add("source_line", [](const ChartRecord& r) { return Optional(r.source_line); });
  add("source_country", [](const ChartRecord& r) { return TextOrNull(r.source_country); });
  add("derived_from", [](const ChartRecord& r) { return Optional(r.derived_from); });
  add("derivation",
      [](const ChartRecord& r) { return TextOrNull(archive::kDerivationNames[static_cast<int>(r.derivation)]); });
  add("derived_for", [](const ChartRecord& r) { return TextOrNull(r.derived_for); });
  return c;
}

}  // namespace

const std::vector<Column>& ChartColumns() {
  static const std::vector<Column> columns = MakeColumns();
  return columns;
}

std::string_view PointName(int point) { return point >= 1 && point <= 19 ? kPointNames[point] : "?"; }

std::string ShortestFloat(float value) {
  char text[32];
  const auto end = std::to_chars(text, text + sizeof text, value).ptr;
  return std::string(text, end);
}

std::string ShortestDouble(double value) {
  char text[32];
  const auto end = std::to_chars(text, text + sizeof text, value).ptr;
  return std::string(text, end);
}

std::vector<Line> Lines(std::string_view text) {
  if (text.substr(0, 3) == "\xEF\xBB\xBF") text.remove_prefix(3);
  std::vector<Line> lines;
  int64_t number = 1;
  while (!text.empty()) {
    const std::size_t end = text.find_first_of("\r\n");
    if (end == std::string_view::npos) {
      lines.push_back({number, text});
      break;
    }
    lines.push_back({number++, text.substr(0, end)});
    const std::size_t next = text[end] == '\r' && end + 1 < text.size() && text[end + 1] == '\n' ? end + 2 : end + 1;
    text.remove_prefix(next);
  }
  return lines;
}

std::string_view Trimmed(std::string_view text) {
  constexpr std::string_view kBlanks = " \t\r\n\v\f";
  const std::size_t first = text.find_first_not_of(kBlanks);
  if (first == std::string_view::npos) return {};
  return text.substr(first, text.find_last_not_of(kBlanks) - first + 1);
}

bool IsUtf8(std::string_view text) {
  for (std::size_t i = 0; i < text.size();)
    if (cp866::DecodeUtf8(text, i) == cp866::kMalformed) return false;
  return true;
}

bool ParseWhole(std::string_view text, int64_t& value) {
  if (!text.empty() && text.front() == '+') text.remove_prefix(1);
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  return !text.empty() && error == std::errc() && end == text.data() + text.size();
}

}  // namespace orvel::exchange
