// JSON: an array of one object a chart, one object a line, its members the
// CSV's columns in their order.
#include "exchange/fields.h"
#include "exchange/formats.h"
#include "text/json_string.h"

namespace orvel::exchange {

std::string JsonDocument(const std::vector<archive::ChartRecord>& charts) {
  std::string out = "[";
  for (std::size_t k = 0; k < charts.size(); ++k) {
    out += k > 0 ? ",\n{" : "\n{";
    bool first = true;
    for (const Column& column : ChartColumns()) {
      out.append(first ? "" : ", ").append(text::JsonString(column.name)).append(": ").append(column.cell(charts[k]).json);
      first = false;
    }
    out += "}";
  }
  return out + (charts.empty() ? "]\n" : "\n]\n");
}

}  // namespace orvel::exchange
