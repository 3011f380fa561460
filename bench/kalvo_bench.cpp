// Times kalvo against `iconv -c -f CP866 -t CP1251` on the same generated
// 100 MB code page 866 text (Cyrillic, ASCII, pseudo-graphics, CR LF lines).
// iconv needs -c: it has no CP1251 form for the pseudo-graphics and would
// stop at the first one. Only the speed is compared; the two differ in what
// they map.
//
// Usage: kalvo_bench <path to kalvo> [size in MB]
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
#include <random>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {

// Lines of about 60 to 80 bytes: words of code page 866 letters and ASCII,
// numbers, and every tenth line a row of box drawing, all ended by CR LF.
void WriteSampleText(const fs::path& path, std::size_t total_bytes) {
  std::mt19937 random(866);
  auto pick = [&](int low, int high) { return std::uniform_int_distribution<int>(low, high)(random); };
  auto cyrillic = [&]() {
    const int kind = pick(0, 9);
    if (kind < 4) return pick(0xA0, 0xAF);  // а..п
    if (kind < 7) return pick(0xE0, 0xEF);  // р..я
    if (kind < 9) return pick(0x80, 0x9F);  // А..Я
    return pick(0xF0, 0xF1);                // Ё, ё
  };
  std::ofstream out(path, std::ios::binary);
  std::string line;
  std::size_t written = 0;
  for (long line_number = 0; written < total_bytes; ++line_number) {
    line.clear();
    if (line_number % 10 == 9) {
      line += static_cast<char>(0xB3);
      for (int i = 0; i < 70; ++i) line += static_cast<char>(pick(0xB0, 0xDF));
      line += static_cast<char>(0xB3);
    } else {
      while (line.size() < 60) {
        const int kind = pick(0, 9);
        const int length = pick(2, 10);
        for (int i = 0; i < length; ++i) {
          if (kind < 7) line += static_cast<char>(cyrillic());
          else if (kind < 9) line += static_cast<char>(pick('a', 'z'));
          else line += static_cast<char>(pick('0', '9'));
        }
        line += kind == 0 ? ", " : " ";
      }
    }
    line += "\r\n";
    out.write(line.data(), static_cast<std::streamsize>(line.size()));
    written += line.size();
  }
}

// Runs argv in dir with stdout into stdout_path (or /dev/null); returns the
// wall time in seconds, or a negative value when the program failed.
double TimeRun(const std::vector<std::string>& args, const fs::path& dir, const fs::path& stdout_path) {
  std::vector<char*> argv;
  for (const std::string& arg : args) argv.push_back(const_cast<char*>(arg.c_str()));
  argv.push_back(nullptr);
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addchdir_np(&actions, dir.c_str());
  posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, stdout_path.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
  const auto start = std::chrono::steady_clock::now();
  pid_t pid = 0;
  const int spawn_error = posix_spawnp(&pid, argv[0], &actions, nullptr, argv.data(), environ);
  posix_spawn_file_actions_destroy(&actions);
  if (spawn_error != 0) return -1;
  int status = 0;
  waitpid(pid, &status, 0);
  const std::chrono::duration<double> elapsed = std::chrono::steady_clock::now() - start;
  if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) return -1;
  return elapsed.count();
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 2) {
    std::fprintf(stderr, "usage: kalvo_bench <path to kalvo> [size in MB]\n");
    return 2;
  }
  const std::string kalvo = fs::absolute(argv[1]).string();
  const std::size_t megabytes = argc > 2 ? std::strtoul(argv[2], nullptr, 10) : 100;
  std::string pattern = (fs::temp_directory_path() / "kalvo-bench-XXXXXX").string();
  if (mkdtemp(pattern.data()) == nullptr) {
    std::perror("kalvo_bench: mkdtemp");
    return 1;
  }
  const fs::path dir = pattern;
  WriteSampleText(dir / "0TEXt.doc", megabytes * 1000 * 1000);
  const double input_mb = static_cast<double>(fs::file_size(dir / "0TEXt.doc")) / 1e6;

  // Best of five, the two programs taking turns on the same cached input.
  double kalvo_best = 1e9;
  double iconv_best = 1e9;
  bool failed = false;
  for (int round = 0; round < 5 && !failed; ++round) {
    const double kalvo_time = TimeRun({kalvo}, dir, "/dev/null");
    const double iconv_time = TimeRun({"iconv", "-c", "-f", "CP866", "-t", "CP1251", "0TEXt.doc"}, dir, dir / "iconv.txt");
    failed = kalvo_time < 0 || iconv_time < 0;
    kalvo_best = std::min(kalvo_best, kalvo_time);
    iconv_best = std::min(iconv_best, iconv_time);
  }
  const bool output_complete = !failed && fs::file_size(dir / "0text.txt") == fs::file_size(dir / "0TEXt.doc");
  fs::remove_all(dir);
  if (failed || !output_complete) {
    std::fprintf(stderr, "kalvo_bench: a run failed\n");
    return 1;
  }
  std::printf("input             %8.1f MB\n", input_mb);
  std::printf("kalvo             %8.3f s  %7.0f MB/s\n", kalvo_best, input_mb / kalvo_best);
  std::printf("iconv CP866>1251  %8.3f s  %7.0f MB/s\n", iconv_best, input_mb / iconv_best);
  std::printf("iconv / kalvo     %8.2f  (above 1: kalvo is faster)\n", iconv_best / kalvo_best);
  return 0;
}
