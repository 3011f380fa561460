// orvel --export and orvel --import: the archive's charts written to a file
// of another program's format, and the records of such a file computed as
// charts and archived. An imported record is given to the dialogue as the
// answers an operator would type for it (a natal chart, the region code 0,
// its latitude, longitude and difference from Greenwich typed), and goes
// through the same stages, quietly and with the report files set aside, so
// that its chart is the one the dialogue would compute.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "exchange/exchange.h"

namespace orvel {

// orvel --export FILE [N ...]: every archived chart, or charts N (each with
// the other chart of its combination), written to FILE by its ending (.aaf,
// .csv, .json; -.aaf, -.csv, -.json for standard output) whole or not at
// all. The exit status: 0, or 2 with one line on standard error.
int ExportCharts(const std::string& path, const std::vector<int64_t>& numbers);

// orvel --import FILE (.aaf, .csv): every record computed and archived with
// where it came from; a record that cannot be read or computed is named with
// its line and the reason and skipped, a birth already in the archive is
// not added again, and a summary line ends on standard output. Nothing is
// written to the report files. The exit status: 0, or 2 with one line on
// standard error for a file that cannot be read or is not of its format and
// for an archive that cannot be written.
int ImportCharts(const std::string& path);

// --- The answers of a record (pure, for the tests) ---

// The dialogue's answers (CP866, as typed) for a record, or why the
// dialogue cannot be given it; `notice` says what the dialogue makes of it
// that the record did not say (a latitude beyond 64 degrees).
struct RecordAnswers {
  std::vector<std::string> lines;
  std::string fault;
  std::string notice;
};
RecordAnswers AnswersOfRecord(const exchange::BirthRecord& record);

// The shortest answer that the dialogue reads as `value`.
std::string TypedNumber(float value);
// The answer in the whole.minutes form that the dialogue reads as the
// coordinate `degrees` (MinutesFormToDecimal), or the one that comes
// nearest where none reads exactly as it.
std::string TypedCoordinate(float degrees);

}  // namespace orvel
