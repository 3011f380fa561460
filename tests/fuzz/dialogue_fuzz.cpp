// A fuzz target over the whole dialogue: one run of orvel (RunProgram, from
// the start banner to the end of its input) for each input, the input's
// lines being the operator's answers. The console is shown by an in-memory
// front end that never waits and writes no picture; the program works in a
// temporary directory with AAA/ and DATA/0_z.dat, which has no ZEV.TBC, so
// that the afetika hand-over fails like a missing file.
//
// Besides the sanitizers' faults, a run is a finding when
//   - a fatal error other than the end of input or the missing ZEV.TBC ends it;
//   - the screens receive a control byte;
//   - a report file holds a control byte other than a CR LF line end, or
//     does not end with one (a half line);
//   - "nan" or "inf" is printed that was not typed.
// Built with libFuzzer by scripts/fuzz; replay_main.cpp runs the saved corpus
// as an ordinary test.
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "console/fatal.h"
#include "console/front_end.h"
#include "program/run_cycle.h"
#include "test_files.h"
#include "text/cp866.h"

namespace {

namespace fs = std::filesystem;

// A motion run is up to 2520 steps, each of them many times dearer than a
// whole dialogue; after a few frames the operator closes the window, so
// that millions of inputs can be run. ORVEL_FUZZ_FRAMES sets another
// number (the whole run of a replayed input, for example).
int FramesPerInput() {
  static const int frames = [] {
    const char* set = std::getenv("ORVEL_FUZZ_FRAMES");
    return set != nullptr ? std::atoi(set) : 8;
  }();
  return frames;
}

[[noreturn]] void Finding(const std::string& what) {
  std::fprintf(stderr, "dialogue fuzz: %s\n", what.c_str());
  std::fflush(stderr);
  std::abort();
}

bool ControlByte(char c) { return static_cast<unsigned char>(c) < 0x20 || c == '\x7F'; }

std::string Lower(std::string_view s) {
  std::string out(s);
  std::transform(out.begin(), out.end(), out.begin(), [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  return out;
}

class InMemoryFrontEnd final : public orvel::console::TranscriptFrontEnd {
 public:
  explicit InMemoryFrontEnd(std::string_view input) : TranscriptFrontEnd(true) {
    while (!input.empty()) {
      const std::size_t end = input.find('\n');
      lines_.emplace_back(input.substr(0, end));
      if (end == std::string_view::npos) break;
      input.remove_prefix(end + 1);
    }
  }
  void Text(std::string_view cp866) override {
    for (const char c : cp866)
      if (ControlByte(c)) Finding("control byte " + std::to_string(static_cast<unsigned char>(c)) + " on the screen");
    printed_ += cp866;
    TranscriptFrontEnd::Text(cp866);
  }
  void Echo(std::string_view cp866) override {
    for (const char c : cp866)
      if (ControlByte(c)) Finding("control byte " + std::to_string(static_cast<unsigned char>(c)) + " echoed");
    TranscriptFrontEnd::Echo(cp866);
  }
  std::optional<std::string> ReadLine() override {
    if (next_ == lines_.size()) return std::nullopt;
    return lines_[next_++];
  }
  bool LinePending() override { return next_ < lines_.size(); }
  // As on the terminal with a script: the lines answer the prompts and the
  // waits, and an animation runs through.
  std::optional<int> PollKey() override { return std::nullopt; }
  // The operator closes the window after enough frames.
  bool PresentFrame() override { return ++frames_ <= FramesPerInput(); }
  const std::string& printed() const { return printed_; }

 private:
  // The transcript goes to standard error when ORVEL_FUZZ_SHOW is set, to
  // read what an input did.
  void Write(std::string_view utf8) override {
    if (show_) std::fwrite(utf8.data(), 1, utf8.size(), stderr);
  }
  const bool show_ = std::getenv("ORVEL_FUZZ_SHOW") != nullptr;
  std::vector<std::string> lines_;
  std::size_t next_ = 0;
  int frames_ = 0;
  std::string printed_;  // CP866, every screen
};

fs::path work_directory;

void RemoveWorkDirectory() {
  std::error_code ignored;
  if (!work_directory.empty()) fs::remove_all(work_directory, ignored);
}

// The working directory, made once per process: AAA/ and DATA/ with the
// star file, and nothing else.
void EnterWorkDirectory() {
  if (!work_directory.empty()) return;
  char name[] = "/tmp/orvel-fuzz-XXXXXX";
  if (mkdtemp(name) == nullptr) Finding("no temporary directory");
  work_directory = name;
  fs::create_directory(work_directory / "AAA");
  fs::create_directory(work_directory / "DATA");
  fs::copy_file(ORVEL_STAR_CATALOGUE, work_directory / "DATA" / "0_z.dat");
  fs::current_path(work_directory);
  std::atexit(RemoveWorkDirectory);
}

// Where `word` was printed without being typed: the text around it
// (UTF-8), or "" when it was not.
std::string Untyped(const std::string& text, const std::string& typed_lower, const char* word) {
  const std::size_t at = Lower(text).find(word);
  if (at == std::string::npos || typed_lower.find(word) != std::string::npos) return "";
  const std::size_t from = at < 40 ? 0 : at - 40;
  return "\"" + orvel::cp866::ToUtf8(text.substr(from, 80)) + "\"";
}

void CheckNoUntypedNumberWord(const std::string& where, const std::string& text, const std::string& typed_lower) {
  for (const char* word : {"nan", "inf"}) {
    const std::string around = Untyped(text, typed_lower, word);
    if (!around.empty()) Finding(where + ": " + word + " printed in " + around);
  }
}

// Every report file: CR LF line ends only, no half line, no number that
// printed as "nan" or "inf". The files are removed for the next input.
void CheckAndClearFiles(const std::string& typed_lower) {
  std::vector<fs::path> files;
  for (const auto& entry : fs::recursive_directory_iterator(work_directory))
    if (entry.is_regular_file() && entry.path().filename() != "0_z.dat") files.push_back(entry.path());
  for (const fs::path& p : files) {
    const std::string bytes = orvel::testing::ReadAll(p);
    const std::string name = p.filename().string();
    for (std::size_t i = 0; i < bytes.size(); ++i) {
      const char c = bytes[i];
      if (c == '\r' && i + 1 < bytes.size() && bytes[i + 1] == '\n') {
        ++i;
        continue;
      }
      if (ControlByte(c)) Finding(name + ": control byte " + std::to_string(static_cast<unsigned char>(c)));
    }
    if (!bytes.empty() && !bytes.ends_with("\r\n")) Finding(name + ": a half line at the end");
    CheckNoUntypedNumberWord(name, bytes, typed_lower);
    fs::remove(p);
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  EnterWorkDirectory();
  const std::string_view input(reinterpret_cast<const char*>(data), size);
  InMemoryFrontEnd front(input);
  orvel::console::ResetScreens();
  orvel::console::FrontEnd* previous = orvel::console::SetFrontEnd(&front);
  try {
    orvel::RunProgram();
  } catch (const orvel::FatalError& e) {
    if (e.file() != orvel::kInputName && e.file() != "ZEV.TBC") Finding("fatal error " + e.file() + ": " + e.reason());
  }
  orvel::console::SetFrontEnd(previous);
  const std::string typed_lower = Lower(input);
  CheckNoUntypedNumberWord("screen", front.printed(), typed_lower);
  CheckAndClearFiles(typed_lower);
  return 0;
}
