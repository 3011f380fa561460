// End-to-end sessions: the built orvel runs in a fresh working directory
// with AAA/ and DATA/, its clock fixed with faketime, its standard input fed
// from a script. The transcript on standard output, the exit status, the
// message on standard error and every expected file are compared byte for
// byte with the case's golden files.
//
// A case directory holds:
//   input       the answers, one per line (UTF-8)
//   clock       the faketime date and time, e.g. "2026-06-15 10:30:00"
//   setup       optional: words "no-AAA" (the AAA directory is not made),
//               "log-is-directory" (AAA/QX.S is a directory, so it cannot be opened)
//   expect/     stdout, optionally stderr and status, and any working-directory
//               files (0KM.PRN, AAA/QX.S, ...) that must match exactly
//   absent      optional: names of files that must not exist afterwards
//
// ORVEL_E2E_UPDATE=1 writes what the run produced into expect/ for the files
// already there; the result must be read by a person before it is committed.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "test_files.h"

namespace {

namespace fs = std::filesystem;
using orvel::testing::ReadAll;

void WriteAll(const fs::path& p, const std::string& bytes) {
  fs::create_directories(p.parent_path());
  std::ofstream(p, std::ios::binary) << bytes;
}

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

class Session : public ::testing::TestWithParam<std::string> {};

TEST_P(Session, MatchesGoldenFiles) {
  const fs::path dir = fs::path(E2E_CASES_DIR) / GetParam();
  char tmpl[] = "/tmp/orvel-e2e-XXXXXX";
  const fs::path work = mkdtemp(tmpl);
  const std::string setup = fs::exists(dir / "setup") ? ReadAll(dir / "setup") : "";
  if (setup.find("no-AAA") == std::string::npos) fs::create_directory(work / "AAA");
  if (setup.find("log-is-directory") != std::string::npos) fs::create_directory(work / "AAA" / "QX.S");
  fs::create_directory(work / "DATA");

  const std::string clock = Trim(ReadAll(dir / "clock"));
  const std::string command = "cd '" + work.string() + "' && TZ=UTC ASAN_OPTIONS=verify_asan_link_order=0 " +
                              "faketime -f '" + clock + "' '" + ORVEL_BINARY + "' --terminal < '" +
                              (dir / "input").string() + "' > out.txt 2> err.txt";
  const int raw = std::system(command.c_str());
  ASSERT_TRUE(WIFEXITED(raw));
  const int status = WEXITSTATUS(raw);

  const bool update = std::getenv("ORVEL_E2E_UPDATE") != nullptr;
  const fs::path expect = dir / "expect";
  const std::string expected_status = fs::exists(expect / "status") ? Trim(ReadAll(expect / "status")) : "0";
  EXPECT_EQ(std::to_string(status), expected_status) << ReadAll(work / "err.txt");

  // Every file under expect/ is compared; stdout and stderr are the streams.
  for (const auto& entry : fs::recursive_directory_iterator(expect)) {
    if (!entry.is_regular_file()) continue;
    const fs::path rel = fs::relative(entry.path(), expect);
    if (rel == "status") continue;
    fs::path actual_path = work / rel;
    if (rel == "stdout") actual_path = work / "out.txt";
    if (rel == "stderr") actual_path = work / "err.txt";
    ASSERT_TRUE(fs::exists(actual_path)) << rel << " was not written";
    const std::string actual = ReadAll(actual_path);
    if (update) WriteAll(entry.path(), actual);
    EXPECT_EQ(Show(actual), Show(ReadAll(entry.path()))) << "file " << rel;
  }
  if (fs::exists(dir / "absent")) {
    std::istringstream names(ReadAll(dir / "absent"));
    for (std::string name; names >> name;) EXPECT_FALSE(fs::exists(work / name)) << name << " was written";
  }
  fs::remove_all(work);
}

INSTANTIATE_TEST_SUITE_P(Cases, Session, ::testing::ValuesIn(CaseNames()),
                         [](const auto& info) { return info.param; });

}  // namespace
