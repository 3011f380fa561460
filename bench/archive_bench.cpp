// The chart archive's cost to a chart, in the working directory's own
// terms: a real file in a fresh directory that fills as the runs go on
// (its log emptied when it has grown, as in use).
//  - a fresh process that opens the module orvel-archive.so with dlopen and
//    stores one chart, as orvel does when a chart reaches its listing (the
//    dynamic loader's share included);
//  - one chart stored with the module already open (opening the file,
//    recognising it, one transaction, closing it);
//  - what keeping every chart in the one file costs: a chart's row stored
//    in a fresh process through SQLite alone in three ways, each into an
//    archive of its own that fills as the runs go on: the write-ahead log
//    kept beside the file (as an earlier orvel did: not one file), the log
//    folded back into the file when the run ends, and the rollback journal
//    emptied at each commit (the module's way).
//
// Usage: archive_bench MODULE [runs]; archive_bench --once MODULE FILE and
// archive_bench --way N FILE are the fresh processes.
#include <dlfcn.h>
#include <sqlite3.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "archive/chart_archive.h"
#include "fresh_process.h"

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;
using orvel::archive::ChartRecord;

namespace {

using orvel::bench::Median;

// A natal chart as orvel stores it: its answers, seven star hits.
ChartRecord TypicalChart() {
  ChartRecord r;
  r.computed = "2026-01-10 09:09:09";
  r.house_system = "Koch";
  r.person_code = r.person = "Иванов Пётр";
  r.place = "СОЧИ";
  r.birth_year = 1985;
  r.birth_month = 7;
  r.birth_day = 15;
  r.clock_hhmm = 10.3f;
  r.jd = 2446261.7708333335;
  for (std::size_t i = 1; i <= 12; ++i) r.placidus[i] = r.koch[i] = 30.1f * static_cast<float>(i);
  for (std::size_t k = 1; k <= 16; ++k) r.point_longitude[k] = 22.5f * static_cast<float>(k);
  r.stars_read = true;
  r.star_hits = {{1, 66, 0.28f}, {3, 60, 0.0003f}, {4, 86, 0.13f}, {7, 33, 0.03f},
                 {10, 40, 0.33f}, {13, 34, 0.06f}, {15, 101, 0.12f}};
  r.answers = {"", "1", "", "Иванов Пётр", "1985", "7", "15", "10.30", ""};
  return r;
}

orvel::archive::OpenArchiveFunction LoadModule(const char* module) {
  // As orvel opens it: bound to its own definitions first.
  void* handle = dlopen(module, RTLD_NOW | RTLD_LOCAL | RTLD_DEEPBIND);
  void* entry = handle != nullptr ? dlsym(handle, orvel::archive::kOpenArchiveSymbol) : nullptr;
  if (entry == nullptr) {
    std::fprintf(stderr, "archive_bench: %s\n", dlerror());
    std::exit(1);
  }
  return reinterpret_cast<orvel::archive::OpenArchiveFunction>(entry);
}

void StoreOne(orvel::archive::OpenArchiveFunction open, const std::string& file, const ChartRecord& chart) {
  std::string why;
  std::unique_ptr<orvel::archive::ChartArchive> archive(open(file.c_str(), true, &why));
  if (!archive) {
    std::fprintf(stderr, "archive_bench: %s: %s\n", file.c_str(), why.c_str());
    std::exit(1);
  }
  archive->Store(chart);
}

double Milliseconds(Clock::time_point since) {
  return std::chrono::duration<double, std::milli>(Clock::now() - since).count();
}

// The fresh process: prints the milliseconds from before the module's
// loading to the chart's commit.
int Once(const char* module, const std::string& file) {
  const ChartRecord chart = TypicalChart();
  const auto start = Clock::now();
  StoreOne(LoadModule(module), file, chart);
  std::printf("%.6f\n", Milliseconds(start));
  return 0;
}

// The three ways of keeping a chart, as SQLite's settings.
struct Way {
  const char* name;
  const char* settings;
  const char* after;  // after the commit
  bool keep_log;      // the log stays when the connection closes
};
constexpr Way kWays[] = {
    {"log kept beside the file (not one file)", "PRAGMA journal_mode = WAL; PRAGMA synchronous = NORMAL;"
                                                "PRAGMA wal_autocheckpoint = 0", "", true},
    {"log folded back when the run ends", "PRAGMA journal_mode = WAL; PRAGMA synchronous = NORMAL",
     "PRAGMA wal_checkpoint(TRUNCATE)", false},
    {"rollback journal emptied (the module's)", "PRAGMA journal_mode = TRUNCATE; PRAGMA synchronous = FULL", "", false},
};

// The fresh process of a way: a copy of the archive's first row stored;
// prints the milliseconds from the opening to the closing.
int StoreByWay(int way, const std::string& file) {
  const Way& w = kWays[way];
  const auto start = Clock::now();
  sqlite3* db = nullptr;
  bool ok = sqlite3_open(file.c_str(), &db) == SQLITE_OK;
  if (w.keep_log) sqlite3_db_config(db, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 1, nullptr);
  ok = ok && sqlite3_exec(db, w.settings, nullptr, nullptr, nullptr) == SQLITE_OK;
  ok = ok && sqlite3_exec(db, "BEGIN IMMEDIATE; CREATE TEMP TABLE one AS SELECT * FROM chart WHERE number = 1;"
                              "UPDATE one SET number = NULL; INSERT INTO chart SELECT * FROM one; COMMIT",
                          nullptr, nullptr, nullptr) == SQLITE_OK;
  ok = ok && (*w.after == '\0' || sqlite3_exec(db, w.after, nullptr, nullptr, nullptr) == SQLITE_OK);
  if (!ok) std::fprintf(stderr, "archive_bench: %s: %s\n", file.c_str(), sqlite3_errmsg(db));
  sqlite3_close(db);
  std::printf("%.6f\n", Milliseconds(start));
  return ok ? 0 : 1;
}

double RunOnce(const char* self, const char* module, const std::string& file, const char* mode = "--once") {
  return orvel::bench::FreshProcessFigure({self, mode, module, file});
}

}  // namespace

int main(int argc, char** argv) {
  if (argc == 4 && std::string(argv[1]) == "--once") return Once(argv[2], argv[3]);
  if (argc == 4 && std::string(argv[1]) == "--way") return StoreByWay(std::atoi(argv[2]), argv[3]);
  if (argc < 2) {
    std::fprintf(stderr, "usage: archive_bench MODULE [runs]\n");
    return 2;
  }
  const std::string module = fs::absolute(argv[1]).string();
  const int runs = argc > 2 ? std::atoi(argv[2]) : 300;
  char tmpl[] = "/tmp/orvel-archive-bench-XXXXXX";
  const fs::path work = mkdtemp(tmpl);
  const std::string file = (work / "charts.sqlite").string();

  std::vector<double> fresh, stored;
  const orvel::archive::OpenArchiveFunction open = LoadModule(module.c_str());
  const ChartRecord chart = TypicalChart();
  StoreOne(open, file, chart);
  std::vector<std::string> way_files;
  std::vector<std::vector<double>> by_way(std::size(kWays));
  for (std::size_t w = 0; w < std::size(kWays); ++w) {
    way_files.push_back((work / ("way" + std::to_string(w) + ".sqlite")).string());
    fs::copy_file(file, way_files.back());
  }
  for (int i = 0; i < runs; ++i) {
    fresh.push_back(RunOnce(argv[0], module.c_str(), file));
    const auto start = Clock::now();
    StoreOne(open, file, chart);
    stored.push_back(Milliseconds(start));
    for (std::size_t w = 0; w < std::size(kWays); ++w)
      by_way[w].push_back(RunOnce(argv[0], std::to_string(w).c_str(), way_files[w], "--way"));
  }
  std::vector<double> all = stored;
  double mean = 0;
  for (const double ms : all) mean += ms / static_cast<double>(all.size());
  fs::remove_all(work);

  std::printf("median of %d runs into one archive (%d charts at the end):\n", runs, 2 * runs + 1);
  std::printf("  module opened and one chart stored, fresh process  %7.3f ms\n", Median(fresh));
  std::printf("  one chart stored, module open                      %7.3f ms (mean %.3f ms)\n", Median(stored), mean);
  std::printf("a chart's row stored through SQLite alone in a fresh process, opened to closed:\n");
  for (std::size_t w = 0; w < std::size(kWays); ++w)
    std::printf("  %-50s %7.3f ms\n", kWays[w].name, Median(by_way[w]));
  return 0;
}
