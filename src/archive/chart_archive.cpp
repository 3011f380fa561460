// The archive over SQLite. A chart is one row of the table `chart`: its
// birth data, its place, what was computed (the cusps and longitudes as
// columns of their own, for plain SQL), its star hits and its answers as
// JSON arrays. One row is one page or less written to the log per chart.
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
// Order of work when a chart is stored: the file is opened (made when
// missing) and recognised before anything is written; the journal goes to
// write-ahead logging; one immediate transaction checks the file again
// (another process may just have made it), makes the schema when the file
// is new, and writes the row; other processes wait for it (the busy
// timeout). A commit waits for no disk write; once the log has grown past
// kLogLimitBytes, the chart that finds it so copies it into the database
// and empties it, which is the one write that waits for the disk.
#include "archive/chart_archive.h"

#include <fcntl.h>
#include <libintl.h>
#include <sqlite3.h>
#include <sys/stat.h>
#include <unistd.h>

#include <SQLiteCpp/SQLiteCpp.h>

#include <array>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <stdexcept>
#include <type_traits>

namespace orvel::archive {

namespace {

// A reason in the operator's language, from the program's catalogue of
// messages (this module is opened by the program, which has chosen it).
const char* Tr(const char* english) __attribute__((format_arg(1)));
const char* Tr(const char* english) { return dgettext("orvel", english); }


// Long enough for 32 processes storing a chart each at once.
constexpr int kBusyTimeoutMs = 10000;
constexpr int kRetryMs = 5;

// Every opening of the archive reads its whole log (its index is rebuilt
// when no other process has the file open): a log kept this small is read
// quickly and emptied every twenty charts or so (bench/archive_bench).
constexpr std::uintmax_t kLogLimitBytes = 64 * 1024;

// The sixteen bodies as columns, Sun to Proserpina (their numbers 1..16).
constexpr std::array<const char*, 16> kPointColumns = {
    "sun",    "moon",   "mercury", "venus",      "mars",       "jupiter", "saturn", "uranus",
    "neptune", "pluto", "chiron",  "north_node", "south_node", "selena",  "lilith", "proserpina"};

constexpr const char* kPlaceKinds[] = {"default town", "preset", "present moment", "gazetteer"};
constexpr const char* kEphemerides[] = {"classic", "precise"};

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
constexpr const char* kDerivations[] = {"", "solar return", "lunar return", "progressed"};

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
    for (const char* column : kVersion2Columns) s.append(",\n  ").append(column);
    for (const char* column : kVersion3Columns) s.append(",\n  ").append(column);
    for (const char* column : kVersion4Columns) s.append(",\n  ").append(column);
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
constexpr int kColumns = 30 + 2 * 12 + 2 * static_cast<int>(kPointColumns.size()) + 2 +
                         static_cast<int>(kVersion2Columns.size() + kVersion3Columns.size() +
                                          kVersion4Columns.size());

const char* PlaceKindName(PlaceKind kind) { return kPlaceKinds[static_cast<int>(kind)]; }

PlaceKind PlaceKindOf(const std::string& name) {
  for (int k = 0; k < 4; ++k)
    if (name == kPlaceKinds[k]) return static_cast<PlaceKind>(k);
  throw std::runtime_error("unknown place kind '" + name + "'");
}

// NULL for a chart of its own.
std::optional<std::string> DerivationName(Derivation d) {
  if (d == Derivation::kNone) return std::nullopt;
  return kDerivations[static_cast<int>(d)];
}

Derivation DerivationOf(const SQLite::Column& column) {
  if (column.isNull()) return Derivation::kNone;
  const std::string name = column.getString();
  for (int k = 1; k < 4; ++k)
    if (name == kDerivations[k]) return static_cast<Derivation>(k);
  throw std::runtime_error("unknown derivation '" + name + "'");
}

const char* EphemerisName(Ephemeris ephemeris) { return kEphemerides[static_cast<int>(ephemeris)]; }

Ephemeris EphemerisOf(const std::string& name) {
  for (int k = 0; k < 2; ++k)
    if (name == kEphemerides[k]) return static_cast<Ephemeris>(k);
  throw std::runtime_error("unknown ephemeris '" + name + "'");
}

// JSON text of the answers and of the star hits; SQLite's json_each reads
// them back.
std::string JsonString(const std::string& text) {
  std::string out = "\"";
  for (const char c : text) {
    if (c == '"' || c == '\\') {
      out += '\\';
      out += c;
    } else if (static_cast<unsigned char>(c) < 0x20) {
      char escaped[8];
      std::snprintf(escaped, sizeof escaped, "\\u%04x", static_cast<unsigned char>(c));
      out += escaped;
    } else {
      out += c;
    }
  }
  return out + "\"";
}

std::string AnswersJson(const std::vector<std::string>& answers) {
  std::string json = "[";
  for (std::size_t k = 0; k < answers.size(); ++k) json.append(k > 0 ? "," : "").append(JsonString(answers[k]));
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

// SQLite's reason, with the system's where there is one ("disk I/O error:
// File too large").
std::runtime_error Described(const SQLite::Exception& e, sqlite3* db) {
  const int error = db != nullptr ? sqlite3_system_errno(db) : 0;
  if (error == 0 || e.getErrorCode() == SQLITE_NOTADB) return std::runtime_error(e.what());
  return std::runtime_error(std::string(e.what()) + ": " + std::strerror(error));
}

// A call on an open database, its failure described.
template <typename Call>
auto Guarded(SQLite::Database& db, Call call) {
  try {
    return call();
  } catch (const SQLite::Exception& e) {
    throw Described(e, db.getHandle());
  }
}

// The file is opened here first, without waiting and without changing it,
// so that what SQLite would name in general words ("unable to open
// database file") is named by the system, and so that nothing but a
// regular file (not a FIFO, on which SQLite would wait, nor a device) is
// taken. For writing it is made when missing, as SQLite would make it.
void CheckFile(const std::string& path, OpenFor mode) {
  const int flags = mode == OpenFor::kWriting ? O_RDWR | O_CREAT : O_RDONLY;
  const int fd = ::open(path.c_str(), flags | O_NONBLOCK | O_CLOEXEC | O_NOCTTY, 0644);
  if (fd < 0) throw std::runtime_error(std::strerror(errno));
  struct stat st {};
  const bool known = ::fstat(fd, &st) == 0;
  ::close(fd);
  if (known && S_ISDIR(st.st_mode)) throw std::runtime_error(std::strerror(EISDIR));
  if (!known || !S_ISREG(st.st_mode)) throw std::runtime_error(Tr("not a regular file"));
}

// The log is never copied into the file when the connection closes (that
// is Store's business), so that closing a file that was refused leaves it
// as it was.
SQLite::Database OpenDatabase(const std::string& path, OpenFor mode) {
  // The page cache takes a page when it needs one, instead of a block of
  // twenty at the first page read: a chart needs few, and every page of
  // memory first touched costs a fault.
  static const bool configured = sqlite3_config(SQLITE_CONFIG_PAGECACHE, nullptr, 0, 0) == SQLITE_OK;
  (void)configured;
  CheckFile(path, mode);
  try {
    SQLite::Database db(path, mode == OpenFor::kWriting ? SQLite::OPEN_READWRITE : SQLite::OPEN_READONLY,
                        kBusyTimeoutMs);
    sqlite3_db_config(db.getHandle(), SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 1, nullptr);
    return db;
  } catch (const SQLite::Exception& e) {
    throw Described(e, nullptr);
  }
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
  SqliteArchive(const std::string& path, OpenFor mode) : path_(path), db_(OpenDatabase(path, mode)) {
    Guarded(db_, [&] {
      {
        SQLite::Transaction reading(db_, SQLite::TransactionBehavior::DEFERRED);
        recognised_ = Recognise(db_);
      }
      if (mode == OpenFor::kReading) return;
      // A commit waits for the log to reach the system, not the disk, and a
      // power cut can cost the last charts, never the archive.
      db_.exec("PRAGMA synchronous = NORMAL");
      db_.exec("PRAGMA wal_autocheckpoint = 0");
    });
  }

  int64_t Store(const ChartRecord& r) override {
    return Retried([&] { return StoreChart(r); });
  }
  std::vector<StoreOutcome> StoreNew(const std::vector<ChartRecord>& charts) override {
    return Retried([&] { return StoreCharts(charts); });
  }
  // The file is recognised again in the reading's own transaction: another
  // process may have made it or brought it to a newer version since.
  std::vector<ChartSummary> List() override {
    return Reading([&] { return ListCharts(); });
  }
  std::optional<ChartRecord> Load(int64_t number) override {
    return Reading([&] { return LoadChart(number); });
  }
  std::vector<ChartRecord> LoadAll() override {
    return Reading([&] { return LoadCharts(); });
  }
  std::optional<int64_t> SecondChartOf(int64_t number) override {
    return Guarded(db_, [&] { return SecondChart(number); });
  }

 private:
  // Where several processes make or change the file at once, SQLite may
  // answer "locked" at once rather than wait (it would otherwise risk two
  // connections waiting for each other); nothing has been written then, and
  // the charts are tried again after a moment, as long as the busy timeout.
  template <typename Call>
  std::invoke_result_t<Call> Retried(Call call) {
    for (int waited_ms = 0;; waited_ms += kRetryMs) {
      try {
        return call();
      } catch (const SQLite::Exception& e) {
        if (e.getErrorCode() != SQLITE_BUSY || waited_ms >= kBusyTimeoutMs) throw Described(e, db_.getHandle());
      }
      ::usleep(kRetryMs * 1000);
    }
  }

  template <typename Call>
  std::invoke_result_t<Call> Reading(Call call) {
    return Guarded(db_, [&] {
      SQLite::Transaction reading(db_, SQLite::TransactionBehavior::DEFERRED);
      recognised_ = Recognise(db_);
      return call();
    });
  }

  // Within the writing transaction: the schema made when the file is new,
  // or brought to this version.
  void PrepareSchema() {
    const Recognised now = Recognise(db_);
    if (now.identity == Identity::kNew) {
      db_.exec(Schema());
      db_.exec(std::string("PRAGMA application_id = ") + std::to_string(kApplicationId));
    } else {
      if (now.version < 2)
        for (const char* column : kVersion2Columns) db_.exec(std::string("ALTER TABLE chart ADD COLUMN ") + column);
      if (now.version < 3) {
        for (const char* column : kVersion3Columns) db_.exec(std::string("ALTER TABLE chart ADD COLUMN ") + column);
        db_.exec(kMomentIndex);
      }
      if (now.version < 4)
        for (const char* column : kVersion4Columns) db_.exec(std::string("ALTER TABLE chart ADD COLUMN ") + column);
    }
    if (now.version != kSchemaVersion)
      db_.exec(std::string("PRAGMA user_version = ") + std::to_string(kSchemaVersion));
  }

  SQLite::Statement InsertStatement() {
    std::string insert = "INSERT INTO chart VALUES (NULL";
    for (int k = 1; k < kColumns; ++k) insert += ", ?";
    return SQLite::Statement(db_, insert + ")");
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

  // The log stays when the connection closes; a chart that finds it grown
  // empties it.
  void EmptyLogWhenGrown() {
    std::error_code error;
    if (std::filesystem::file_size(path_ + "-wal", error) > kLogLimitBytes && !error)
      db_.exec("PRAGMA wal_checkpoint(TRUNCATE)");
  }

  int64_t StoreChart(const ChartRecord& r) {
    db_.exec("PRAGMA journal_mode = WAL");
    SQLite::Transaction transaction(db_, SQLite::TransactionBehavior::IMMEDIATE);
    PrepareSchema();
    SQLite::Statement row = InsertStatement();
    BindRow(row, r);
    row.exec();
    const int64_t number = db_.getLastInsertRowid();
    transaction.commit();
    EmptyLogWhenGrown();
    return number;
  }

  std::vector<StoreOutcome> StoreCharts(const std::vector<ChartRecord>& charts) {
    db_.exec("PRAGMA journal_mode = WAL");
    SQLite::Transaction transaction(db_, SQLite::TransactionBehavior::IMMEDIATE);
    PrepareSchema();
    SQLite::Statement row = InsertStatement();
    SQLite::Statement same(db_, R"sql(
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
      db_.exec("SAVEPOINT chart");
      try {
        row.reset();
        row.clearBindings();
        BindRow(row, r);
        row.exec();
        db_.exec("RELEASE chart");
        outcomes.push_back({StoreOutcome::Kind::kStored, db_.getLastInsertRowid(), ""});
      } catch (const SQLite::Exception& e) {
        // The system's reason is read now, before the rollback can replace it.
        if (!RowsOwnFailure(e)) {
          if (e.getErrorCode() == SQLITE_BUSY) throw;
          throw Described(e, db_.getHandle());
        }
        db_.exec("ROLLBACK TO chart");
        db_.exec("RELEASE chart");
        outcomes.push_back({StoreOutcome::Kind::kRefused, 0, e.what()});
      }
    }
    try {
      transaction.commit();
    } catch (const SQLite::Exception& e) {
      if (e.getErrorCode() == SQLITE_BUSY) throw;
      throw Described(e, db_.getHandle());
    }
    EmptyLogWhenGrown();
    return outcomes;
  }

  std::vector<ChartSummary> ListCharts() {
    std::vector<ChartSummary> charts;
    if (IsNew()) return charts;
    const std::string v2 = recognised_.version < 2 ? "'classic', NULL" : "ephemeris, atlas_name";
    const std::string v4 = recognised_.version < 4 ? "NULL, NULL" : "derived_from, derivation";
    SQLite::Statement s(db_, R"sql(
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
    SQLite::Statement s(db_, "SELECT *" + MissingColumns() + " FROM chart WHERE number = ?");
    s.bind(1, number);
    if (!s.executeStep()) return std::nullopt;
    JsonReaders json(db_);
    return ReadRow(s, json);
  }

  std::vector<ChartRecord> LoadCharts() {
    std::vector<ChartRecord> charts;
    if (IsNew()) return charts;
    SQLite::Statement s(db_, "SELECT *" + MissingColumns() + " FROM chart ORDER BY number");
    JsonReaders json(db_);
    while (s.executeStep()) charts.push_back(ReadRow(s, json));
    return charts;
  }

  std::optional<int64_t> SecondChart(int64_t number) {
    if (IsNew()) return std::nullopt;
    SQLite::Statement s(db_, "SELECT max(number) FROM chart WHERE first_chart = ?");
    s.bind(1, number);
    if (!s.executeStep()) return std::nullopt;
    return OptionalInt64(s.getColumn(0));
  }

  std::string path_;
  SQLite::Database db_;
  Recognised recognised_;

  bool IsNew() const { return recognised_.identity == Identity::kNew; }
  // What a SELECT adds after a row's own columns so that every file reads
  // with the columns of this version.
  std::string MissingColumns() const {
    std::string missing;
    if (recognised_.version < 2) missing.append(", ").append(kVersion2Defaults);
    if (recognised_.version < 3) missing.append(", ").append(kVersion3Defaults);
    if (recognised_.version < 4) missing.append(", ").append(kVersion4Defaults);
    return missing;
  }
};

// An archive of nothing: the file to be read is not there.
class EmptyArchive final : public ChartArchive {
 public:
  int64_t Store(const ChartRecord&) override { throw std::runtime_error(Tr("the archive was opened for reading")); }
  std::vector<ChartSummary> List() override { return {}; }
  std::optional<ChartRecord> Load(int64_t) override { return std::nullopt; }
  std::optional<int64_t> SecondChartOf(int64_t) override { return std::nullopt; }
  std::vector<StoreOutcome> StoreNew(const std::vector<ChartRecord>&) override {
    throw std::runtime_error(Tr("the archive was opened for reading"));
  }
  std::vector<ChartRecord> LoadAll() override { return {}; }
};

}  // namespace

std::unique_ptr<ChartArchive> OpenChartArchive(const std::string& path, OpenFor mode) {
  std::error_code error;
  if (mode == OpenFor::kReading && !std::filesystem::exists(path, error)) return std::make_unique<EmptyArchive>();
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
