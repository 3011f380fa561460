#include "session.h"

#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <fstream>
#include <sstream>
#include <stdexcept>

#include "test_files.h"

namespace orvel::e2e {

namespace fs = std::filesystem;

Session::Session(Session&& other) noexcept
    : work(std::move(other.work)), status(other.status), out(std::move(other.out)), err(std::move(other.err)) {
  other.work.clear();
}

Session::~Session() {
  if (work.empty() || std::getenv("ORVEL_E2E_KEEP") != nullptr) return;
  std::error_code ignored;
  fs::remove_all(work, ignored);
}

std::string Session::Read(const std::string& name) const { return orvel::testing::ReadAll(work / name); }

// The messages in English whatever the machine's language (a launcher can
// set another).
constexpr const char* kEnglish = "LANG=C.UTF-8 LC_ALL= LC_MESSAGES= LANGUAGE=";

Session RunSession(const SessionSetup& setup) {
  Session s;
  char tmpl[] = "/tmp/orvel-e2e-XXXXXX";
  if (mkdtemp(tmpl) == nullptr) throw std::runtime_error("mkdtemp failed");
  s.work = tmpl;
  if (setup.with_log_directory) fs::create_directory(s.work / "AAA");
  if (setup.log_is_directory) fs::create_directories(s.work / "AAA" / "QX.S");
  fs::create_directory(s.work / "DATA");
  if (!setup.star_catalogue.empty() && fs::exists(setup.star_catalogue))
    fs::copy_file(setup.star_catalogue, s.work / "DATA" / "0_z.dat", fs::copy_options::overwrite_existing);
  if (!setup.files.empty())
    fs::copy(setup.files, s.work, fs::copy_options::recursive | fs::copy_options::overwrite_existing);
  std::ofstream(s.work / "input.txt", std::ios::binary) << setup.input;
  if (setup.prepare) setup.prepare(s.work);

  // A run that does not end within two minutes is stopped (status 124). The
  // clock is fixed by preloading libfaketime into orvel alone (timeout and
  // the launcher keep the real clock); its wrapper program's shared semaphore
  // fails now and then when many sessions start at once.
  const std::string clock =
      setup.clock.empty() ? "" : "env LD_PRELOAD='" ORVEL_LIBFAKETIME "' FAKETIME='" + setup.clock + "' ";
  const std::string command = "cd '" + s.work.string() + "' && " + (setup.before.empty() ? "" : setup.before + " && ") +
                              "TZ=" + setup.tz + " " + kEnglish + " ASAN_OPTIONS=verify_asan_link_order=0 timeout -k 5 120 " +
                              setup.launcher + " " + clock + "'" + ORVEL_BINARY + "' --terminal " + setup.options +
                              " " + setup.streams + " 2> err.txt";
  const int raw = std::system(command.c_str());
  if (!WIFEXITED(raw)) throw std::runtime_error("orvel did not exit");
  s.status = WEXITSTATUS(raw);
  s.out = s.Read("out.txt");
  s.err = s.Read("err.txt");
  return s;
}

Session RunScript(const std::string& input, const std::string& clock) {
  SessionSetup setup;
  setup.input = input;
  setup.clock = clock;
  return RunSession(setup);
}

}  // namespace orvel::e2e
