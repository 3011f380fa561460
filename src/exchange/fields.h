// What the formats share: the columns of a chart (the archive's names, in
// its order, the points also in signs), numbers written as short as they
// come back unchanged, and the lines of a text.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "archive/chart_record.h"

namespace orvel::exchange {

// A value as CSV writes it (unquoted yet) and as JSON writes it.
struct Cell {
  std::string csv;
  std::string json;
};

struct Column {
  std::string name;
  std::function<Cell(const archive::ChartRecord&)> cell;
};

// Every column of a chart, in the order of the CSV header.
const std::vector<Column>& ChartColumns();

// The names of points 1..19 as the columns and the star hits name them:
// "sun" .. "proserpina", "ascendant", "midheaven", "fortune".
std::string_view PointName(int point);

// The shortest decimal form that reads back as the same value ("43.6", "1e-05").
std::string ShortestFloat(float value);
std::string ShortestDouble(double value);

// A text's lines without their ends (LF, CR LF or CR), numbered from 1, a
// byte-order mark at the start left out.
struct Line {
  int64_t number = 0;
  std::string_view text;
};
std::vector<Line> Lines(std::string_view text);

// Blanks (space, tab, CR, LF, vertical tab, form feed) cut from both ends.
std::string_view Trimmed(std::string_view text);

// Well-formed UTF-8 (no overlong form, surrogate or stray byte).
bool IsUtf8(std::string_view text);

// A whole number of the whole text (optional sign, digits).
bool ParseWhole(std::string_view text, int64_t& value);

}  // namespace orvel::exchange
