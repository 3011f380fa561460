// The working directory's settings: the file orvel.conf beside AAA/ and
// DATA/, read at start. Plain text, one setting a line as "name = value";
// blank lines and lines that begin with "#" are comments. Today it holds one
// setting, the engine of the directory's charts:
//
//   # orvel's settings for this working directory
//   ephemeris = precise
//
// A directory without the file (or without the setting) computes with the
// classic engine. orvel --init writes "ephemeris = precise" into a working
// directory it makes; orvel --ephemeris NAME --remember changes the setting.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <variant>

#include "state/chart_state.h"

namespace orvel {

inline constexpr const char* kSettingsFile = "orvel.conf";

struct Settings {
  std::optional<Ephemeris> ephemeris;
};

// What is wrong with a settings text: "line 2: ...".
struct SettingsFault {
  std::string why;
};

// The settings of a file's text (lines end in LF or CR LF).
std::variant<Settings, SettingsFault> ParseSettings(std::string_view text);

// The text with the engine set to `engine`: its line replaced in place, or
// added at the end; every other line kept. A fault of the text is returned
// instead.
std::variant<std::string, SettingsFault> WithEphemeris(std::string_view text, Ephemeris engine);

// The text orvel --init writes into a working directory it makes.
std::string NewSettingsText(Ephemeris engine);

// The text of the working directory's orvel.conf, empty when it is missing;
// and its settings. A file that cannot be read raises FatalError naming it;
// a text that is not a settings text is returned as its fault.
std::string WorkingSettingsText();
std::variant<Settings, SettingsFault> ReadWorkingSettings();

// Writes `text` as orvel.conf of `directory` in one piece (ReplaceFileWhole),
// so that a run stopped midway leaves the old settings whole; where the file
// is a link, the file it leads to is the one replaced. Raises FatalError
// naming the file.
void WriteSettingsFile(const std::string& directory, const std::string& text);

}  // namespace orvel
