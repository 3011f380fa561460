#include "program/settings.h"

#include <filesystem>
#include <system_error>
#include <vector>

#include "console/files.h"
#include "program/sky_engine.h"
#include "text/messages.h"

namespace orvel {

namespace {

constexpr std::string_view kEphemerisName = "ephemeris";
// Far more than any settings file; a larger one is something else.
constexpr std::size_t kMostBytes = 64 * 1024;

struct Line {
  std::string_view text;  // without its LF and CR
  std::string_view end;   // "\n", "\r\n" or "" for a last line without one
};

std::vector<Line> Lines(std::string_view text) {
  std::vector<Line> lines;
  while (!text.empty()) {
    const std::size_t lf = text.find('\n');
    std::string_view line = text.substr(0, lf);
    std::string_view end = lf == std::string_view::npos ? "" : "\n";
    if (!end.empty() && !line.empty() && line.back() == '\r') {
      line.remove_suffix(1);
      end = "\r\n";
    }
    lines.push_back({line, end});
    text.remove_prefix(lf == std::string_view::npos ? text.size() : lf + 1);
  }
  return lines;
}

std::string_view Trimmed(std::string_view s) {
  while (!s.empty() && (s.front() == ' ' || s.front() == '\t')) s.remove_prefix(1);
  while (!s.empty() && (s.back() == ' ' || s.back() == '\t')) s.remove_suffix(1);
  return s;
}

bool Comment(std::string_view line) {
  const std::string_view t = Trimmed(line);
  return t.empty() || t.front() == '#';
}

bool PlainText(std::string_view line) {
  for (const char ch : line) {
    const auto byte = static_cast<unsigned char>(ch);
    if ((byte < 0x20 && ch != '\t') || byte == 0x7F || byte >= 0x80) return false;
  }
  return true;
}

SettingsFault Fault(std::size_t number, const std::string& why) {
  return {Printed(Tr("line %zu: %s"), number, why.c_str())};
}

SettingsFault TooLarge(std::size_t bytes) { return {Printed(Tr("not a settings file (%zu bytes)"), bytes)}; }

// (Built by appending: GCC 12 at -O3 warns falsely of overlapping copies in
// a literal added to a string, bug 105329.)
std::string Quoted(std::string_view line) {
  std::string text(1, '"');
  text.append(Trimmed(line)).push_back('"');
  return text;
}

// The engine named on a setting line, or the fault of the line.
std::variant<Ephemeris, SettingsFault> SettingOfLine(std::size_t number, std::string_view line) {
  if (!PlainText(line)) return Fault(number, Tr("not plain text"));
  const std::string quoted = Quoted(line);
  const std::size_t equals = line.find('=');
  if (equals == std::string_view::npos)
    return Fault(number, Printed(Tr("%s is not of the form \"name = value\""), quoted.c_str()));
  const std::string_view name = Trimmed(line.substr(0, equals));
  const std::string_view value = Trimmed(line.substr(equals + 1));
  if (name != kEphemerisName)
    return Fault(number, Printed(Tr("%s: unknown setting (the one setting is \"ephemeris = classic\" or "
                                    "\"ephemeris = precise\")"),
                                 quoted.c_str()));
  const std::optional<Ephemeris> engine = EphemerisNamed(value);
  if (!engine) return Fault(number, Printed(Tr("%s: the engine is classic or precise"), quoted.c_str()));
  return *engine;
}

// The line that sets the engine (1.., 0 when none does) and its engine, or
// the first fault.
struct EngineLine {
  std::size_t number = 0;
  Ephemeris engine = Ephemeris::kClassic;
};
std::variant<EngineLine, SettingsFault> EngineLineOf(const std::vector<Line>& lines) {
  EngineLine found;
  for (std::size_t i = 0; i < lines.size(); ++i) {
    if (Comment(lines[i].text) && PlainText(lines[i].text)) continue;
    const auto setting = SettingOfLine(i + 1, lines[i].text);
    if (const auto* fault = std::get_if<SettingsFault>(&setting)) return *fault;
    if (found.number != 0) return Fault(i + 1, Printed(Tr("the engine is set again (first on line %zu)"), found.number));
    found = {i + 1, std::get<Ephemeris>(setting)};
  }
  return found;
}

}  // namespace

std::variant<Settings, SettingsFault> ParseSettings(std::string_view text) {
  if (text.size() > kMostBytes) return TooLarge(text.size());
  const auto parsed = EngineLineOf(Lines(text));
  if (const auto* fault = std::get_if<SettingsFault>(&parsed)) return *fault;
  const EngineLine& line = std::get<EngineLine>(parsed);
  Settings settings;
  if (line.number != 0) settings.ephemeris = line.engine;
  return settings;
}

std::variant<std::string, SettingsFault> WithEphemeris(std::string_view text, Ephemeris engine) {
  if (text.size() > kMostBytes) return TooLarge(text.size());
  const std::vector<Line> lines = Lines(text);
  const auto parsed = EngineLineOf(lines);
  if (const auto* fault = std::get_if<SettingsFault>(&parsed)) return *fault;
  const std::size_t set_on = std::get<EngineLine>(parsed).number;
  const std::string setting = std::string(kEphemerisName) + " = " + EphemerisName(engine);
  std::string out;
  std::string_view end = "\r\n";
  for (std::size_t i = 0; i < lines.size(); ++i) {
    if (!lines[i].end.empty()) end = lines[i].end;
    out += i + 1 == set_on ? std::string_view(setting) : lines[i].text;
    // A last line without its end gets one when the setting follows it.
    out += lines[i].end.empty() && set_on == 0 ? end : lines[i].end;
  }
  if (set_on == 0) out.append(setting).append(end);
  return out;
}

std::string NewSettingsText(Ephemeris engine) {
  return std::string("# orvel's settings for this working directory (orvel --ephemeris NAME --remember changes them)\r\n") +
         std::string(kEphemerisName) + " = " + EphemerisName(engine) + "\r\n";
}

std::string WorkingSettingsText() {
  std::error_code error;
  if (std::filesystem::symlink_status(kSettingsFile, error).type() == std::filesystem::file_type::not_found)
    return "";
  return ReadFileBytes(kSettingsFile);
}

std::variant<Settings, SettingsFault> ReadWorkingSettings() { return ParseSettings(WorkingSettingsText()); }

void WriteSettingsFile(const std::string& directory, const std::string& text) {
  namespace fs = std::filesystem;
  fs::path target = fs::path(directory) / kSettingsFile;
  std::error_code error;
  // A link keeps leading where it did: its target gets the new text.
  if (fs::is_symlink(target, error)) {
    const fs::path resolved = fs::weakly_canonical(target, error);
    if (!error) target = resolved;
  }
  ReplaceFileWhole(target.string(), text);
}

}  // namespace orvel
