// Report and log files: CP866 lines ended by CR LF, opened and closed per
// block. Several orvel processes may share a working directory: each block
// reaches its file in one piece. Every failure raises FatalError naming the
// file.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <utility>

#include "console/printer.h"

namespace orvel {

enum class FileMode { kAppend, kCreate };

// An open report file with its own Printer. From opening to closing the
// file is locked (an advisory lock that every orvel process takes), so the
// lines written in between are one block that no other process's lines
// break into; a block is appended after a last line that a killed run left
// without its CR LF only once that line has been ended.
// A line is written whole when it ends, or not at all: when the system takes
// only part of it (a full disk, the file size limit), the part is cut away
// again and FatalError is raised. Lines finished before a failure stay, and
// nothing another process wrote is ever removed. Only a regular file, or a
// character device such as /dev/null, is taken; the opening never waits for
// a reader (a FIFO in the file's place is refused).
class ReportFile : private TextSink {
 public:
  ReportFile(std::string path, FileMode mode);
  ~ReportFile();
  ReportFile(const ReportFile&) = delete;
  ReportFile& operator=(const ReportFile&) = delete;

  Printer& out() { return printer_; }
  // Writes an unfinished line and closes the file now, reporting a failed
  // write as FatalError.
  void Close();

 private:
  void Put(std::string_view cp866) override;
  void EndLine() override;
  int Column() const override { return static_cast<int>(line_.size() - line_start_); }
  void WriteLine();
  void CutBack(std::size_t written, int error);
  void Release();

  std::string path_;
  int fd_ = -1;
  bool regular_ = false;  // a device is neither locked nor cut back
  bool locked_ = false;   // this object holds the file's lock
  std::pair<std::uint64_t, std::uint64_t> id_{};  // device and inode
  std::string line_;      // the line being printed, not yet written
  std::size_t line_start_ = 0;  // where in line_ the line starts: after the end of a cut-off one
  Printer printer_{*this};
};

// Writes all of `bytes` to `fd`, again after an interruption: 0, or the
// reason it stopped (ENOSPC for a short write that gave none), with what
// went out in `written`.
int WriteAll(int fd, std::string_view bytes, std::size_t* written = nullptr);

// Writes a whole document (bytes as they are) to a regular file or a
// character device. With `only_new` the file is made only when no file of
// that name exists: false then, with nothing written, when one does. A
// failed write removes the file (a regular one) and raises FatalError
// naming it.
bool WriteWholeFile(const std::string& path, std::string_view bytes, bool only_new);

// Reads a whole regular file. Raises FatalError when it cannot be opened or
// read, or is not a regular file.
std::string ReadFileBytes(const std::string& path);

}  // namespace orvel
