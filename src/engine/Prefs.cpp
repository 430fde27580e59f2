/*
 * Stores typed preferences under string keys, either in a map or in one SQLite table, and works
 * out where the file belongs. The SQLite constructor opens the file through Db::open, which sorts
 * the outcome into an OpenResult; the constructor then keeps the store, moves the file aside and
 * retries, or falls back to a ":memory:" database. After that, the reads and writes share the five
 * statements Db prepared, and StatementUse returns each one to a reusable state after a call.
 * Failures go to the log rather than to the caller, who sees a default value or nothing at all.
 */
#include "engine/Prefs.hpp"

#include <pwd.h>
#include <sqlite3.h>
#include <unistd.h>

#include <cstdlib>
#include <limits>
#include <system_error>
#include <vector>

#include "engine/Log.hpp"

namespace engine {

// ---- InMemoryKeyValueStore -----------------------------------------------------

namespace {

template <class T>
const T* findAs(const std::map<std::string, PrefValue, std::less<>>& entries, std::string_view key) {
  // The map's transparent comparator lets a string_view be looked up without building a string. A
  // key of another type gives null, just as a missing key does.
  auto it = entries.find(key);
  return it == entries.end() ? nullptr : std::get_if<T>(&it->second);
}

}  // namespace

const char* prefKindName(PrefKind kind) noexcept {
  switch (kind) {
    case PrefKind::Missing: return "nothing";
    case PrefKind::Int: return "an integer";
    case PrefKind::Float: return "a number";
    case PrefKind::Text: return "text";
    case PrefKind::Invalid: return "a value of no known type";
  }
  // Reached only by a value outside the enumerators, such as one made by a cast.
  return "?";
}

bool InMemoryKeyValueStore::hasKey(std::string_view key) const { return entries_.find(key) != entries_.end(); }

// Never gives Invalid, because a variant entry always holds one of the three types.
PrefKind InMemoryKeyValueStore::kindOf(std::string_view key) const {
  auto it = entries_.find(key);
  if (it == entries_.end()) return PrefKind::Missing;
  if (std::holds_alternative<std::int32_t>(it->second)) return PrefKind::Int;
  if (std::holds_alternative<float>(it->second)) return PrefKind::Float;
  return PrefKind::Text;
}

std::string InMemoryKeyValueStore::getString(std::string_view key) const {
  const auto* v = findAs<std::string>(entries_, key);
  return v ? *v : std::string();
}

std::int32_t InMemoryKeyValueStore::getInt(std::string_view key) const {
  const auto* v = findAs<std::int32_t>(entries_, key);
  return v ? *v : 0;
}

float InMemoryKeyValueStore::getFloat(std::string_view key) const {
  const auto* v = findAs<float>(entries_, key);
  return v ? *v : 0.0f;
}

template <class T>
void InMemoryKeyValueStore::put(std::string_view key, T value) {
  // Counted and logged before the lookup, so setting a key to the value it already has still
  // counts as a write.
  ++writes_;
  setLog_.emplace_back(key);
  // The key string is built for the map only when the key is new. An existing entry takes the new
  // value with its type: setInt then setFloat on one key leaves just the float.
  auto it = entries_.find(key);
  if (it == entries_.end())
    entries_.emplace(std::string(key), PrefValue(std::move(value)));
  else
    it->second = std::move(value);
}

// The view is copied into a string here, so the entry does not depend on the caller's buffer.
void InMemoryKeyValueStore::setString(std::string_view key, std::string_view value) { put(key, std::string(value)); }
void InMemoryKeyValueStore::setInt(std::string_view key, std::int32_t value) { put(key, value); }
void InMemoryKeyValueStore::setFloat(std::string_view key, float value) { put(key, value); }

void InMemoryKeyValueStore::deleteKey(std::string_view key) {
  // Counts even when the key is absent. Deletes raise the count but are not added to setLog_.
  ++writes_;
  auto it = entries_.find(key);
  if (it != entries_.end()) entries_.erase(it);
}

void InMemoryKeyValueStore::deleteAll() {
  ++writes_;
  entries_.clear();
}

// ---- DeferredKeyValueStore -----------------------------------------------------------

KeyValueStore& DeferredKeyValueStore::store() const {
  // Runs once at the first use and works from const reads because both members are mutable. If the
  // maker throws, store_ stays null and make_ is kept, so the next call tries again.
  if (!store_) {
    store_ = make_ ? make_() : nullptr;
    // Dropping the maker also releases whatever it captured.
    make_ = nullptr;
    // Nothing made (no maker, or it gave nothing): the values live in memory.
    if (!store_) store_ = std::make_unique<InMemoryKeyValueStore>();
  }
  return *store_;
}

// ---- SqliteKeyValueStore ---------------------------------------------------------

namespace {

// These numbers are written to the type column of saved files, so changing one would make existing
// rows read as the wrong type.
enum ValueType : int { kInt = 1, kFloat = 2, kText = 3 };

// The value column has no declared type, so SQLite keeps what was bound: 1.0 stays a REAL and does
// not become an integer. SQLite saves this text without IF NOT EXISTS, and open() compares that
// saved form literally, so the two must change together.
constexpr const char* kSchema =
    "CREATE TABLE IF NOT EXISTS prefs (key TEXT PRIMARY KEY NOT NULL, type INTEGER NOT NULL, value)";
constexpr const char* kSelect = "SELECT type, value FROM prefs WHERE key = ?1";
// Looks at the key alone, so hasKey is true even for a row that kindOf calls Invalid.
constexpr const char* kHas = "SELECT 1 FROM prefs WHERE key = ?1";
// Type and value are replaced by the same statement, so a row never has the new type with the old
// value.
constexpr const char* kPut =
    "INSERT INTO prefs (key, type, value) VALUES (?1, ?2, ?3) "
    "ON CONFLICT (key) DO UPDATE SET type = excluded.type, value = excluded.value";
constexpr const char* kDelete = "DELETE FROM prefs WHERE key = ?1";
constexpr const char* kDeleteAll = "DELETE FROM prefs";

// NotAStore makes the constructor move the file aside and try again. Foreign and Failed leave the
// file where it is and lead to the memory fallback.
enum class OpenResult { Ok, NotAStore, Foreign, Failed };

// Single integer of a read-only statement; false (with rc) when it cannot be read.
bool queryInt(sqlite3* db, const char* sql, sqlite3_int64& out, int& rc) {
  sqlite3_stmt* stmt = nullptr;
  rc = sqlite3_prepare_v2(db, sql, -1, &stmt, nullptr);
  if (rc != SQLITE_OK) return false;
  rc = sqlite3_step(stmt);
  const bool ok = rc == SQLITE_ROW;
  if (ok) out = sqlite3_column_int64(stmt, 0);
  sqlite3_finalize(stmt);
  // A row counts as success here, so SQLITE_ROW is turned into SQLITE_OK. A statement that gives
  // no row returns false with rc at SQLITE_DONE.
  if (ok) rc = SQLITE_OK;
  return ok;
}

bool isCorruption(int rc) noexcept {
  // Extended codes keep the primary code in the low byte: SQLITE_CORRUPT_VTAB is 267, and 267 &
  // 0xff is 11, SQLITE_CORRUPT.
  rc &= 0xff;
  return rc == SQLITE_NOTADB || rc == SQLITE_CORRUPT;
}

// Resets and unbinds a cached statement when the call that used it returns.
struct StatementUse {
  sqlite3_stmt* stmt;
  ~StatementUse() {
    // The reset ends the statement's implicit transaction and makes it ready to run again. It must
    // come before clearing, and clearing drops pointers into the caller's text, which bindText
    // does not copy.
    sqlite3_reset(stmt);
    sqlite3_clear_bindings(stmt);
  }
};

int bindText(sqlite3_stmt* stmt, int index, std::string_view text) {
  // An empty view may have no data pointer, which would bind NULL instead of "".
  const char* data = text.empty() ? "" : text.data();
  // SQLITE_STATIC means SQLite keeps the pointer, so the text must live until the statement is
  // reset. The length is passed, so the view needs no terminator.
  return sqlite3_bind_text64(stmt, index, data, text.size(), SQLITE_STATIC, SQLITE_UTF8);
}

// Appends to the file name rather than adding a path component: prefs.sqlite with n = 2 and "-wal"
// gives prefs.sqlite.corrupt-2-wal.
std::filesystem::path asidePath(const std::filesystem::path& file, int n, std::string_view suffix) {
  std::filesystem::path p = file;
  p += ".corrupt-" + std::to_string(n);
  p += std::string(suffix);
  return p;
}

}  // namespace

// Owns the connection and its cached statements. The statements are either all prepared, after a
// successful open(), or all null, after a failure; the store's methods test for null before using
// one.
struct SqliteKeyValueStore::Db {
  sqlite3* handle = nullptr;
  bool persistent = false;
  sqlite3_stmt* select = nullptr;
  sqlite3_stmt* has = nullptr;
  sqlite3_stmt* put = nullptr;
  sqlite3_stmt* remove = nullptr;
  sqlite3_stmt* removeAll = nullptr;
  std::string message;  // last failure

  ~Db() { close(); }

  void close() {
    // Statements are finalized before the connection closes. Finalizing null does nothing, so this
    // also works after a partial open or a second time.
    for (sqlite3_stmt** s : {&select, &has, &put, &remove, &removeAll}) {
      sqlite3_finalize(*s);
      *s = nullptr;
    }
    if (handle) sqlite3_close_v2(handle);
    handle = nullptr;
  }

  OpenResult fail(int rc) {
    // Copied before close(), because the message text belongs to the connection. The handle is
    // null if SQLite could not even allocate it.
    message = handle ? sqlite3_errmsg(handle) : sqlite3_errstr(rc);
    OpenResult result = isCorruption(rc) ? OpenResult::NotAStore : OpenResult::Failed;
    close();
    return result;
  }

  OpenResult open(const std::string& path, bool onDisk) {
    int rc = sqlite3_open_v2(path.c_str(), &handle, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
    if (rc != SQLITE_OK) return fail(rc);
    sqlite3_extended_result_codes(handle, 1);
    // A file locked by another process is retried for up to 2000 ms before the call fails as busy.
    sqlite3_busy_timeout(handle, 2000);
    bool mark = false;
    if (onDisk) {
      // Everything is read before anything is written: a corrupt file is moved aside as it
      // was, and another program's database is never changed. The first read is the header:
      // a file that is not a database fails here.
      sqlite3_int64 appId = 0, pages = 0, tables = 0, ours = 0;
      // The chain stops at the first read that fails, and rc then tells fail() whether the file is
      // corrupt or merely unusable, for example locked.
      if (!queryInt(handle, "PRAGMA application_id", appId, rc) || !queryInt(handle, "PRAGMA page_count", pages, rc) ||
          !queryInt(handle, "SELECT count(*) FROM sqlite_schema", tables, rc) ||
          !queryInt(handle,
                    "SELECT count(*) FROM sqlite_schema WHERE type = 'table' AND name = 'prefs' AND "
                    "sql = 'CREATE TABLE prefs (key TEXT PRIMARY KEY NOT NULL, type INTEGER NOT NULL, value)'",
                    ours, rc))
        return fail(rc);
      // Ours: marked, or empty, or (from before the mark) exactly our table and its key index.
      const bool empty = pages == 0 || tables == 0;
      // SQLite adds an automatic index for the TEXT primary key, so our table alone makes two
      // schema rows. One more table would make tables 3 or more, and the file would be refused.
      const bool unmarkedOurs = appId == 0 && ours == 1 && tables == 2;
      if (appId != kPrefsApplicationId && !empty && !unmarkedOurs) {
        message = appId != 0 ? "it is marked as another program's database"
                             : "it is a database without a preferences table of this game";
        close();
        return OpenResult::Foreign;
      }
      // The mark is written only after the table exists. A run that stops between the two leaves
      // an unmarked file with exactly our table, which the test above accepts next time.
      mark = appId != kPrefsApplicationId;
      sqlite3_stmt* check = nullptr;
      // Gives a single row: "ok", or the first problem found.
      rc = sqlite3_prepare_v2(handle, "PRAGMA integrity_check(1)", -1, &check, nullptr);
      if (rc != SQLITE_OK) return fail(rc);
      rc = sqlite3_step(check);
      bool ok = rc == SQLITE_ROW &&
                std::string_view(reinterpret_cast<const char*>(sqlite3_column_text(check, 0))) == "ok";
      // Copied before the finalize below, which frees the column text.
      if (rc == SQLITE_ROW && !ok) message = reinterpret_cast<const char*>(sqlite3_column_text(check, 0));
      sqlite3_finalize(check);
      if (rc != SQLITE_ROW) return fail(rc);
      if (!ok) {
        close();
        return OpenResult::NotAStore;
      }
      // Switching to WAL can write to the file, so it waits until the checks have passed. FULL
      // makes each commit sync the log before it returns.
      if ((rc = sqlite3_exec(handle, "PRAGMA journal_mode=WAL", nullptr, nullptr, nullptr)) != SQLITE_OK ||
          (rc = sqlite3_exec(handle, "PRAGMA synchronous=FULL", nullptr, nullptr, nullptr)) != SQLITE_OK)
        return fail(rc);
    }
    if ((rc = sqlite3_exec(handle, kSchema, nullptr, nullptr, nullptr)) != SQLITE_OK) return fail(rc);
    if (mark) {
      const std::string sql = "PRAGMA application_id=" + std::to_string(kPrefsApplicationId);
      if ((rc = sqlite3_exec(handle, sql.c_str(), nullptr, nullptr, nullptr)) != SQLITE_OK) return fail(rc);
    }
    struct Prep {
      const char* sql;
      sqlite3_stmt** stmt;
    };
    // Preparing needs the table to exist, so this follows the schema step. The persistent flag
    // tells SQLite that the statements will be kept for a long time.
    for (const Prep& p : {Prep{kSelect, &select}, Prep{kHas, &has}, Prep{kPut, &put}, Prep{kDelete, &remove},
                          Prep{kDeleteAll, &removeAll}}) {
      rc = sqlite3_prepare_v3(handle, p.sql, -1, SQLITE_PREPARE_PERSISTENT, p.stmt, nullptr);
      if (rc != SQLITE_OK) {
        // A "prefs" table of another shape: not our store.
        OpenResult r = fail(rc);
        // rc was passed by value, so it still holds the prepare error after fail() has closed the
        // connection.
        return (rc & 0xff) == SQLITE_ERROR ? OpenResult::NotAStore : r;
      }
    }
    persistent = onDisk;
    return OpenResult::Ok;
  }
};

SqliteKeyValueStore::SqliteKeyValueStore(std::filesystem::path file, Logger* log)
    : file_(std::move(file)), log_(log), db_(std::make_unique<Db>()) {
  std::error_code ec;
  // Absolute, so that no file name is read as an SQLite URI or as ":memory:".
  std::filesystem::path absolute = std::filesystem::absolute(file_, ec);
  // Without an absolute path the name is used as given. Failure to create the directory is not
  // reported here; the open below then fails and gives the reason.
  if (ec) absolute = file_;
  if (absolute.has_parent_path()) std::filesystem::create_directories(absolute.parent_path(), ec);

  OpenResult result = db_->open(absolute.string(), true);
  if (result == OpenResult::NotAStore) {
    std::string reason = db_->message;
    // Keeps the error message on one line.
    for (char& c : reason)
      if (c == '\n') c = ' ';
    // Takes the first free number, so files moved aside earlier are not overwritten. The
    // connection is already closed when open() returns NotAStore.
    int n = 1;
    while (std::filesystem::exists(asidePath(absolute, n, ""), ec)) ++n;
    std::filesystem::path aside = asidePath(absolute, n, "");
    std::filesystem::rename(absolute, aside, ec);
    if (ec) {
      db_->message = reason + "; could not move it aside: " + ec.message();
      result = OpenResult::Failed;
    } else {
      movedAside_ = aside;
      // A journal left by the old file must not be replayed onto the fresh one.
      for (std::string_view suffix : {"-wal", "-journal"}) {
        std::filesystem::path side = absolute;
        side += std::string(suffix);
        // The same number is used, so the moved journal still carries the moved database's name
        // plus the suffix, which is where SQLite looks for it.
        if (std::filesystem::exists(side, ec)) std::filesystem::rename(side, asidePath(absolute, n, suffix), ec);
      }
      // The shared-memory file is only an index of the WAL that SQLite can rebuild, so it is
      // removed rather than kept.
      std::filesystem::path shm = absolute;
      shm += "-shm";
      std::filesystem::remove(shm, ec);
      error("Preferences file " + file_.string() + " is not a readable store (" + reason + "); moved it to " +
            aside.string() + " and started a fresh store");
      result = db_->open(absolute.string(), true);
      // A second refusal counts as a plain failure, so the move is tried only once.
      if (result == OpenResult::NotAStore) result = OpenResult::Failed;
    }
  }
  if (result == OpenResult::Foreign) {
    error("Preferences file " + file_.string() + " belongs to another program (" + db_->message +
          "); it is left untouched, preferences are kept in memory and will not be saved");
  } else if (result != OpenResult::Ok) {
    error("Preferences file " + file_.string() + " cannot be used (" + db_->message +
          "); preferences are kept in memory and will not be saved");
  }
  if (result != OpenResult::Ok) {
    db_->open(":memory:", false);
  }
}

SqliteKeyValueStore::~SqliteKeyValueStore() = default;

bool SqliteKeyValueStore::isPersistent() const noexcept { return db_->persistent; }

void SqliteKeyValueStore::error(std::string_view text) const {
  if (log_)
    log_->write(LogLevel::Error, text);
  else
    Log::error(text);
}

bool SqliteKeyValueStore::hasKey(std::string_view key) const {
  // The statement is null only if the memory fallback failed to open too. Reads then give defaults
  // and writes do nothing.
  if (!db_->has) return false;
  StatementUse use{db_->has};
  bindText(use.stmt, 1, key);
  int rc = sqlite3_step(use.stmt);
  // SQLITE_DONE just means no such key. The message is read before StatementUse resets the
  // statement on return.
  if (rc != SQLITE_ROW && rc != SQLITE_DONE)
    error("Preferences file " + file_.string() + ": read failed: " + sqlite3_errmsg(db_->handle));
  return rc == SQLITE_ROW;
}

PrefKind SqliteKeyValueStore::kindOf(std::string_view key) const {
  if (!db_->select) return PrefKind::Missing;
  StatementUse use{db_->select};
  bindText(use.stmt, 1, key);
  int rc = sqlite3_step(use.stmt);
  if (rc != SQLITE_ROW) {
    if (rc != SQLITE_DONE) error("Preferences file " + file_.string() + ": read failed: " + sqlite3_errmsg(db_->handle));
    return PrefKind::Missing;
  }
  const int type = sqlite3_column_int(use.stmt, 0);
  const int stored = sqlite3_column_type(use.stmt, 1);
  // The declared type and SQLite's own storage type must agree. An integer must also fit 32 bits:
  // 2147483648 is Invalid here, and getInt gives 0 for it.
  if (type == kInt && stored == SQLITE_INTEGER) {
    const sqlite3_int64 v = sqlite3_column_int64(use.stmt, 1);
    return v >= std::numeric_limits<std::int32_t>::min() && v <= std::numeric_limits<std::int32_t>::max()
               ? PrefKind::Int
               : PrefKind::Invalid;
  }
  if (type == kFloat && stored == SQLITE_FLOAT) return PrefKind::Float;
  if (type == kText && stored == SQLITE_TEXT) return PrefKind::Text;
  return PrefKind::Invalid;
}

std::string SqliteKeyValueStore::getString(std::string_view key) const {
  if (!db_->select) return {};
  StatementUse use{db_->select};
  bindText(use.stmt, 1, key);
  int rc = sqlite3_step(use.stmt);
  if (rc == SQLITE_ROW) {
    if (sqlite3_column_int(use.stmt, 0) != kText || sqlite3_column_type(use.stmt, 1) != SQLITE_TEXT) return {};
    // The text is fetched before its byte count, the order SQLite asks for, and copied before the
    // reset invalidates it. The count keeps embedded zero bytes.
    const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(use.stmt, 1));
    return std::string(text, std::size_t(sqlite3_column_bytes(use.stmt, 1)));
  }
  if (rc != SQLITE_DONE) error("Preferences file " + file_.string() + ": read failed: " + sqlite3_errmsg(db_->handle));
  return {};
}

std::int32_t SqliteKeyValueStore::getInt(std::string_view key) const {
  if (!db_->select) return 0;
  StatementUse use{db_->select};
  bindText(use.stmt, 1, key);
  int rc = sqlite3_step(use.stmt);
  if (rc == SQLITE_ROW) {
    if (sqlite3_column_int(use.stmt, 0) != kInt || sqlite3_column_type(use.stmt, 1) != SQLITE_INTEGER) return 0;
    sqlite3_int64 v = sqlite3_column_int64(use.stmt, 1);
    if (v < std::numeric_limits<std::int32_t>::min() || v > std::numeric_limits<std::int32_t>::max()) return 0;
    return std::int32_t(v);
  }
  if (rc != SQLITE_DONE) error("Preferences file " + file_.string() + ": read failed: " + sqlite3_errmsg(db_->handle));
  return 0;
}

float SqliteKeyValueStore::getFloat(std::string_view key) const {
  if (!db_->select) return 0.0f;
  StatementUse use{db_->select};
  bindText(use.stmt, 1, key);
  int rc = sqlite3_step(use.stmt);
  if (rc == SQLITE_ROW) {
    // SQLite keeps NaN as NULL, which reads back as 0.0.
    if (sqlite3_column_int(use.stmt, 0) != kFloat || sqlite3_column_type(use.stmt, 1) != SQLITE_FLOAT) return 0.0f;
    return static_cast<float>(sqlite3_column_double(use.stmt, 1));
  }
  if (rc != SQLITE_DONE) error("Preferences file " + file_.string() + ": read failed: " + sqlite3_errmsg(db_->handle));
  return 0.0f;
}

namespace {

// Shared by the three setters, which differ only in how they bind parameter 3. An empty failure
// means success; otherwise the message is copied before the statement is reset.
template <class Bind>
void runPut(sqlite3* db, sqlite3_stmt* put, std::string_view key, int type, Bind bindValue, std::string& failure) {
  StatementUse use{put};
  bindText(put, 1, key);
  sqlite3_bind_int(put, 2, type);
  bindValue(put);
  if (sqlite3_step(put) != SQLITE_DONE) failure = sqlite3_errmsg(db);
}

}  // namespace

void SqliteKeyValueStore::setString(std::string_view key, std::string_view value) {
  if (!db_->put) return;
  std::string failure;
  runPut(db_->handle, db_->put, key, kText, [&](sqlite3_stmt* s) { bindText(s, 3, value); }, failure);
  if (!failure.empty())
    error("Preferences file " + file_.string() + ": could not store \"" + std::string(key) + "\": " + failure);
}

void SqliteKeyValueStore::setInt(std::string_view key, std::int32_t value) {
  if (!db_->put) return;
  std::string failure;
  runPut(db_->handle, db_->put, key, kInt, [&](sqlite3_stmt* s) { sqlite3_bind_int64(s, 3, value); }, failure);
  if (!failure.empty())
    error("Preferences file " + file_.string() + ": could not store \"" + std::string(key) + "\": " + failure);
}

void SqliteKeyValueStore::setFloat(std::string_view key, float value) {
  if (!db_->put) return;
  std::string failure;
  // Every float is exactly a double, so REAL gives it back unchanged.
  runPut(db_->handle, db_->put, key, kFloat,
         [&](sqlite3_stmt* s) { sqlite3_bind_double(s, 3, static_cast<double>(value)); }, failure);
  if (!failure.empty())
    error("Preferences file " + file_.string() + ": could not store \"" + std::string(key) + "\": " + failure);
}

void SqliteKeyValueStore::deleteKey(std::string_view key) {
  if (!db_->remove) return;
  StatementUse use{db_->remove};
  bindText(use.stmt, 1, key);
  // Deleting a key that is not there also ends in SQLITE_DONE, so it is no error.
  if (sqlite3_step(use.stmt) != SQLITE_DONE)
    error("Preferences file " + file_.string() + ": could not delete \"" + std::string(key) +
          "\": " + sqlite3_errmsg(db_->handle));
}

void SqliteKeyValueStore::deleteAll() {
  if (!db_->removeAll) return;
  StatementUse use{db_->removeAll};
  if (sqlite3_step(use.stmt) != SQLITE_DONE)
    error("Preferences file " + file_.string() + ": could not delete all keys: " + sqlite3_errmsg(db_->handle));
}

std::filesystem::path defaultPrefsPath() {
  const std::filesystem::path tail = std::filesystem::path("veldrun") / "prefs.sqlite";
  // A relative XDG_DATA_HOME is invalid and ignored.
  if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg && *xdg == '/') return std::filesystem::path(xdg) / tail;
  std::filesystem::path home;
  // An empty HOME counts as unset and falls through to the password database.
  if (const char* h = std::getenv("HOME"); h && *h) {
    home = h;
  } else {
    std::vector<char> buf(16384);
    passwd pw{};
    passwd* found = nullptr;
    // A user without an entry gives a return of 0 with found left null, so both are tested. pw_dir
    // points into buf, so it is copied to home before buf goes away.
    if (getpwuid_r(getuid(), &pw, buf.data(), buf.size(), &found) == 0 && found && found->pw_dir)
      home = found->pw_dir;
  }
  // With no home known the path is relative, and the store resolves it against the working
  // directory.
  if (home.empty()) return tail;
  return home / ".local" / "share" / tail;
}

}  // namespace engine
