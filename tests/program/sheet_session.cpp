/*
 * Runs the chart dialogue from scripted answers inside the test process, and draws a sheet by
 * loading the built module at run time and calling its draw function through a looked-up symbol.
 * When either fails, a std::runtime_error carries the transcript or the reason to the caller.
 */
#include "sheet_session.h"

#include <dlfcn.h>

#include <cstdio>
#include <stdexcept>

#include "console/files.h"
#include "program/run_cycle.h"
#include "scripted_console.h"
#include "state/stage.h"

namespace orvel::testing {

std::string ChartOfAnswers(const std::vector<std::string>& answers) {
  Stage reached = Stage::kEnd;
  const ScriptResult r = RunScripted(answers, [&] { reached = ChartUpToModeMenu(); });
  if (reached != Stage::kModeMenu || r.reached_end) throw std::runtime_error("no chart from the answers:\n" + r.transcript);
  return r.transcript;
}

void WriteSheetFile(const sheet::SheetData& data, sheet::Format format, const std::string& path) {
  // The static handle is opened on the first call and never closed, so later sheets reuse it.
  static void* module = dlopen(ORVEL_SHEET_MODULE_FILE, RTLD_NOW | RTLD_LOCAL);
  if (module == nullptr) throw std::runtime_error(dlerror());
  const auto draw = reinterpret_cast<sheet::DrawSheetFunction>(dlsym(module, sheet::kDrawSheetSymbol));
  if (draw == nullptr) throw std::runtime_error(dlerror());
  std::string document, why;
  if (!draw(&data, format, &document, &why)) throw std::runtime_error(why);
  WriteWholeFile(path, document, false);
}

std::string CommandOutput(const std::string& command) {
  FILE* pipe = popen(command.c_str(), "r");
  if (pipe == nullptr) throw std::runtime_error("popen " + command);
  std::string out;
  char buf[4096];
  // Appending by count keeps zero bytes in the output; a read of 0 ends the loop.
  for (std::size_t n; (n = std::fread(buf, 1, sizeof buf, pipe)) > 0;) out.append(buf, n);
  pclose(pipe);
  return out;
}

}  // namespace orvel::testing
