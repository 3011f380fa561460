// The exchange of charts as the operator runs it, the whole program each
// time: orvel --import of a file of 10,000 AAF records (names in Latin and
// Cyrillic letters, places in the four quarters of the world, each record
// computed through the dialogue's stages and archived) into a fresh
// working directory, then orvel --export of the 10,000 charts as AAF, CSV and
// JSON. Median of the runs, against the targets: an import under 10 s, an
// export under 1 s.
//
// Usage: exchange_bench ORVEL STAR_FILE [runs]
#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

namespace {

constexpr int kRecords = 10000;

std::string Records() {
  std::string aaf;
  for (int i = 0; i < kRecords; ++i) {
    const bool south = i % 3 == 0, west = i % 2 == 0;
    char record[256];
    std::snprintf(record, sizeof record,
                  "#A93:%s%d,%s,%c,%d.%d.%d,%d:%02d,Город %d,*\r\n#B93:*,%d%c%02d,%d%c%02d,%dh%c00,%d\r\n",
                  i % 2 ? "Клиент" : "Client", i, i % 5 ? "Анна" : "*", i % 2 ? 'f' : 'm', 1 + i % 28, 1 + i % 12,
                  1900 + i % 120, 1 + i % 23, i % 60, i, i % 64, south ? 's' : 'n', i % 60, i % 180, west ? 'w' : 'e',
                  i % 60, i % 12, west ? 'w' : 'e', i % 2);
    aaf += record;
  }
  return aaf;
}

// Runs orvel with `args` in `work`, its output to /dev/null; the seconds.
double Timed(const std::string& orvel, const fs::path& work, const std::vector<std::string>& args) {
  std::vector<std::string> all = {orvel};
  all.insert(all.end(), args.begin(), args.end());
  std::vector<char*> argv;
  for (std::string& a : all) argv.push_back(a.data());
  argv.push_back(nullptr);
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
  posix_spawn_file_actions_addchdir_np(&actions, work.c_str());
  const auto start = Clock::now();
  pid_t pid = 0;
  if (posix_spawn(&pid, orvel.c_str(), &actions, nullptr, argv.data(), environ) != 0) std::exit(1);
  int status = 0;
  waitpid(pid, &status, 0);
  const double seconds = std::chrono::duration<double>(Clock::now() - start).count();
  posix_spawn_file_actions_destroy(&actions);
  if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) {
    std::fprintf(stderr, "exchange_bench: orvel %s failed\n", args[0].c_str());
    std::exit(1);
  }
  return seconds;
}

double Median(std::vector<double> v) {
  std::sort(v.begin(), v.end());
  return v[v.size() / 2];
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 3) {
    std::fprintf(stderr, "usage: exchange_bench ORVEL STAR_FILE [runs]\n");
    return 2;
  }
  const std::string orvel = fs::absolute(argv[1]).string();
  const int runs = argc > 3 ? std::max(1, std::atoi(argv[3])) : 5;
  char tmpl[] = "/tmp/orvel-exchange-bench-XXXXXX";
  const fs::path root = mkdtemp(tmpl);
  std::ofstream(root / "clients.aaf", std::ios::binary) << Records();

  std::vector<double> import, aaf, csv, json;
  for (int run = 0; run < runs; ++run) {
    const fs::path work = root / ("work" + std::to_string(run));
    fs::create_directories(work / "AAA");
    fs::create_directories(work / "DATA");
    fs::copy_file(argv[2], work / "DATA/0_z.dat");
    import.push_back(Timed(orvel, work, {"--import", (root / "clients.aaf").string()}));
    aaf.push_back(Timed(orvel, work, {"--export", "charts.aaf"}));
    csv.push_back(Timed(orvel, work, {"--export", "charts.csv"}));
    json.push_back(Timed(orvel, work, {"--export", "charts.json"}));
    if (run == 0)
      std::printf("files: %.1f MB of AAF read; %.1f MB of AAF, %.1f MB of CSV, %.1f MB of JSON written\n",
                  static_cast<double>(fs::file_size(root / "clients.aaf")) / 1e6,
                  static_cast<double>(fs::file_size(work / "charts.aaf")) / 1e6,
                  static_cast<double>(fs::file_size(work / "charts.csv")) / 1e6,
                  static_cast<double>(fs::file_size(work / "charts.json")) / 1e6);
  }
  fs::remove_all(root);
  std::printf("median of %d runs, %d charts:\n", runs, kRecords);
  std::printf("  import of the AAF file   %6.3f s (target < 10 s)\n", Median(import));
  std::printf("  export as AAF            %6.3f s (target < 1 s)\n", Median(aaf));
  std::printf("  export as CSV            %6.3f s (target < 1 s)\n", Median(csv));
  std::printf("  export as JSON           %6.3f s (target < 1 s)\n", Median(json));
  return Median(import) < 10 && std::max({Median(aaf), Median(csv), Median(json)}) < 1 ? 0 : 1;
}
