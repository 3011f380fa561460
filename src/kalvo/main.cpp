// kalvo [INPUT [OUTPUT]]: re-encodes INPUT (code page 866) to OUTPUT (code
// page 1251), lines ended by CR LF. Without arguments INPUT is "0TEXt.doc"
// and OUTPUT "0text.txt" in the current directory; with INPUT alone OUTPUT
// is INPUT's name with ".txt" in the place of its ending, beside it (0KM.PRN
// gives 0KM.txt). --help and --version stand alone; "--" ends the options,
// so that a name may begin with "-"; anything else is refused with the
// usage, status 2. No console output unless something fails; then the file
// and the reason go to stderr and the exit status is 1.
//
// The output is written into a file of its own beside OUTPUT (one without a
// name where the file system has them, O_TMPFILE, else a hidden temporary)
// and takes OUTPUT's place only when the whole input has been read and
// converted, the input did not change meanwhile (its size and modification
// time before and after), and the text is on the disk (fsync). A run that
// fails, or is stopped at any moment, leaves an earlier output as it was;
// two runs at once leave the whole output of one. An output name that is
// the input itself is refused. A symbolic link named OUTPUT has its target
// replaced; a device or a FIFO there is written straight.
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "kalvo/recode.h"

namespace {

namespace fs = std::filesystem;

constexpr const char* kDefaultInput = "0TEXt.doc";
constexpr const char* kDefaultOutput = "0text.txt";
constexpr const char* kUsage =
    "usage: kalvo [INPUT [OUTPUT]]\n"
    "       kalvo --help | --version\n"
    "Re-encodes INPUT (code page 866) to OUTPUT (code page 1251), every line ended\n"
    "by CR LF. Without arguments INPUT is 0TEXt.doc and OUTPUT 0text.txt in the\n"
    "working directory; OUTPUT is by default INPUT's name ending in .txt, beside it.\n";

// The files of the run, as given.
std::string input_name = kDefaultInput;
std::string output_name = kDefaultOutput;

int Fail(const char* file_name, int error) {
  std::fprintf(stderr, "kalvo: %s: %s\n", file_name, std::strerror(error));
  return 1;
}

// True when the output name is the input file itself (a link to it, or the
// same name on a file system that ignores case).
bool SameFileAsInput(int in) {
  struct stat input {}, output {};
  return fstat(in, &input) == 0 && stat(output_name.c_str(), &output) == 0 && input.st_dev == output.st_dev &&
         input.st_ino == output.st_ino;
}

bool Unchanged(const struct stat& before, const struct stat& after) {
  return before.st_size == after.st_size && before.st_mtim.tv_sec == after.st_mtim.tv_sec &&
         before.st_mtim.tv_nsec == after.st_mtim.tv_nsec;
}

// 0, or the reason the bytes could not all be written.
int WriteAll(int fd, std::string_view bytes) {
  while (!bytes.empty()) {
    const ssize_t n = write(fd, bytes.data(), bytes.size());
    if (n > 0) {
      bytes.remove_prefix(static_cast<std::size_t>(n));
    } else if (n == 0 || errno != EINTR) {
      return n == 0 ? ENOSPC : errno;
    }
  }
  return 0;
}

// Reads up to `size` bytes; fewer only at the end of the input. -1 with
// errno when reading fails.
ssize_t ReadBlock(int fd, char* buf, std::size_t size) {
  std::size_t got = 0;
  while (got < size) {
    const ssize_t n = read(fd, buf + got, size - got);
    if (n == 0) break;
    if (n < 0) {
      if (errno == EINTR) continue;
      return -1;
    }
    got += static_cast<std::size_t>(n);
  }
  return static_cast<ssize_t>(got);
}

// Where the converted text goes until it takes the output's place.
class Output {
 public:
  ~Output() { Discard(); }

  // 0, or why the output cannot be made.
  int Open() {
    // A symbolic link keeps leading where it leads: its target is replaced.
    std::error_code error;
    target_ = output_name;
    if (fs::is_symlink(target_, error)) {
      const fs::path resolved = fs::weakly_canonical(target_, error);
      if (!error) target_ = resolved.string();
    }
    struct stat st {};
    const bool exists = stat(target_.c_str(), &st) == 0;
    if (exists && S_ISDIR(st.st_mode)) return EISDIR;
    if (exists && !S_ISREG(st.st_mode)) {
      // A device or a FIFO has no place to be taken: written straight.
      fd_ = open(target_.c_str(), O_WRONLY | O_TRUNC | O_CLOEXEC);
      return fd_ < 0 ? errno : 0;
    }
    replaces_ = true;
    const std::size_t slash = target_.rfind('/');
    directory_ = slash == std::string::npos ? "." : slash == 0 ? "/" : target_.substr(0, slash);
    hidden_ = "/." + (slash == std::string::npos ? target_ : target_.substr(slash + 1)) + ".";
    fd_ = open(directory_.c_str(), O_TMPFILE | O_WRONLY | O_CLOEXEC, 0666);
    if (fd_ < 0) {
      temp_ = directory_ + hidden_ + "XXXXXX";
      fd_ = mkostemp(temp_.data(), O_CLOEXEC);
      if (fd_ < 0) {
        temp_.clear();
        return errno;
      }
    }
    // The new text keeps the permissions of the one it replaces.
    const mode_t mask = umask(0);
    umask(mask);
    if (fchmod(fd_, exists ? st.st_mode & 07777 : 0666 & ~mask) != 0) return errno;
    return 0;
  }

  int fd() const { return fd_; }

  // Puts the finished text in the output's place: 0, or why it failed.
  int Commit() {
    if (!replaces_) {
      const int fd = fd_;
      fd_ = -1;
      return close(fd) == 0 ? 0 : errno;
    }
    if (fsync(fd_) != 0) return errno;
    if (temp_.empty()) {
      // An unnamed file is named first (link() never replaces), then renamed.
      const std::string self = "/proc/self/fd/" + std::to_string(fd_);
      for (int n = 0;; ++n) {
        std::string name = directory_ + hidden_ + std::to_string(getpid()) + "." + std::to_string(n);
        if (linkat(AT_FDCWD, self.c_str(), AT_FDCWD, name.c_str(), AT_SYMLINK_FOLLOW) == 0) {
          temp_ = std::move(name);
          break;
        }
        if (errno != EEXIST) return errno;
      }
    }
    if (rename(temp_.c_str(), target_.c_str()) != 0) return errno;
    temp_.clear();
    // The new name on the disk too.
    const int dir = open(directory_.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (dir >= 0) {
      fsync(dir);
      close(dir);
    }
    return 0;
  }

 private:
  void Discard() {
    if (!temp_.empty()) unlink(temp_.c_str());
    if (fd_ >= 0) close(fd_);
    fd_ = -1;
  }

  std::string target_;     // the file the text is for
  std::string directory_;  // where it lies
  std::string hidden_;     // "/.NAME." of its temporaries in the directory
  std::string temp_;       // the named temporary, while there is one
  int fd_ = -1;
  bool replaces_ = false;  // false: a device or FIFO written straight
};

// The names of the command line: 0, or the exit status of a run that ends
// here (--help, --version, a wrong argument).
int Arguments(int argc, char** argv) {
  std::vector<std::string> names;
  bool options = true;
  for (int i = 1; i < argc; ++i) {
    const std::string_view arg = argv[i];
    if (options && arg == "--") {
      options = false;
      continue;
    }
    if (options && (arg == "--help" || arg == "--version")) {
      if (argc != 2) {
        std::fprintf(stderr, "kalvo: %s stands alone\n%s", argv[i], kUsage);
        return 2;
      }
      if (arg == "--help") {
        std::fputs(kUsage, stdout);
      } else {
        std::puts("kalvo " KALVO_VERSION);
      }
      return -1;
    }
    if (options && arg.size() > 1 && arg[0] == '-') {
      std::fprintf(stderr, "kalvo: unknown option %s\n%s", argv[i], kUsage);
      return 2;
    }
    if (names.size() == 2) {
      std::fprintf(stderr, "kalvo: one input and one output at most: %s\n%s", argv[i], kUsage);
      return 2;
    }
    names.emplace_back(arg);
  }
  if (!names.empty()) {
    input_name = names[0];
    output_name = names.size() == 2 ? names[1] : fs::path(names[0]).replace_extension(".txt").string();
  }
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  if (const int status = Arguments(argc, argv)) return status < 0 ? 0 : status;
  // Past the file size limit a write fails (EFBIG) and is reported, rather
  // than ending the program.
  std::signal(SIGXFSZ, SIG_IGN);

  const int in = open(input_name.c_str(), O_RDONLY | O_CLOEXEC);
  if (in < 0) return Fail(input_name.c_str(), errno);
  struct stat before {};
  if (fstat(in, &before) != 0) return Fail(input_name.c_str(), errno);
  Output out;
  bool opened = false;

  kalvo::LineRecoder recoder;
  std::vector<char> block(kalvo::kReadBlockBytes);
  std::string converted;
  converted.reserve(2 * block.size() + 3);
  off_t total = 0;
  for (;;) {
    const ssize_t got = ReadBlock(in, block.data(), block.size());
    if (got < 0) return Fail(input_name.c_str(), errno);
    if (!opened) {
      if (SameFileAsInput(in)) {
        std::fprintf(stderr, "kalvo: %s: is the input %s itself; nothing written\n", output_name.c_str(), input_name.c_str());
        return 1;
      }
      if (const int error = out.Open()) return Fail(output_name.c_str(), error);
      opened = true;
    }
    total += got;
    converted.clear();
    recoder.Feed({block.data(), static_cast<std::size_t>(got)}, converted);
    if (const int error = WriteAll(out.fd(), converted)) return Fail(output_name.c_str(), error);
    if (static_cast<std::size_t>(got) < block.size()) break;
  }
  converted.clear();
  recoder.Finish(converted);
  if (const int error = WriteAll(out.fd(), converted)) return Fail(output_name.c_str(), error);

  // The text read must be the file as it stood from start to end.
  struct stat after {};
  if (fstat(in, &after) != 0) return Fail(input_name.c_str(), errno);
  if (S_ISREG(before.st_mode) && (!Unchanged(before, after) || total != after.st_size)) {
    std::fprintf(stderr, "kalvo: %s: changed while being read\n", input_name.c_str());
    return 1;
  }
  if (const int error = out.Commit()) return Fail(output_name.c_str(), error);
  close(in);
  return 0;
}
