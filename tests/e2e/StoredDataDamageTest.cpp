// A preferences file whose rows were written by something else: each bad row is one error
// line naming the key (never the user), the game goes on and the row is left as it was.
#include <gtest/gtest.h>
#include <sqlite3.h>

#include <sstream>

#include "RunProgram.hpp"
#include "engine/Log.hpp"
#include "engine/Prefs.hpp"

using namespace e2e;

namespace {

// Writes through plain sqlite3, past the store class, so that a row's type and value can disagree.
// The prefs table must already exist.
void execSql(const std::filesystem::path& file, const std::string& sql) {
  sqlite3* db = nullptr;
  ASSERT_EQ(sqlite3_open(file.c_str(), &db), SQLITE_OK);
  char* error = nullptr;
  // EXPECT rather than ASSERT, so that a failed statement still reaches the free and the close.
  // The message pointer stays null on success, hence the check before it is streamed.
  EXPECT_EQ(sqlite3_exec(db, sql.c_str(), nullptr, nullptr, &error), SQLITE_OK) << (error ? error : "");
  sqlite3_free(error);
  sqlite3_close(db);
}

TEST(StoredDataDamageTest, BadRowsAreReportedByKeyAndLeftAsTheyWere) {
  struct Case {
    const char* row;  // key, type, value
    const char* expected;
  };
  // The rows go wrong in different ways: a sound integer under a text key (1, 5), a value that
  // does not fit its type (3 with a blob or NULL, 1 with 'three'), and proper text that the game
  // cannot use.
  const Case cases[] = {
      {"'tester_VELDRUN_CHECKPOINT_LEVEL', 1, 5",
       "The stored entry _VELDRUN_CHECKPOINT_LEVEL holds an integer where text is expected; it is ignored"},
      {"'tester_VELDRUN_LEVEL1_102', 1, 7", "The stored entry _VELDRUN_LEVEL1_102 holds an integer where text"},
      {"'tester_VELDRUN_LEVEL1_102', 3, x'00ff'", "The stored entry _VELDRUN_LEVEL1_102 holds a value of no known type"},
      {"'tester_VELDRUN_LEVEL1_104', 3, NULL", "The stored entry _VELDRUN_LEVEL1_104 holds a value of no known type"},
      {"'tester_VELDRUN_GAMES_COMPLETED', 1, 'three'",
       "The stored entry _VELDRUN_GAMES_COMPLETED holds a value of no known type where an integer is expected"},
      {"'tester_VELDRUN_CHECKPOINT_LEVEL', 3, 'Level1_101'", "The stored checkpoint 'Level1_101' is not a checkpoint level"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.row);
    ScratchDir dir("stored-damage");
    const auto prefs = dir.file("prefs.sqlite");
    { engine::SqliteKeyValueStore create(prefs); }
    // The store opened and closed above has created the table. The row is pasted in as SQL
    // literals, with its quotes.
    execSql(prefs, std::string("INSERT INTO prefs (key, type, value) VALUES (") + c.row + ")");
    const auto script = dir.write("start.txt", "mount\nuntil state Home_000 within 10\nwait 0.5\nexpect state Home_000\n");
    ProgramRun run = runVeldrun({"play", "--prefs", prefs.string(), "--user", "tester", "--script", script.string()});
    EXPECT_EQ(run.exitCode, 0) << run.output;
    std::istringstream lines(run.output);
    int found = 0;
    for (std::string line; std::getline(lines, line);) {
      if (line.find(c.expected) == std::string::npos) continue;
      ++found;
      EXPECT_EQ(line.find("tester"), std::string::npos) << "the user is never named: " << line;
    }
    // Zero would mean the bad row went unnoticed, more than one that it was reported repeatedly.
    EXPECT_EQ(found, 1) << run.output;
    // The row is as it was.
    engine::LogCapture log;
    engine::SqliteKeyValueStore after(prefs, &log);
    // Cuts the key out of its quotes: for 'tester_X' the closing quote is at index 9, so substr(1,
    // 8) gives tester_X.
    const std::string key = std::string(c.row).substr(1, std::string(c.row).find('\'', 1) - 1);
    EXPECT_NE(after.kindOf(key), engine::PrefKind::Missing);
    // Only the first case contains this text; for the other rows just the key's presence is
    // checked.
    if (std::string(c.row).find(", 1, 5") != std::string::npos) {
      EXPECT_EQ(after.getInt(key), 5);
    }
  }
}

}  // namespace
