// The chart sheet of a real chart (8 March 1990, 7.15 at Sochi, computed
// through the dialogue), written as F2 writes it: the data filled from the
// chart state (the star file read), the page drawn by the module, the
// document written; as a PDF and as an SVG. The first sheet of a run also
// opens the module and loads its fonts; it is timed on its own. The last
// line gives the times per sheet against the target of 100 ms.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <deque>
#include <filesystem>
#include <string>

#include "console/console.h"
#include "console/front_end.h"
#include "program/chart_sheet.h"
#include "program/run_cycle.h"
#include "state/chart_state.h"
#include "timing_reporter.h"

namespace {

// The quiet front end with the chart's answers.
class Answers final : public orvel::console::FrontEnd {
 public:
  void Text(std::string_view) override {}
  void LineEnd() override {}
  void Moved(int, int) override {}
  void Cleared() override {}
  void Echo(std::string_view) override {}
  bool LinePending() override { return !answers_.empty(); }
  std::optional<std::string> ReadLine() override {
    if (answers_.empty()) return std::nullopt;
    std::string a = answers_.front();
    answers_.pop_front();
    return a;
  }

 private:
  std::deque<std::string> answers_ = {"", "1", "", "Петров", "1990", "3", "8", "7.15", ""};
};

void Write(benchmark::State& state, orvel::sheet::Format format, const char* name) {
  for (auto _ : state) {
    orvel::WriteSheet(orvel::SheetOfChart(orvel::chart, orvel::PointOrder::kEngine, orvel::ReadStarCatalogue()),
                      format, name);
  }
  state.counters["bytes"] = static_cast<double>(std::filesystem::file_size(name));
}

void BM_SheetPdf(benchmark::State& state) { Write(state, orvel::sheet::Format::kPdf, "chart.pdf"); }
BENCHMARK(BM_SheetPdf)->Unit(benchmark::kMillisecond);

void BM_SheetSvg(benchmark::State& state) { Write(state, orvel::sheet::Format::kSvg, "chart.svg"); }
BENCHMARK(BM_SheetSvg)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
  char tmpl[] = "/tmp/orvel-sheet-bench-XXXXXX";
  const std::filesystem::path work = mkdtemp(tmpl);
  std::filesystem::current_path(work);
  std::filesystem::create_directories("AAA");
  std::filesystem::create_directories("DATA");
  std::filesystem::copy_file(ORVEL_STAR_CATALOGUE, "DATA/0_z.dat");
  static Answers answers;
  orvel::console::SetFrontEnd(&answers);
  if (orvel::ChartUpToModeMenu() != orvel::Stage::kModeMenu) return 1;

  const auto start = std::chrono::steady_clock::now();
  orvel::WriteSheet(orvel::SheetOfChart(orvel::chart, orvel::PointOrder::kEngine, orvel::ReadStarCatalogue()),
                    orvel::sheet::Format::kPdf, "first.pdf");
  const double first_ms = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();

  orvel::bench::TimingReporter reporter;
  const bool ran = orvel::bench::RunBenchmarks(argc, argv, reporter);
  std::filesystem::current_path("/");
  std::filesystem::remove_all(work);
  if (!ran) return 1;
  std::printf("per sheet: the first (module and fonts opened) %.1f ms, then PDF %.1f ms, SVG %.1f ms "
              "(target < 100 ms)\n",
              first_ms, reporter.Get("BM_SheetPdf"), reporter.Get("BM_SheetSvg"));
  benchmark::Shutdown();
  return 0;
}
