// The archive's charts as files other programs read and write, and back:
//  - AAF, the astrological exchange format of #A93/#B93 record pairs, after
//    its published description (the AAF definition of 3 February 1997 and
//    its German pages of 1 November 2005, "AAF-A" and "AAF-B"): per chart
//    the person, sex, birth date and clock time, place and country
//    (#A93), the Julian day, latitude, longitude and the difference from
//    Greenwich (#B93), the zone's name where one is known (#ZNAM);
//  - CSV (RFC 4180), one row a chart under a header of the archive's
//    column names, every value of the archive, the points also as sign,
//    degrees and minutes;
//  - JSON, an array of one object a chart with the same names, the star
//    hits and the answers as structured values.
// AAF and the export's own CSV are read into birth records: what the
// dialogue is to be given for each chart. Everything here is text in and
// out; the program reads and writes the files and computes the charts.
#pragma once

#include <cstdint>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "archive/chart_record.h"

namespace orvel::exchange {

enum class Format { kAaf, kCsv, kJson };

// The format a file name ends in, in either case: ".aaf", ".csv", ".json".
std::optional<Format> FormatOfName(std::string_view name);

// The whole document of `charts` in their order (UTF-8; AAF and CSV lines
// end in CR LF).
std::string ExportDocument(Format format, const std::vector<archive::ChartRecord>& charts);

// A number the dialogue asks for, as a record gives it: written in the
// dialogue's own form ("10.30" for 10 h 30 min, "55.45" for 55°45′, "-5.5"
// hours), or, where `typed` is empty, the value the answer is to bring
// about (the numbers a CSV of the archive keeps: the clock in its
// hours.minutes form, coordinates in decimal degrees, hours).
struct DialogueNumber {
  std::string typed;
  double value = 0;
  bool operator==(const DialogueNumber&) const = default;
};

// One chart to be computed as if its answers were typed.
struct BirthRecord {
  int64_t line = 0;                  // where its record begins
  std::string person;                // UTF-8; AAF: the name and the first name
  std::string place, country;        // UTF-8, as the record names them
  int chart_type = 0;                // 0 (Koch houses), 3 (Placidus) or 5 (a star chart)
  float sex = 0;                     // the sex answer: 1 a man, 2 a woman, 0 not said
  float birth_time_mode = 0;         // 0 the time known, 1 not known (the chart is for noon)
  int year = 0, month = 0, day = 0;  // the civil date as the dialogue takes it
  DialogueNumber clock;              // not known: empty, 0
  DialogueNumber latitude, longitude;  // north and east positive
  DialogueNumber difference;         // hours ahead of Greenwich
  bool operator==(const BirthRecord&) const = default;
};

// A record that cannot be read: the line of the fault and why (in the
// operator's language, as every reason of this module).
struct Unreadable {
  int64_t line = 0;
  std::string reason;
  bool operator==(const Unreadable&) const = default;
};

struct ImportFile {
  std::vector<BirthRecord> records;  // in the order of the file
  std::vector<Unreadable> unreadable;
};

// The file as a whole is not of its format (a CSV without the export's
// columns): what() says why.
class NotOfFormat : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// Reads the text of an AAF file or of a CSV of the export. Records that
// cannot be read are named and left out; the rest come in the file's order.
ImportFile ReadImport(Format format, std::string_view text);

}  // namespace orvel::exchange
