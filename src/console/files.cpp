// Report files through the operating system's own calls: a line is kept
// until it ends and then handed over in one piece, so that a failure can be
// undone, and a file is opened without waiting, so that a FIFO or a device
// in its place cannot hold the program.
#include "console/files.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "console/fatal.h"

namespace orvel {

namespace {

[[noreturn]] void Fail(const std::string& path, int error) { throw FatalError(path, std::strerror(error)); }

constexpr const char* kNotAFile = "not a regular file";

struct OpenedFile {
  int fd = -1;
  bool regular = false;
};

// Opens path without blocking (a FIFO with no reader would otherwise wait
// for one for ever) and keeps it only when it is a regular file, or a
// character device where `devices_too` (/dev/null as a report file). The
// descriptor is made blocking again for the writes and reads that follow.
OpenedFile OpenChecked(const std::string& path, int flags, bool devices_too) {
  const int fd = ::open(path.c_str(), flags | O_NONBLOCK | O_CLOEXEC, 0666);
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
  return {fd, S_ISREG(st.st_mode)};
}

}  // namespace

ReportFile::ReportFile(std::string path, FileMode mode) : path_(std::move(path)) {
  const int flags = O_WRONLY | O_CREAT | (mode == FileMode::kAppend ? O_APPEND : O_TRUNC);
  const OpenedFile file = OpenChecked(path_, flags, true);
  fd_ = file.fd;
  regular_ = file.regular;
}

ReportFile::~ReportFile() {
  if (fd_ >= 0) ::close(fd_);
}

void ReportFile::Close() {
  if (fd_ < 0) throw FatalError(path_, "file is closed");
  // A line left unfinished is still written, in one piece.
  if (!line_.empty()) WriteLine();
  const int fd = fd_;
  fd_ = -1;
  if (::close(fd) != 0) Fail(path_, errno);
}

void ReportFile::Put(std::string_view cp866) {
  if (fd_ < 0) throw FatalError(path_, "file is closed");
  line_ += cp866;
}

void ReportFile::EndLine() {
  if (fd_ < 0) throw FatalError(path_, "file is closed");
  line_ += "\r\n";
  WriteLine();
}

void ReportFile::WriteLine() {
  // Where the line begins: the end of the file, where an appended line goes.
  off_t start = -1;
  if (regular_) start = ::lseek(fd_, 0, SEEK_END);
  std::string_view rest = line_;
  while (!rest.empty()) {
    const ssize_t n = ::write(fd_, rest.data(), rest.size());
    if (n > 0) {
      rest.remove_prefix(static_cast<std::size_t>(n));
      continue;
    }
    if (n < 0 && errno == EINTR) continue;
    // A short write is followed by the call that names the reason (a full
    // disk, the file size limit); what went out of the line is taken back.
    const int error = n < 0 ? errno : ENOSPC;
    line_.clear();
    if (start >= 0 && ::ftruncate(fd_, start) != 0) {
      throw FatalError(path_, std::string(std::strerror(error)) + "; not cut back: " + std::strerror(errno));
    }
    Fail(path_, error);
  }
  line_.clear();
}

bool WriteWholeFile(const std::string& path, std::string_view bytes, bool only_new) {
  const int flags = O_WRONLY | O_CREAT | (only_new ? O_EXCL : O_TRUNC);
  if (only_new) {
    struct stat st {};
    if (::lstat(path.c_str(), &st) == 0) return false;
  }
  OpenedFile file;
  try {
    file = OpenChecked(path, flags, true);
  } catch (const FatalError& e) {
    // Another program took the name since it was looked at.
    if (only_new && e.reason() == std::strerror(EEXIST)) return false;
    throw;
  }
  while (!bytes.empty()) {
    const ssize_t n = ::write(file.fd, bytes.data(), bytes.size());
    if (n > 0) {
      bytes.remove_prefix(static_cast<std::size_t>(n));
      continue;
    }
    if (n < 0 && errno == EINTR) continue;
    const int error = n < 0 ? errno : ENOSPC;
    ::close(file.fd);
    if (file.regular) ::unlink(path.c_str());
    Fail(path, error);
  }
  if (::close(file.fd) != 0) {
    const int error = errno;
    if (file.regular) ::unlink(path.c_str());
    Fail(path, error);
  }
  return true;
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

}  // namespace orvel
