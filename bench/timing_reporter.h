// The console reporter of Google Benchmark that also keeps each run's
// adjusted real time by name, for the summary line a benchmark prints.
#pragma once

#include <benchmark/benchmark.h>

#include <map>
#include <string>
#include <vector>

namespace orvel::bench {

class TimingReporter : public benchmark::ConsoleReporter {
 public:
  void ReportRuns(const std::vector<Run>& runs) override {
    for (const Run& run : runs)
      if (run.iterations > 0) time_[run.benchmark_name()] = run.GetAdjustedRealTime();
    ConsoleReporter::ReportRuns(runs);
  }
  // In the benchmark's time unit; 0 when it did not run.
  double Get(const std::string& name) const {
    const auto it = time_.find(name);
    return it == time_.end() ? 0 : it->second;
  }

 private:
  std::map<std::string, double> time_;
};

// Runs the benchmarks the command line asks for (all by default) into
// `reporter`; false when the command line has an unknown argument.
inline bool RunBenchmarks(int& argc, char** argv, TimingReporter& reporter) {
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return false;
  benchmark::RunSpecifiedBenchmarks(&reporter);
  return true;
}

}  // namespace orvel::bench
