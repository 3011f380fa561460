// The chart archive: an SQLite database (Debian's libsqlite3 through
// SQLiteCpp) of every chart with its answers. It is built as the module
// orvel-archive.so, which the program opens with dlopen when a chart is
// first archived or the archive is read, so that a start without a chart
// does not map libsqlite3; the tests link its code directly.
//
// The file is recognised by its application id and versioned by its user
// version (PRAGMA application_id, PRAGMA user_version): a file that is not
// an SQLite database, a database of another program and an archive of a
// newer schema are refused without a byte of them changed, and nothing in
// the archive's place or beside it is followed through a link. The file
// alone holds every chart: a chart is committed into it through SQLite's
// rollback journal, which is empty again once the chart is in, so a copy of
// the one file is a whole archive. Several orvel processes in one working
// directory each keep every chart, one transaction a chart (or one
// transaction for a whole batch of imported charts); the whole wait for
// another process is bounded.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "archive/chart_record.h"

namespace orvel::archive {

inline constexpr int kSchemaVersion = 4;
// "ORVL" in the database header.
inline constexpr int32_t kApplicationId = 0x4F52564C;

// How long an operation waits in all for another process that holds the
// archive.
inline constexpr int kWaitLimitSeconds = 10;

// A chart as stored: its number, and when the archive was found with a
// write-ahead log of an earlier orvel that could not be folded back into
// the file, why (the chart is committed all the same, in the log, and the
// next chart stored tries again).
struct StoredChart {
  int64_t number = 0;
  std::string log_not_folded;
};

// What became of one chart given to StoreNew.
struct StoreOutcome {
  enum class Kind { kStored, kAlreadyThere, kRefused };
  Kind kind = Kind::kStored;
  int64_t number = 0;   // kStored: its number; kAlreadyThere: the chart it is
  std::string reason;   // kRefused: the database's reason
  bool operator==(const StoreOutcome&) const = default;
};

// Two charts are of one birth when they are of the same person (the same
// name), the same moment (Julian days within a second) and the same place
// (latitudes and longitudes each within a minute of arc): a record written
// to a file and read back comes within these of the chart it was written
// from.
inline constexpr double kSameMomentDays = 1.0 / 86400;
inline constexpr double kSamePlaceDegrees = 1.0 / 60;

// An open archive. Every failure is raised as a std::exception whose what()
// is the reason in words an operator understands ("No space left on
// device", "another orvel (or another program) kept the archive locked for
// 10 s").
class ChartArchive {
 public:
  virtual ~ChartArchive() = default;
  // Stores a chart in one transaction. Raises only when the chart is not
  // in the archive.
  virtual StoredChart Store(const ChartRecord& chart) = 0;
  // Every chart, newest first.
  virtual std::vector<ChartSummary> List() = 0;
  virtual std::optional<ChartRecord> Load(int64_t number) = 0;
  // The second chart of a combination whose first chart is `number`.
  virtual std::optional<int64_t> SecondChartOf(int64_t number) = 0;
  // Stores, in one transaction and in their order, the charts whose birth
  // is not in the archive yet (nor in a chart before them in `charts`); the
  // others are left out as already there. A chart the database refuses is
  // left out with its reason and the rest are stored all the same; a fault
  // of the archive itself (a full disk, a lock held too long) stores none of
  // them and is raised.
  virtual std::vector<StoreOutcome> StoreNew(const std::vector<ChartRecord>& charts) = 0;
  // Every chart in the order of their numbers, read in one transaction.
  virtual std::vector<ChartRecord> LoadAll() = 0;
  // A consistent copy of the whole archive as it is now (SQLite's backup
  // API, while other processes go on storing): the bytes of one database
  // file without a log. Raises when there is no archive to copy.
  virtual std::string Copy() = 0;
};

enum class OpenFor { kReading, kWriting };

// Opens the archive at `path`: for writing it is made when missing; for
// reading a missing file is an empty archive and nothing is made. Raises
// the reason when the file cannot be opened or is not an archive this
// version can use. An archive opened for reading is written only to
// complete a chart that a killed orvel left half stored (SQLite's hot
// journal), which needs a user who may write the directory; a Store on it
// stores through the same connection where the file takes a write.
std::unique_ptr<ChartArchive> OpenChartArchive(const std::string& path, OpenFor mode);

// The module's entry point: OpenChartArchive under a name dlsym can find.
// Returns nullptr and says why instead of raising.
inline constexpr const char* kOpenArchiveSymbol = "orvel_open_chart_archive";
using OpenArchiveFunction = ChartArchive* (*)(const char* path, bool for_writing, std::string* why);

}  // namespace orvel::archive

extern "C" __attribute__((visibility("default"))) orvel::archive::ChartArchive* orvel_open_chart_archive(
    const char* path, bool for_writing, std::string* why);
