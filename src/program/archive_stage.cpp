// The archive in the run: the draft of the chart under way (filled as its
// stages pass), its record when it is listed, and the plan of a chart being
// reopened (its answers, given chart by chart, and the "TR" moments). The
// database itself is the module orvel-archive.so, opened at the first chart
// that is archived.
#include "program/archive_stage.h"

#include <sys/stat.h>

#include <array>
#include <cmath>
#include <cstdio>
#include <memory>
#include <string_view>
#include <vector>

#include "archive/chart_archive.h"
#include "astro/ephemeris.h"
#include "atlas/atlas.h"
#include "console/clock.h"
#include "console/console.h"
#include "console/fatal.h"
#include "console/files.h"
#include "console/platform.h"
#include "gazetteer/atlas_search.h"
#include "gazetteer/place_zone.h"
#include "gazetteer/region_menu.h"
#include "gazetteer/region_table.h"
#include "gazetteer/renamed_towns.h"
#include "output/aspects.h"
#include "output/fixed_stars.h"
#include "output/sheet/sheet_layout.h"
#include "output/wheel.h"
#include "program/presets.h"
#include "state/chart_state.h"
#include "text/cp866.h"
#include "text/messages.h"
#include "text/search_text.h"

namespace orvel {

namespace {

using archive::ChartRecord;
using archive::PlaceKind;
using namespace orvel::literals;

// What the stages of the chart under way have settled, beyond the chart
// state.
struct Draft {
  int chart_type = 0;
  std::optional<int64_t> first_chart;
  std::string menu_answer;  // CP866
  PlaceKind place_kind = PlaceKind::kDefaultTown;
  std::string place;        // CP866
  std::optional<int> region_code, town_number;
  std::optional<int64_t> present_moment;
};

// One chart of a reopening: its answers and its "TR" moment; a derived
// chart to be archived when it is listed (number 0) or reopened.
struct GivenChart {
  int64_t number = 0;
  std::optional<DerivedChart> derived;
  std::vector<std::string> answers;  // CP866
  std::optional<int64_t> present_moment;
  std::optional<atlas::Town> atlas_town;  // the atlas place as stored
  Ephemeris ephemeris = Ephemeris::kClassic;  // the engine it was computed with, and is again
};

struct Reopening {
  std::vector<GivenChart> charts;  // one, or a combination's first and second
  std::size_t given = 0;           // charts given so far
  std::string menu_answer;         // given after the first chart (quiet loading of a second chart)
  std::optional<int64_t> moment;   // the given chart's "TR" moment, until it is taken
  std::optional<Ephemeris> ephemeris;  // the given chart's engine
  bool listed = false;
  bool restarted = false;
};

Draft draft;
Reopening reopening;
std::optional<ChartOrigin> keeping_from;        // an import: the origin of the charts to be kept
std::optional<archive::ChartRecord> kept_chart;  // the chart kept at its listing
std::optional<int64_t> last_listed;  // the number of the run's last chart listed, for a second chart's link
std::optional<int64_t> listed_number;  // the archive's number of the chart last listed, when it has one
// The run's one connection to the archive: opened by the first chart
// stored or the first reading, kept for the charts after it (a
// combination's second chart, a changed time, a new chart), dropped after a
// failure so that the next chart tries afresh.
std::unique_ptr<archive::ChartArchive> run_archive;

std::optional<int> Whole(float value) {
  if (value != std::trunc(value) || std::fabs(value) > 1e9f) return std::nullopt;
  return static_cast<int>(value);
}

// The archive module's entry point, opened once.
archive::ChartArchive* OpenArchive(bool for_writing, std::string& why) {
  static archive::OpenArchiveFunction open = nullptr;
  if (open == nullptr) {
    void* entry = console::ModuleSymbol(ORVEL_ARCHIVE_MODULE, archive::kOpenArchiveSymbol, why,
                                        console::ModuleBinding::kOwnFirst);
    if (entry == nullptr) return nullptr;
    open = reinterpret_cast<archive::OpenArchiveFunction>(entry);
  }
  return open(kArchiveFile, for_writing, &why);
}

archive::ChartArchive& ArchiveForReading() {
  if (!run_archive) run_archive = OpenWorkingArchive(false);
  return *run_archive;
}

void GiveNextChart() {
  Reopening& r = reopening;
  if (r.given >= r.charts.size()) return;
  const GivenChart& given = r.charts[r.given++];
  console::GiveAnswers(given.answers);
  if (given.atlas_town) gazetteer::GiveAtlasTown(*given.atlas_town);
  if (r.given == 1 && !r.menu_answer.empty() && r.charts.size() > 1) console::GiveAnswers({r.menu_answer});
  r.moment = given.present_moment;
  // A chart is computed again with the engine it was made with, whatever
  // the run's engine is.
  r.ephemeris = given.ephemeris;
  chart.ephemeris = given.ephemeris;
}

GivenChart Given(const ChartRecord& record) {
  GivenChart chart{record.number, std::nullopt, {}, record.present_moment, std::nullopt,
                   record.ephemeris};
  for (const std::string& answer : record.answers) chart.answers.push_back(cp866::FromUtf8(answer));
  // The place of an atlas town as it was stored: its coordinates and zone,
  // whatever the atlas holds now.
  if (record.atlas_id) {
    atlas::Town town;
    town.id = *record.atlas_id;
    town.name = record.atlas_name;
    town.region = record.atlas_region;
    town.country = record.atlas_country;
    town.zone = gazetteer::AtlasZoneOfKept(record.zone_name);
    town.latitude = record.latitude;
    town.longitude = record.longitude;
    chart.atlas_town = town;
  }
  return chart;
}

// The points of the star list: the bodies 1..16, then the Ascendant, the
// Midheaven and the Part of Fortune, as the synastry horoscope has them.
std::vector<archive::StarHitRecord> StarHits(bool& read) {
  std::vector<archive::StarHitRecord> hits;
  read = false;
  std::vector<output::StarRecord> records;
  try {
    records = output::ParseStarRecords(ReadFileBytes(output::kStarFile));
  } catch (const FatalError&) {
    return hits;  // a chart does not need the star file; its hits stay unknown
  }
  read = true;
  const std::vector<output::Star> stars = output::StarsOfYear(records, chart.birth_year);
  Bounded<float, 20> points = chart.point_longitude;
  output::AnglesFromCusps(points, chart.house_cusp);
  for (const output::StarHit& hit : output::StarConjunctions(points, stars)) {
    const float separation = output::Separation(points[At(hit.point)], stars[At(hit.star)].longitude);
    hits.push_back({hit.point, hit.star + 1, separation});
  }
  return hits;
}

std::string ComputedNow() {
  const ClockReading now = ReadClock();
  char text[40];
  std::snprintf(text, sizeof text, "%04d-%02d-%02d %02d:%02d:%02d", now.year, now.month, now.day, now.hours,
                now.minutes, now.seconds);
  return text;
}

// The record's place fields of the chart under way.
void FillPlace(ChartRecord& r) {
  const ChartState& c = chart;
  const Draft& d = draft;
  r.place_kind = d.place_kind;
  r.place = cp866::ToUtf8(d.place);
  r.region_code = d.region_code;
  r.town_number = d.town_number;
  r.coordinates_typed = d.place_kind == PlaceKind::kGazetteer && c.coordinates_typed;
  if (d.place_kind == PlaceKind::kGazetteer) {
    if (c.atlas_id != 0) {
      r.atlas_id = c.atlas_id;
      r.atlas_name = c.atlas_name;
      r.atlas_region = c.atlas_region;
      r.atlas_country = c.atlas_country;
    }
    r.zone_name = c.zone_name;
  }
}

ChartRecord RecordOfChart() {
  const ChartState& c = chart;
  const Draft& d = draft;
  ChartRecord r;
  r.computed = ComputedNow();
  r.chart_type = d.chart_type;
  r.first_chart = d.first_chart;
  r.menu_answer = cp866::ToUtf8(d.menu_answer);
  r.house_system = c.placidus_houses ? "Placidus" : "Koch";
  r.person_code = cp866::ToUtf8(c.person_code);
  r.person = cp866::ToUtf8(c.person_name);
  r.sex = c.sex;
  r.birth_time_mode = c.birth_time_mode;
  r.birth_year = c.birth_year;
  r.birth_month = c.birth_month;
  r.birth_day = c.birth_day;
  r.clock_hhmm = c.clock_hhmm;
  FillPlace(r);
  r.latitude = c.latitude;
  r.longitude = c.longitude;
  r.zone_hours = c.zone_hours;
  r.clock_shift_hours = c.clock_shift_hours;
  r.greenwich_difference = c.greenwich_difference;
  r.present_moment = d.place_kind == PlaceKind::kPresentMoment ? d.present_moment : std::nullopt;
  r.ephemeris = c.ephemeris;
  r.jd = c.jd;
  r.universal_hours = c.universal_hours;
  r.sidereal_midnight = c.sidereal_midnight;
  r.ramc = c.ramc;
  r.lunar_day = c.lunar_day;
  // Both tables as listed (the Placidus one the equal houses for the person
  // code "0"), whichever the chart went on with.
  for (std::size_t i = 1; i <= 12; ++i) {
    r.placidus[i] = c.placidus_cusp[i];
    r.koch[i] = c.koch_cusp[i];
  }
  for (std::size_t i = 1; i <= 16; ++i) {
    r.point_longitude[i] = c.point_longitude[i];
    r.motion[i] = c.motion_flag[i];
  }
  r.star_hits = StarHits(r.stars_read);
  for (const std::string& answer : console::Answers().lines) r.answers.push_back(cp866::ToUtf8(answer));
  return r;
}

// A chart is said to be not archived only when it is not in the archive.
// Its number when it is.
std::optional<int64_t> Store(const ChartRecord& record) {
  std::string why;
  try {
    if (!run_archive) run_archive.reset(OpenArchive(true, why));
    if (run_archive) {
      const archive::StoredChart stored = run_archive->Store(record);
      last_listed = stored.number;
      listed_number = last_listed;
      if (!stored.log_not_folded.empty())
        std::fprintf(stderr,
                     Tr("orvel: %s: chart %lld stored; the log could not be folded back: %s (until it is, %s-wal "
                        "holds charts: keep it beside the archive)\n"),
                     kArchiveFile, static_cast<long long>(stored.number), stored.log_not_folded.c_str(), kArchiveFile);
      return stored.number;
    }
  } catch (const std::exception& e) {
    why = e.what();
  }
  run_archive.reset();
  std::fprintf(stderr, Tr("orvel: %s: %s; the chart is not archived\n"), kArchiveFile, Tr(why).c_str());
  return std::nullopt;
}

// The place of a chart as the astrologer chose it.
void NotePlace(PlaceKind kind, std::string place) {
  draft.place_kind = kind;
  draft.place = std::move(place);
  draft.region_code = std::nullopt;
  draft.town_number = std::nullopt;
}

void NoteGazetteerPlace() {
  const ChartState& c = chart;
  if (c.atlas_id != 0) return NotePlace(PlaceKind::kGazetteer, c.town_name);
  const gazetteer::RegionEntry* entry = gazetteer::FindRegion(c.region_code);
  std::string label = gazetteer::RegionLabel(c.region_code, c.town_number);
  const bool numbered = entry != nullptr && entry->kind == gazetteer::RegionKind::kNumbered;
  const bool asked = numbered || (entry != nullptr && !entry->town_question.empty());
  if (numbered && c.town_number != 0) label.append(" ").append(std::to_string(static_cast<int>(c.town_number)));
  NotePlace(PlaceKind::kGazetteer, label);
  draft.region_code = Whole(c.region_code);
  if (asked) draft.town_number = Whole(c.town_number);
}

}  // namespace

std::unique_ptr<archive::ChartArchive> OpenWorkingArchive(bool for_writing) {
  std::string why;
  std::unique_ptr<archive::ChartArchive> archive(OpenArchive(for_writing, why));
  if (!archive) throw FatalError(kArchiveFile, why);
  return archive;
}

void KeepListedChartsFrom(std::optional<ChartOrigin> origin) {
  keeping_from = std::move(origin);
  kept_chart.reset();
}

bool ChartKept() { return kept_chart.has_value(); }

std::optional<archive::ChartRecord> TakeListedChart() {
  std::optional<archive::ChartRecord> chart = std::move(kept_chart);
  kept_chart.reset();
  return chart;
}

void NoteStage(Stage done, Stage next) {
  switch (done) {
    case Stage::kInitialise:
      draft = Draft{};
      last_listed.reset();
      listed_number.reset();
      console::StartAnswerLog();
      // A new chart after the reopened one is the operator's own.
      if (reopening.restarted) {
        reopening = Reopening{};
        gazetteer::ForgetGivenAtlasTowns();
      }
      reopening.restarted = true;
      if (reopening.ephemeris) chart.ephemeris = *reopening.ephemeris;
      break;
    case Stage::kChartType:
      draft.chart_type = static_cast<int>(chart.chart_kind);
      break;
    case Stage::kDispatch:
      if (next != Stage::kPerson) break;
      // A combination's second chart: its answers begin at the person
      // prompt, after the first chart's menu answer.
      draft.menu_answer = console::Answers().lines.empty() ? "" : console::Answers().lines.back();
      draft.first_chart = last_listed;
      draft.chart_type = static_cast<int>(ChartKind::kSecondChart);
      console::StartAnswerLog();
      GiveNextChart();
      break;
    case Stage::kPerson:
      if (next != Stage::kTimeConversion) break;
      if (const std::optional<PresetRecord> preset = FindPreset(chart.person_code)) {
        NotePlace(PlaceKind::kPreset, std::string(preset->town));
      } else {
        NotePlace(PlaceKind::kPresentMoment, std::string("СОЧИ"_cp));
      }
      break;
    case Stage::kTimePrompt:
      if (next == Stage::kTimeConversion) NotePlace(PlaceKind::kDefaultTown, chart.town_name);
      break;
    case Stage::kPlace:
      NoteGazetteerPlace();
      break;
    default:
      break;
  }
}

int64_t PresentMomentSeconds() {
  draft.present_moment = reopening.moment ? *reopening.moment : ReadUtcSeconds();
  reopening.moment.reset();
  return *draft.present_moment;
}

void ArchiveListedChart() {
  if (keeping_from) {
    kept_chart = RecordOfChart();
    kept_chart->place = keeping_from->place;
    kept_chart->source_file = keeping_from->file;
    kept_chart->source_line = keeping_from->line;
    kept_chart->source_country = keeping_from->country;
    return;
  }
  Reopening& r = reopening;
  r.moment.reset();
  listed_number.reset();
  GivenChart* given = r.given > 0 ? &r.charts[r.given - 1] : nullptr;
  const bool all_given = console::Answers().typed == 0 && given != nullptr && console::GivenAnswersLeft() == 0;
  if (all_given && given->number == 0 && given->derived) {
    // A derived chart, new: archived as the chart of its own answers.
    r.listed = r.given == r.charts.size();
    ChartRecord record = RecordOfChart();
    const DerivedChart& d = *given->derived;
    record.chart_type = static_cast<int>(ChartKind::kNatal);
    record.first_chart.reset();
    record.menu_answer.clear();
    record.answers.clear();
    for (const std::string& answer : d.answers) record.answers.push_back(cp866::ToUtf8(answer));
    record.derived_from = d.natal;
    record.derivation = d.kind;
    record.derived_for = d.asked_for;
    if (const std::optional<int64_t> number = Store(record)) given->number = *number;
    return;
  }
  if (console::Answers().typed == 0 && r.given > 0) {
    // Given from the archive and nothing typed: it is there already.
    if (console::GivenAnswersLeft() == 0) {
      last_listed = r.charts[r.given - 1].number;
      listed_number = last_listed;
      r.listed = r.given == r.charts.size();
    }
    return;
  }
  Store(RecordOfChart());
}

namespace {

// A chart's answers as the first chart of a combination: its chart type
// (and the sex, which a combination does not ask) replaced by the
// combination of its house system.
std::vector<std::string> AsCombination(const ChartRecord& record, std::vector<std::string> answers) {
  const std::string type = record.house_system == "Placidus" ? "4" : "2";
  if (record.chart_type == static_cast<int>(ChartKind::kSecondChart)) {
    answers.insert(answers.begin(), {type, ""});
  } else if (record.chart_type == static_cast<int>(ChartKind::kCombination) ||
             record.chart_type == static_cast<int>(ChartKind::kCombinationPlacidus)) {
    if (!answers.empty()) answers[0] = type;
  } else if (answers.size() >= 2) {
    answers.erase(answers.begin() + 1);
    answers[0] = type;
  }
  return answers;
}

// A derived chart's own answers from its person prompt on (the chart type,
// the sex and the birth-time question left out), as the second chart of a
// combination is given them.
std::vector<std::string> FromPersonPrompt(const std::vector<std::string>& answers) {
  return answers.size() > 3 ? std::vector<std::string>(answers.begin() + 3, answers.end()) : answers;
}

// The plan of a derived chart over its natal chart: the natal chart as a
// combination's first chart, the derived one as its second.
void PlanDerived(const ChartRecord& natal, GivenChart derived) {
  reopening = Reopening{};
  GivenChart first = Given(natal);
  first.answers = AsCombination(natal, first.answers);
  reopening.charts.push_back(first);
  derived.ephemeris = first.ephemeris;
  derived.answers = FromPersonPrompt(derived.answers);
  reopening.charts.push_back(derived);
  GiveNextChart();
}

// The charts of archived chart `number` to be given: for a reopening, a
// combination's both charts whichever of them was asked for; for quiet
// loading, the chart (a second chart with its first and the first chart's
// menu answer). False when the archive has no such chart.
bool PrepareGivenCharts(int64_t number, bool quiet) {
  return ReadingArchive([&] {
    archive::ChartArchive* archive = &ArchiveForReading();
    const std::optional<ChartRecord> record = archive->Load(number);
    if (!record) return false;
    reopening = Reopening{};
    if (record->derived_from && !quiet) {
      if (const std::optional<ChartRecord> natal = archive->Load(*record->derived_from)) {
        PlanDerived(*natal, Given(*record));
        return true;
      }
    }
    std::optional<ChartRecord> first = record, second;
    if (record->first_chart) {
      first = archive->Load(*record->first_chart);
      second = record;
      if (quiet) reopening.menu_answer = cp866::FromUtf8(record->menu_answer);
    } else if (!quiet) {
      if (const std::optional<int64_t> linked = archive->SecondChartOf(number)) second = archive->Load(*linked);
    }
    if (first) reopening.charts.push_back(Given(*first));
    if (second) reopening.charts.push_back(Given(*second));
    GiveNextChart();
    return true;
  });
}

}  // namespace

bool PrepareReopening(int64_t number) { return PrepareGivenCharts(number, false); }

std::optional<ChartRecord> ArchivedChart(int64_t number) {
  return ReadingArchive([&] { return ArchiveForReading().Load(number); });
}

bool PrepareDerivedChart(const DerivedChart& derived) {
  const std::optional<ChartRecord> natal = ArchivedChart(derived.natal);
  if (!natal) return false;
  GivenChart chart;
  chart.answers = derived.answers;
  chart.derived = derived;
  PlanDerived(*natal, chart);
  return true;
}

ChartRecord PlaceOfChart() {
  ChartRecord r;
  FillPlace(r);
  return r;
}

std::optional<int64_t> ArchiveNumberOfChart() { return listed_number; }

std::optional<int64_t> ArchivedSecondChart(int64_t first) {
  return ReadingArchive([&] { return ArchiveForReading().SecondChartOf(first); });
}

bool PrepareQuietLoading(int64_t number) { return PrepareGivenCharts(number, true); }

bool ReopenedChartListed() { return reopening.listed; }

bool ReopeningUsesPreciseEngine() {
  for (const GivenChart& given : reopening.charts)
    if (given.ephemeris == Ephemeris::kPrecise) return true;
  return false;
}

namespace {

// The place of a listed chart (UTF-8): the name, and the coordinates when
// they were typed or the place has no name.
std::string PlaceText(const archive::ChartSummary& c) {
  std::string text = c.place;
  if (c.coordinates_typed || text.empty()) {
    if (!text.empty()) text += ", ";
    text += sheet::CoordinateText(c.latitude, "с.ш.", "ю.ш.") + " " + sheet::CoordinateText(c.longitude, "в.д.", "з.д.");
  }
  return text;
}

std::string Padded(const std::string& utf8, std::size_t columns) {
  const std::size_t width = cp866::FromUtf8(utf8).size();
  return width >= columns ? utf8 : utf8 + std::string(columns - width, ' ');
}

std::string ListLine(const archive::ChartSummary& c) {
  // The clock as typed: whole hours and minutes (a "TR" chart's seconds
  // are cut off, never rounded up to a 60th minute).
  const int hours = static_cast<int>(c.clock_hhmm);
  const int minutes = static_cast<int>(std::floor((c.clock_hhmm - static_cast<float>(hours)) * 100 + 0.001));
  char date[48], clock[16];
  std::snprintf(date, sizeof date, "%02d.%02d.%d", static_cast<int>(c.birth_day), static_cast<int>(c.birth_month),
                static_cast<int>(c.birth_year));
  std::snprintf(clock, sizeof clock, "%2d.%02d", hours, minutes);
  char number[24];
  std::snprintf(number, sizeof number, "%5lld", static_cast<long long>(c.number));
  std::string line = std::string(number) + "  " + c.computed + "  " + Padded(c.person, 24) + "  " + Padded(date, 10) + " " + clock + "  " +
                     PlaceText(c);
  if (c.birth_time_mode == 1) line.append("  (время неизвестно)");
  if (c.first_chart) line.append("  (совмещение с ").append(std::to_string(*c.first_chart)).append(")");
  if (c.derived_from) {
    const char* what = c.derivation == archive::Derivation::kSolarReturn   ? "солярный возврат"
                       : c.derivation == archive::Derivation::kLunarReturn ? "лунарный возврат"
                                                                           : "прогрессии";
    line.append("  (").append(what).append(" карты ").append(std::to_string(*c.derived_from)).append(")");
  }
  if (c.ephemeris == archive::Ephemeris::kPrecise) line.append("  [точные эфемериды]");
  return line + "\n";
}

// The search of --charts: the text folded, the other names of a renamed
// town it names, and the birth year or date it is.
struct ChartQuery {
  std::string text;                     // folded; empty: every chart
  std::vector<std::string> town_names;  // folded
  std::optional<int> year;
  std::optional<std::array<int, 3>> date;  // day, month, year
};

// A town's name as compared with the operator's text: folded, with the
// hyphens, points and runs of blanks between its words as one blank.
std::string NameKey(std::string_view folded) {
  std::string key;
  for (const char c : folded) {
    const bool gap = c == ' ' || c == '-' || c == '.';
    if (!gap) key += c;
    else if (!key.empty() && key.back() != ' ') key += ' ';
  }
  while (!key.empty() && key.back() == ' ') key.pop_back();
  return key;
}

// A whole number of digits alone (a leading minus with `sign`).
std::optional<int> WholeNumber(std::string_view text, std::size_t most_digits, bool sign) {
  const bool negative = sign && !text.empty() && text.front() == '-';
  if (negative) text.remove_prefix(1);
  if (text.empty() || text.size() > most_digits) return std::nullopt;
  int value = 0;
  for (const char c : text) {
    if (c < '0' || c > '9') return std::nullopt;
    value = value * 10 + (c - '0');
  }
  return negative ? -value : value;
}

ChartQuery QueryOf(const std::string& utf8) {
  ChartQuery q;
  q.text = text::SearchFolded(utf8);
  const std::size_t first = q.text.find_first_not_of(' ');
  q.text = first == std::string::npos ? "" : q.text.substr(first, q.text.find_last_not_of(' ') - first + 1);
  if (q.text.empty()) return q;
  // A year ("1962", "-44") or a date as the listing shows it ("05.02.1962").
  q.year = WholeNumber(q.text, 4, true);
  const std::size_t dot1 = q.text.find('.'), dot2 = dot1 == std::string::npos ? dot1 : q.text.find('.', dot1 + 1);
  if (dot2 != std::string::npos) {
    const auto day = WholeNumber(std::string_view(q.text).substr(0, dot1), 2, false);
    const auto month = WholeNumber(std::string_view(q.text).substr(dot1 + 1, dot2 - dot1 - 1), 2, false);
    const auto year = WholeNumber(std::string_view(q.text).substr(dot2 + 1), 4, true);
    if (day && month && year) q.date = std::array<int, 3>{*day, *month, *year};
  }
  // A town's name, old or new: all its names.
  const std::string key = NameKey(q.text);
  for (const gazetteer::TownNames& town : gazetteer::RenamedTowns()) {
    std::vector<std::string> names;
    bool named = false;
    for (const std::string_view name : town) {
      names.push_back(text::SearchFolded(cp866::ToUtf8(name)));
      named = named || NameKey(names.back()) == key;
    }
    if (named) q.town_names.insert(q.town_names.end(), names.begin(), names.end());
  }
  return q;
}

// Whether a chart is one of those the text asks for: its person, its place
// (as the list shows it) or the atlas's name of its place contains the
// text; its place is the town the text names under another of its names;
// or it was born in the year or on the date the text is.
bool ChartMatches(const archive::ChartSummary& c, const ChartQuery& q) {
  if (q.text.empty()) return true;
  if (q.year && static_cast<float>(*q.year) == c.birth_year) return true;
  if (q.date && static_cast<float>((*q.date)[0]) == c.birth_day && static_cast<float>((*q.date)[1]) == c.birth_month &&
      static_cast<float>((*q.date)[2]) == c.birth_year)
    return true;
  const std::string places[] = {text::SearchFolded(PlaceText(c)), text::SearchFolded(c.atlas_name)};
  if (text::SearchFolded(c.person).find(q.text) != std::string::npos) return true;
  for (const std::string& place : places) {
    if (place.find(q.text) != std::string::npos) return true;
    for (const std::string& name : q.town_names)
      if (text::ContainsWord(place, name)) return true;
  }
  return false;
}

}  // namespace

void PrintArchivedCharts(const std::string& text_utf8) {
  const ChartQuery query = QueryOf(text_utf8);
  const std::vector<archive::ChartSummary> charts = ReadingArchive([] { return ArchiveForReading().List(); });
  for (const archive::ChartSummary& c : charts) {
    if (!ChartMatches(c, query)) continue;
    const std::string line = ListLine(c);
    if (std::fwrite(line.data(), 1, line.size(), stdout) != line.size()) break;
  }
}

void BackUpArchive(const std::string& file) {
  struct stat kept {}, copy {};
  if (::stat(kArchiveFile, &kept) == 0 && ::stat(file.c_str(), &copy) == 0 && kept.st_dev == copy.st_dev &&
      kept.st_ino == copy.st_ino)
    throw FatalError(file, N_("is the archive itself; a copy goes to another file"));
  const std::string bytes = ReadingArchive([] { return ArchiveForReading().Copy(); });
  WriteWholeFile(file, bytes, false);
}

}  // namespace orvel
