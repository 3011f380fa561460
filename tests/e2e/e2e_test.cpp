// End-to-end sessions: the built orvel runs in a fresh working directory
// with AAA/ and DATA/, its clock fixed with libfaketime, its standard input
// fed from a script. The transcript on standard output, the exit status, the
// message on standard error and every expected file are compared with the
// case's golden files: text byte for byte, PNG screens by palette index.
//
// A case directory holds:
//   input       the answers, one per line (UTF-8)
//   clock       libfaketime's FAKETIME date and time, e.g. "2026-06-15 10:30:00",
//               on the machine's clock in the time zone of `tz`
//   tz          optional: the machine's time zone (TZ), UTC when absent
//   setup       optional: words "no-AAA" (the AAA directory is not made),
//               "log-is-directory" (AAA/QX.S is a directory, so it cannot be opened)
//   files/      optional: copied into the working directory before the run
//   expect/     stdout, optionally stderr and status, and any working-directory
//               files (0KM.PRN, AAA/QX.S, screen-0001.png, ...) that must match
//   absent      optional: names of files that must not exist afterwards
//
// "@PROJECT_VERSION@" in an expected text file stands for the program's
// version (the title banner names it).
//
// ORVEL_E2E_UPDATE=1 writes what the run produced into expect/ for the files
// already there; the result must be read by a person before it is committed.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "console/png_file.h"
#include "session.h"
#include "test_files.h"

namespace {

namespace fs = std::filesystem;
using orvel::testing::ReadAll;

std::string Trim(std::string s) {
  while (!s.empty() && (s.back() == '\n' || s.back() == ' ' || s.back() == '\r')) s.pop_back();
  return s;
}

std::vector<std::string> CaseNames() {
  std::vector<std::string> names;
  for (const auto& entry : fs::directory_iterator(E2E_CASES_DIR))
    if (entry.is_directory()) names.push_back(entry.path().filename().string());
  std::sort(names.begin(), names.end());
  return names;
}

// Readable bytes for a failure message: UTF-8 stays, CP866 is shown in hex.
std::string Show(const std::string& s) {
  std::string out;
  for (const unsigned char c : s) {
    if (c >= 0x80) {
      char buf[8];
      std::snprintf(buf, sizeof buf, "\\x%02X", c);
      out += buf;
    } else {
      out += static_cast<char>(c);
    }
  }
  return out;
}

// The first pixel where two screens differ, or "" when they are the same.
std::string PictureDifference(const fs::path& actual, const fs::path& expected) {
  const auto a = orvel::console::ReadIndexedPng(actual.string());
  const auto e = orvel::console::ReadIndexedPng(expected.string());
  if (a.width != e.width || a.height != e.height) return "size differs";
  for (int y = 0; y < a.height; ++y)
    for (int x = 0; x < a.width; ++x)
      if (a.At(x, y) != e.At(x, y))
        return "pixel (" + std::to_string(x) + ", " + std::to_string(y) + ") is " + std::to_string(a.At(x, y)) +
               ", not " + std::to_string(e.At(x, y));
  return "";
}

class Session : public ::testing::TestWithParam<std::string> {};

TEST_P(Session, MatchesGoldenFiles) {
  const fs::path dir = fs::path(E2E_CASES_DIR) / GetParam();
  orvel::e2e::SessionSetup setup;
  setup.input = ReadAll(dir / "input");
  setup.clock = Trim(ReadAll(dir / "clock"));
  const std::string words = fs::exists(dir / "setup") ? ReadAll(dir / "setup") : "";
  setup.with_log_directory = words.find("no-AAA") == std::string::npos;
  setup.log_is_directory = words.find("log-is-directory") != std::string::npos;
  if (fs::exists(dir / "files")) setup.files = dir / "files";
  if (fs::exists(dir / "tz")) setup.tz = Trim(ReadAll(dir / "tz"));
  const orvel::e2e::Session run = orvel::e2e::RunSession(setup);

  const bool update = std::getenv("ORVEL_E2E_UPDATE") != nullptr;
  const fs::path expect = dir / "expect";
  const std::string expected_status = fs::exists(expect / "status") ? Trim(ReadAll(expect / "status")) : "0";
  EXPECT_EQ(std::to_string(run.status), expected_status) << run.err;

  // Every file under expect/ is compared; stdout and stderr are the streams.
  for (const auto& entry : fs::recursive_directory_iterator(expect)) {
    if (!entry.is_regular_file()) continue;
    const fs::path rel = fs::relative(entry.path(), expect);
    if (rel == "status") continue;
    fs::path actual_path = run.work / rel;
    if (rel == "stdout") actual_path = run.work / "out.txt";
    if (rel == "stderr") actual_path = run.work / "err.txt";
    ASSERT_TRUE(fs::exists(actual_path)) << rel << " was not written";
    if (update && rel.extension() == ".png") fs::copy_file(actual_path, entry.path(), fs::copy_options::overwrite_existing);
    if (update && rel.extension() != ".png") {
      // The version stays a token in the golden.
      std::string text = ReadAll(actual_path);
      const std::string banner = "orvel " ORVEL_VERSION "\r\n";
      for (std::size_t at = 0; (at = text.find(banner, at)) != std::string::npos; ++at)
        text.replace(at, banner.size(), "orvel @PROJECT_VERSION@\r\n");
      std::ofstream(entry.path(), std::ios::binary) << text;
    }
    if (rel.extension() == ".png") {
      EXPECT_EQ(PictureDifference(actual_path, entry.path()), "") << "screen " << rel;
    } else {
      EXPECT_EQ(Show(ReadAll(actual_path)), Show(orvel::testing::ReadGolden(entry.path(), ORVEL_VERSION))) << "file " << rel;
    }
  }
  if (fs::exists(dir / "absent")) {
    std::istringstream names(ReadAll(dir / "absent"));
    for (std::string name; names >> name;) EXPECT_FALSE(fs::exists(run.work / name)) << name << " was written";
  }
}

INSTANTIATE_TEST_SUITE_P(Cases, Session, ::testing::ValuesIn(CaseNames()),
                         [](const auto& info) { return info.param; });

}  // namespace
