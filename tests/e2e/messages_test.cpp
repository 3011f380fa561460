// The command line's messages in the operator's language: Russian under a
// Russian locale (LANG=ru_RU.UTF-8), English otherwise, through gettext and
// the catalogue built from po/ru.po; the dialogue's own texts, the screens
// and the files are the same in either.
//
// The Russian locale is made for the test itself with localedef from the
// definitions of the package locales, in a directory of its own that the
// C library is pointed to (LOCPATH): nothing need be generated on the
// machine, and a clean one gets the same.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <stdexcept>
#include <string>

#include "session.h"
#include "test_files.h"

namespace {

namespace fs = std::filesystem;
using orvel::e2e::RunSession;
using orvel::e2e::Session;
using orvel::e2e::SessionSetup;

// The directory that holds ru_RU.UTF-8, made once for the test program and
// removed at its end.
struct MadeLocale {
  fs::path directory;
  ~MadeLocale() {
    std::error_code ignored;
    if (!directory.empty()) fs::remove_all(directory, ignored);
  }
};

const fs::path& LocaleDirectory() {
  static const MadeLocale made{[] {
    char tmpl[] = "/tmp/orvel-locale-XXXXXX";
    if (mkdtemp(tmpl) == nullptr) throw std::runtime_error("mkdtemp failed");
    const std::string command = std::string("localedef --no-archive -i ru_RU -f UTF-8 '") + tmpl +
                                "/ru_RU.UTF-8' > /dev/null 2>&1";
    // localedef warns, and may say so in its status, for what it leaves out.
    std::system(command.c_str());
    if (!fs::exists(fs::path(tmpl) / "ru_RU.UTF-8" / "LC_MESSAGES"))
      throw std::runtime_error("localedef made no ru_RU.UTF-8 (package locales: scripts/install-deps --test)");
    return fs::path(tmpl);
  }()};
  return made.directory;
}

// A run of orvel with the environment's language variables set to `language`.
Session RunIn(const std::string& language, SessionSetup setup) {
  setup.launcher = "env LOCPATH='" + LocaleDirectory().string() + "' " + language;
  return RunSession(setup);
}

SessionSetup WithOptions(const std::string& options) {
  SessionSetup setup;
  setup.options = options;
  return setup;
}

const std::string kRussian = "LANG=ru_RU.UTF-8";

TEST(Messages, InRussianUnderARussianLocaleAndInEnglishOtherwise) {
  const struct {
    std::string options;
    std::string russian, english;  // how standard error or output begins
    bool on_stdout;
  } cases[] = {
      {"--help", "использование: orvel [--window | --terminal]", "usage: orvel [--window | --terminal]", true},
      {"--bogus", "orvel: неизвестный параметр --bogus\nиспользование: orvel", "orvel: unknown option --bogus\nusage: orvel",
       false},
      {"--open", "orvel: нужен номер гороскопа после --open\n", "orvel: a chart number must follow --open\n", false},
      {"--sheet 1 chart.png", "orvel: chart.png: лист записывается как .pdf или .svg\n",
       "orvel: chart.png: a sheet is written as .pdf or .svg\n", false},
      {"--sheet 5 chart.pdf", "orvel: гороскопа 5 нет в архиве\n", "orvel: chart 5: not in the archive\n", false},
      {"--open 5", "orvel: гороскопа 5 нет в архиве\n", "orvel: chart 5: not in the archive\n", false},
      {"--export x.txt", "orvel: x.txt: гороскопы выгружаются в .aaf, .csv или .json",
       "orvel: x.txt: charts are exported as .aaf, .csv or .json", false},
      // The end of the answers at the first prompt.
      {"", "orvel: стандартный ввод: конец ввода\n", "orvel: standard input: end of input\n", false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.options);
    for (const std::string& language : {kRussian, std::string("LANG=C.UTF-8"), std::string("LANG=en_GB.UTF-8")}) {
      const Session run = RunIn(language, WithOptions(c.options));
      const std::string& shown = c.on_stdout ? run.out : run.err;
      const std::string& expected = language == kRussian ? c.russian : c.english;
      EXPECT_EQ(shown.substr(0, expected.size()), expected) << language << ": " << shown.substr(0, 300);
    }
  }
  // LC_MESSAGES alone chooses the messages, and LC_ALL over it.
  EXPECT_EQ(RunIn("LANG=C.UTF-8 LC_MESSAGES=ru_RU.UTF-8", WithOptions("--sheet 5 a.pdf")).err,
            "orvel: гороскопа 5 нет в архиве\n");
  EXPECT_EQ(RunIn("LC_MESSAGES=ru_RU.UTF-8 LC_ALL=C.UTF-8", WithOptions("--sheet 5 a.pdf")).err,
            "orvel: chart 5: not in the archive\n");
}

// Without AAA/ the two lines, and orvel --init's account of what it made.
TEST(Messages, TheWorkingDirectorysMessagesInRussian) {
  SessionSetup missing;
  missing.with_log_directory = false;
  EXPECT_EQ(RunIn(kRussian, missing).err,
            "orvel: AAA/: нет в рабочем каталоге (каждый гороскоп пишет туда журнал AAA/QX.S)\n"
            "orvel: его создаёт orvel --init (в ~/orvel или orvel --init КАТАЛОГ); запускайте orvel там\n");
  // --init stands first on its line: run before the session's own orvel.
  SessionSetup init;
  init.before = "env LOCPATH='" + LocaleDirectory().string() + "' " + kRussian + " '" ORVEL_BINARY
                "' --init made > init.txt 2>&1";
  const Session run = RunSession(init);
  const std::string out = run.Read("init.txt"), work = (run.work / "made").string();
  EXPECT_EQ(out.rfind("Рабочий каталог " + work + " (создан):\n  AAA/          создан\n  DATA/         создан\n", 0), 0u)
      << out;
  EXPECT_NE(out.find("Запускайте orvel там: cd " + work + " && orvel\n"), std::string::npos) << out;
}

// A chart typed under the Russian locale shows and writes exactly what it
// shows and writes under the English one: the dialogue is its own, and the
// numbers keep their decimal point.
TEST(Messages, TheDialogueAndTheFilesAreTheSameInEitherLanguage) {
  SessionSetup chart;
  chart.input = "\n1\n\nИванов Пётр\n1985\n7\n15\n10.30\n\n1\n\n0\n";
  chart.clock = "2026-01-10 09:09:09";
  const Session russian = RunIn(kRussian, chart), english = RunIn("LANG=C.UTF-8", chart);
  EXPECT_EQ(russian.status, 0) << russian.err;
  EXPECT_EQ(russian.out, english.out);
  EXPECT_NE(russian.out.find("COЛHЦE  112.73"), std::string::npos);
  for (const char* file : {"0KM.PRN", "AAA/QX.S", "1.PRN"}) EXPECT_EQ(russian.Read(file), english.Read(file)) << file;
  // Only the messages beside the screens are Russian.
  EXPECT_NE(russian.err.find("orvel: графический экран в screen-0001.png"), std::string::npos) << russian.err;
  EXPECT_NE(english.err.find("orvel: graphics screen in screen-0001.png"), std::string::npos) << english.err;
}

// The reasons an import gives for the records it skips are the operator's
// language too, each of them.
TEST(Messages, AnImportsReasonsInRussian) {
  SessionSetup setup = WithOptions("--import people.csv");
  setup.prepare = [](const fs::path& work) {
    std::ofstream(work / "people.csv", std::ios::binary)
        << "person,sex,birth_time_mode,birth_year,birth_month,birth_day,clock_time,latitude,longitude,"
           "greenwich_difference\r\n"
           "M\xFCller,1,0,1985,7,15,10.3,43.6,39.75,4\r\n"
           "Smith,x,0,1985,7,15,10.3,43.6,39.75,4\r\n";
  };
  const Session run = RunIn(kRussian, setup);
  EXPECT_EQ(run.status, 0) << run.err;
  EXPECT_EQ(run.err,
            "orvel: people.csv: строка 2: не текст UTF-8; пропущена\n"
            "orvel: people.csv: строка 3: sex «x» — не число; пропущена\n");
}

}  // namespace
