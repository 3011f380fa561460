// Report and log files: CP866 lines ended by CR LF, opened and closed per
// block. Every failure raises FatalError naming the file.
#pragma once

#include <string>
#include <string_view>

#include "console/printer.h"

namespace orvel {

enum class FileMode { kAppend, kCreate };

// An open report file with its own Printer. A line is written whole when
// it ends, or not at all: when the system takes only part of it (a full
// disk, the file size limit), the file is cut back to where the line began
// and FatalError is raised. Lines finished before a failure stay. Only a
// regular file, or a character device such as /dev/null, is taken; the
// opening never waits (a FIFO in the file's place is refused).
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
  int Column() const override { return static_cast<int>(line_.size()); }
  void WriteLine();

  std::string path_;
  int fd_ = -1;
  bool regular_ = false;  // a device cannot be cut back
  std::string line_;      // the line being printed, not yet written
  Printer printer_{*this};
};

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
