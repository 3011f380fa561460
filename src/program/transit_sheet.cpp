#include "program/transit_sheet.h"

#include <cctype>

#include "console/fatal.h"

namespace orvel {

bool TransitSheetFormatOk(const std::string& path) {
  if (path.size() < 5) return false;
  std::string ext = path.substr(path.size() - 4);
  for (char& ch : ext) ch = static_cast<char>(std::tolower(static_cast<unsigned char>(ch)));
  return ext == ".pdf";
}

void WriteTransitSheet(const std::string& path, const TransitSheetOf&) {
  throw FatalError(path, "not written yet");
}

}  // namespace orvel
