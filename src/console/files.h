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
  bool aside_ = false;    // report files set aside: nothing opened, nothing written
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

// Writes a whole document (bytes as they are) beside `path` first, on the
// disk, and gives it the name only when it is whole. With `only_new` the
// name is taken only when nothing has it (false then, with nothing written,
// when something does: a dangling link too); else the document takes the
// place of what has the name, as ReplaceFileWhole. A write that fails
// leaves no part of the document and what had the name as it was, and
// raises FatalError naming the file.
bool WriteWholeFile(const std::string& path, std::string_view bytes, bool only_new);

// Reads a whole regular file. Raises FatalError when it cannot be opened or
// read, or is not a regular file.
std::string ReadFileBytes(const std::string& path);

// A file with a whole document that does not have its name yet, in the
// directory of `path`, the file it stands for: a file without a name
// (O_TMPFILE) where it is asked for and the file system has them, else a
// hidden temporary ".orvel-XXXXXX" with the ending of `path` and the mode a
// new file gets. Until it is named, nobody sees part of it, and destroying
// it leaves nothing. Raises FatalError naming `path` with the system's
// reason when it cannot be written.
class StagedFile {
 public:
  enum Kind { kUnnamed, kHiddenTemporary };
  StagedFile(const std::string& path, std::string_view bytes, Kind kind);
  ~StagedFile();
  StagedFile(const StagedFile&) = delete;
  StagedFile& operator=(const StagedFile&) = delete;

  // Waits until the document is on the disk: 0 or the reason.
  int Sync();
  // Gives the file the name `path` when nothing has it: 0, EEXIST when
  // something is in the way, or the reason it cannot be named.
  int NameIfFree(const std::string& path);
  // Gives the file the name `path`, replacing what has it (a hidden
  // temporary only): 0 or the reason.
  int Replace(const std::string& path);

 private:
  void Discard();
  [[noreturn]] void Fail(const std::string& name, int error);

  int fd_ = -1;
  std::string temp_;  // the temporary's name; empty for an unnamed file
};

// Writes a whole document to `path` so that it is there whole or not at
// all: put beside it first, on the disk, and then in its place, replacing
// the file there (a regular file, or a link, which is replaced itself and
// never written through). A character device (/dev/null) is written
// directly. Raises FatalError naming
// `path` with the reason when something else is in the way (a directory, a
// FIFO) or it cannot be written; nothing of the document is left then, and
// what had the name keeps it.
void ReplaceFileWhole(const std::string& path, std::string_view bytes);

// While report files are set aside, a ReportFile opens nothing and its lines
// go nowhere: charts are computed as the dialogue computes them (an import)
// without a line in the report and log files.
void SetReportFilesAside(bool aside);

}  // namespace orvel
