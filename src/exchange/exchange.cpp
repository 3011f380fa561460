#include "exchange/exchange.h"

#include <algorithm>
#include <cctype>

#include "exchange/formats.h"
#include "text/messages.h"

namespace orvel::exchange {

std::optional<Format> FormatOfName(std::string_view name) {
  const std::size_t dot = name.rfind('.');
  if (dot == std::string_view::npos || name.find('/', dot) != std::string_view::npos) return std::nullopt;
  std::string ending(name.substr(dot + 1));
  std::transform(ending.begin(), ending.end(), ending.begin(), [](unsigned char c) { return std::tolower(c); });
  if (ending == "aaf") return Format::kAaf;
  if (ending == "csv") return Format::kCsv;
  if (ending == "json") return Format::kJson;
  return std::nullopt;
}

std::string ExportDocument(Format format, const std::vector<archive::ChartRecord>& charts) {
  switch (format) {
    case Format::kAaf: return AafDocument(charts);
    case Format::kCsv: return CsvDocument(charts);
    case Format::kJson: return JsonDocument(charts);
  }
  return {};
}

ImportFile ReadImport(Format format, std::string_view text) {
  switch (format) {
    case Format::kAaf: return ReadAaf(text);
    case Format::kCsv: return ReadCsv(text);
    case Format::kJson: break;
  }
  throw NotOfFormat(Tr("JSON is written, not read"));
}

}  // namespace orvel::exchange
