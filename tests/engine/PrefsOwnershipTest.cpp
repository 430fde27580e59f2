// Which files the preferences store may write: its own (marked in the header), a fresh one,
// one of its own from before the mark. Another program's database is never changed, and a
// damaged file is moved aside exactly as it was.
#include <gtest/gtest.h>
#include <sqlite3.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>

#include "engine/Log.hpp"
#include "engine/Prefs.hpp"
#include "support/TestWorld.hpp"

using namespace engine;
namespace fs = std::filesystem;

namespace {

using testing_support::readFile;

void execSql(const fs::path& file, const std::string& sql) {
  sqlite3* db = nullptr;
  ASSERT_EQ(sqlite3_open(file.c_str(), &db), SQLITE_OK);
  char* error = nullptr;
  EXPECT_EQ(sqlite3_exec(db, sql.c_str(), nullptr, nullptr, &error), SQLITE_OK) << (error ? error : "");
  sqlite3_free(error);
  sqlite3_close(db);
}

std::int64_t applicationId(const fs::path& file) {
  sqlite3* db = nullptr;
  sqlite3_open_v2(file.c_str(), &db, SQLITE_OPEN_READONLY, nullptr);
  sqlite3_stmt* s = nullptr;
  sqlite3_prepare_v2(db, "PRAGMA application_id", -1, &s, nullptr);
  std::int64_t id = sqlite3_step(s) == SQLITE_ROW ? sqlite3_column_int64(s, 0) : -1;
  sqlite3_finalize(s);
  sqlite3_close(db);
  return id;
}

class PrefsOwnership : public ::testing::Test {
protected:
  void SetUp() override {
    static int counter = 0;
    dir_ = fs::temp_directory_path() / ("veldrun-prefs-own-" + std::to_string(getpid()) + "-" + std::to_string(++counter));
    fs::remove_all(dir_);
    fs::create_directories(dir_);
    file_ = dir_ / "prefs.sqlite";
  }
  void TearDown() override { fs::remove_all(dir_); }
  fs::path dir_, file_;
  LogCapture log_;
};

TEST_F(PrefsOwnership, AnotherProgramsDatabaseIsRefusedAndLeftUntouched) {
  const char* foreign[] = {
      "CREATE TABLE songs (title TEXT); INSERT INTO songs VALUES ('a');",
      "CREATE TABLE prefs (k TEXT, v TEXT);",  // a table of our name but not our shape
      "PRAGMA application_id=1234; CREATE TABLE prefs (key TEXT PRIMARY KEY NOT NULL, type INTEGER NOT NULL, value);",
      "CREATE TABLE prefs (key TEXT PRIMARY KEY NOT NULL, type INTEGER NOT NULL, value); CREATE TABLE extra (x);",
  };
  for (const char* sql : foreign) {
    SCOPED_TRACE(sql);
    fs::remove(file_);
    execSql(file_, sql);
    const std::string before = readFile(file_);
    log_.clear();
    {
      SqliteKeyValueStore store(file_, &log_);
      EXPECT_FALSE(store.isPersistent());
      EXPECT_TRUE(store.movedAside().empty());
      store.setInt("k", 1);  // kept in memory
      EXPECT_EQ(store.getInt("k"), 1);
    }
    ASSERT_EQ(log_.count(LogLevel::Error), 1u);
    EXPECT_NE(log_.lines()[0].text.find("belongs to another program"), std::string::npos) << log_.lines()[0].text;
    EXPECT_EQ(readFile(file_), before) << "not a byte changed (no table, no journal mode)";
    EXPECT_FALSE(fs::exists(file_.string() + "-wal"));
    EXPECT_EQ(fs::directory_iterator(dir_)->path(), file_) << "nothing moved aside or created";
  }
}

TEST_F(PrefsOwnership, OurFilesAreMarkedIncludingOnesFromBeforeTheMark) {
  { SqliteKeyValueStore fresh(file_, &log_); fresh.setString("a", "1"); }
  EXPECT_EQ(applicationId(file_), kPrefsApplicationId);

  // A store written before the mark existed: our table and nothing else.
  const fs::path old = dir_ / "old.sqlite";
  execSql(old, "CREATE TABLE IF NOT EXISTS prefs (key TEXT PRIMARY KEY NOT NULL, type INTEGER NOT NULL, value);"
               "INSERT INTO prefs VALUES ('a', 3, 'kept');");
  {
    SqliteKeyValueStore store(old, &log_);
    EXPECT_TRUE(store.isPersistent());
    EXPECT_EQ(store.getString("a"), "kept");
  }
  EXPECT_EQ(applicationId(old), kPrefsApplicationId);
  EXPECT_EQ(log_.count(LogLevel::Error), 0u);
}

TEST_F(PrefsOwnership, ADamagedStoreIsMovedAsideByteForByte) {
  {
    SqliteKeyValueStore store(file_, &log_);
    for (int i = 0; i < 400; ++i) store.setString("key" + std::to_string(i), std::string(100, 'v'));
  }
  // Switch the closed file back to a rollback journal so a WAL switch would show in its header.
  execSql(file_, "PRAGMA journal_mode=DELETE;");
  std::string bytes = readFile(file_);
  ASSERT_GT(bytes.size(), 3 * 4096u);
  for (std::size_t i = 4096; i < 3 * 4096; ++i) bytes[i] = char(0x5A);
  std::ofstream(file_, std::ios::binary | std::ios::trunc) << bytes;

  SqliteKeyValueStore store(file_, &log_);
  EXPECT_TRUE(store.isPersistent());
  ASSERT_FALSE(store.movedAside().empty());
  EXPECT_EQ(readFile(store.movedAside()), bytes);
}

TEST_F(PrefsOwnership, RowsOfNoKnownTypeAreInvalidNotDefaults) {
  { SqliteKeyValueStore create(file_, &log_); }
  execSql(file_,
          "INSERT INTO prefs VALUES ('blob', 3, x'00'), ('null', 3, NULL), ('textint', 1, 'abc'), "
          "('wide', 1, 4294967296), ('oddtype', 9, 'x'), ('int', 1, 4), ('float', 2, 0.5), ('text', 3, 't')");
  SqliteKeyValueStore store(file_, &log_);
  const std::pair<const char*, PrefKind> cases[] = {
      {"blob", PrefKind::Invalid}, {"null", PrefKind::Invalid},  {"textint", PrefKind::Invalid},
      {"wide", PrefKind::Invalid}, {"oddtype", PrefKind::Invalid}, {"int", PrefKind::Int},
      {"float", PrefKind::Float},  {"text", PrefKind::Text},        {"none", PrefKind::Missing},
  };
  for (const auto& [key, kind] : cases) EXPECT_EQ(store.kindOf(key), kind) << key;
  InMemoryKeyValueStore memory;
  memory.setFloat("f", 1);
  EXPECT_EQ(memory.kindOf("f"), PrefKind::Float);
  EXPECT_EQ(memory.kindOf("g"), PrefKind::Missing);
}

}  // namespace

namespace {

// Found by fuzzing: the table reads fine but its key index misses a row, so the first write
// failed on a store that said it was persistent. Such a file is damaged: moved aside.
TEST_F(PrefsOwnership, AStoreWithADamagedKeyIndexIsMovedAside) {
  fs::copy_file(fs::path(VELDRUN_SOURCE_DIR) / "tests/engine/fixtures/prefs-index-damage.sqlite", file_);
  const std::string before = readFile(file_);
  SqliteKeyValueStore store(file_, &log_);
  ASSERT_FALSE(store.movedAside().empty());
  EXPECT_EQ(readFile(store.movedAside()), before);
  store.setInt("n", 3);
  EXPECT_EQ(store.getInt("n"), 3);
}

}  // namespace
