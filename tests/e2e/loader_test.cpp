// What a chart loads: the libraries that only some runs need (pictures, the
// line editor, the window, the sheet, the precise engine) are opened when a
// run first needs them.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "session.h"

namespace {

// What a scripted run loads, by the dynamic loader's own record of it.
std::string LibrariesLoaded(const std::string& input, int status) {
  orvel::e2e::SessionSetup setup;
  setup.input = input;
  setup.before = "export LD_DEBUG=libs LD_DEBUG_OUTPUT=loader";
  const orvel::e2e::Session run = orvel::e2e::RunSession(setup);
  EXPECT_EQ(run.status, status) << run.err;
  std::string loaded;
  for (const auto& entry : std::filesystem::directory_iterator(run.work))
    if (entry.path().filename().string().rfind("loader", 0) == 0) loaded += run.Read(entry.path().filename());
  return loaded;
}

// A chart on the terminal, wheel and all, never loads the sheet's libraries
// (nor the window's): the dynamic loader's own record of what it loaded.
TEST(Loader, APlainChartLoadsNeitherCairoNorSdl) {
  const std::string loaded = LibrariesLoaded("\n1\n\n1\n1\n\n0\n", 0);  // the sample record "1", the still wheel, the end
  ASSERT_NE(loaded.find("libpng"), std::string::npos) << "no record of the loader";
  EXPECT_EQ(loaded.find("libcairo"), std::string::npos);
  EXPECT_EQ(loaded.find("libSDL2"), std::string::npos);
  EXPECT_EQ(loaded.find("orvel-atlas"), std::string::npos);
}

// A chart at a gazetteer town (Moscow, code 6) maps nothing of the atlas;
// a name at the region prompt opens it.
TEST(Loader, TheAtlasIsOpenedOnlyBySearchOrTypedCoordinates) {
  const std::string plain = LibrariesLoaded("\n1\n\nАнна\n1985\n1\n15\n10.30\n1\n6\n", 1);
  ASSERT_NE(plain.find("libcctz"), std::string::npos) << "no record of the loader";
  EXPECT_EQ(plain.find("orvel-atlas"), std::string::npos);
  const std::string searched = LibrariesLoaded("\n1\n\nАнна\n1985\n1\n15\n10.30\n1\nмосква\n1\n\n", 1);
  EXPECT_NE(searched.find("orvel-atlas"), std::string::npos);
}


// A chart that is only listed (the answers end at the mode menu) writes no
// picture and reads no typed line: neither libpng with zlib nor libedit is
// loaded, only what every chart needs.
TEST(Loader, AListingLoadsNoPictureNorLineEditingLibrary) {
  const std::string loaded = LibrariesLoaded("\n1\n\n1\n", 1);  // the sample record "1", then the menu
  ASSERT_NE(loaded.find("libcctz"), std::string::npos) << "no record of the loader";
  for (const char* library : {"libpng", "libz.so", "libedit", "libcairo", "libSDL2", "orvel-atlas", "libswe", "orvel-sky"})
    EXPECT_EQ(loaded.find(library), std::string::npos) << library;
}

// The precise engine's module and libswe are loaded when it is chosen, and
// only then.
TEST(Loader, APreciseListingLoadsTheEngineModuleAndLibswe) {
  orvel::e2e::SessionSetup setup;
  setup.input = "\n1\n\n1\n";
  setup.options = "--ephemeris precise";
  setup.before = "export LD_DEBUG=libs LD_DEBUG_OUTPUT=loader";
  const orvel::e2e::Session run = orvel::e2e::RunSession(setup);
  EXPECT_EQ(run.status, 1) << run.err;
  std::string loaded;
  for (const auto& entry : std::filesystem::directory_iterator(run.work))
    if (entry.path().filename().string().rfind("loader", 0) == 0) loaded += run.Read(entry.path().filename());
  EXPECT_NE(loaded.find("orvel-sky.so"), std::string::npos);
  EXPECT_NE(loaded.find("libswe"), std::string::npos);
}

}  // namespace
