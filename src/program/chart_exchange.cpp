// The sequence of an export: the charts read from the archive in one
// transaction, the document made whole in memory, then written in one piece
// (a file put in place whole, or standard output). The sequence of an
// import: the file read whole and parsed; each record turned into the
// dialogue's answers, computed by the stages from the chart's first
// question to its listing with those answers given, its chart kept instead
// of stored; the kept charts stored ten thousand a transaction, the births
// already there left out.
#include "program/chart_exchange.h"

#include <algorithm>
#include <cerrno>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <map>
#include <set>
#include <tuple>

#include "archive/chart_archive.h"
#include "astro/calendar.h"
#include "console/console.h"
#include "console/fatal.h"
#include "console/files.h"
#include "gazetteer/manual_entry.h"
#include "program/archive_stage.h"
#include "program/presets.h"
#include "program/run_cycle.h"
#include "state/chart_state.h"
#include "text/cp866.h"
#include "text/messages.h"

namespace orvel {

namespace {

using archive::ChartRecord;
using exchange::BirthRecord;

// An import is stored this many charts a transaction: one transaction for
// a file of that size, and memory for no more charts than that at once.
constexpr std::size_t kChartsPerTransaction = 10000;

// The dialogue's limits (the year and the person prompt's codes).
constexpr int kFirstYear = -999, kLastYear = 3333;
constexpr std::size_t kAnswerBytes = 4096;

int Fault(const std::string& what, const std::string& why) {
  std::fprintf(stderr, "orvel: %s: %s\n", Tr(what).c_str(), Tr(why).c_str());
  return 2;
}

std::string Formatted(const char* format, double value) {
  char text[64];
  std::snprintf(text, sizeof text, format, value);
  return text;
}

bool IsStandardOutput(const std::string& path) { return path.size() > 2 && path.rfind("-.", 0) == 0; }

// The answer of a number, typed by the record or made for its value.
std::string Typed(const exchange::DialogueNumber& n) {
  return n.typed.empty() ? TypedNumber(static_cast<float>(n.value)) : n.typed;
}
std::string TypedAngle(const exchange::DialogueNumber& n) {
  return n.typed.empty() ? TypedCoordinate(static_cast<float>(n.value)) : n.typed;
}

}  // namespace

std::string TypedNumber(float value) {
  const auto reads_as = [&](const std::string& text) {
    const std::optional<float> read = console::ParseNumber(text);
    return read && *read == value;
  };
  char text[32];
  const auto end = std::to_chars(text, text + sizeof text, value).ptr;
  std::string shortest(text, end);
  if (reads_as(shortest)) return shortest;
  return Formatted("%.9g", value);
}

std::string TypedCoordinate(float degrees) {
  // The minutes form's step is 1/0.6 of the value's: not every value has a
  // form that reads as it. The neighbours of the form are tried in turn.
  const float form = DecimalToMinutesForm(degrees);
  float best = form;
  double best_error = HUGE_VAL;
  for (int k = 0; k <= 16; ++k) {
    float candidate = form;
    for (int step = 0; step < (k + 1) / 2; ++step) candidate = std::nextafter(candidate, k % 2 == 1 ? HUGE_VALF : -HUGE_VALF);
    if (!MinutesBelowSixty(candidate)) continue;
    const double error = std::fabs(static_cast<double>(MinutesFormToDecimal(candidate)) - degrees);
    if (error < best_error) {
      best = candidate;
      best_error = error;
    }
    if (error == 0) break;
  }
  return TypedNumber(best);
}

RecordAnswers AnswersOfRecord(const BirthRecord& r) {
  RecordAnswers a;
  const auto fault = [&](std::string why) {
    a.fault = std::move(why);
    a.lines.clear();
    return a;
  };
  const auto number = [](float v) { return v == 0 ? std::string() : TypedNumber(v); };

  std::string person = console::TypedAnswer(r.person);
  if (person.size() > kAnswerBytes) person.resize(kAnswerBytes);
  if (FindPreset(person) || person == "TR" || person == "tr" || person == "0")
    return fault(Printed(Tr("the name \"%s\" is a code of the person prompt, not a name it takes"), r.person.c_str()));
  if (r.year < kFirstYear || r.year > kLastYear)
    return fault(Printed(Tr("the year %d is outside the dialogue's %d to %d"), r.year, kFirstYear, kLastYear));
  if (r.month < 1 || r.month > 12 || r.day < 1 || r.day > astro::DaysInMonth(r.year, r.month))
    return fault(Printed(Tr("the date %d.%d.%d is not a day of the calendar"), r.day, r.month, r.year));
  int year = r.year, month = r.month, day = r.day;

  std::string clock = r.birth_time_mode == 1 && r.clock == exchange::DialogueNumber{} ? "" : Typed(r.clock);
  if (!clock.empty()) {
    const std::optional<float> hhmm = console::ParseNumber(clock);
    if (!hhmm || *hhmm < 0 || *hhmm > 24 || !MinutesBelowSixty(*hhmm))
      return fault(Printed(Tr("the clock time %s is not hours and minutes of a day"), clock.c_str()));
    if (*hhmm == 0) {
      // The dialogue takes 0 as noon: midnight is 24.00 of the day before.
      if (year == 1582 && month == 10 && day == 15) {
        day = 4;
      } else if (day > 1) {
        --day;
      } else if (month > 1) {
        --month;
        day = astro::DaysInMonth(year, month);
      } else {
        --year;
        month = 12;
        day = 31;
      }
      if (year < kFirstYear) return fault(Tr("midnight of the dialogue's first year is 24.00 of a year before it"));
      clock = "24";
    }
  }

  const std::string latitude = TypedAngle(r.latitude), longitude = TypedAngle(r.longitude);
  for (const auto& [text, limit, message] :
       {std::tuple{latitude, 90.0f, Tr("the latitude %s is not degrees and minutes within %g")},
        std::tuple{longitude, 180.0f, Tr("the longitude %s is not degrees and minutes within %g")}}) {
    const std::optional<float> form = console::ParseNumber(text);
    if (!form || !MinutesBelowSixty(*form) || std::fabs(MinutesFormToDecimal(*form)) > limit)
      return fault(Printed(message, text.c_str(), static_cast<double>(limit)));
  }
  if (std::fabs(MinutesFormToDecimal(*console::ParseNumber(latitude))) > 64)
    a.notice = Printed(Tr("the latitude %s is beyond 64 degrees: the chart is computed for 64, as the dialogue computes it"),
                      latitude.c_str());
  const std::string difference = Typed(r.difference);
  const std::optional<gazetteer::DifferenceAnswer> read = gazetteer::ParseDifferenceAnswer(difference);
  if (!read || !read->typed)
    return fault(Printed(Tr("the difference from Greenwich %s hours is outside the dialogue's -12 to +14"),
                        difference.c_str()));

  a.lines = {r.chart_type == 0 ? "" : std::to_string(r.chart_type),  // the chart type
             number(r.sex),
             number(r.birth_time_mode),
             person,
             std::to_string(year),
             std::to_string(month),
             std::to_string(day),
             clock,
             "1",  // another town than the default
             "0",  // the region code of typed coordinates
             latitude,
             longitude,
             difference};
  return a;
}

namespace {

// The report files and the archive as an import leaves them to the rest
// of the program.
class ImportScope {
 public:
  ImportScope() { SetReportFilesAside(true); }
  ~ImportScope() {
    SetReportFilesAside(false);
    KeepListedChartsFrom(std::nullopt);
    console::DropGivenAnswers();
  }
  ImportScope(const ImportScope&) = delete;
  ImportScope& operator=(const ImportScope&) = delete;
};

struct Message {
  int64_t line = 0;
  std::string text;
};

struct Counts {
  std::size_t imported = 0, already = 0, skipped = 0;
  int64_t first = 0, last = 0;  // the numbers of the charts imported
};

// Stores the charts of `batch` (their lines in `lines`), counting them.
void StoreBatch(archive::ChartArchive& archive, std::vector<ChartRecord>& batch, std::vector<int64_t>& lines,
                Counts& counts, std::vector<Message>& messages) {
  if (batch.empty()) return;
  const std::vector<archive::StoreOutcome> outcomes = archive.StoreNew(batch);
  for (std::size_t k = 0; k < outcomes.size(); ++k) {
    switch (outcomes[k].kind) {
      case archive::StoreOutcome::Kind::kStored:
        if (counts.imported++ == 0) counts.first = outcomes[k].number;
        counts.last = outcomes[k].number;
        break;
      case archive::StoreOutcome::Kind::kAlreadyThere:
        ++counts.already;
        break;
      case archive::StoreOutcome::Kind::kRefused:
        ++counts.skipped;
        messages.push_back({lines[k], Printed(Tr("the archive refused it (%s); skipped"), Tr(outcomes[k].reason).c_str())});
        break;
    }
  }
  batch.clear();
  lines.clear();
}

}  // namespace

int ImportCharts(const std::string& path) {
  const std::optional<exchange::Format> format = exchange::FormatOfName(path);
  if (!format || *format == exchange::Format::kJson)
    return Fault(path, N_("charts are imported from .aaf or .csv (the export's own CSV)"));
  exchange::ImportFile file;
  try {
    file = exchange::ReadImport(*format, ReadFileBytes(path));
  } catch (const FatalError& e) {
    return Fault(e.file(), e.reason());
  } catch (const exchange::NotOfFormat& e) {
    return Fault(path, e.what());
  }
  std::unique_ptr<archive::ChartArchive> archive;
  try {
    archive = OpenWorkingArchive(true);
  } catch (const FatalError& e) {
    return Fault(e.file(), Printed(Tr("%s; nothing is imported"), Tr(e.reason()).c_str()));
  }

  std::vector<Message> messages;
  for (const exchange::Unreadable& u : file.unreadable)
    messages.push_back({u.line, Printed(Tr("%s; skipped"), u.reason.c_str())});
  Counts counts;
  counts.skipped = file.unreadable.size();
  std::vector<ChartRecord> batch;
  std::vector<int64_t> lines;
  const auto report = [&] {
    std::stable_sort(messages.begin(), messages.end(), [](const Message& a, const Message& b) { return a.line < b.line; });
    for (const Message& m : messages)
      std::fprintf(stderr, Tr("orvel: %s: line %lld: %s\n"), path.c_str(), static_cast<long long>(m.line), m.text.c_str());
  };
  try {
    const ImportScope scope;
    for (const BirthRecord& record : file.records) {
      const RecordAnswers answers = AnswersOfRecord(record);
      if (!answers.fault.empty()) {
        messages.push_back({record.line, Printed(Tr("%s; skipped"), answers.fault.c_str())});
        ++counts.skipped;
        continue;
      }
      if (!answers.notice.empty()) messages.push_back({record.line, answers.notice});
      KeepListedChartsFrom(ChartOrigin{path, record.line, record.place, record.country});
      console::DropGivenAnswers();
      console::GiveAnswers(answers.lines);
      const bool listed = RunGivenAnswersQuietly(ChartKept);
      std::optional<ChartRecord> chart = TakeListedChart();
      if (!listed || !chart || console::GivenAnswersLeft() != 0) {
        messages.push_back({record.line, Tr("the dialogue did not take its answers as given; skipped")});
        ++counts.skipped;
        continue;
      }
      batch.push_back(std::move(*chart));
      lines.push_back(record.line);
      if (batch.size() == kChartsPerTransaction) StoreBatch(*archive, batch, lines, counts, messages);
    }
    StoreBatch(*archive, batch, lines, counts, messages);
  } catch (const std::exception& e) {
    report();
    const FatalError* fatal = dynamic_cast<const FatalError*>(&e);
    const std::string what = fatal != nullptr ? fatal->file() : kArchiveFile;
    const std::string why = Tr(fatal != nullptr ? fatal->reason() : std::string(e.what()));
    if (counts.imported == 0) return Fault(what, Printed(Tr("%s; nothing is imported"), why.c_str()));
    return Fault(what, Printed(TrN("%s; %zu chart of %s imported before it stays (importing the file again adds the rest)",
                                  "%s; %zu charts of %s imported before it stay (importing the file again adds the rest)",
                                  counts.imported),
                              why.c_str(), counts.imported, path.c_str()));
  }
  report();
  const std::size_t records = file.records.size() + file.unreadable.size();
  std::string summary = Printed(TrN("%s: %zu record", "%s: %zu records", records), path.c_str(), records) + ", " +
                        Printed(TrN("%zu chart imported", "%zu charts imported", counts.imported), counts.imported);
  if (counts.imported == 1) summary += Printed(Tr(" (chart %lld)"), static_cast<long long>(counts.first));
  if (counts.imported > 1)
    summary += Printed(Tr(" (charts %lld to %lld)"), static_cast<long long>(counts.first),
                      static_cast<long long>(counts.last));
  summary += Printed(Tr(", %zu already in the archive, %zu skipped\n"), counts.already, counts.skipped);
  std::fputs(summary.c_str(), stdout);
  return 0;
}

int ExportCharts(const std::string& path, const std::vector<int64_t>& numbers) {
  const std::optional<exchange::Format> format = exchange::FormatOfName(path);
  if (!format)
    return Fault(path, N_("charts are exported as .aaf, .csv or .json (-.aaf, -.csv, -.json: standard output)"));
  std::vector<ChartRecord> charts;
  try {
    const std::unique_ptr<archive::ChartArchive> archive = OpenWorkingArchive(false);
    if (numbers.empty()) {
      charts = ReadingArchive([&] { return archive->LoadAll(); });
    } else {
      // The charts asked for with the other charts of their combinations.
      const std::vector<archive::ChartSummary> list = ReadingArchive([&] { return archive->List(); });
      std::map<int64_t, std::optional<int64_t>> first_of;
      for (const archive::ChartSummary& c : list) first_of[c.number] = c.first_chart;
      std::set<int64_t> wanted;
      for (const int64_t n : numbers) {
        const auto at = first_of.find(n);
        if (at == first_of.end()) return Fault(Printed(Tr("chart %lld"), static_cast<long long>(n)), N_("not in the archive"));
        wanted.insert(n);
        if (at->second) wanted.insert(*at->second);
      }
      for (const auto& [number, first] : first_of)
        if (first && wanted.count(*first)) wanted.insert(number);
      for (const int64_t n : wanted) {
        std::optional<ChartRecord> chart = ReadingArchive([&] { return archive->Load(n); });
        if (!chart) return Fault(Printed(Tr("chart %lld"), static_cast<long long>(n)), N_("not in the archive"));
        charts.push_back(std::move(*chart));
      }
    }
  } catch (const FatalError& e) {
    return Fault(e.file(), e.reason());
  }
  const std::string document = exchange::ExportDocument(*format, charts);
  if (IsStandardOutput(path)) {
    if (std::fwrite(document.data(), 1, document.size(), stdout) != document.size() || std::fflush(stdout) != 0)
      return Fault(N_("standard output"), std::strerror(errno));
    return 0;
  }
  try {
    ReplaceFileWhole(path, document);
  } catch (const FatalError& e) {
    return Fault(e.file(), e.reason());
  }
  return 0;
}

}  // namespace orvel
