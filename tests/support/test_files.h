// Test support: whole files and their lines, for tests that run the built
// programs and read what they wrote.
#pragma once

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace orvel::testing {

// The bytes of a file; empty when it cannot be read.
inline std::string ReadAll(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream ss;
  ss << in.rdbuf();
  return ss.str();
}

// A golden file of tests/e2e/cases: "@PROJECT_VERSION@" in it stands for
// the program's version (the title banner names it).
inline std::string ReadGolden(const std::filesystem::path& path, const std::string& version) {
  static const std::string kToken = "@PROJECT_VERSION@";
  std::string text = ReadAll(path);
  for (std::size_t at; (at = text.find(kToken)) != std::string::npos;) text.replace(at, kToken.size(), version);
  return text;
}

// The lines of a text, without their LF.
inline std::vector<std::string> Lines(const std::string& text) {
  std::vector<std::string> lines;
  std::istringstream in(text);
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  return lines;
}

}  // namespace orvel::testing
