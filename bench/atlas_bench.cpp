// The atlas's cost, as orvel pays it: a fresh process that opens the module
// orvel-atlas.so with dlopen and makes one search (the region prompt
// answered with a name) or finds the zone of one point (typed
// coordinates), the dynamic loader's share and the first touch of the
// files' pages included; then the same with the atlas open. The searches
// and points vary from run to run over a fixed list, so that no run reads
// only pages another left in the cache of the process.
//
// Usage: atlas_bench MODULE ATLAS_DIR [runs]; atlas_bench --once search|zone
// MODULE ATLAS_DIR K is the fresh process.
#include <dlfcn.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "atlas/atlas.h"
#include "fresh_process.h"

using Clock = std::chrono::steady_clock;

namespace {

using orvel::bench::Median;

const char* const kNames[] = {"алма", "chicago", "ленинград", "berl", "сам", "haifa", "zürich", "новосиб",
                              "tash", "к", "sao p", "фрунзе"};
const double kPoints[][2] = {{43.25, 76.93}, {41.85, -87.65}, {59.94, 30.31}, {52.52, 13.40}, {39.65, 66.96},
                             {32.82, 34.99}, {47.37, 8.55},   {55.03, 82.92}, {41.30, 69.27}, {50.28, 127.54},
                             {-23.55, -46.63}, {42.87, 74.59}};
constexpr int kCases = 12;

orvel::atlas::Atlas* Open(const char* module, const std::string& dir) {
  void* handle = dlopen(module, RTLD_NOW | RTLD_LOCAL | RTLD_DEEPBIND);
  void* entry = handle != nullptr ? dlsym(handle, orvel::atlas::kOpenAtlasSymbol) : nullptr;
  if (entry == nullptr) {
    std::fprintf(stderr, "atlas_bench: %s\n", dlerror());
    std::exit(1);
  }
  std::string why;
  orvel::atlas::Atlas* atlas = reinterpret_cast<orvel::atlas::OpenAtlasFunction>(entry)(
      (dir + "/towns.dat").c_str(), (dir + "/zones.dat").c_str(), &why);
  if (atlas == nullptr) {
    std::fprintf(stderr, "atlas_bench: %s\n", why.c_str());
    std::exit(1);
  }
  return atlas;
}

double Milliseconds(Clock::time_point since) {
  return std::chrono::duration<double, std::milli>(Clock::now() - since).count();
}

std::size_t Work(orvel::atlas::Atlas& atlas, bool search, int k) {
  if (search) return atlas.Search(kNames[k % kCases], orvel::atlas::kMatches).size();
  return atlas.ZoneAt(kPoints[k % kCases][0], kPoints[k % kCases][1]).size();
}

int Once(bool search, const char* module, const std::string& dir, int k) {
  const auto start = Clock::now();
  orvel::atlas::Atlas* atlas = Open(module, dir);
  const std::size_t n = Work(*atlas, search, k);
  const double ms = Milliseconds(start);
  if (n == 0) return 1;
  std::printf("%.6f\n", ms);
  return 0;
}

double RunOnce(const char* self, const char* what, const char* module, const char* dir, int k) {
  return orvel::bench::FreshProcessFigure({self, "--once", what, module, dir, std::to_string(k)});
}

}  // namespace

int main(int argc, char** argv) {
  if (argc == 6 && std::string(argv[1]) == "--once")
    return Once(std::string(argv[2]) == "search", argv[3], argv[4], std::atoi(argv[5]));
  if (argc < 3) {
    std::fprintf(stderr, "usage: atlas_bench MODULE ATLAS_DIR [runs]\n");
    return 2;
  }
  const int runs = argc > 3 ? std::atoi(argv[3]) : 300;
  std::vector<double> search_fresh, zone_fresh, search_open, zone_open;
  orvel::atlas::Atlas* atlas = Open(argv[1], argv[2]);
  for (int i = 0; i < runs; ++i) {
    search_fresh.push_back(RunOnce(argv[0], "search", argv[1], argv[2], i));
    zone_fresh.push_back(RunOnce(argv[0], "zone", argv[1], argv[2], i));
    auto start = Clock::now();
    Work(*atlas, true, i);
    search_open.push_back(Milliseconds(start));
    start = Clock::now();
    Work(*atlas, false, i);
    zone_open.push_back(Milliseconds(start));
  }
  std::printf("median of %d runs:\n", runs);
  std::printf("  module opened and one search, fresh process        %7.3f ms (target: under 5 ms)\n",
              Median(search_fresh));
  std::printf("  module opened and the zone of a point, fresh process %5.3f ms (target: under 1 ms)\n",
              Median(zone_fresh));
  std::printf("  one search, atlas open                             %7.3f ms\n", Median(search_open));
  std::printf("  the zone of a point, atlas open                    %7.3f ms\n", Median(zone_open));
  return 0;
}
