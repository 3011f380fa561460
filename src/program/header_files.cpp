#include "program/header_files.h"

#include <string>

#include "console/clock.h"
#include "console/files.h"
#include "state/chart_state.h"
#include "text/cp866.h"

namespace orvel {

using namespace orvel::literals;

namespace {

std::string Spaces(std::size_t n) { return std::string(n, ' '); }

// The banner's address lines as set at the build; without them, the
// program with its version and its manual page.
constexpr std::string_view kWebAddress = ORVEL_WEB_ADDRESS ""_cp;
constexpr std::string_view kContactAddress = ORVEL_CONTACT_ADDRESS ""_cp;
// Each within the 80 columns of a printed line after its indent and words.
static_assert(kWebAddress.size() <= 40 && kContactAddress.size() <= 40,
              "ORVEL_WEB_ADDRESS and ORVEL_CONTACT_ADDRESS have 40 characters at most");

// Indexed by weekday_index, 0 being Sunday; each name brings its own comma because it follows the
// clock time on the line.
constexpr std::string_view kWeekdayNames[] = {
    ", воскресенье"_cp, ", понедельник"_cp, ", вторник"_cp, ", средa"_cp,
    ", четверг"_cp,     ", пятницa"_cp,     ", субботa"_cp,
};

}  // namespace

void AppendStartBanner() {
  ReportFile report("0KM.PRN", FileMode::kAppend);
  report.out().EndLine().Text("ORVEL - натальная астрология: журнал расчётов"_cp).EndLine();
  report.Close();
}

void WriteTitleBanner(ReportFile& report) {
  Printer& out = report.out();
  out.EndLine();
  out.Text(Spaces(19)).Text(" ВЕРАНТА "_cp).EndLine();
  out.EndLine();
  out.Text(Spaces(18)).Text("         ' АСТРИНА  '"_cp).EndLine();
  out.EndLine();
  out.Text(Spaces(27)).Text(kWebAddress.empty() ? "orvel " ORVEL_VERSION : kWebAddress).EndLine();
  out.EndLine();
  out.Text(Spaces(22));
  if (kContactAddress.empty()) {
    out.Text("руководство: man orvel"_cp).EndLine();
  } else {
    out.Text("отзывы и вопросы: "_cp).Text(kContactAddress).EndLine();
  }
  out.Text(Spaces(30)).Text("ЛИЧНЫЙ ГОРОСКОП"_cp).EndLine();
  out.EndLine();
}

void WriteHeader(ReportFile& report) {
  const ChartState& c = chart;
  const ClockReading now = ReadClock();
  Printer& out = report.out();
  out.Text("  ").Text(c.person_name).Zone();
  out.Number(c.birth_day).Number(c.birth_month).Number(c.birth_year).Zone();
  out.Text(c.town_name).Masked(" ##.## ", {c.clock_hhmm}).Text("час. мин"_cp);
  // An index outside 0 to 6 leaves the weekday out, which also keeps the array access in bounds.
  if (c.weekday_index >= 0 && c.weekday_index <= 6) out.Text(kWeekdayNames[c.weekday_index]);
  out.EndLine();
  out.EndLine();
  // Day-month-year: characters 4 to 6, 1 to 3 and 7 to 10 of the system date.
  const std::string date = ClockDateText(now);
  // Turns MM-DD-YYYY into DD-MM-YYYY; the first two pieces are three characters long so that each
  // brings its separator along.
  const std::string dmy = date.substr(3, 3) + date.substr(0, 3) + date.substr(6, 4);
  out.Text(Spaces(19)).Text("ГОРОСКОП СОСТАВЛЕН "_cp).Text(dmy).Text("   ").Text(ClockTimeText(now)).EndLine();

  if (c.chart_kind == ChartKind::kStarChart) {
    ReportFile stars("0ZV.PRN", FileMode::kAppend);
    stars.out().Text("  ").Text(c.person_name).EndLine();
    stars.Close();
  }
  report.Close();
}

void AppendLogLine() {
  const ChartState& c = chart;
  const ClockReading now = ReadClock();
  ReportFile log("AAA/QX.S", FileMode::kAppend);
  Printer& out = log.out();
  out.Text(ClockDateText(now)).Text(" ").Text(ClockTimeText(now)).Zone().Text(c.person_name);
  // In a motion run MotionStep has already put the moved date into the three birth fields, so the
  // line shows the date of the step.
  out.Number(c.birth_day).Number(c.birth_month).Number(c.birth_year).Number(c.clock_hhmm).Number(c.clock_minutes);
  out.Text("Широта"_cp).Number(c.latitude).Text("Долгота"_cp).Number(c.longitude).EndLine();
  log.Close();
}

}  // namespace orvel
