// orvel: options of the platform layer and the engine of the run (the
// option, else the working directory's orvel.conf), then the chart program.
#include <cerrno>
#include <cmath>
#include <cstdlib>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <system_error>
#include <variant>
#include <vector>

#include "console/console.h"
#include "console/fatal.h"
#include "console/files.h"
#include "console/platform.h"
#include "program/archive_stage.h"
#include "program/chart_exchange.h"
#include "program/chart_sheet.h"
#include "program/forecast_command.h"
#include "program/place_lookup.h"
#include "program/run_cycle.h"
#include "program/settings.h"
#include "program/sky_engine.h"
#include "program/working_directory.h"
#include "text/messages.h"

namespace {

using orvel::Tr;

// In the operator's language where it is shown (Tr(kUsage)).
constexpr const char* kUsage = N_(
    "usage: orvel [--window | --terminal] [--frames DIR] [--ephemeris NAME] [--open N] [--help] [--version]\n"
    "       orvel --init [DIR]\n"
    "       orvel --ephemeris NAME --remember\n"
    "       orvel --sheet N FILE\n"
    "       orvel --charts [TEXT...]\n"
    "       orvel --backup FILE\n"
    "       orvel --place TEXT\n"
    "       orvel --export FILE [N ...]\n"
    "       orvel --import FILE\n"
    "       orvel --transits N [FROM [TO]] [--moon] [--ics FILE.ics] [--sheet FILE.pdf]\n"
    "       orvel [--window | --terminal] --return N YEAR [--at LAT LON DIFF]\n"
    "       orvel [--window | --terminal] --lunar-return N DATE [--at LAT LON DIFF]\n"
    "       orvel [--window | --terminal] --progressed N DATE\n"
    "  --window      the program in a window (the default when there is a display\n"
    "                and standard input is a terminal)\n"
    "  --terminal    the dialogue on standard input and output (UTF-8); a graphics\n"
    "                screen is written as screen-NNNN.png whenever the program waits on it\n"
    "  --frames DIR  every frame of the motion display is also saved as DIR/frame-NNNNN.png\n"
    "  --init [DIR]  makes a working directory in DIR (by default ~/orvel): AAA/ and\n"
    "                DATA/ with the star catalogue, and orvel.conf choosing the precise\n"
    "                engine; what is there already is kept\n"
    "  --ephemeris NAME  the engine of this run's charts: classic (the series of the\n"
    "                program, the default) or precise (libswe with its ephemeris files);\n"
    "                with --remember, the working directory's orvel.conf keeps it\n"
    "  --sheet N FILE  archived chart N as a one-page A4 chart sheet, FILE.pdf or FILE.svg\n"
    "  --open N      chart N of the archive AAA/charts.sqlite, its answers given as if typed\n"
    "  --charts      the archived charts, newest first; with TEXT (all the words that\n"
    "                follow, -- before a text that starts with -) only those whose\n"
    "                person or place contains it, at a town of that name, old or new,\n"
    "                or born in that year or on that date (1962, 05.02.1962)\n"
    "  --backup FILE a consistent copy of the archive AAA/charts.sqlite as FILE, taken\n"
    "                while other orvel processes go on storing charts\n"
    "  --place TEXT  the towns of the world atlas whose name begins with TEXT, with\n"
    "                their coordinates, zone and difference from Greenwich now\n"
    "  --export FILE [N ...]  the archived charts (all, or charts N with their\n"
    "                combinations) written to FILE.aaf, FILE.csv or FILE.json; -.aaf,\n"
    "                -.csv or -.json writes them to standard output\n"
    "  --import FILE every record of FILE.aaf (or of a CSV that --export wrote)\n"
    "                computed as a chart and archived\n"
    "  --transits N [FROM [TO]]  the exact aspects (harmonic 8 or less) of the Sun to\n"
    "                Pluto, Chiron and the north node to the points of chart N, its\n"
    "                Ascendant and Midheaven, one line each, from FROM to TO (DD.MM.YYYY;\n"
    "                by default today and one year on); --moon adds the Moon, --ics FILE\n"
    "                writes them as an iCalendar file, --sheet FILE.pdf as a table, a\n"
    "                page a month\n"
    "  --return N YEAR  the solar return of chart N in YEAR, at the birth place or at\n"
    "                --at LAT LON DIFF (whole.minutes, east positive, the clock's\n"
    "                difference from Greenwich), shown over chart N and archived\n"
    "  --lunar-return N DATE  the first lunar return after DATE, likewise\n"
    "  --progressed N DATE  the secondary progressed chart of N for DATE, likewise\n"
    "  -h, --help    this text\n"
    "  --version     the program version\n"
    "Report files are written to the working directory, which needs AAA/ and DATA/.\n");

int Usage(const char* problem, const char* arg) {
  std::fprintf(stderr, "orvel: %s %s\n", Tr(problem), Tr(arg));
  std::fputs(Tr(kUsage), stderr);
  return 2;
}

// Two options that each give the run its work.
int Together(const char* first, const char* second) {
  std::fprintf(stderr, Tr("orvel: %s and %s do not go together: one of them a run\n"), first, second);
  std::fputs(Tr(kUsage), stderr);
  return 2;
}

// The options that give the run its work (the dialogue without one of them).
bool IsCommand(std::string_view arg) {
  for (const std::string_view command : {"--charts", "--backup", "--place", "--open", "--sheet", "--export", "--import",
                                         "--transits", "--return", "--lunar-return", "--progressed"})
    if (arg == command) return true;
  return false;
}

// A chart number as every option takes it: digits alone, from 1 on.
std::optional<int64_t> ChartNumber(std::string_view text) {
  if (text.empty() || text.size() > 18) return std::nullopt;
  int64_t number = 0;
  for (const char c : text) {
    if (c < '0' || c > '9') return std::nullopt;
    number = number * 10 + (c - '0');
  }
  if (number < 1) return std::nullopt;
  return number;
}

// The chart number, or the line that says why it is not one.
std::optional<int64_t> ChartNumberOrSay(const std::string& text) {
  const std::optional<int64_t> number = ChartNumber(text);
  if (!number) std::fprintf(stderr, Tr("orvel: chart %s: not a chart number\n"), text.empty() ? "\"\"" : text.c_str());
  return number;
}

// The words from argv[first] on as one text, a blank between them.
std::string WordsFrom(int argc, char** argv, int first) {
  std::string text;
  for (int k = first; k < argc; ++k) text.append(k > first ? " " : "").append(argv[k]);
  return text;
}

// A file that could not be read or written: "orvel: <file>: <reason>".
int Failed(const orvel::FatalError& e) {
  std::fprintf(stderr, "orvel: %s\n", e.Shown().c_str());
  return 1;
}

// The options that read the archive need the working directory's AAA/:
// without it, where it was looked for and how to make one.
bool InWorkingDirectory() {
  std::error_code error;
  if (std::filesystem::is_directory("AAA", error)) return true;
  const std::filesystem::path here = std::filesystem::current_path(error);
  std::fprintf(stderr,
               Tr("orvel: %s/AAA/: missing: this is not a working directory of orvel (its archive is "
                  "AAA/charts.sqlite)\n"
                  "orvel: orvel --init makes one (in ~/orvel, or orvel --init DIR); run orvel there\n"),
               here.c_str());
  return false;
}

int PrintCharts(const std::string& text) {
  if (!InWorkingDirectory()) return 2;
  try {
    orvel::PrintArchivedCharts(text);
  } catch (const orvel::FatalError& e) {
    return Failed(e);
  }
  if (std::fflush(stdout) != 0 || std::ferror(stdout)) {
    std::fprintf(stderr, Tr("orvel: standard output: %s\n"), std::strerror(errno));
    return 1;
  }
  return 0;
}

// The engine of the run: the option, else the working directory's setting,
// else the classic engine. A status to end with when it cannot be had.
std::optional<int> ChooseEphemeris(std::optional<orvel::Ephemeris> option) {
  orvel::Ephemeris engine = orvel::Ephemeris::kClassic;
  try {
    if (option) {
      engine = *option;
    } else {
      const auto settings = orvel::ReadWorkingSettings();
      if (const auto* fault = std::get_if<orvel::SettingsFault>(&settings)) {
        std::fprintf(stderr, "orvel: %s: %s\n", orvel::kSettingsFile, Tr(fault->why).c_str());
        return 2;
      }
      engine = std::get<orvel::Settings>(settings).ephemeris.value_or(orvel::Ephemeris::kClassic);
    }
    orvel::SetRunEphemeris(engine);
    if (engine == orvel::Ephemeris::kPrecise) orvel::PreparePreciseEngine();
  } catch (const orvel::FatalError& e) {
    return Failed(e);
  }
  return std::nullopt;
}

// --ephemeris NAME --remember: the working directory's orvel.conf set to
// NAME, every other line of it kept.
int Remember(orvel::Ephemeris engine) {
  try {
    const std::string text = orvel::WorkingSettingsText();
    const auto changed = text.empty() ? std::variant<std::string, orvel::SettingsFault>(orvel::NewSettingsText(engine))
                                      : orvel::WithEphemeris(text, engine);
    if (const auto* fault = std::get_if<orvel::SettingsFault>(&changed)) {
      std::fprintf(stderr, Tr("orvel: %s: %s (not changed)\n"), orvel::kSettingsFile, Tr(fault->why).c_str());
      return 2;
    }
    orvel::WriteSettingsFile(".", std::get<std::string>(changed));
  } catch (const orvel::FatalError& e) {
    return Failed(e);
  }
  std::printf(Tr("%s: ephemeris = %s (the charts of this working directory are computed with the %s engine)\n"),
              orvel::kSettingsFile, orvel::EphemerisName(engine), orvel::EphemerisName(engine));
  return 0;
}

int BackUp(const std::string& file) {
  if (!InWorkingDirectory()) return 2;
  try {
    orvel::BackUpArchive(file);
  } catch (const orvel::FatalError& e) {
    return Failed(e);
  }
  return 0;
}

// --charts [--] TEXT...: every word that follows is the text.
int ChartsOption(int argc, char** argv, int i) {
  int first = i + 1;
  if (first < argc && std::string_view(argv[first]) == "--") {
    ++first;
  } else if (first < argc && argv[first][0] == '-') {
    std::fprintf(stderr, Tr("orvel: --charts %s: a text that starts with - follows --: orvel --charts -- %s\n"),
                 argv[first], argv[first]);
    return 2;
  }
  return PrintCharts(WordsFrom(argc, argv, first));
}

int Run(int argc, char** argv);

}  // namespace

int main(int argc, char** argv) {
  orvel::console::PrepareStandardStreams();
  orvel::UseOperatorsLanguage(orvel::console::InstalledLocaleDirectory());
  // Every fault is one line and a status, never an abort.
  try {
    return Run(argc, argv);
  } catch (const orvel::FatalError& e) {
    return Failed(e);
  } catch (const std::exception& e) {
    std::fprintf(stderr, "orvel: %s\n", e.what());
    return 1;
  }
}

namespace {

int Run(int argc, char** argv) {
  auto choice = orvel::console::FrontEndChoice::kDefault;
  std::optional<int64_t> sheet_number;
  const char* sheet_file = nullptr;
  const char* export_file = nullptr;
  std::vector<int64_t> export_numbers;
  const char* import_file = nullptr;
  std::optional<int64_t> reopened;
  std::optional<orvel::Ephemeris> ephemeris;
  bool remember = false;
  std::optional<orvel::TransitsRequest> transits;
  std::optional<orvel::DerivedRequest> derived;
  std::optional<orvel::TypedPlace> at;
  const char* command = nullptr;  // the option that gives the run its work
  for (int i = 1; i < argc; ++i) {
    const std::string_view arg = argv[i];
    // Whether the option is followed by `words` more.
    const auto followed_by = [&](int words) { return i + words < argc; };
    if (arg == "--help" || arg == "-h") {
      std::fputs(Tr(kUsage), stdout);
      return 0;
    }
    if (arg == "--version") {
      std::puts("orvel " ORVEL_VERSION);
      return 0;
    }
    if (arg == "--init") {
      // An option after it is a mistake, not the name of a directory.
      if (i != 1 || argc > 3 || (argc == 3 && argv[2][0] == '-')) return Usage(N_("a directory alone may follow"), argv[i]);
      const std::optional<std::string> directory = argc == 3 ? argv[2] : orvel::DefaultWorkingDirectory();
      if (!directory) {
        std::fputs(Tr("orvel: --init: no home directory (HOME is not set); name the directory\n"), stderr);
        return 1;
      }
      return orvel::InitWorkingDirectory(*directory);
    }
    if (IsCommand(arg)) {
      if (command != nullptr) return Together(command, argv[i]);
      command = argv[i];
    }
    if (arg == "--terminal") {
      choice = orvel::console::FrontEndChoice::kTerminal;
    } else if (arg == "--window") {
      choice = orvel::console::FrontEndChoice::kWindow;
    } else if (arg == "--charts") {
      return ChartsOption(argc, argv, i);
    } else if (arg == "--place") {
      // The words that follow are the name ("нижний новгород").
      if (!followed_by(1)) return Usage(N_("a name must follow"), argv[i]);
      return orvel::PrintAtlasPlaces(WordsFrom(argc, argv, i + 1));
    } else if (arg == "--backup") {
      if (i + 2 != argc || argv[i + 1][0] == '\0') return Usage(N_("a file alone must follow"), argv[i]);
      return BackUp(argv[i + 1]);
    } else if (arg == "--open") {
      if (!followed_by(1)) return Usage(N_("a chart number must follow"), argv[i]);
      reopened = ChartNumberOrSay(argv[++i]);
      if (!reopened) return 2;
    } else if (arg == "--transits") {
      // The rest of the line is the request's.
      if (!followed_by(1)) return Usage(N_("a chart number must follow"), argv[i]);
      const std::optional<int64_t> number = ChartNumberOrSay(argv[++i]);
      if (!number) return 2;
      transits = orvel::TransitsRequest{};
      transits->chart = *number;
      while (++i < argc) {
        const std::string_view a = argv[i];
        if (a == "--moon") {
          transits->moon = true;
        } else if (a == "--ics" || a == "--sheet") {
          if (!followed_by(1)) return Usage(N_("a file must follow"), argv[i]);
          (a == "--ics" ? transits->ics : transits->sheet) = argv[++i];
        } else if (a[0] != '-' && transits->dates.size() < 2) {
          transits->dates.emplace_back(a);
        } else {
          return Usage(N_("not part of --transits:"), argv[i]);
        }
      }
      break;
    } else if (arg == "--return" || arg == "--lunar-return" || arg == "--progressed") {
      if (!followed_by(2)) return Usage(arg == "--return" ? N_("a chart number and a year must follow")
                                                         : N_("a chart number and a date must follow"), argv[i]);
      const std::optional<int64_t> number = ChartNumberOrSay(argv[i + 1]);
      if (!number) return 2;
      derived = orvel::DerivedRequest{};
      derived->kind = arg == "--return"         ? orvel::DerivedKind::kSolarReturn
                      : arg == "--lunar-return" ? orvel::DerivedKind::kLunarReturn
                                                : orvel::DerivedKind::kProgressed;
      derived->chart = *number;
      derived->when = argv[i + 2];
      i += 2;
    } else if (arg == "--at") {
      if (!followed_by(3)) return Usage(N_("a latitude, a longitude and a difference from Greenwich must follow"), argv[i]);
      const auto value = [](const char* text) -> std::optional<float> {
        char* end = nullptr;
        errno = 0;
        const float v = std::strtof(text, &end);
        if (*text == '\0' || *end != '\0' || errno != 0 || !std::isfinite(v)) return std::nullopt;
        return v;
      };
      const auto lat = value(argv[i + 1]), lon = value(argv[i + 2]), diff = value(argv[i + 3]);
      if (!lat || !lon || !diff || std::fabs(*lat) > 90 || std::fabs(*lon) > 180 || *diff < -12 || *diff > 14 ||
          !orvel::MinutesBelowSixty(*lat) || !orvel::MinutesBelowSixty(*lon))
        return Usage(N_("not a place (LAT LON in whole.minutes, DIFF in hours):"), argv[i + 1]);
      at = orvel::TypedPlace{*lat, *lon, *diff};
      i += 3;
    } else if (arg == "--ephemeris") {
      if (!followed_by(1)) return Usage(N_("an engine must follow (classic or precise)"), argv[i]);
      ephemeris = orvel::EphemerisNamed(argv[++i]);
      if (!ephemeris) return Usage(N_("not an engine (classic or precise):"), argv[i]);
    } else if (arg == "--remember") {
      remember = true;
    } else if (arg == "--frames") {
      if (!followed_by(1)) return Usage(N_("a directory must follow"), argv[i]);
      const char* dir = argv[++i];
      if (const auto why = orvel::console::SaveFramesTo(dir)) {
        std::fprintf(stderr, "orvel: %s: %s\n", dir, Tr(*why).c_str());
        return 2;
      }
    } else if (arg == "--export") {
      // The chart numbers are the rest of the arguments.
      if (!followed_by(1)) return Usage(N_("a file must follow"), argv[i]);
      export_file = argv[++i];
      while (i + 1 < argc) {
        const std::optional<int64_t> number = ChartNumberOrSay(argv[++i]);
        if (!number) return 2;
        export_numbers.push_back(*number);
      }
    } else if (arg == "--import") {
      if (!followed_by(1)) return Usage(N_("a file must follow"), argv[i]);
      import_file = argv[++i];
    } else if (arg == "--sheet") {
      if (!followed_by(2)) return Usage(N_("a chart number and a file must follow"), argv[i]);
      sheet_number = ChartNumberOrSay(argv[++i]);
      if (!sheet_number) return 2;
      sheet_file = argv[++i];
    } else {
      return Usage(N_("unknown option"), argv[i]);
    }
  }
  if (remember && (!ephemeris || argc != 4)) return Usage(N_("--ephemeris NAME alone goes with"), "--remember");
  // Every chart ends with its log line in AAA/QX.S: without the directory
  // the whole dialogue would be typed and then lost.
  std::error_code error;
  if (!std::filesystem::is_directory("AAA", error)) {
    std::fputs(Tr("orvel: AAA/: missing in the working directory (every chart writes its log AAA/QX.S there)\n"
                  "orvel: orvel --init makes one (in ~/orvel, or orvel --init DIR); start orvel there\n"),
               stderr);
    return 1;
  }
  if (remember) return Remember(*ephemeris);
  if (at && (!derived || derived->kind == orvel::DerivedKind::kProgressed))
    return Usage(N_("--at goes with"), N_("--return or --lunar-return"));
  // An export computes nothing; everything after it computes charts.
  if (export_file != nullptr) return orvel::ExportCharts(export_file, export_numbers);
  if (transits) return orvel::TransitsCommand(*transits);
  if (const std::optional<int> status = ChooseEphemeris(ephemeris)) return *status;
  if (sheet_number) return orvel::SheetOfArchivedChart(*sheet_number, sheet_file);
  if (import_file != nullptr) return orvel::ImportCharts(import_file);
  if (derived) {
    derived->at = at;
    if (const std::optional<int> status = orvel::PrepareDerivedCommand(*derived)) return *status;
  }
  if (reopened) {
    try {
      if (!orvel::PrepareReopening(*reopened)) {
        std::fprintf(stderr, Tr("orvel: chart %lld: not in the archive\n"), static_cast<long long>(*reopened));
        return 2;
      }
      if (orvel::ReopeningUsesPreciseEngine()) orvel::PreparePreciseEngine();
    } catch (const orvel::FatalError& e) {
      return Failed(e);
    }
  }
  if (const auto why = orvel::console::StartFrontEnd(choice)) {
    std::fprintf(stderr, Tr("orvel: no window: %s\n"), why->c_str());
    return 2;
  }
  try {
    orvel::RunProgram();
  } catch (const orvel::FatalError& e) {
    // Closing the window is how the operator leaves: what was written
    // stays, and the program has ended normally.
    if (e.ClosesWindow()) return 0;
    const std::string message = "orvel: " + e.Shown();
    orvel::console::EndOutput();  // the screen's last line ended; the message on a line of its own
    std::fprintf(stderr, "%s\n", message.c_str());
    orvel::console::FinishFrontEnd(message);
    return 1;
  }
  // What was shown must have reached standard output whole.
  if (const auto why = orvel::console::EndOutput()) {
    std::fprintf(stderr, Tr("orvel: standard output: %s\n"), why->c_str());
    return 1;
  }
  orvel::console::FinishFrontEnd("");
  return 0;
}

}  // namespace
