// The forecasting commands of orvel over the chart archive: --transits
// (the period's exact aspects as lines, an iCalendar file, a PDF table),
// --return, --lunar-return and --progressed (a chart made from an archived
// one, shown over it as a combination and archived linked to it).
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "archive/chart_record.h"

namespace orvel {

struct TransitsRequest {
  int64_t chart = 0;
  std::vector<std::string> dates;  // FROM and TO as typed, DD.MM.YYYY; none, one or both
  bool moon = false;
  std::string ics;    // the iCalendar file, when asked
  std::string sheet;  // the PDF table, when asked
};
// The exit status; the events on standard output, faults on standard error.
int TransitsCommand(const TransitsRequest& request);

enum class DerivedKind { kSolarReturn, kLunarReturn, kProgressed };
// Coordinates typed for a return: degrees in whole.minutes form (55.45 is
// 55 degrees 45 minutes), north and east positive, and the clock's
// difference from Greenwich in hours.
struct TypedPlace {
  float latitude = 0, longitude = 0, difference = 0;
};
struct DerivedRequest {
  DerivedKind kind = DerivedKind::kSolarReturn;
  int64_t chart = 0;
  std::string when;  // YEAR for a solar return, DD.MM.YYYY for the others
  std::optional<TypedPlace> at;
};
// Finds the moment, says it on standard output and prepares the run to
// show the chart over its natal chart (PrepareDerivedChart). A status to
// end with when it cannot (the chart unknown, the date unreadable: 2; the
// archive unreadable: 1); nullopt when the program is to run.
std::optional<int> PrepareDerivedCommand(const DerivedRequest& request);

// What a return or a progression is and of which chart: "Солярный возврат
// карты 12 в 2027 году", "Лунарный возврат карты 12 после 01.03.2027",
// "Прогрессии карты 12 на 15.07.2027" (UTF-8); empty for a chart of its own.
std::string DerivationText(archive::Derivation kind, int64_t natal, const std::string& asked_for);
// The title of archived chart `number`'s sheet when it is a return or a
// progression: its DerivationText and the person of the chart it is made
// from; empty for a chart of its own. Raises FatalError naming the archive
// when it cannot be read.
std::string DerivedChartTitle(int64_t number);

// "15.07.2027": a civil date of the charts, read (nullopt when it is not
// one) and written.
struct CivilDate {
  int year = 0, month = 0, day = 0;
};
std::optional<CivilDate> ParseCivilDate(const std::string& text);
std::string DateText(const CivilDate& date);

}  // namespace orvel
