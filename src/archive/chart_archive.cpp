// The archive over SQLite. A chart is one row of the table `chart`: its
// birth data, its place, what was computed (the cusps and longitudes as
// columns of their own, for plain SQL), its star hits and its answers as
// JSON arrays.
//
// Schema versions: 1 is the table up to `answers`; 2 adds the engine and
// the atlas place after it; 3 adds where an imported chart came from, and an
// index of the charts by their moment (the Julian day), which an import
// looks a birth up in; 4 the chart a return or a progression is made from.
// A file of an older version is brought to version 4 by the first chart
// stored in it, in that chart's transaction (ALTER TABLE adds each version's
// columns at the end, so that an old file and a new one have their columns
// in one order); until then it is read with the new columns' values of its
// charts: the classic engine, no atlas place, not imported, made from no
// other chart.
//
// One file: a chart is committed through SQLite's rollback journal
// (journal_mode TRUNCATE, synchronous FULL), so that once Store returns the
// chart is in charts.sqlite itself and the journal beside it is empty
// again; a power cut can cost the chart being stored, never the archive.
// The journal is emptied rather than removed: a file that keeps its name
// and its place costs each commit less than one made and removed, and much
// less than a write-ahead log folded back when the run ends
// (bench/archive_bench). An archive that an earlier orvel left in
// write-ahead logging is folded back into the one file by the next chart
// stored in it.
//
// Order of work when a chart is stored: the file in the archive's place is
// looked at with the system's own calls first (a link is never followed,
// and a file that is not ours is never handed to SQLite, which might
// otherwise roll a journal back into it); it is made when missing; one
// immediate transaction recognises the file again (another process may just
// have made it), makes the schema when the file is new, and writes the row.
// Other processes wait for it, all the waits of one operation together no
// longer than kWaitLimitSeconds.
#include "archive/chart_archive.h"

#include <fcntl.h>
#include <libintl.h>
#include <sqlite3.h>
#include <sys/stat.h>
#include <time.h>
#include <unistd.h>

#include <SQLiteCpp/SQLiteCpp.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <span>
#include <stdexcept>

#include "text/json_string.h"

namespace orvel::archive {

namespace {

// A reason in the operator's language, from the program's catalogue of
// messages (this module is opened by the program, which has chosen it).
const char* Tr(const char* english) __attribute__((format_arg(1)));
const char* Tr(const char* english) { return dgettext("orvel", english); }

using Clock = std::chrono::steady_clock;

// The columns that version 2 adds, in their order, as ALTER TABLE adds
// them to a version-1 file and as a new file is made with them.
constexpr std::array<const char*, 6> kVersion2Columns = {
    "ephemeris TEXT NOT NULL DEFAULT 'classic' CHECK (ephemeris IN ('classic', 'precise'))",
    "atlas_id INTEGER",
    "atlas_name TEXT",
    "atlas_region TEXT",
    "atlas_country TEXT",
    "zone_name TEXT"};
// What a version-1 file reads as in their place.
constexpr const char* kVersion2Defaults = "'classic', NULL, NULL, NULL, NULL, NULL";

// The columns of version 3 and what an older file reads as in their place.
constexpr std::array<const char*, 3> kVersion3Columns = {"source_file TEXT", "source_line INTEGER",
                                                         "source_country TEXT"};
constexpr const char* kVersion3Defaults = "NULL, NULL, NULL";
constexpr const char* kMomentIndex = "CREATE INDEX IF NOT EXISTS chart_by_moment ON chart (jd)";

// The columns that version 4 adds, likewise.
constexpr std::array<const char*, 3> kVersion4Columns = {
    "derived_from INTEGER REFERENCES chart (number)",
    "derivation TEXT CHECK (derivation IN ('solar return', 'lunar return', 'progressed'))",
    "derived_for TEXT"};
constexpr const char* kVersion4Defaults = "NULL, NULL, NULL";

// The columns each version after the first adds at the end of the table.
struct AddedColumns {
  int version;
  std::span<const char* const> columns;
  const char* defaults;  // what an older file reads as in their place
};
constexpr std::array<AddedColumns, 3> kAddedColumns = {{
    {2, kVersion2Columns, kVersion2Defaults},
    {3, kVersion3Columns, kVersion3Defaults},
    {4, kVersion4Columns, kVersion4Defaults},
}};

// The table in the order of its columns, which is the order in which a row
// is bound and read below.
const std::string& Schema() {
  static const std::string schema = [] {
    std::string s = R"sql(
CREATE TABLE chart (
  number INTEGER PRIMARY KEY,
  computed TEXT NOT NULL,
  chart_type INTEGER NOT NULL,
  first_chart INTEGER REFERENCES chart (number),
  menu_answer TEXT,
  house_system TEXT NOT NULL CHECK (house_system IN ('Koch', 'Placidus')),
  person_code TEXT NOT NULL,
  person TEXT NOT NULL,
  sex REAL NOT NULL,
  birth_time_mode REAL NOT NULL,
  birth_year REAL NOT NULL,
  birth_month REAL NOT NULL,
  birth_day REAL NOT NULL,
  clock_time REAL NOT NULL,
  place_kind TEXT NOT NULL CHECK (place_kind IN ('default town', 'preset', 'present moment', 'gazetteer')),
  place TEXT NOT NULL,
  region_code INTEGER,
  town_number INTEGER,
  coordinates_typed INTEGER NOT NULL,
  latitude REAL NOT NULL,
  longitude REAL NOT NULL,
  zone_hours REAL NOT NULL,
  clock_shift_hours REAL NOT NULL,
  greenwich_difference REAL NOT NULL,
  present_moment INTEGER,
  jd REAL NOT NULL,
  universal_time REAL NOT NULL,
  sidereal_time REAL NOT NULL,
  ramc REAL NOT NULL,
  lunar_day REAL NOT NULL)sql";
    for (const char* system : {"placidus", "koch"})
      for (int house = 1; house <= 12; ++house) s.append(",\n  ").append(system).append("_").append(std::to_string(house)).append(" REAL NOT NULL");
    for (const char* point : kPointColumns) s.append(",\n  ").append(point).append(" REAL NOT NULL");
    for (const char* point : kPointColumns) s.append(",\n  ").append(point).append("_motion INTEGER NOT NULL");
    s += R"sql(,
  star_hits TEXT,
  answers TEXT NOT NULL)sql";
    for (const AddedColumns& added : kAddedColumns)
      for (const char* column : added.columns) s.append(",\n  ").append(column);
    s += R"sql(
);
CREATE INDEX chart_by_first_chart ON chart (first_chart) WHERE first_chart IS NOT NULL;
)sql";
    s.append(kMomentIndex).append(";\n");
    return s;
  }();
  return schema;
}

// The number, 29 columns of birth data and computation, the cusps of both
// systems, the points and their motion marks, the star hits and answers,
// then the columns of versions 2 to 4.
constexpr int kColumns = [] {
  int columns = 30 + 2 * 12 + 2 * static_cast<int>(kPointColumns.size()) + 2;
  for (const AddedColumns& added : kAddedColumns) columns += static_cast<int>(added.columns.size());
  return columns;
}();

const char* PlaceKindName(PlaceKind kind) { return kPlaceKindNames[static_cast<int>(kind)]; }

PlaceKind PlaceKindOf(const std::string& name) {
  for (int k = 0; k < 4; ++k)
    if (name == kPlaceKindNames[k]) return static_cast<PlaceKind>(k);
  throw std::runtime_error("unknown place kind '" + name + "'");
}

// NULL for a chart of its own.
std::optional<std::string> DerivationName(Derivation d) {
  if (d == Derivation::kNone) return std::nullopt;
  return kDerivationNames[static_cast<int>(d)];
}

Derivation DerivationOf(const SQLite::Column& column) {
  if (column.isNull()) return Derivation::kNone;
  const std::string name = column.getString();
  for (int k = 1; k < 4; ++k)
    if (name == kDerivationNames[k]) return static_cast<Derivation>(k);
  throw std::runtime_error("unknown derivation '" + name + "'");
}

const char* EphemerisName(Ephemeris ephemeris) { return kEphemerisNames[static_cast<int>(ephemeris)]; }

Ephemeris EphemerisOf(const std::string& name) {
  for (int k = 0; k < 2; ++k)
    if (name == kEphemerisNames[k]) return static_cast<Ephemeris>(k);
  throw std::runtime_error("unknown ephemeris '" + name + "'");
}

// JSON text of the answers and of the star hits; SQLite's json_each reads
// them back.
std::string AnswersJson(const std::vector<std::string>& answers) {
  std::string json = "[";
  for (std::size_t k = 0; k < answers.size(); ++k) json.append(k > 0 ? "," : "").append(text::JsonString(answers[k]));
  return json + "]";
}

// [[point, star, separation], ...]; the separation with the digits that
// bring the same float back.
std::string HitsJson(const std::vector<StarHitRecord>& hits) {
  std::string json = "[";
  for (std::size_t k = 0; k < hits.size(); ++k) {
    char hit[64];
    std::snprintf(hit, sizeof hit, "%s[%d,%d,%.9g]", k > 0 ? "," : "", hits[k].point, hits[k].star,
                  static_cast<double>(hits[k].separation));
    json += hit;
  }
  return json + "]";
}

enum class Identity { kNew, kOurs };

struct Recognised {
  Identity identity = Identity::kNew;
  int version = 0;  // of ours
};

// One number the database keeps in its header (PRAGMA application_id,
// user_version, schema_version); none of them needs the schema read.
int HeaderValue(SQLite::Database& db, const char* pragma) {
  SQLite::Statement s(db, std::string("PRAGMA ") + pragma);
  s.executeStep();
  return s.getColumn(0).getInt();
}

// What the file is, read without writing, within one transaction of the
// caller's so that all three come from one state of the file (another
// process may be making it): a database whose schema never changed is new;
// ours carries the application id; anything else is refused.
Recognised Recognise(SQLite::Database& db) {
  const int id = HeaderValue(db, "application_id");
  const int version = HeaderValue(db, "user_version");
  if (id == kApplicationId && version >= 1) {
    if (version > kSchemaVersion) {
      char text[256];
      std::snprintf(text, sizeof text, Tr("made by a newer orvel (schema version %d; this one knows up to %d)"), version,
                    kSchemaVersion);
      throw std::runtime_error(text);
    }
    return {Identity::kOurs, version};
  }
  if (id == 0 && version == 0 && HeaderValue(db, "schema_version") == 0) return {Identity::kNew, 0};
  throw std::runtime_error(Tr("not an orvel chart archive"));
}

// What is said when another process held the archive for the whole wait.
std::string HeldTooLong() {
  char text[256];
  std::snprintf(text, sizeof text, Tr("another orvel (or another program) kept the archive locked for %d s"),
                kWaitLimitSeconds);
  return text;
}

// What is said when another process has the archive open where it must not.
const char* HeldOpen() { return Tr("another orvel (or another program) has the archive open"); }

// SQLite's reason in words an operator understands, with the system's
// reason where there is one (`error`: errno as the failing call left it).
std::runtime_error Described(const SQLite::Exception& e, int error) {
  const std::string system = error != 0 ? std::strerror(error) : "";
  switch (e.getErrorCode()) {
    case SQLITE_BUSY:
    case SQLITE_LOCKED:
      return std::runtime_error(HeldTooLong());
    case SQLITE_PROTOCOL:
      return std::runtime_error(Tr("another process stopped while it was opening the archive, and still holds it "
                                   "(locking protocol); it must go on or end first"));
    case SQLITE_FULL:
      return std::runtime_error(std::strerror(ENOSPC));
    case SQLITE_IOERR:
      return std::runtime_error(!system.empty() ? system : Tr("the disk refused to read or write it (disk I/O error)"));
    case SQLITE_CORRUPT:
      return std::runtime_error(Tr("the file is damaged (database disk image is malformed)"));
    case SQLITE_READONLY:
      if (e.getExtendedErrorCode() == SQLITE_READONLY_ROLLBACK)
        return std::runtime_error(Tr("an orvel that was stopped while storing a chart left it half stored "
                                     "(charts.sqlite-journal), and only a user who may write AAA/ can complete it"));
      return std::runtime_error(!system.empty() ? system : Tr("it may not be written here"));
    case SQLITE_CANTOPEN:
      return std::runtime_error(!system.empty() ? system : Tr("it cannot be opened"));
    case SQLITE_NOTADB:
      return std::runtime_error(Tr("file is not a database"));
    default:
      return std::runtime_error(system.empty() ? std::string(e.what()) : std::string(e.what()) + ": " + system);
  }
}

std::string BaseName(const std::string& path) {
  const std::size_t slash = path.rfind('/');
  return slash == std::string::npos ? path : path.substr(slash + 1);
}

uint32_t BigEndian(const unsigned char* p) {
  return (uint32_t{p[0]} << 24) | (uint32_t{p[1]} << 16) | (uint32_t{p[2]} << 8) | uint32_t{p[3]};
}

// The file in the archive's place, by device and inode.
struct FileIdentity {
  dev_t device = 0;
  ino_t inode = 0;
  bool operator==(const FileIdentity&) const = default;
};

// What the file's own header says before SQLite opens it.
struct CheckedFile {
  FileIdentity identity;
  bool write_ahead_log = false;  // left so by an earlier orvel
};

// The file is looked at here first, with the system's own calls, without
// waiting and without changing it: what SQLite would name in general words
// ("unable to open database file") is named by the system; a link in the
// archive's place or beside it (its journal, an earlier orvel's log and its
// index) is refused, never followed; nothing but a regular file is taken
// (not a FIFO, on which SQLite would wait, nor a device); and a file whose
// header says it is not ours (an SQLite database of another program,
// anything else) is refused before SQLite opens it, so that SQLite never
// rolls a journal of another program back into it. What the header cannot
// tell (a file that is still being made) is recognised in a transaction
// later. For writing, the file is made when missing, as SQLite would make it.
CheckedFile CheckFile(const std::string& path, OpenFor mode) {
  for (const char* beside : {"-journal", "-wal", "-shm"}) {
    struct stat st {};
    if (::lstat((path + beside).c_str(), &st) != 0 || S_ISREG(st.st_mode)) continue;
    char text[512];
    std::snprintf(text, sizeof text,
                  S_ISLNK(st.st_mode) ? Tr("%s beside it is a symbolic link, which is not followed")
                                      : Tr("%s beside it is not a regular file"),
                  (BaseName(path) + beside).c_str());
    throw std::runtime_error(text);
  }
  const int flags = mode == OpenFor::kWriting ? O_RDWR | O_CREAT : O_RDONLY;
  const int fd = ::open(path.c_str(), flags | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC | O_NOCTTY, 0644);
  if (fd < 0) {
    if (errno == ELOOP) throw std::runtime_error(Tr("a symbolic link in the archive's place, which is not followed"));
    throw std::runtime_error(std::strerror(errno));
  }
  struct stat st {};
  unsigned char header[100] = {};
  const bool known = ::fstat(fd, &st) == 0;
  const ssize_t got = known && S_ISREG(st.st_mode) ? ::pread(fd, header, sizeof header, 0) : 0;
  ::close(fd);
  if (known && S_ISDIR(st.st_mode)) throw std::runtime_error(std::strerror(EISDIR));
  if (!known || !S_ISREG(st.st_mode)) throw std::runtime_error(Tr("not a regular file"));
  const CheckedFile checked{{st.st_dev, st.st_ino}, got >= 20 && header[18] == 2 && header[19] == 2};
  if (got == 0) return checked;  // empty: a new archive
  static constexpr char kMagic[] = "SQLite format 3";
  if (got < static_cast<ssize_t>(sizeof header) || std::memcmp(header, kMagic, sizeof kMagic) != 0)
    throw std::runtime_error(Tr("file is not a database"));
  // The application id (offset 68), the user version (60) and the schema
  // cookie (40) of the database header; the file format's write and read
  // versions (18, 19) are 2 in write-ahead logging.
  const uint32_t application_id = BigEndian(header + 68);
  if (application_id == static_cast<uint32_t>(kApplicationId)) return checked;
  if (application_id == 0 && BigEndian(header + 60) == 0 && BigEndian(header + 40) == 0) return checked;
  throw std::runtime_error(Tr("not an orvel chart archive"));
}

// The system's reason for the last failure of a call on the database's
// files: the main file's, else its journal's, else SQLite's own record.
int SystemError(sqlite3* db) {
  int error = 0;
  if (sqlite3_file_control(db, "main", SQLITE_FCNTL_LAST_ERRNO, &error) == SQLITE_OK && error != 0) return error;
  sqlite3_file* journal = nullptr;
  if (sqlite3_file_control(db, "main", SQLITE_FCNTL_JOURNAL_POINTER, &journal) == SQLITE_OK && journal != nullptr &&
      journal->pMethods != nullptr && journal->pMethods->xFileControl(journal, SQLITE_FCNTL_LAST_ERRNO, &error) == SQLITE_OK &&
      error != 0)
    return error;
  return sqlite3_system_errno(db);
}

// A short pause of the wait for another process.
void Pause(Clock::duration length) {
  const auto ns = std::chrono::duration_cast<std::chrono::nanoseconds>(length).count();
  timespec pause{static_cast<time_t>(ns / 1000000000), static_cast<long>(ns % 1000000000)};
  while (::nanosleep(&pause, &pause) != 0 && errno == EINTR) {
  }
}

// SQLite's busy handler: short pauses until the operation's deadline.
int WaitUntilDeadline(void* deadline, int count) {
  const Clock::time_point until = *static_cast<const Clock::time_point*>(deadline);
  const Clock::time_point now = Clock::now();
  if (now >= until) return 0;
  Pause(std::min<Clock::duration>(std::chrono::milliseconds(std::min(count + 1, 10)), until - now));
  return 1;
}

std::optional<int64_t> OptionalInt64(const SQLite::Column& column) {
  if (column.isNull()) return std::nullopt;
  return column.getInt64();
}

// Binds the values of a row one after the other.
class RowWriter {
 public:
  explicit RowWriter(SQLite::Statement& s) : s_(s) {}
  RowWriter& operator<<(float v) { return Bind(static_cast<double>(v)); }
  RowWriter& operator<<(double v) { return Bind(v); }
  RowWriter& operator<<(int v) { return Bind(v); }
  RowWriter& operator<<(bool v) { return Bind(v ? 1 : 0); }
  RowWriter& operator<<(const std::string& v) { return Bind(v); }
  RowWriter& operator<<(const char* v) { return Bind(v); }
  template <typename T>
  RowWriter& operator<<(const std::optional<T>& v) {
    if (v) return Bind(static_cast<int64_t>(*v));
    s_.bind(++index_);
    return *this;
  }
  // A text that is NULL when empty (a NULL text column reads back empty).
  struct NullIfEmpty {
    const std::string& text;
  };
  RowWriter& operator<<(NullIfEmpty v) {
    if (!v.text.empty()) return Bind(v.text);
    s_.bind(++index_);
    return *this;
  }

 private:
  template <typename T>
  RowWriter& Bind(const T& v) {
    s_.bind(++index_, v);
    return *this;
  }
  SQLite::Statement& s_;
  int index_ = 0;
};

// Reads the columns of a row one after the other.
class RowReader {
 public:
  explicit RowReader(SQLite::Statement& s) : s_(s) {}
  RowReader& operator>>(float& v) {
    v = static_cast<float>(Next().getDouble());
    return *this;
  }
  RowReader& operator>>(double& v) {
    v = Next().getDouble();
    return *this;
  }
  RowReader& operator>>(int& v) {
    v = Next().getInt();
    return *this;
  }
  RowReader& operator>>(int16_t& v) {
    v = static_cast<int16_t>(Next().getInt());
    return *this;
  }
  RowReader& operator>>(bool& v) {
    v = Next().getInt() != 0;
    return *this;
  }
  RowReader& operator>>(std::string& v) {
    v = Next().getString();
    return *this;
  }
  RowReader& operator>>(std::optional<int64_t>& v) {
    v = OptionalInt64(Next());
    return *this;
  }
  RowReader& operator>>(std::optional<int>& v) {
    const std::optional<int64_t> wide = OptionalInt64(Next());
    v = wide ? std::optional<int>(static_cast<int>(*wide)) : std::nullopt;
    return *this;
  }
  RowReader& operator>>(PlaceKind& v) {
    v = PlaceKindOf(Next().getString());
    return *this;
  }
  RowReader& operator>>(Ephemeris& v) {
    v = EphemerisOf(Next().getString());
    return *this;
  }

  SQLite::Column Next() { return s_.getColumn(index_++); }

 private:
  SQLite::Statement& s_;
  int index_ = 0;
};

// A failure of one row that leaves the database and the transaction sound:
// the row alone is given up.
bool RowsOwnFailure(const SQLite::Exception& e) {
  switch (e.getErrorCode()) {
    case SQLITE_CONSTRAINT:
    case SQLITE_TOOBIG:
    case SQLITE_MISMATCH:
    case SQLITE_RANGE:
      return true;
    default:
      return false;
  }
}

class SqliteArchive final : public ChartArchive {
 public:
  SqliteArchive(const std::string& path, OpenFor mode) : path_(path) {
    // The page cache takes a page when it needs one, instead of a block of
    // twenty at the first page read: a chart needs few, and every page of
    // memory first touched costs a fault.
    static const bool configured = sqlite3_config(SQLITE_CONFIG_PAGECACHE, nullptr, 0, 0) == SQLITE_OK;
    (void)configured;
    deadline_ = Clock::now() + std::chrono::seconds(kWaitLimitSeconds);
    Open(mode);
  }

 private:
  // Opens the file anew (the file in the archive's place may have changed
  // since: removed, replaced); for reading a missing file is no database.
  void Open(OpenFor mode) {
    db_.reset();
    mode_ = mode;
    struct stat st {};
    if (mode == OpenFor::kReading && ::lstat(path_.c_str(), &st) != 0 && errno == ENOENT) return;
    const CheckedFile checked = CheckFile(path_, mode);
    identity_ = checked.identity;
    try {
      // Read-write for reading too: a chart that a killed orvel left half
      // stored is completed (its journal rolled back) by whoever opens the
      // file next; SQLite takes the file read-only where it may not be written.
      db_.emplace(path_, SQLite::OPEN_READWRITE | (mode == OpenFor::kWriting ? SQLite::OPEN_CREATE : 0) | SQLITE_OPEN_NOFOLLOW);
    } catch (const SQLite::Exception& e) {
      throw Described(e, 0);
    }
    // The log of an earlier orvel is folded back by Store alone, never when
    // the connection closes, so that closing a file that was refused leaves
    // it as it was.
    sqlite3_db_config(db_->getHandle(), SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 1, nullptr);
    sqlite3_busy_handler(db_->getHandle(), WaitUntilDeadline, &deadline_);
    // A rollback journal's mode is the connection's: set before anything
    // is read, it costs no access to the file. (A file in write-ahead
    // logging would be folded back by it, which is Store's business.)
    try {
      db_->exec("PRAGMA synchronous = FULL");
      if (!checked.write_ahead_log) db_->exec("PRAGMA journal_mode = TRUNCATE");
    } catch (const SQLite::Exception& e) {
      throw Described(e, SystemError(db_->getHandle()));
    }
  }

  bool StillCurrent() const {
    struct stat st {};
    return ::lstat(path_.c_str(), &st) == 0 && FileIdentity{st.st_dev, st.st_ino} == identity_;
  }

  // One operation with its deadline. Where several processes make or change
  // the file at once, SQLite may answer "locked" at once rather than wait
  // (it would otherwise risk two connections waiting for each other);
  // nothing has been written then, and the operation is tried again after a
  // moment, within the same deadline.
  template <typename Call>
  auto Operation(Call call) {
    deadline_ = Clock::now() + std::chrono::seconds(kWaitLimitSeconds);
    for (;;) {
      try {
        return call();
      } catch (const std::exception&) {
        if (!busy_ || Clock::now() >= deadline_) throw;
      }
      busy_ = false;
      Pause(std::chrono::milliseconds(2));
    }
  }

  // A reading in one transaction; nothing while there is no file. The file
  // is recognised again in the reading's own transaction: another process
  // may have made it or brought it to a newer version since.
  template <typename Result, typename Call>
  Result Reading(Call call) {
    return Operation([&]() -> Result {
      if (!db_ || !StillCurrent()) Open(mode_);
      if (!db_) return Result{};
      return Guarded(*db_, [&] {
        SQLite::Transaction reading(*db_, SQLite::TransactionBehavior::DEFERRED);
        return KeepingTheReason([&] {
          recognised_ = Recognise(*db_);
          return call();
        });
      });
    });
  }

  // A call on the open database, its failure described, a busy answer
  // noted for Operation.
  template <typename Call>
  auto Guarded(SQLite::Database& db, Call call) {
    system_error_ = -1;
    try {
      return call();
    } catch (const SQLite::Exception& e) {
      busy_ = e.getErrorCode() == SQLITE_BUSY || e.getErrorCode() == SQLITE_LOCKED;
      throw Described(e, system_error_ >= 0 ? system_error_ : SystemError(db.getHandle()));
    }
  }

  // Inside a transaction: the system's reason for a failure is taken before
  // the transaction's rollback makes calls of its own.
  template <typename Call>
  auto KeepingTheReason(Call call) {
    try {
      return call();
    } catch (const SQLite::Exception&) {
      system_error_ = SystemError(db_->getHandle());
      throw;
    }
  }

  // An archive an earlier orvel left in write-ahead logging is brought back
  // into the one file, its log folded in and removed (the chart just stored
  // with it). Why not, when it cannot be; the next chart tries again.
  std::string FoldLog() {
    try {
      if (db_->execAndGet("PRAGMA journal_mode").getString() != "wal") return "";
      SQLite::Statement change(*db_, "PRAGMA journal_mode = TRUNCATE");
      if (change.executeStep() && change.getColumn(0).getString() == "truncate") return "";
      return HeldOpen();
    } catch (const SQLite::Exception& e) {
      if (e.getErrorCode() == SQLITE_BUSY || e.getErrorCode() == SQLITE_LOCKED) return HeldOpen();
      return Described(e, SystemError(db_->getHandle())).what();
    }
  }

 public:
  StoredChart Store(const ChartRecord& r) override {
    return Operation([&] {
      OpenForStoring();
      const int64_t number = Guarded(*db_, [&] { return StoreChart(r); });
      return StoredChart{number, FoldLog()};
    });
  }
  std::vector<StoreOutcome> StoreNew(const std::vector<ChartRecord>& charts) override {
    return Operation([&] {
      OpenForStoring();
      std::vector<StoreOutcome> outcomes = Guarded(*db_, [&] { return StoreCharts(charts); });
      // The charts are committed; a log that cannot be folded back now is
      // folded by the next chart stored.
      FoldLog();
      return outcomes;
    });
  }
  std::vector<ChartSummary> List() override {
    return Reading<std::vector<ChartSummary>>([&] { return ListCharts(); });
  }
  std::optional<ChartRecord> Load(int64_t number) override {
    return Reading<std::optional<ChartRecord>>([&] { return LoadChart(number); });
  }
  std::vector<ChartRecord> LoadAll() override {
    return Reading<std::vector<ChartRecord>>([&] { return LoadCharts(); });
  }
  std::optional<int64_t> SecondChartOf(int64_t number) override {
    return Reading<std::optional<int64_t>>([&] { return SecondChart(number); });
  }
  std::string Copy() override {
    std::string bytes = Reading<std::string>([&] { return CopyOfArchive(); });
    if (bytes.empty()) throw std::runtime_error(Tr("there is no archive yet (no chart has been listed here)"));
    return bytes;
  }

 private:
  // The connection to store with: this one where it was opened for
  // reading and the file takes a write, else one opened for writing.
  void OpenForStoring() {
    if (db_ && mode_ == OpenFor::kReading && StillCurrent() && sqlite3_db_readonly(db_->getHandle(), "main") == 0) {
      CheckFile(path_, OpenFor::kWriting);
      mode_ = OpenFor::kWriting;
    }
    if (!db_ || mode_ != OpenFor::kWriting || !StillCurrent()) Open(OpenFor::kWriting);
  }

  // Within the writing transaction: the schema made when the file is new,
  // or brought to this version.
  void PrepareSchema() {
    SQLite::Database& db = *db_;
    const Recognised now = Recognise(db);
    if (now.identity == Identity::kNew) {
      db.exec(Schema());
      db.exec(std::string("PRAGMA application_id = ") + std::to_string(kApplicationId));
    } else {
      for (const AddedColumns& added : kAddedColumns)
        if (now.version < added.version)
          for (const char* column : added.columns) db.exec(std::string("ALTER TABLE chart ADD COLUMN ") + column);
      if (now.version < 3) db.exec(kMomentIndex);
    }
    if (now.version != kSchemaVersion)
      db.exec(std::string("PRAGMA user_version = ") + std::to_string(kSchemaVersion));
  }

  SQLite::Statement InsertStatement() {
    std::string insert = "INSERT INTO chart VALUES (NULL";
    for (int k = 1; k < kColumns; ++k) insert += ", ?";
    return SQLite::Statement(*db_, insert + ")");
  }

  static void BindRow(SQLite::Statement& row, const ChartRecord& r) {
    RowWriter w(row);
    w << r.computed << r.chart_type << r.first_chart;
    if (r.first_chart) {
      w << r.menu_answer;
    } else {
      w << std::optional<int>();
    }
    w << r.house_system << r.person_code << r.person << r.sex << r.birth_time_mode << r.birth_year
      << r.birth_month << r.birth_day << r.clock_hhmm << PlaceKindName(r.place_kind) << r.place << r.region_code
      << r.town_number << r.coordinates_typed << r.latitude << r.longitude << r.zone_hours << r.clock_shift_hours
      << r.greenwich_difference << r.present_moment << r.jd << r.universal_hours << r.sidereal_midnight << r.ramc
      << r.lunar_day;
    for (std::size_t i = 1; i <= 12; ++i) w << r.placidus[i];
    for (std::size_t i = 1; i <= 12; ++i) w << r.koch[i];
    for (std::size_t k = 1; k <= 16; ++k) w << r.point_longitude[k];
    for (std::size_t k = 1; k <= 16; ++k) w << static_cast<int>(r.motion[k]);
    if (r.stars_read) {
      w << HitsJson(r.star_hits);
    } else {
      w << std::optional<int>();
    }
    w << AnswersJson(r.answers);
    w << EphemerisName(r.ephemeris) << r.atlas_id << RowWriter::NullIfEmpty{r.atlas_name}
      << RowWriter::NullIfEmpty{r.atlas_region} << RowWriter::NullIfEmpty{r.atlas_country}
      << RowWriter::NullIfEmpty{r.zone_name};
    w << RowWriter::NullIfEmpty{r.source_file} << r.source_line << RowWriter::NullIfEmpty{r.source_country};
    const std::optional<std::string> derivation = DerivationName(r.derivation);
    w << r.derived_from << RowWriter::NullIfEmpty{derivation ? *derivation : std::string()}
      << RowWriter::NullIfEmpty{r.derived_for};
  }

  int64_t StoreChart(const ChartRecord& r) {
    SQLite::Transaction transaction(*db_, SQLite::TransactionBehavior::IMMEDIATE);
    return KeepingTheReason([&] {
      PrepareSchema();
      SQLite::Statement row = InsertStatement();
      BindRow(row, r);
      row.exec();
      const int64_t number = db_->getLastInsertRowid();
      transaction.commit();
      return number;
    });
  }

  std::vector<StoreOutcome> StoreCharts(const std::vector<ChartRecord>& charts) {
    SQLite::Transaction transaction(*db_, SQLite::TransactionBehavior::IMMEDIATE);
    return KeepingTheReason([&] {
      PrepareSchema();
      SQLite::Statement row = InsertStatement();
      SQLite::Statement same(*db_, R"sql(
        SELECT number FROM chart
        WHERE jd BETWEEN ?1 - ?2 AND ?1 + ?2 AND person = ?3 AND abs(latitude - ?4) <= ?5 AND abs(longitude - ?6) <= ?5
        ORDER BY number LIMIT 1)sql");
      std::vector<StoreOutcome> outcomes;
      outcomes.reserve(charts.size());
      for (const ChartRecord& r : charts) {
        same.reset();
        same.bind(1, r.jd);
        same.bind(2, kSameMomentDays);
        same.bind(3, r.person);
        same.bind(4, static_cast<double>(r.latitude));
        same.bind(5, kSamePlaceDegrees);
        same.bind(6, static_cast<double>(r.longitude));
        const bool there = same.executeStep();
        const int64_t match = there ? same.getColumn(0).getInt64() : 0;
        same.reset();
        if (there) {
          outcomes.push_back({StoreOutcome::Kind::kAlreadyThere, match, ""});
          continue;
        }
        // Each chart in a savepoint of its own, so that a row the database
        // refuses is taken back alone.
        db_->exec("SAVEPOINT chart");
        try {
          row.reset();
          row.clearBindings();
          BindRow(row, r);
          row.exec();
          db_->exec("RELEASE chart");
          outcomes.push_back({StoreOutcome::Kind::kStored, db_->getLastInsertRowid(), ""});
        } catch (const SQLite::Exception& e) {
          if (!RowsOwnFailure(e)) throw;
          db_->exec("ROLLBACK TO chart");
          db_->exec("RELEASE chart");
          outcomes.push_back({StoreOutcome::Kind::kRefused, 0, e.what()});
        }
      }
      transaction.commit();
      return outcomes;
    });
  }

  std::vector<ChartSummary> ListCharts() {
    std::vector<ChartSummary> charts;
    if (IsNew()) return charts;
    const std::string v2 = recognised_.version < 2 ? "'classic', NULL" : "ephemeris, atlas_name";
    const std::string v4 = recognised_.version < 4 ? "NULL, NULL" : "derived_from, derivation";
    SQLite::Statement s(*db_, R"sql(
      SELECT number, computed, person, birth_time_mode, birth_year, birth_month, birth_day, clock_time, place_kind,
             place, coordinates_typed, latitude, longitude, first_chart, )sql" + v2 + ", " + v4 + R"sql(
      FROM chart ORDER BY number DESC)sql");
    while (s.executeStep()) {
      ChartSummary c;
      RowReader in(s);
      c.number = in.Next().getInt64();
      in >> c.computed >> c.person >> c.birth_time_mode >> c.birth_year >> c.birth_month >> c.birth_day >>
          c.clock_hhmm >> c.place_kind >> c.place >> c.coordinates_typed >> c.latitude >> c.longitude >>
          c.first_chart >> c.ephemeris >> c.atlas_name >> c.derived_from;
      c.derivation = DerivationOf(in.Next());
      charts.push_back(std::move(c));
    }
    return charts;
  }

  // The JSON arrays of a row, read by SQLite's json_each.
  struct JsonReaders {
    SQLite::Statement hits, answers;
    explicit JsonReaders(SQLite::Database& db)
        : hits(db, "SELECT value ->> 0, value ->> 1, value ->> 2 FROM json_each(?)"),
          answers(db, "SELECT value FROM json_each(?)") {}
  };

  // The chart of the row `s` stands on (every column of this version).
  static ChartRecord ReadRow(SQLite::Statement& s, JsonReaders& json) {
    ChartRecord r;
    RowReader in(s);
    r.number = in.Next().getInt64();
    in >> r.computed >> r.chart_type >> r.first_chart;
    const SQLite::Column menu = in.Next();
    if (!menu.isNull()) r.menu_answer = menu.getString();
    in >> r.house_system >> r.person_code >> r.person >> r.sex >> r.birth_time_mode >> r.birth_year >>
        r.birth_month >> r.birth_day >> r.clock_hhmm >> r.place_kind >> r.place >> r.region_code >> r.town_number >>
        r.coordinates_typed >> r.latitude >> r.longitude >> r.zone_hours >> r.clock_shift_hours >>
        r.greenwich_difference >> r.present_moment >> r.jd >> r.universal_hours >> r.sidereal_midnight >> r.ramc >>
        r.lunar_day;
    for (std::size_t i = 1; i <= 12; ++i) in >> r.placidus[i];
    for (std::size_t i = 1; i <= 12; ++i) in >> r.koch[i];
    for (std::size_t k = 1; k <= 16; ++k) in >> r.point_longitude[k];
    for (std::size_t k = 1; k <= 16; ++k) in >> r.motion[k];
    const SQLite::Column hits = in.Next();
    r.stars_read = !hits.isNull();
    if (r.stars_read) {
      json.hits.reset();
      json.hits.bind(1, hits.getString());
      while (json.hits.executeStep())
        r.star_hits.push_back({json.hits.getColumn(0).getInt(), json.hits.getColumn(1).getInt(),
                               static_cast<float>(json.hits.getColumn(2).getDouble())});
    }
    json.answers.reset();
    json.answers.bind(1, in.Next().getString());
    while (json.answers.executeStep()) r.answers.push_back(json.answers.getColumn(0).getString());
    in >> r.ephemeris >> r.atlas_id >> r.atlas_name >> r.atlas_region >> r.atlas_country >> r.zone_name;
    in >> r.source_file >> r.source_line >> r.source_country;
    in >> r.derived_from;
    r.derivation = DerivationOf(in.Next());
    const SQLite::Column derived_for = in.Next();
    if (!derived_for.isNull()) r.derived_for = derived_for.getString();
    return r;
  }

  std::optional<ChartRecord> LoadChart(int64_t number) {
    if (IsNew()) return std::nullopt;
    SQLite::Statement s(*db_, "SELECT *" + MissingColumns() + " FROM chart WHERE number = ?");
    s.bind(1, number);
    if (!s.executeStep()) return std::nullopt;
    JsonReaders json(*db_);
    return ReadRow(s, json);
  }

  std::vector<ChartRecord> LoadCharts() {
    std::vector<ChartRecord> charts;
    if (IsNew()) return charts;
    SQLite::Statement s(*db_, "SELECT *" + MissingColumns() + " FROM chart ORDER BY number");
    JsonReaders json(*db_);
    while (s.executeStep()) charts.push_back(ReadRow(s, json));
    return charts;
  }

  std::optional<int64_t> SecondChart(int64_t number) {
    if (IsNew()) return std::nullopt;
    SQLite::Statement s(*db_, "SELECT max(number) FROM chart WHERE first_chart = ?");
    s.bind(1, number);
    if (!s.executeStep()) return std::nullopt;
    return OptionalInt64(s.getColumn(0));
  }

  // The whole archive copied by SQLite's backup API into a database in
  // memory, within the reading's transaction, and that database's bytes:
  // one file in rollback-journal form, whatever this one's journal is.
  std::string CopyOfArchive() {
    if (IsNew()) return "";
    int page_size = 0;
    {
      SQLite::Statement s(*db_, "PRAGMA page_size");
      if (s.executeStep()) page_size = s.getColumn(0).getInt();
    }
    sqlite3* memory = nullptr;
    const auto failed = [&](const char* what) {
      const std::string why = std::string(what) + ": " + (memory != nullptr ? sqlite3_errmsg(memory) : "out of memory");
      sqlite3_close(memory);
      return std::runtime_error(why);
    };
    if (sqlite3_open(":memory:", &memory) != SQLITE_OK) throw failed("the copy");
    const std::string size = "PRAGMA page_size = " + std::to_string(page_size);
    if (sqlite3_exec(memory, size.c_str(), nullptr, nullptr, nullptr) != SQLITE_OK) throw failed("the copy");
    sqlite3_backup* backup = sqlite3_backup_init(memory, "main", db_->getHandle(), "main");
    if (backup == nullptr) throw failed("the copy");
    const int copied = sqlite3_backup_step(backup, -1);
    sqlite3_backup_finish(backup);
    if (copied != SQLITE_DONE) {
      sqlite3_close(memory);
      throw Described(SQLite::Exception(sqlite3_errstr(copied), copied), SystemError(db_->getHandle()));
    }
    sqlite3_int64 length = 0;
    unsigned char* data = sqlite3_serialize(memory, "main", &length, 0);
    if (data == nullptr) throw failed("the copy");
    std::string bytes(reinterpret_cast<const char*>(data), static_cast<std::size_t>(length));
    sqlite3_free(data);
    sqlite3_close(memory);
    // The file format's write and read versions (offsets 18 and 19): 1, a
    // rollback journal, where an earlier orvel's archive copied them as 2.
    if (bytes.size() >= 100 && bytes[18] == 2 && bytes[19] == 2) bytes[18] = bytes[19] = 1;
    return bytes;
  }

  std::string path_;
  OpenFor mode_ = OpenFor::kReading;
  std::optional<SQLite::Database> db_;  // none while a file to be read is not there
  FileIdentity identity_;
  Recognised recognised_;
  // The end of the wait of the operation under way, for SQLite's busy
  // handler; whether its last failure was another process's lock.
  Clock::time_point deadline_;
  bool busy_ = false;
  int system_error_ = -1;  // errno of the last failure inside a transaction; -1: none taken

  bool IsNew() const { return recognised_.identity == Identity::kNew; }
  // What a SELECT adds after a row's own columns so that every file reads
  // with the columns of this version.
  std::string MissingColumns() const {
    std::string missing;
    for (const AddedColumns& added : kAddedColumns)
      if (recognised_.version < added.version) missing.append(", ").append(added.defaults);
    return missing;
  }
};

}  // namespace

std::unique_ptr<ChartArchive> OpenChartArchive(const std::string& path, OpenFor mode) {
  return std::make_unique<SqliteArchive>(path, mode);
}

}  // namespace orvel::archive

orvel::archive::ChartArchive* orvel_open_chart_archive(const char* path, bool for_writing, std::string* why) {
  using namespace orvel::archive;
  try {
    return OpenChartArchive(path, for_writing ? OpenFor::kWriting : OpenFor::kReading).release();
  } catch (const std::exception& e) {
    *why = e.what();
    return nullptr;
  }
}
