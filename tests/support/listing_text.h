// Test support: a chart's listing read back from a transcript (UTF-8), by
// the names and row leads the listing prints.
#pragma once

#include <gtest/gtest.h>

#include <array>
#include <cstddef>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

#include "test_files.h"

namespace orvel::testing {

// The listing's names of the bodies, 1 Sun .. 16 Proserpina.
inline constexpr std::array<const char*, 16> kListedBodies = {
    "COЛHЦE", "ЛYHA",  "MEPKYP", "BEHEPA", "MAPC", "ЮПИTEP", "CATYPH", "YPAH",
    "HEПTYH", "ПЛYTOH", "ХИРОН", "PАХУ",   "KЕТУ", "СЕЛЕНА", "ЛИЛИТ",  "ПРОЗЕР"};

// A body's name as the listing lays it out, in a field of six characters.
inline std::string ListedBodyField(std::size_t k) {
  std::string name = kListedBodies[k];
  std::size_t characters = 0;
  for (const char byte : name) characters += (static_cast<unsigned char>(byte) & 0xC0) != 0x80;
  return name + std::string(characters < 6 ? 6 - characters : 0, ' ');
}

// The decimal longitudes after the bodies' names, 1 Sun .. 16 Proserpina
// (-1, and a failure, for a name not followed by one).
inline std::vector<double> ListedLongitudes(const std::string& transcript) {
  std::vector<double> out;
  for (const char* name : kListedBodies) {
    const std::regex value(std::string(name) + " *([0-9]+\\.[0-9]+)");
    std::smatch m;
    EXPECT_TRUE(std::regex_search(transcript, m, value)) << name;
    out.push_back(m.empty() ? -1 : std::stod(m[1]));
  }
  return out;
}

// The words of a cusp table: the row that begins with `lead` ("PLAC-",
// "KOX  ") for cusps 1..6 and the row after it for 7..12. Empty when no row
// begins so.
inline std::vector<std::string> CuspRowWords(const std::string& transcript, const std::string& lead) {
  const std::vector<std::string> lines = Lines(transcript);
  std::vector<std::string> words;
  for (std::size_t i = 0; i + 1 < lines.size(); ++i) {
    if (lines[i].rfind(lead, 0) != 0) continue;
    for (const std::string& row : {lines[i].substr(lead.size()), lines[i + 1].substr(lead.size())}) {
      std::istringstream in(row);
      for (std::string word; in >> word;) words.push_back(word);
    }
    break;
  }
  return words;
}

}  // namespace orvel::testing
