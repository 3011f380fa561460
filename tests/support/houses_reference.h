// The Placidus and Koch cusps of Debian's swetest for the charts of
// tests/astro/data/houses_reference.tsv (made by
// tests/astro/make_houses_reference.py; see its header), read once, and the
// angular difference the tests compare with.
#pragma once

#include <array>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace orvel::houses_reference {

inline double AngleDifference(double a, double b) {
  double d = std::fmod(a - b, 360.0);
  if (d > 180) d -= 360;
  if (d < -180) d += 360;
  return std::fabs(d);
}

// --- The swetest table ---------------------------------------------------

struct Row {
  std::string name;
  float place_latitude = 0;  // of the place
  float latitude = 0;        // given to swetest
  float armc = 0, obliquity = 0;
  std::array<double, 13> placidus{}, koch{};
};

inline std::vector<Row> ReadTable() {
  std::ifstream in(std::filesystem::path(__FILE__).parent_path().parent_path() / "astro" / "data" / "houses_reference.tsv");
  std::vector<Row> rows;
  std::string line;
  bool header = true;
  while (std::getline(in, line)) {
    if (line.empty() || line[0] == '#') continue;
    if (header) {
      header = false;
      continue;
    }
    std::istringstream fields(line);
    std::string cell;
    std::vector<std::string> cells;
    while (std::getline(fields, cell, '\t')) cells.push_back(cell);
    if (cells.size() != 8 + 24) continue;
    Row r;
    r.name = cells[0] + " " + cells[1] + " " + cells[2];
    r.place_latitude = std::stof(cells[4]);
    r.latitude = std::stof(cells[5]);
    r.armc = std::stof(cells[6]);
    r.obliquity = std::stof(cells[7]);
    for (std::size_t i = 1; i <= 12; ++i) {
      r.placidus[i] = std::stod(cells[7 + i]);
      r.koch[i] = std::stod(cells[19 + i]);
    }
    rows.push_back(r);
  }
  return rows;
}

inline const std::vector<Row>& Table() {
  static const std::vector<Row> rows = ReadTable();
  return rows;
}

}  // namespace orvel::houses_reference
