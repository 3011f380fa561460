// Start-up of orvel as a whole process, beside programs of its size class:
//  - scripted charts (orvel --terminal, the answers from a file), each
//    against the same chart from swetest, two calls (Placidus, then Koch
//    houses), all timed in the same loop so that they share the machine's
//    state: 15 July 1985 and 15 July 2010 at 10.30 at the default town, the
//    dialogue up to the listing and the mode menu (where the answers end),
//    and the 1985 chart's whole run with the wheel and its PNG; for each,
//    the time until the listing has reached orvel's reader (its standard
//    output, a pipe) beside the time of the whole run, which stores the
//    chart in the archive after the listing;
//  - the time from the start of orvel to its first prompt on a pipe;
//  - the resident memory (peak RSS from wait4) of the 1985 chart against a
//    small C++ program linked with libpng alone (startup_baseline.cpp).
//
// Usage: startup_bench ORVEL BASELINE ANSWERS_DIR [runs]
// ANSWERS_DIR holds chart_1985, chart_2010 and wheel_1985 (bench/answers).
// The charts run in a fresh working directory as orvel --init makes it
// (AAA/, DATA/ with the star catalogue), set to the classic engine (with
// PRECISE=1 in the environment, left to the precise one as --init sets it);
// its archive fills as they run.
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
  double listing_ms = 0;  // until the listing had reached the reader
};

// The end of the listing: the last body's name ("ПРОЗЕР") and its field,
// the longitude and the blanks after it ("  212.39      "). The row is full
// there; its line end comes with the text that follows (the mode menu).
constexpr const char kLastBody[] = "\xD0\x9F\xD0\xA0\xD0\x9E\xD0\x97\xD0\x95\xD0\xA0";
constexpr std::size_t kLastField = 14;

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

// Runs orvel to its end with its answers from `input` and standard output
// on a pipe read here, noting when the listing's last line came.
Run RunReadingListing(const std::vector<std::string>& args, const char* input, const fs::path& cwd) {
  int out[2];
  if (pipe(out) != 0) std::exit(1);
  std::vector<char*> argv;
  for (const std::string& a : args) argv.push_back(const_cast<char*>(a.c_str()));
  argv.push_back(nullptr);
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addchdir_np(&actions, cwd.c_str());
  posix_spawn_file_actions_addopen(&actions, STDIN_FILENO, input, O_RDONLY, 0);
  posix_spawn_file_actions_adddup2(&actions, out[1], STDOUT_FILENO);
  posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
  posix_spawn_file_actions_addclose(&actions, out[0]);
  const auto start = Clock::now();
  pid_t pid = 0;
  if (posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), environ) != 0) std::exit(1);
  posix_spawn_file_actions_destroy(&actions);
  close(out[1]);
  std::string seen;
  double listing_ms = 0;
  char buf[65536];
  for (ssize_t n; (n = read(out[0], buf, sizeof buf)) > 0;) {
    if (listing_ms != 0) continue;
    seen.append(buf, static_cast<std::size_t>(n));
    const std::size_t last = seen.find(kLastBody);
    if (last != std::string::npos && seen.size() >= last + sizeof kLastBody - 1 + kLastField)
      listing_ms = std::chrono::duration<double, std::milli>(Clock::now() - start).count();
  }
  close(out[0]);
  int status = 0;
  rusage usage{};
  wait4(pid, &status, 0, &usage);
  if (listing_ms == 0) {
    std::fprintf(stderr, "startup_bench: no listing from %s\n", input);
    std::exit(1);
  }
  return {std::chrono::duration<double, std::milli>(Clock::now() - start).count(), usage.ru_maxrss, listing_ms};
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

  // In TMPDIR when it is set (a tmpfs, to see what the disk costs).
  const char* tmpdir = std::getenv("TMPDIR");
  std::string tmpl = std::string(tmpdir != nullptr && *tmpdir != '\0' ? tmpdir : "/tmp") + "/orvel-startup-XXXXXX";
  const fs::path root = mkdtemp(tmpl.data());
  const fs::path work = root / "work";
  if (RunToEnd({orvel, "--init", work.string()}, nullptr, root).ms <= 0 || !fs::exists(work / "DATA/0_z.dat")) {
    std::fprintf(stderr, "startup_bench: orvel --init %s made no working directory\n", work.c_str());
    return 1;
  }
  // --init sets the directory to the precise engine; the charts measured
  // beside swetest's are the classic engine's (PRECISE=1: the precise one's).
  const char* precise = std::getenv("PRECISE");
  if (precise == nullptr || *precise != '1') RunToEnd({orvel, "--ephemeris", "classic", "--remember"}, nullptr, work);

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
    std::vector<double> orvel_ms, listing_ms, pair_ms;
  };
  std::vector<Chart> charts = {
      {"1985 chart", (answers / "chart_1985").string(), "15.7.1985", {}, {}, {}},
      {"2010 chart", (answers / "chart_2010").string(), "15.7.2010", {}, {}, {}},
      {"1985 chart with the wheel and its PNG", (answers / "wheel_1985").string(), "15.7.1985", {}, {}, {}},
  };
  std::vector<double> small, prompt;
  long chart_rss = 0, small_rss = 0;
  for (int i = 0; i < runs; ++i) {
    for (Chart& chart : charts) {
      const Run c = RunReadingListing({orvel, "--terminal"}, chart.answers.c_str(), work);
      const Run p = RunToEnd(swetest(chart.date, 'P'), nullptr, work);
      const Run k = RunToEnd(swetest(chart.date, 'K'), nullptr, work);
      chart.orvel_ms.push_back(c.ms);
      chart.listing_ms.push_back(c.listing_ms);
      chart.pair_ms.push_back(p.ms + k.ms);
      if (&chart == &charts.front()) chart_rss = std::max(chart_rss, c.rss_kib);
    }
    const Run s = RunToEnd({baseline}, charts.front().answers.c_str(), work);
    small.push_back(s.ms);
    small_rss = std::max(small_rss, s.rss_kib);
    prompt.push_back(TimeToFirstPrompt(orvel, work));
  }
  std::error_code no_archive;
  const std::uintmax_t archived = fs::file_size(work / "AAA/charts.sqlite", no_archive);
  fs::remove_all(root);

  std::printf("median of %d runs, whole processes (orvel, the swetest pair, the ratio), in a working directory\n"
              "as orvel --init makes it, its archive %ju KiB at the end:\n", runs, no_archive ? 0 : archived / 1024);
  for (const Chart& chart : charts) {
    const double listing = Median(chart.listing_ms), whole = Median(chart.orvel_ms), theirs = Median(chart.pair_ms);
    std::printf("  %-38s listing  %7.3f ms %7.3f ms   %.2f (goal: under 0.65)\n", chart.title, listing, theirs,
                listing / theirs);
    std::printf("  %-38s whole    %7.3f ms %7.3f ms   %.2f%s\n", "", whole, theirs, whole / theirs,
                &chart == &charts.back() ? "" : " (goal: under 1.3)");
  }
  std::printf("  orvel to its first prompt                %7.3f ms\n", Median(prompt));
  std::printf("  C++ program with libpng                  %7.3f ms\n", Median(small));
  std::printf("peak resident memory:\n");
  std::printf("  orvel, the 1985 chart                    %7ld KiB\n", chart_rss);
  std::printf("  C++ program with libpng                  %7ld KiB\n", small_rss);
  std::printf("orvel - small program: %+ld KiB (goal: within 1024)\n", chart_rss - small_rss);
  return 0;
}
