// CSV after RFC 4180: a header row of the column names, one row a chart,
// CR LF line ends, a field in double quotes when it holds a comma, a quote
// or a line end (a quote inside doubled). Read back by the column names of
// the header, so that a spreadsheet may reorder or add columns; what the
// dialogue is given comes from the birth data alone, every computed column
// is left as it is.
#include <charconv>
#include <cmath>
#include <map>
#include <optional>

#include "exchange/fields.h"
#include "exchange/formats.h"
#include "text/messages.h"

namespace orvel::exchange {

namespace {

void AppendField(std::string& out, const std::string& field) {
  if (field.find_first_of(",\"\r\n") == std::string::npos) {
    out += field;
    return;
  }
  out += '"';
  for (const char c : field) {
    if (c == '"') out += '"';
    out += c;
  }
  out += '"';
}

// One row of fields and the line it begins on.
struct Row {
  int64_t line = 0;
  std::vector<std::string> fields;
  std::string fault;  // why the row cannot be read
};

// The rows of a CSV text. A quoted field may hold line ends; a row whose
// quotes do not close is read to the end of the text and named.
std::vector<Row> Rows(std::string_view text) {
  if (text.substr(0, 3) == "\xEF\xBB\xBF") text.remove_prefix(3);
  std::vector<Row> rows;
  int64_t line = 1;
  std::size_t i = 0;
  while (i < text.size()) {
    Row row;
    row.line = line;
    std::string field;
    bool quoted = false, was_quoted = false, row_ended = false;
    while (i < text.size() && !row_ended) {
      const char c = text[i++];
      if (quoted) {
        if (c == '"') {
          if (i < text.size() && text[i] == '"') {
            field += '"';
            ++i;
          } else {
            quoted = false;
          }
        } else {
          if (c == '\n') ++line;
          field += c;
        }
      } else if (c == '"') {
        if (!field.empty() || was_quoted) {
          if (row.fault.empty()) row.fault = Tr("a quote inside a field that does not begin with one");
          field += c;
        } else {
          quoted = was_quoted = true;
        }
      } else if (c == ',') {
        row.fields.push_back(std::move(field));
        field.clear();
        was_quoted = false;
      } else if (c == '\r' || c == '\n') {
        if (c == '\r' && i < text.size() && text[i] == '\n') ++i;
        ++line;
        row_ended = true;
      } else {
        if (was_quoted && row.fault.empty()) row.fault = Tr("text after the closing quote of a field");
        field += c;
      }
    }
    if (quoted) row.fault = Tr("a quoted field that does not end");
    row.fields.push_back(std::move(field));
    // A row with nothing in it is an empty line.
    if (row.fields.size() == 1 && row.fields[0].empty() && row.fault.empty()) continue;
    rows.push_back(std::move(row));
  }
  return rows;
}

// The columns the dialogue's answers come from.
constexpr const char* kNeeded[] = {"person",     "sex",        "birth_time_mode", "birth_year",
                                   "birth_month", "birth_day", "clock_time",      "latitude",
                                   "longitude",  "greenwich_difference"};

class RowReader {
 public:
  RowReader(const std::map<std::string, std::size_t>& columns, const Row& row) : columns_(columns), row_(row) {}

  // The field of a column; empty when the header has no such column.
  std::string_view Field(const char* name) const {
    const auto at = columns_.find(name);
    return at == columns_.end() ? std::string_view() : std::string_view(row_.fields[at->second]);
  }
  bool Has(const char* name) const { return columns_.count(name) > 0; }

  // A number of the whole field, read as the single-precision value the
  // archive keeps; nullopt, with the fault noted, otherwise.
  std::optional<double> Number(const char* name) {
    const std::string_view text = Trimmed(Field(name));
    float value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (text.empty() || error != std::errc() || end != text.data() + text.size() || !std::isfinite(value)) {
      Fault(Printed(Tr("%s \"%s\" is not a number"), std::string(name).c_str(), std::string(Field(name)).c_str()));
      return std::nullopt;
    }
    return value;
  }
  std::optional<int> WholeNumber(const char* name) {
    const std::optional<double> value = Number(name);
    if (!value) return std::nullopt;
    if (*value != std::trunc(*value) || std::fabs(*value) > 1e6) {
      Fault(Printed(Tr("%s \"%s\" is not a whole number"), std::string(name).c_str(), std::string(Field(name)).c_str()));
      return std::nullopt;
    }
    return static_cast<int>(*value);
  }
  void Fault(std::string why) {
    if (fault_.empty()) fault_ = std::move(why);
  }
  const std::string& fault() const { return fault_; }

 private:
  const std::map<std::string, std::size_t>& columns_;
  const Row& row_;
  std::string fault_;
};

// The chart type a record is computed as: the house system of its first
// listing (a combination's chart as a chart of its own).
std::optional<int> ChartTypeOf(int archived, std::string_view house_system) {
  switch (archived) {
    case 0:
    case 2: return 0;
    case 3:
    case 4: return 3;
    case 5: return 5;
    case 1: return house_system == "Placidus" ? 3 : 0;
    default: return std::nullopt;
  }
}

}  // namespace

std::string CsvDocument(const std::vector<archive::ChartRecord>& charts) {
  std::string out;
  bool first = true;
  for (const Column& column : ChartColumns()) {
    if (!first) out += ',';
    AppendField(out, column.name);
    first = false;
  }
  out += "\r\n";
  for (const archive::ChartRecord& r : charts) {
    first = true;
    for (const Column& column : ChartColumns()) {
      if (!first) out += ',';
      AppendField(out, column.cell(r).csv);
      first = false;
    }
    out += "\r\n";
  }
  return out;
}

ImportFile ReadCsv(std::string_view text) {
  const std::vector<Row> rows = Rows(text);
  if (rows.empty()) throw NotOfFormat(Tr("empty: not a CSV of orvel's export (its header row is missing)"));
  std::map<std::string, std::size_t> columns;
  for (std::size_t k = 0; k < rows[0].fields.size(); ++k) columns.emplace(Trimmed(rows[0].fields[k]), k);
  for (const char* name : kNeeded)
    if (columns.count(name) == 0)
      throw NotOfFormat(Printed(Tr("not a CSV of orvel's export: its header has no column \"%s\""), std::string(name).c_str()));

  ImportFile file;
  for (std::size_t k = 1; k < rows.size(); ++k) {
    const Row& row = rows[k];
    if (!row.fault.empty()) {
      file.unreadable.push_back({row.line, row.fault});
      continue;
    }
    if (row.fields.size() != rows[0].fields.size()) {
      file.unreadable.push_back({row.line, Printed(Tr("%zu fields, the header has %zu"), row.fields.size(),
                                                  rows[0].fields.size())});
      continue;
    }
    bool utf8 = true;
    for (const std::string& field : row.fields) utf8 = utf8 && IsUtf8(field);
    if (!utf8) {
      file.unreadable.push_back({row.line, Tr("not UTF-8 text")});
      continue;
    }
    RowReader in(columns, row);
    BirthRecord r;
    r.line = row.line;
    r.person = std::string(in.Field("person"));
    r.place = std::string(in.Field("place"));
    if (r.place.empty()) r.place = std::string(in.Field("atlas_name"));
    r.country = std::string(in.Field("source_country"));
    if (r.country.empty()) r.country = std::string(in.Field("atlas_country"));
    if (in.Has("chart_type")) {
      if (const std::optional<int> type = in.WholeNumber("chart_type")) {
        const std::optional<int> computed = ChartTypeOf(*type, Trimmed(in.Field("house_system")));
        if (computed) {
          r.chart_type = *computed;
        } else {
          in.Fault(Printed(Tr("chart_type %lld is not a chart type of the archive"), static_cast<long long>(*type)));
        }
      }
    }
    const std::optional<double> sex = in.Number("sex"), mode = in.Number("birth_time_mode");
    const std::optional<int> year = in.WholeNumber("birth_year"), month = in.WholeNumber("birth_month"),
                             day = in.WholeNumber("birth_day");
    const std::optional<double> clock = in.Number("clock_time"), latitude = in.Number("latitude"),
                                longitude = in.Number("longitude"), difference = in.Number("greenwich_difference");
    if (!in.fault().empty()) {
      file.unreadable.push_back({row.line, in.fault()});
      continue;
    }
    r.sex = static_cast<float>(*sex);
    r.birth_time_mode = static_cast<float>(*mode);
    r.year = *year;
    r.month = *month;
    r.day = *day;
    r.clock.value = *clock;
    r.latitude.value = *latitude;
    r.longitude.value = *longitude;
    r.difference.value = *difference;
    file.records.push_back(std::move(r));
  }
  return file;
}

}  // namespace orvel::exchange
