// A UTF-8 text as a JSON string (RFC 8259): in double quotes, the quote and
// the backslash escaped, a line feed, carriage return and tab as \n, \r and
// \t, every other control character as \u00XX; every other byte as it is.
// In the header alone, so that the archive's module, which links nothing
// else of orvel, writes its strings by the same rule as the exports.
#pragma once

#include <cstdio>
#include <string>
#include <string_view>

namespace orvel::text {

inline std::string JsonString(std::string_view utf8) {
  std::string out = "\"";
  for (const char c : utf8) {
    switch (c) {
      case '"': out += "\\\""; break;
      case '\\': out += "\\\\"; break;
      case '\n': out += "\\n"; break;
      case '\r': out += "\\r"; break;
      case '\t': out += "\\t"; break;
      default:
        if (static_cast<unsigned char>(c) < 0x20) {
          char escaped[8];
          std::snprintf(escaped, sizeof escaped, "\\u%04x", static_cast<unsigned char>(c));
          out += escaped;
        } else {
          out += c;
        }
    }
  }
  return out + "\"";
}

}  // namespace orvel::text
