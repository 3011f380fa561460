// The trace every chart leaves in the working directory: the title banner
// and header in "0KM.PRN", the name of every star chart in "0ZV.PRN" and one
// log line per chart (and per motion step) in "AAA/QX.S".
#pragma once

namespace orvel {

class ReportFile;

// Appended once per program start to "0KM.PRN".
void AppendStartBanner();

// The title banner, into "0KM.PRN" opened for appending by the caller; the
// file stays open for the header.
void WriteTitleBanner(ReportFile& report);

// The header lines, the star-chart line for a star chart, then "0KM.PRN" is
// closed.
void WriteHeader(ReportFile& report);

// One line in "AAA/QX.S" with the birth data and the coordinates.
void AppendLogLine();

}  // namespace orvel
