// What the program's options choose in the platform layer, and where the
// files installed with the program are. Only main chooses the front end;
// the stages never see which one runs.
#pragma once

#include <filesystem>
#include <optional>
#include <string>

namespace orvel::console {

enum class FrontEndChoice {
  kDefault,   // the window when a display is there and standard input is a terminal
  kWindow,
  kTerminal,
};

// Before anything else: a standard descriptor (0, 1, 2) that is closed is
// opened on /dev/null, so that no report file can take its number and
// receive the screen; a closed pipe on standard output and the file size
// limit are reported as failed writes instead of ending the program
// silently.
void PrepareStandardStreams();

// Installs the chosen front end. Returns why the window cannot be opened
// when it was asked for; the default falls back to the terminal silently.
std::optional<std::string> StartFrontEnd(FrontEndChoice choice);

// The end of the program: in the window, the last screen (with the message
// that ended the program, if any) stays until Enter or the window is
// closed. The terminal has already shown everything.
void FinishFrontEnd(const std::string& message);

// Ends what the front end shows (the terminal's last line); the reason
// when standard output failed. Called before the program's last message.
std::optional<std::string> EndOutput();

// A data file that comes with the program (the star catalogue): beside the
// program in the build tree, else in share/orvel of its installation;
// nullopt when it is in neither.
std::optional<std::filesystem::path> InstalledDataFile(const std::string& name);

// The directory of the messages' catalogues (gettext's LOCALE/LANG/
// LC_MESSAGES/orvel.mo): "locale" beside the program in the build tree,
// else share/locale of its installation; nullopt when neither is there.
std::optional<std::filesystem::path> InstalledLocaleDirectory();

// The program's modules, shared objects opened only when a run needs them
// (the window, the chart sheet), so that a run without them never maps
// their libraries: the symbol `symbol` of the module file `module`, beside
// the program in the build tree, else in lib/orvel of its installation.
// nullptr, with the reason in `why`, when it is missing or cannot be opened.
//
// kOwnFirst binds the module and its libraries to their own definitions
// before the program's (RTLD_DEEPBIND): for a library that calls its own
// exported functions through its symbol table, as libsqlite3 does some
// 1,600 times, that spares the loader a search through every library of
// the program for each. It suits a module that shares no data with the
// program beyond what it is given, and is not used in a sanitizer build,
// whose allocator must see every allocation.
enum class ModuleBinding { kProgramFirst, kOwnFirst };
void* ModuleSymbol(const std::string& module, const char* symbol, std::string& why,
                   ModuleBinding binding = ModuleBinding::kProgramFirst);

}  // namespace orvel::console
