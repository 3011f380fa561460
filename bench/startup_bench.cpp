// Start-up of orvel as a whole process, beside programs of its size class:
//  - scripted charts (orvel --terminal, the answers from a file), each
//    against the same chart from swetest, two calls (Placidus, then Koch
//    houses), all timed in the same loop so that they share the machine's
//    state: 15 July 1985 and 15 July 2010 at 10.30 at the default town, the
//    dialogue up to the listing and the mode menu (where the answers end),
//    and the 1985 chart's whole run with the wheel and its PNG;
//  - the time from the start of orvel to its first prompt on a pipe;
//  - the resident memory (peak RSS from wait4) of the 1985 chart against a
//    small C++ program linked with libpng alone (startup_baseline.cpp).
//
// Usage: startup_bench ORVEL BASELINE ANSWERS_DIR [runs]
// ANSWERS_DIR holds chart_1985, chart_2010 and wheel_1985 (bench/answers).
// The charts run in a fresh working directory with AAA/ and DATA/.
#include <fcntl.h>
#include <poll.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

namespace {

struct Run {
  double ms = 0;
  long rss_kib = 0;
};

// Runs argv to its end with standard input from `input` (or /dev/null) and
// standard output and error to /dev/null.
Run RunToEnd(const std::vector<std::string>& args, const char* input, const fs::path& cwd) {
  std::vector<char*> argv;
  for (const std::string& a : args) argv.push_back(const_cast<char*>(a.c_str()));
  argv.push_back(nullptr);
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addchdir_np(&actions, cwd.c_str());
  posix_spawn_file_actions_addopen(&actions, STDIN_FILENO, input ? input : "/dev/null", O_RDONLY, 0);
  posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
  posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
  const auto start = Clock::now();
  pid_t pid = 0;
  if (posix_spawnp(&pid, argv[0], &actions, nullptr, argv.data(), environ) != 0) {
    std::fprintf(stderr, "startup_bench: cannot start %s\n", argv[0]);
    std::exit(1);
  }
  int status = 0;
  rusage usage{};
  wait4(pid, &status, 0, &usage);
  posix_spawn_file_actions_destroy(&actions);
  return {std::chrono::duration<double, std::milli>(Clock::now() - start).count(), usage.ru_maxrss};
}

// Starts orvel with both standard streams on pipes and waits for the first
// byte of its first prompt; then closes its input, which ends it.
double TimeToFirstPrompt(const std::string& orvel, const fs::path& cwd) {
  int to_child[2], from_child[2];
  if (pipe(to_child) != 0 || pipe(from_child) != 0) std::exit(1);
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addchdir_np(&actions, cwd.c_str());
  posix_spawn_file_actions_adddup2(&actions, to_child[0], STDIN_FILENO);
  posix_spawn_file_actions_adddup2(&actions, from_child[1], STDOUT_FILENO);
  posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
  posix_spawn_file_actions_addclose(&actions, to_child[1]);
  posix_spawn_file_actions_addclose(&actions, from_child[0]);
  char* argv[] = {const_cast<char*>(orvel.c_str()), const_cast<char*>("--terminal"), nullptr};
  const auto start = Clock::now();
  pid_t pid = 0;
  if (posix_spawn(&pid, argv[0], &actions, nullptr, argv, environ) != 0) std::exit(1);
  posix_spawn_file_actions_destroy(&actions);
  close(to_child[0]);
  close(from_child[1]);
  pollfd p{from_child[0], POLLIN, 0};
  poll(&p, 1, 5000);
  const double ms = std::chrono::duration<double, std::milli>(Clock::now() - start).count();
  close(to_child[1]);
  char sink[4096];
  while (read(from_child[0], sink, sizeof sink) > 0) {
  }
  close(from_child[0]);
  waitpid(pid, nullptr, 0);
  return ms;
}

double Median(std::vector<double> v) {
  std::sort(v.begin(), v.end());
  return v[v.size() / 2];
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 4) {
    std::fprintf(stderr, "usage: startup_bench ORVEL BASELINE ANSWERS_DIR [runs]\n");
    return 2;
  }
  const std::string orvel = fs::absolute(argv[1]).string();
  const std::string baseline = fs::absolute(argv[2]).string();
  const fs::path answers = fs::absolute(argv[3]);
  const int runs = argc > 4 ? std::atoi(argv[4]) : 200;

  char tmpl[] = "/tmp/orvel-startup-XXXXXX";
  const fs::path work = mkdtemp(tmpl);
  fs::create_directory(work / "AAA");
  fs::create_directory(work / "DATA");

  // The charts of the answers (10.30 at the default town, Sochi, 4 hours
  // ahead of Greenwich in both summers: 6.30 UT at 39.75 E 43.6 N) as
  // swetest computes them with its built-in Moshier ephemeris: the bodies
  // and the houses, in two calls.
  const auto swetest = [](const char* date, char system) {
    return std::vector<std::string>{"swetest", std::string("-b") + date, "-ut6:30", "-p0123456789mtD",
                                    std::string("-house39.75,43.6,") + system, "-emos", "-head"};
  };
  struct Chart {
    const char* title;
    std::string answers;
    const char* date;
    std::vector<double> orvel_ms, pair_ms;
  };
  std::vector<Chart> charts = {
      {"1985 chart, the listing", (answers / "chart_1985").string(), "15.7.1985", {}, {}},
      {"2010 chart, the listing", (answers / "chart_2010").string(), "15.7.2010", {}, {}},
      {"1985 chart with the wheel and its PNG", (answers / "wheel_1985").string(), "15.7.1985", {}, {}},
  };
  std::vector<double> small, prompt;
  long chart_rss = 0, small_rss = 0;
  for (int i = 0; i < runs; ++i) {
    for (Chart& chart : charts) {
      const Run c = RunToEnd({orvel, "--terminal"}, chart.answers.c_str(), work);
      const Run p = RunToEnd(swetest(chart.date, 'P'), nullptr, work);
      const Run k = RunToEnd(swetest(chart.date, 'K'), nullptr, work);
      chart.orvel_ms.push_back(c.ms);
      chart.pair_ms.push_back(p.ms + k.ms);
      if (&chart == &charts.front()) chart_rss = std::max(chart_rss, c.rss_kib);
    }
    const Run s = RunToEnd({baseline}, charts.front().answers.c_str(), work);
    small.push_back(s.ms);
    small_rss = std::max(small_rss, s.rss_kib);
    prompt.push_back(TimeToFirstPrompt(orvel, work));
  }
  fs::remove_all(work);

  std::printf("median of %d runs, whole processes (orvel, the swetest pair, the ratio):\n", runs);
  for (const Chart& chart : charts) {
    const double ours = Median(chart.orvel_ms), theirs = Median(chart.pair_ms);
    std::printf("  %-40s %7.3f ms %7.3f ms   %.2f\n", chart.title, ours, theirs, ours / theirs);
  }
  std::printf("  orvel to its first prompt                %7.3f ms\n", Median(prompt));
  std::printf("  C++ program with libpng                  %7.3f ms\n", Median(small));
  std::printf("peak resident memory:\n");
  std::printf("  orvel, the 1985 chart                    %7ld KiB\n", chart_rss);
  std::printf("  C++ program with libpng                  %7ld KiB\n", small_rss);
  std::printf("orvel - small program: %+ld KiB (goal: within 1024)\n", chart_rss - small_rss);
  return 0;
}
