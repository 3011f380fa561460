// Report files through the operating system's own calls: a line is kept
// until it ends and then handed over in one piece, so that a failure can be
// undone, and a file is opened without waiting, so that a FIFO or a device
// in its place cannot hold the program. Several processes append to the
// same files: each holds the file's flock for its block and appends with
// O_APPEND, so a block lands after everything before it, and a failed line
// is cut back under the lock, when its bytes are still the file's last.
#include "console/files.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <vector>

#include "console/fatal.h"
#include "text/messages.h"

namespace orvel {

namespace {

[[noreturn]] void Fail(const std::string& path, int error) { throw FatalError(path, std::strerror(error)); }

constexpr const char* kNotAFile = N_("not a regular file");

struct OpenedFile {
  int fd = -1;
  struct stat st {};
};

// Opens path without blocking (a FIFO with no reader would otherwise wait
// for one for ever) and keeps it only when it is a regular file, or a
// character device where `devices_too` (/dev/null as a report file). The
// descriptor is made blocking again for the writes and reads that follow.
OpenedFile OpenChecked(const std::string& path, int flags, bool devices_too) {
  int fd = ::open(path.c_str(), flags | O_NONBLOCK | O_CLOEXEC, 0666);
  // Read access is asked for where it helps (a report file's last line); a
  // file that may only be written is still taken.
  if (fd < 0 && errno == EACCES && (flags & O_ACCMODE) == O_RDWR)
    fd = ::open(path.c_str(), (flags & ~O_ACCMODE) | O_WRONLY | O_NONBLOCK | O_CLOEXEC, 0666);
  if (fd < 0) {
    const int error = errno;
    // A FIFO without a reader, or a socket, refuses a non-blocking open for
    // writing with ENXIO; it is named for what it is.
    struct stat st {};
    if (error == ENXIO && ::stat(path.c_str(), &st) == 0 && (S_ISFIFO(st.st_mode) || S_ISSOCK(st.st_mode)))
      throw FatalError(path, kNotAFile);
    Fail(path, error);
  }
  struct stat st {};
  if (::fstat(fd, &st) != 0) {
    const int error = errno;
    ::close(fd);
    Fail(path, error);
  }
  if (!S_ISREG(st.st_mode) && !(devices_too && S_ISCHR(st.st_mode))) {
    ::close(fd);
    throw FatalError(path, kNotAFile);
  }
  const int status = ::fcntl(fd, F_GETFL);
  if (status < 0 || ::fcntl(fd, F_SETFL, status & ~O_NONBLOCK) != 0) {
    const int error = errno;
    ::close(fd);
    Fail(path, error);
  }
  return {fd, st};
}

// The files this process holds locked, by device and inode. A second name
// for a file already locked here (0ZV.PRN made a link to 0KM.PRN) must not
// wait for the lock this process holds itself. A forked child holds none of
// them as its own.
std::vector<std::pair<std::uint64_t, std::uint64_t>>& HeldLocks() {
  static std::vector<std::pair<std::uint64_t, std::uint64_t>> held;
  static pid_t holder = ::getpid();
  if (holder != ::getpid()) {
    held.clear();
    holder = ::getpid();
  }
  return held;
}

// The end of the file's last line, when it has none: a run that was killed
// in the middle of a line left it so. A last LF counts as an end.
std::string EndOfCutOffLine(int fd, off_t size) {
  char last = '\n';
  if (size == 0 || ::pread(fd, &last, 1, size - 1) != 1 || last == '\n') return "";
  return last == '\r' ? "\n" : "\r\n";
}

}  // namespace

namespace {
bool report_files_aside = false;
}  // namespace

void SetReportFilesAside(bool aside) { report_files_aside = aside; }

ReportFile::ReportFile(std::string path, FileMode mode) : path_(std::move(path)), aside_(report_files_aside) {
  if (aside_) return;
  const int flags = O_CREAT | (mode == FileMode::kAppend ? O_APPEND : O_TRUNC);
  const OpenedFile file = OpenChecked(path_, O_RDWR | flags, true);
  fd_ = file.fd;
  regular_ = S_ISREG(file.st.st_mode);
  if (!regular_) return;
  id_ = {file.st.st_dev, file.st.st_ino};
  auto& held = HeldLocks();
  if (std::find(held.begin(), held.end(), id_) == held.end()) {
    while (::flock(fd_, LOCK_EX) != 0) {
      if (errno == EINTR) continue;
      const int error = errno;
      Release();
      Fail(path_, error);
    }
    locked_ = true;
    held.push_back(id_);
  }
  // Under the lock the end of the file stays where it is until this block
  // is written.
  struct stat now {};
  if (mode == FileMode::kAppend && ::fstat(fd_, &now) == 0) {
    line_ = EndOfCutOffLine(fd_, now.st_size);
    line_start_ = line_.size();
  }
}

ReportFile::~ReportFile() { Release(); }

void ReportFile::Release() {
  if (locked_) {
    auto& held = HeldLocks();
    held.erase(std::find(held.begin(), held.end(), id_));
    locked_ = false;
  }
  // Closing the descriptor gives up the lock.
  if (fd_ >= 0) ::close(fd_);
  fd_ = -1;
}

void ReportFile::Close() {
  if (aside_) return;
  if (fd_ < 0) throw FatalError(path_, N_("file is closed"));
  // A line left unfinished is still written, in one piece.
  if (line_.size() > line_start_) WriteLine();
  const int fd = fd_;
  fd_ = -1;
  Release();
  if (::close(fd) != 0) Fail(path_, errno);
}

void ReportFile::Put(std::string_view cp866) {
  if (aside_) return;
  if (fd_ < 0) throw FatalError(path_, N_("file is closed"));
  line_ += cp866;
}

void ReportFile::EndLine() {
  if (aside_) return;
  if (fd_ < 0) throw FatalError(path_, N_("file is closed"));
  line_ += "\r\n";
  WriteLine();
}

int WriteAll(int fd, std::string_view bytes, std::size_t* written) {
  const std::size_t size = bytes.size();
  int error = 0;
  while (!bytes.empty()) {
    const ssize_t n = ::write(fd, bytes.data(), bytes.size());
    if (n > 0) {
      bytes.remove_prefix(static_cast<std::size_t>(n));
    } else if (n < 0 && errno == EINTR) {
      continue;
    } else {
      // A short write is followed by the call that names the reason (a
      // full disk, the file size limit).
      error = n < 0 ? errno : ENOSPC;
      break;
    }
  }
  if (written != nullptr) *written = size - bytes.size();
  return error;
}

void ReportFile::WriteLine() {
  std::size_t written = 0;
  const int error = WriteAll(fd_, line_, &written);
  line_.clear();
  line_start_ = 0;
  // What went out of a line that did not go out whole is taken back.
  if (error != 0) CutBack(written, error);
}

void ReportFile::CutBack(std::size_t written, int error) {
  if (!regular_ || written == 0) Fail(path_, error);
  // The line's bytes end where this descriptor's offset stands after the
  // appends. They are cut away only while they are the file's last bytes,
  // so the file never grows and no line of another writer is touched.
  const off_t end = ::lseek(fd_, 0, SEEK_CUR);
  struct stat st {};
  const char* why = nullptr;
  if (end < 0 || ::fstat(fd_, &st) != 0) {
    why = std::strerror(errno);
  } else if (st.st_size != end || end < static_cast<off_t>(written)) {
    why = Tr("another process wrote after it");
  } else if (::ftruncate(fd_, end - static_cast<off_t>(written)) != 0) {
    why = std::strerror(errno);
  }
  if (why != nullptr) throw FatalError(path_, Printed(Tr("%s; not cut back: %s"), std::strerror(error), why));
  Fail(path_, error);
}

std::string ReadFileBytes(const std::string& path) {
  const int fd = OpenChecked(path, O_RDONLY, false).fd;
  std::string bytes;
  char buf[65536];
  for (;;) {
    const ssize_t n = ::read(fd, buf, sizeof buf);
    if (n > 0) {
      bytes.append(buf, static_cast<std::size_t>(n));
      continue;
    }
    if (n == 0) break;
    if (errno == EINTR) continue;
    const int error = errno;
    ::close(fd);
    Fail(path, error);
  }
  ::close(fd);
  return bytes;
}

namespace {

// The directory of a path ("." for a bare name) and the ending of its name
// (".pdf"; "" when it has none).
std::string DirectoryOf(const std::string& path) {
  const std::size_t slash = path.rfind('/');
  return slash == std::string::npos ? "." : slash == 0 ? "/" : path.substr(0, slash);
}
std::string EndingOf(const std::string& path) {
  const std::size_t slash = path.rfind('/'), dot = path.rfind('.');
  return dot != std::string::npos && (slash == std::string::npos || dot > slash) ? path.substr(dot) : "";
}

}  // namespace

StagedFile::StagedFile(const std::string& path, std::string_view bytes, Kind kind) {
  const std::string dir = DirectoryOf(path);
  const std::string suffix = EndingOf(path);
  if (kind == kUnnamed) fd_ = ::open(dir.c_str(), O_TMPFILE | O_WRONLY | O_CLOEXEC, 0666);
  if (fd_ < 0) {
    // No unnamed files here (or a name is to be given by rename): a hidden
    // temporary, with the mode a new file gets.
    temp_ = dir + "/.orvel-XXXXXX" + suffix;
    fd_ = ::mkostemps(temp_.data(), static_cast<int>(suffix.size()), O_CLOEXEC);
    if (fd_ < 0) {
      temp_.clear();
      Fail(path, errno);
    }
    const mode_t mask = ::umask(0);
    ::umask(mask);
    ::fchmod(fd_, 0666 & ~mask);
  }
  if (const int error = WriteAll(fd_, bytes)) Fail(path, error);
}

StagedFile::~StagedFile() { Discard(); }

int StagedFile::Sync() {
  while (::fsync(fd_) != 0) {
    if (errno != EINTR) return errno;
  }
  return 0;
}

int StagedFile::NameIfFree(const std::string& path) {
  if (temp_.empty()) {
    const std::string self = "/proc/self/fd/" + std::to_string(fd_);
    return ::linkat(AT_FDCWD, self.c_str(), AT_FDCWD, path.c_str(), AT_SYMLINK_FOLLOW) == 0 ? 0 : errno;
  }
  if (::link(temp_.c_str(), path.c_str()) != 0) return errno;
  return 0;
}

int StagedFile::Replace(const std::string& path) {
  if (::rename(temp_.c_str(), path.c_str()) != 0) return errno;
  temp_.clear();
  return 0;
}

void StagedFile::Discard() {
  if (!temp_.empty()) ::unlink(temp_.c_str());
  if (fd_ >= 0) ::close(fd_);
  temp_.clear();
  fd_ = -1;
}

void StagedFile::Fail(const std::string& name, int error) {
  Discard();
  throw FatalError(name, std::strerror(error));
}

namespace {

// A document written straight into a character device (/dev/null).
void WriteIntoDevice(const std::string& path, std::string_view bytes) {
  OpenedFile file = OpenChecked(path, O_WRONLY, true);
  if (const int error = WriteAll(file.fd, bytes)) {
    ::close(file.fd);
    Fail(path, error);
  }
  if (::close(file.fd) != 0) Fail(path, errno);
}

}  // namespace

bool WriteWholeFile(const std::string& path, std::string_view bytes, bool only_new) {
  if (!only_new) {
    ReplaceFileWhole(path, bytes);
    return true;
  }
  struct stat st {};
  if (::lstat(path.c_str(), &st) == 0) return false;
  StagedFile file(path, bytes, StagedFile::kUnnamed);
  if (const int error = file.Sync()) Fail(path, error);
  const int error = file.NameIfFree(path);
  if (error == EEXIST) return false;  // another program took the name since it was looked at
  if (error != 0) Fail(path, error);
  return true;
}

void ReplaceFileWhole(const std::string& path, std::string_view bytes) {
  // What has the name is looked at itself: a link is replaced, never
  // followed.
  struct stat st {};
  if (::lstat(path.c_str(), &st) == 0 && !S_ISREG(st.st_mode) && !S_ISLNK(st.st_mode)) {
    if (S_ISCHR(st.st_mode)) return WriteIntoDevice(path, bytes);
    throw FatalError(path, S_ISDIR(st.st_mode) ? std::strerror(EISDIR) : kNotAFile);
  }
  StagedFile file(path, bytes, StagedFile::kHiddenTemporary);
  if (const int error = file.Sync()) throw FatalError(path, std::strerror(error));
  if (const int error = file.Replace(path)) throw FatalError(path, std::strerror(error));
}

}  // namespace orvel
