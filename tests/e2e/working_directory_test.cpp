// The working directory: made by orvel --init (AAA/, DATA/ with the star
// catalogue that comes with the program, which in the build tree stands
// beside it), and the synastry horoscope in a directory without a star file
// of its own, which reads that catalogue.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <string>

#include "console/png_file.h"
#include "scratch_directory.h"
#include "session.h"
#include "test_files.h"

namespace {

namespace fs = std::filesystem;
using orvel::testing::ReadAll;

const fs::path kCatalogueBesideTheProgram = fs::path(ORVEL_BINARY).parent_path() / "0_z.dat";
const fs::path kSynastry = fs::path(E2E_CASES_DIR) / "synastry";

struct Outcome {
  int status = -1;
  std::string out, err;
};

// orvel with `arguments` in the directory `where`, HOME set to `home`.
Outcome RunOrvel(const fs::path& where, const std::string& arguments, const fs::path& home) {
  const orvel::testing::ScratchDirectory streams;
  const fs::path out = streams.path() / "out.txt", err = streams.path() / "err.txt";
  const std::string command = "cd '" + where.string() + "' && HOME='" + home.string() +
                              "' ASAN_OPTIONS=verify_asan_link_order=0 '" ORVEL_BINARY "' " + arguments + " > '" +
                              out.string() + "' 2> '" + err.string() + "'";
  const int raw = std::system(command.c_str());
  Outcome run;
  if (WIFEXITED(raw)) run.status = WEXITSTATUS(raw);
  run.out = ReadAll(out);
  run.err = ReadAll(err);
  return run;
}

// The first pixel where a screen differs from the synastry case's golden
// one, or "" when they are the same.
std::string ScreenDifference(const fs::path& screen) {
  const auto a = orvel::console::ReadIndexedPng(screen.string());
  const auto e = orvel::console::ReadIndexedPng((kSynastry / "expect" / "screen-0001.png").string());
  for (int y = 0; y < e.height; ++y)
    for (int x = 0; x < e.width; ++x)
      if (a.At(x, y) != e.At(x, y)) return "pixel (" + std::to_string(x) + ", " + std::to_string(y) + ")";
  return "";
}

// The synastry horoscope of the golden case, in a working directory that
// `prepare` makes from an empty one.
orvel::e2e::Session Synastry(std::function<void(const fs::path&)> prepare, const std::string& options = "") {
  orvel::e2e::SessionSetup setup;
  setup.options = options;
  setup.input = ReadAll(kSynastry / "input");
  setup.clock = "2026-01-10 09:09:09";
  setup.with_log_directory = false;
  setup.star_catalogue.clear();
  setup.prepare = [prepare](const fs::path& work) {
    fs::remove(work / "DATA");
    prepare(work);
  };
  return orvel::e2e::RunSession(setup);
}

TEST(WorkingDirectory, InitMakesOneInWhichTheSynastryHoroscopeRuns) {
  Outcome init;
  fs::path made;
  const auto session = Synastry([&](const fs::path& work) {
    made = fs::canonical(work);
    init = RunOrvel(work, "--init .", work);
  }, "--ephemeris classic");  // the golden horoscope is the classic engine's; the directory is set to precise
  EXPECT_EQ(init.status, 0) << init.err;
  EXPECT_EQ(init.out, "Working directory " + made.string() +
                          ":\n"
                          "  AAA/          made\n"
                          "  DATA/         made\n"
                          "  DATA/0_z.dat  the star catalogue, copied from " +
                          kCatalogueBesideTheProgram.string() +
                          "\n  orvel.conf    ephemeris = precise: the charts here are computed with the precise "
                          "engine (libswe)\nStart orvel there: cd " +
                          made.string() + " && orvel\n");
  EXPECT_EQ(init.err, "");
  EXPECT_EQ(session.Read("orvel.conf"),
            "# orvel's settings for this working directory (orvel --ephemeris NAME --remember changes them)\r\n"
            "ephemeris = precise\r\n");
  EXPECT_EQ(session.Read("DATA/0_z.dat"), ReadAll(ORVEL_STAR_CATALOGUE));
  EXPECT_EQ(session.status, 0) << session.err;
  EXPECT_EQ(session.err, "orvel: graphics screen in screen-0001.png\n");
  EXPECT_EQ(session.out, ReadAll(kSynastry / "expect" / "stdout"));
  EXPECT_EQ(ScreenDifference(session.work / "screen-0001.png"), "");
  EXPECT_NE(session.Read("AAA/QX.S"), "");
}

// Without DATA/0_z.dat (DATA/ itself missing too) the installed catalogue
// is read, and one line says so; the horoscope is the same.
TEST(WorkingDirectory, TheSynastryHoroscopeReadsTheInstalledCatalogueWhenThereIsNoStarFile) {
  for (const bool data_folder : {true, false}) {
    SCOPED_TRACE(data_folder ? "DATA/ empty" : "no DATA/");
    const auto session = Synastry([&](const fs::path& work) {
      fs::create_directory(work / "AAA");
      if (data_folder) fs::create_directory(work / "DATA");
    });
    EXPECT_EQ(session.status, 0) << session.err;
    EXPECT_EQ(session.err, "orvel: DATA/0_z.dat: missing in the working directory; the installed star catalogue " +
                               kCatalogueBesideTheProgram.string() +
                               " is read instead\n"
                               "orvel: graphics screen in screen-0001.png\n");
    EXPECT_EQ(ScreenDifference(session.work / "screen-0001.png"), "");
  }
}

// Something other than a star file in its place is refused as before, not
// passed over for the installed catalogue.
TEST(WorkingDirectory, AnIrregularStarFileIsNotPassedOver) {
  const auto session = Synastry([&](const fs::path& work) {
    fs::create_directory(work / "AAA");
    fs::create_directories(work / "DATA" / "0_z.dat");
  });
  EXPECT_EQ(session.status, 1);
  EXPECT_EQ(session.err, "orvel: DATA/0_z.dat: not a regular file\n");
}

// A second --init, on what is there, changes nothing and says so; without a
// directory named it makes ~/orvel, with the folders above a named one.
TEST(WorkingDirectory, InitKeepsWhatIsThereAndMakesTheFoldersAbove) {
  const orvel::testing::ScratchDirectory home;
  const fs::path work = home.path() / "orvel";
  fs::create_directories(work / "AAA");
  fs::create_directories(work / "DATA");
  std::ofstream(work / "AAA" / "QX.S") << "a log line\r\n";
  std::ofstream(work / "DATA" / "0_z.dat") << "my own stars\n";
  const Outcome again = RunOrvel(home.path(), "--init", home.path());
  EXPECT_EQ(again.status, 0) << again.err;
  EXPECT_EQ(again.out, "Working directory " + work.string() +
                           ":\n"
                           "  AAA/          there already\n"
                           "  DATA/         there already\n"
                           "  DATA/0_z.dat  there already, kept as it is\n"
                           "  orvel.conf    not made: the charts here stay with the classic engine (orvel --ephemeris "
                           "precise --remember changes it)\n"
                           "Start orvel there: cd " +
                           work.string() + " && orvel\n");
  EXPECT_EQ(ReadAll(work / "AAA" / "QX.S"), "a log line\r\n");
  EXPECT_EQ(ReadAll(work / "DATA" / "0_z.dat"), "my own stars\n");

  const Outcome nested = RunOrvel(work, "--init new/deeper", work);
  EXPECT_EQ(nested.status, 0) << nested.err;
  EXPECT_EQ(nested.out.substr(0, nested.out.find('\n')), "Working directory " + (work / "new/deeper").string() + " (made):");
  EXPECT_EQ(ReadAll(work / "new/deeper/DATA/0_z.dat"), ReadAll(ORVEL_STAR_CATALOGUE));
  EXPECT_TRUE(fs::is_directory(work / "new/deeper/AAA"));
}

TEST(WorkingDirectory, InitRefusesAFileInThePlaceOfAFolderAndMakesNothing) {
  const orvel::testing::ScratchDirectory scratch;
  const fs::path work = scratch.path() / "work";
  fs::create_directories(work);
  std::ofstream(work / "AAA") << "not a folder\n";
  const Outcome init = RunOrvel(scratch.path(), "--init work", scratch.path());
  EXPECT_EQ(init.status, 1);
  EXPECT_EQ(init.out, "");
  EXPECT_EQ(init.err, "orvel: " + (work / "AAA").string() + ": Not a directory\n");
  EXPECT_FALSE(fs::exists(work / "DATA"));
  EXPECT_EQ(ReadAll(work / "AAA"), "not a folder\n");
}

// A program without a catalogue beside it or in its share/orvel still makes
// the folders, and says what it could not make.
TEST(WorkingDirectory, InitWithoutAnInstalledCatalogueMakesTheFoldersAndSaysSo) {
  const orvel::testing::ScratchDirectory scratch;
  fs::create_directories(scratch.path() / "bin");
  fs::copy_file(ORVEL_BINARY, scratch.path() / "bin" / "orvel");
  const fs::path work = scratch.path() / "work";
  const std::string command = "cd '" + scratch.path().string() +
                              "' && ASAN_OPTIONS=verify_asan_link_order=0 bin/orvel --init work > out.txt 2> err.txt";
  const int raw = std::system(command.c_str());
  ASSERT_TRUE(WIFEXITED(raw));
  EXPECT_EQ(WEXITSTATUS(raw), 1);
  EXPECT_EQ(ReadAll(scratch.path() / "err.txt"), "orvel: " + (work / "DATA/0_z.dat").string() +
                                                     ": not made: no star catalogue 0_z.dat is installed with the program\n");
  EXPECT_TRUE(fs::is_directory(work / "AAA"));
  EXPECT_TRUE(fs::is_directory(work / "DATA"));
  EXPECT_FALSE(fs::exists(work / "DATA/0_z.dat"));
}

}  // namespace
