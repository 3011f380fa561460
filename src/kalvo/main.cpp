// kalvo: re-encodes "0TEXt.doc" (code page 866) in the current directory to
// "0text.txt" (code page 1251), lines ended by CR LF. No arguments (--help
// and --version aside; anything else is refused with the usage, status 2),
// no console output unless something fails; then the file and the reason go
// to stderr and the exit status is 1. The output is created (or truncated)
// only once the input is open and its first block has been read, so an
// input that cannot be read leaves an earlier output as it was, and an
// output that is the input itself is refused; a partly written output stays.
#include <sys/stat.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <string>
#include <string_view>
#include <vector>

#include "kalvo/recode.h"

namespace {

constexpr const char* kInputName = "0TEXt.doc";
constexpr const char* kOutputName = "0text.txt";
constexpr const char* kUsage =
    "usage: kalvo [--help | --version]\n"
    "Re-encodes 0TEXt.doc (code page 866) in the working directory to 0text.txt\n"
    "(code page 1251), every line ended by CR LF.\n";

int Fail(const char* file_name, int error) {
  std::fprintf(stderr, "kalvo: %s: %s\n", file_name, std::strerror(error));
  return 1;
}

// True when the output name is the input file itself (a link to it, or the
// same name on a file system that ignores case): writing it would wipe the
// text before it is read.
bool SameFileAsInput(std::FILE* in) {
  struct stat input {}, output {};
  return fstat(fileno(in), &input) == 0 && stat(kOutputName, &output) == 0 && input.st_dev == output.st_dev &&
         input.st_ino == output.st_ino;
}

bool WriteAll(std::FILE* out, const std::string& bytes) {
  return std::fwrite(bytes.data(), 1, bytes.size(), out) == bytes.size();
}

}  // namespace

int main(int argc, char** argv) {
  if (argc > 1) {
    const std::string_view arg = argv[1];
    if (argc == 2 && arg == "--help") {
      std::fputs(kUsage, stdout);
      return 0;
    }
    if (argc == 2 && arg == "--version") {
      std::puts("kalvo " KALVO_VERSION);
      return 0;
    }
    std::fprintf(stderr, "kalvo: unknown argument %s\n%s", argv[1], kUsage);
    return 2;
  }

  std::FILE* in = std::fopen(kInputName, "rb");
  if (in == nullptr) return Fail(kInputName, errno);
  std::FILE* out = nullptr;

  kalvo::LineRecoder recoder;
  std::vector<char> block(kalvo::kReadBlockBytes);
  std::string converted;
  converted.reserve(2 * block.size() + 3);
  for (;;) {
    const std::size_t got = std::fread(block.data(), 1, block.size(), in);
    const bool input_failed = got < block.size() && std::ferror(in);
    const int read_error = errno;
    if (out == nullptr) {
      if (input_failed) return Fail(kInputName, read_error);
      if (SameFileAsInput(in)) {
        std::fprintf(stderr, "kalvo: %s: is the input %s itself; nothing written\n", kOutputName, kInputName);
        return 1;
      }
      out = std::fopen(kOutputName, "wb");
      if (out == nullptr) return Fail(kOutputName, errno);
    }
    converted.clear();
    recoder.Feed({block.data(), got}, converted);
    if (!WriteAll(out, converted)) return Fail(kOutputName, errno);
    if (input_failed) return Fail(kInputName, read_error);
    if (got < block.size()) break;
  }
  converted.clear();
  recoder.Finish(converted);
  if (!WriteAll(out, converted)) return Fail(kOutputName, errno);
  // Buffered bytes reach the disk only here: a full disk may show up first
  // at the close.
  if (std::fclose(out) != 0) return Fail(kOutputName, errno);
  std::fclose(in);
  return 0;
}
