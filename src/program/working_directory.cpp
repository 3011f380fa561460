#include "program/working_directory.h"

#include <pwd.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string_view>
#include <system_error>

#include "console/fatal.h"
#include "console/platform.h"
#include "output/fixed_stars.h"
#include "program/settings.h"
#include "text/messages.h"

namespace orvel {

namespace {

namespace fs = std::filesystem;

// Nothing at all at the path, not even a dangling link.
bool Nothing(const fs::path& path) {
  std::error_code error;
  return fs::symlink_status(path, error).type() == fs::file_type::not_found;
}

int Failed(const fs::path& path, const std::error_code& error) {
  std::fprintf(stderr, "orvel: %s: %s\n", path.c_str(), error.message().c_str());
  return 1;
}

// Prints one line of what was done: the name in a column of its own.
void Said(const char* name, const std::string& what) { std::printf("  %-13s %s\n", name, what.c_str()); }

}  // namespace

std::optional<std::string> DefaultWorkingDirectory() {
  const char* home = std::getenv("HOME");
  if (home == nullptr || *home == '\0') {
    const passwd* user = getpwuid(getuid());
    if (user == nullptr || user->pw_dir == nullptr || *user->pw_dir == '\0') return std::nullopt;
    home = user->pw_dir;
  }
  return (fs::path(home) / "orvel").string();
}

int InitWorkingDirectory(const std::string& directory) {
  std::error_code error;
  fs::path work = fs::absolute(directory, error).lexically_normal();
  if (error) return Failed(directory, error);
  if (!work.has_filename() && work != work.root_path()) work = work.parent_path();  // "dir/" and "." named as dir
  // Checked before anything is made: a file in the place of a folder.
  for (const fs::path& folder : {work, work / "AAA", work / "DATA"}) {
    if (!Nothing(folder) && !fs::is_directory(folder, error))
      return Failed(folder, std::make_error_code(std::errc::not_a_directory));
  }
  const std::optional<fs::path> catalogue = console::InstalledDataFile(output::kInstalledStarFile);

  const bool made = fs::create_directories(work, error);
  if (error) return Failed(work, error);
  std::printf(made ? Tr("Working directory %s (made):\n") : Tr("Working directory %s:\n"), work.c_str());
  bool log_folder_made = false;
  for (const char* folder : {"AAA/", "DATA/"}) {
    const bool folder_made = fs::create_directory(work / folder, error);
    if (error) return Failed(work / folder, error);
    Said(folder, folder_made ? Tr("made") : Tr("there already"));
    if (folder == std::string_view("AAA/")) log_folder_made = folder_made;
  }
  const fs::path stars = work / output::kStarFile;
  int status = 0;
  if (!Nothing(stars)) {
    Said(output::kStarFile, Tr("there already, kept as it is"));
  } else if (!catalogue) {
    std::fprintf(stderr, Tr("orvel: %s: not made: no star catalogue %s is installed with the program\n"),
                 stars.c_str(), output::kInstalledStarFile);
    status = 1;
  } else {
    fs::copy_file(*catalogue, stars, fs::copy_options::none, error);
    if (error) return Failed(stars, error);
    Said(output::kStarFile, Printed(Tr("the star catalogue, copied from %s"), catalogue->c_str()));
  }
  // A directory made a working directory now computes with the precise
  // engine; one that was a working directory already (it had AAA/) keeps
  // the engine its charts were made with.
  const fs::path settings = work / kSettingsFile;
  if (!Nothing(settings)) {
    Said(kSettingsFile, Tr("there already, kept as it is"));
  } else if (log_folder_made) {
    try {
      WriteSettingsFile(work.string(), NewSettingsText(Ephemeris::kPrecise));
    } catch (const FatalError& e) {
      std::fprintf(stderr, "orvel: %s\n", e.Shown().c_str());
      return 1;
    }
    Said(kSettingsFile, Tr("ephemeris = precise: the charts here are computed with the precise engine (libswe)"));
  } else {
    Said(kSettingsFile, Tr("not made: the charts here stay with the classic engine "
                           "(orvel --ephemeris precise --remember changes it)"));
  }
  std::printf(Tr("Start orvel there: cd %s && orvel\n"), work.c_str());
  return status;
}

}  // namespace orvel
