// The platform layer's start and end: which front end shows the console.
// The window front end lives in the module orvel-window.so, opened here only
// when the window is chosen, so that a chart on the terminal starts without
// mapping SDL; the chart sheet's module is found and opened the same way.
#include "console/platform.h"

#include <dlfcn.h>
#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>

#include <cstdlib>
#include <filesystem>
#include <system_error>

#include "console/console.h"
#include "console/fatal.h"
#include "console/front_end.h"
#include "console/window_front_end.h"
#include "text/cp866.h"
#include "text/messages.h"

namespace orvel::console {

namespace {
bool window_shown = false;

bool Named(const char* variable) {
  const char* value = std::getenv(variable);
  return value != nullptr && *value != '\0';
}

bool DisplayNamed() { return Named("DISPLAY") || Named("WAYLAND_DISPLAY"); }

// The running program's file; empty, with the reason, when it cannot be
// told.
std::filesystem::path ProgramFile(std::string& why) {
  std::error_code error;
  std::filesystem::path program = std::filesystem::read_symlink("/proc/self/exe", error);
  if (error) why = "/proc/self/exe: " + error.message();
  return program;
}

// A file that comes with the program: beside it (the build tree), else where
// it is installed, `from_bin` relative to the program's bin/ directory.
std::optional<std::filesystem::path> InstalledFile(const std::filesystem::path& program, const char* from_bin,
                                                   const std::string& name) {
  for (const std::filesystem::path& file : {program.parent_path() / name, program.parent_path() / from_bin / name}) {
    std::error_code error;
    if (std::filesystem::exists(file, error)) return file.lexically_normal();
  }
  return std::nullopt;
}

OpenWindowFunction LoadWindowModule(std::string& why) {
  return reinterpret_cast<OpenWindowFunction>(ModuleSymbol(ORVEL_WINDOW_MODULE, kOpenWindowSymbol, why));
}

}  // namespace

void* ModuleSymbol(const std::string& module, const char* symbol, std::string& why, ModuleBinding binding) {
  const std::filesystem::path program = ProgramFile(why);
  if (program.empty()) return nullptr;
  const auto file = InstalledFile(program, ORVEL_MODULES_FROM_BIN, module);
  if (!file) {
    why = Printed(Tr("%s is not installed beside %s"), module.c_str(), program.c_str());
    return nullptr;
  }
  int flags = RTLD_NOW | RTLD_LOCAL;
#if !defined(__SANITIZE_ADDRESS__)
  if (binding == ModuleBinding::kOwnFirst) flags |= RTLD_DEEPBIND;
#else
  (void)binding;
#endif
  void* handle = dlopen(file->c_str(), flags);
  if (handle == nullptr) {
    why = dlerror();
    return nullptr;
  }
  if (void* found = dlsym(handle, symbol)) return found;
  why = dlerror();
  return nullptr;
}

std::optional<std::filesystem::path> InstalledDataFile(const std::string& name) {
  std::string why;
  const std::filesystem::path program = ProgramFile(why);
  if (program.empty()) return std::nullopt;
  return InstalledFile(program, ORVEL_DATA_FROM_BIN, name);
}

std::optional<std::filesystem::path> InstalledLocaleDirectory() {
  std::string why;
  const std::filesystem::path program = ProgramFile(why);
  if (program.empty()) return std::nullopt;
  return InstalledFile(program, ORVEL_LOCALE_FROM_BIN, "locale");
}

std::optional<std::string> StartFrontEnd(FrontEndChoice choice) {
  SetFrontEnd(&TerminalFrontEnd());
  if (choice == FrontEndChoice::kTerminal) return std::nullopt;
  // By default the window needs a display and an operator at the keyboard:
  // with standard input from a script or a pipe, the terminal reads it.
  if (choice == FrontEndChoice::kDefault && (isatty(STDIN_FILENO) != 1 || !DisplayNamed())) return std::nullopt;
  // SDL falls back to an invisible offscreen window when there is no display;
  // that counts only when SDL_VIDEODRIVER asks for it by name.
  const bool driver_named = Named("SDL_VIDEODRIVER");
  if (!driver_named && !DisplayNamed()) return std::string(Tr("no display (DISPLAY and WAYLAND_DISPLAY are not set)"));
  std::string why;
  FrontEnd* window = nullptr;
  if (const OpenWindowFunction open = LoadWindowModule(why))
    window = open(choice == FrontEndChoice::kDefault || !driver_named, &why);
  if (window != nullptr) {
    SetFrontEnd(window);
    window_shown = true;
    return std::nullopt;
  }
  if (choice == FrontEndChoice::kWindow) return why;
  return std::nullopt;
}

void PrepareStandardStreams() {
  for (int fd = STDIN_FILENO; fd <= STDERR_FILENO; ++fd) {
    if (fcntl(fd, F_GETFD) != -1 || errno != EBADF) continue;
    // The lowest free number is this one.
    const int opened = open("/dev/null", fd == STDIN_FILENO ? O_RDONLY : O_WRONLY);
    if (opened != fd && opened >= 0) close(opened);
  }
  std::signal(SIGPIPE, SIG_IGN);
  // Past the file size limit a write then fails with EFBIG instead of ending
  // the program in the middle of a line: the line is cut back and the file
  // named, as on a full disk.
  std::signal(SIGXFSZ, SIG_IGN);
}

std::optional<std::string> EndOutput() { return CurrentFrontEnd().Finish(); }

void FinishFrontEnd(const std::string& message) {
  if (!window_shown) return;
  using namespace orvel::literals;
  try {
    if (!message.empty()) Out().EndLine().Text(cp866::FromUtf8(message));
    Out().EndLine().Text("Конец работы: < ENTER >"_cp);
    WaitForEnter();
  } catch (const FatalError&) {
    // The window was closed.
  }
}

}  // namespace orvel::console
