/*
 * Holds the key-value stores to one contract through shared steps: fill a new store with awkward
 * keys and values, read them back, then overwrite and clear, in that order. The memory store takes
 * the steps in one go, and the SQLite store also reads back after reopening. Other tests look at
 * the file itself: exact floats, a killed writer, damaged content, a path that cannot be used and
 * the default location. The file tests share a fixture with a temporary folder and a log capture,
 * which shows whether the store reported a problem.
 */
#include "engine/Prefs.hpp"

#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cmath>
#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <limits>
#include <memory>
#include <string>

#include "engine/Log.hpp"
#include "support/TestWorld.hpp"

using namespace engine;
namespace fs = std::filesystem;

namespace {

using testing_support::readFile;

// Truncates, so a shorter text leaves no tail of the old file, and binary mode keeps the bytes as
// given. The stream closes on return, before a store opens the file.
void writeFile(const fs::path& p, const std::string& content) {
  std::ofstream out(p, std::ios::binary | std::ios::trunc);
  out << content;
}

class PrefsFile : public ::testing::Test {
protected:
  void SetUp() override {
    // The process id keeps parallel runs apart and the counter keeps tests in one process apart. A
    // folder left by an earlier process with the same id is removed first.
    static int counter = 0;
    dir_ = fs::temp_directory_path() /
           ("veldrun-prefs-" + std::to_string(getpid()) + "-" + std::to_string(++counter));
    fs::remove_all(dir_);
    fs::create_directories(dir_);
    file_ = dir_ / "prefs.sqlite";
  }
  void TearDown() override { fs::remove_all(dir_); }
  // Makes a new store on the same file at each call, so a test ends the earlier store's scope
  // first when it wants to see what reached the disk.
  std::unique_ptr<SqliteKeyValueStore> open() { return std::make_unique<SqliteKeyValueStore>(file_, &log_); }

  fs::path dir_, file_;
  LogCapture log_;
};

// What every store must do; the SQLite store is checked again after reopening.
void fillAndCheck(KeyValueStore& store) {
  EXPECT_FALSE(store.hasKey("missing"));
  EXPECT_EQ(store.getString("missing"), "");
  EXPECT_EQ(store.getInt("missing"), 0);
  EXPECT_EQ(store.getFloat("missing"), 0.0f);

  // From here on there are eight writes under eight different keys. The memory test counts both,
  // so a write added here changes its numbers.
  store.setInt("U_VELDRUN_CHECKPOINT_LEVEL", 3);
  store.setString("U_SAVED", R"({"a":1,"b":{"c":true}})");
  store.setFloat("U_VOLUME", 0.5f);
  store.setString("", "empty key");
  store.setString("U_EMPTY", "");
  // Keys that would change SQL if they were ever part of it are plain keys.
  store.setString("'; DROP TABLE prefs; --", "quote");
  store.setInt("a\"b;c", 11);
  // The explicit lengths keep the NUL inside: built from a plain literal, the 7-byte key would end
  // at "nul" and the value at "v".
  store.setString(std::string_view("nul\0key", 7), std::string_view("v\0w", 3));
}

void expectFilled(const KeyValueStore& store) {
  EXPECT_TRUE(store.hasKey("U_VELDRUN_CHECKPOINT_LEVEL"));
  EXPECT_EQ(store.getInt("U_VELDRUN_CHECKPOINT_LEVEL"), 3);
  EXPECT_EQ(store.getString("U_SAVED"), R"({"a":1,"b":{"c":true}})");
  EXPECT_EQ(store.getFloat("U_VOLUME"), 0.5f);
  EXPECT_EQ(store.getString(""), "empty key");
  // A stored empty string and a missing key both read as "", so only hasKey tells them apart.
  EXPECT_TRUE(store.hasKey("U_EMPTY"));
  EXPECT_EQ(store.getString("U_EMPTY"), "");
  EXPECT_EQ(store.getString("'; DROP TABLE prefs; --"), "quote");
  EXPECT_EQ(store.getInt("a\"b;c"), 11);
  // Never stored. Pasted into a query as text it would match every row, so finding it would mean
  // that keys become part of the SQL.
  EXPECT_FALSE(store.hasKey("x' OR '1'='1"));
  EXPECT_EQ(store.getString(std::string_view("nul\0key", 7)), std::string("v\0w", 3));
  // The part before the NUL; finding it would mean that keys are cut there.
  EXPECT_FALSE(store.hasKey("nul"));
  // Another type reads as that type's default.
  EXPECT_EQ(store.getString("U_VELDRUN_CHECKPOINT_LEVEL"), "");
  EXPECT_EQ(store.getFloat("U_VELDRUN_CHECKPOINT_LEVEL"), 0.0f);
  EXPECT_EQ(store.getInt("U_VOLUME"), 0);
  EXPECT_EQ(store.getInt("U_SAVED"), 0);
}

// Leaves the store empty, so it runs last. Writing text over the int replaces value and type
// together: the old 3 must no longer be readable.
void overwriteAndDelete(KeyValueStore& store) {
  store.setString("U_VELDRUN_CHECKPOINT_LEVEL", "now text");
  EXPECT_EQ(store.getString("U_VELDRUN_CHECKPOINT_LEVEL"), "now text");
  EXPECT_EQ(store.getInt("U_VELDRUN_CHECKPOINT_LEVEL"), 0);
  store.deleteKey("U_VOLUME");
  EXPECT_FALSE(store.hasKey("U_VOLUME"));
  EXPECT_TRUE(store.hasKey("U_SAVED"));
  store.deleteAll();
  EXPECT_FALSE(store.hasKey("U_SAVED"));
}

TEST(InMemoryKeyValueStore, TypedValuesAndWriteCount) {
  InMemoryKeyValueStore store;
  fillAndCheck(store);
  expectFilled(store);
  // Taken before the overwrite step. The reads in between, missing keys included, add neither a
  // write nor an entry.
  EXPECT_EQ(store.writeCount(), 8u);
  EXPECT_EQ(store.entries().size(), 8u);
  overwriteAndDelete(store);
  EXPECT_TRUE(store.entries().empty());
}

TEST_F(PrefsFile, TypedValuesSurviveReopening) {
  {
    auto store = open();
    EXPECT_TRUE(store->isPersistent());
    fillAndCheck(*store);
    expectFilled(*store);
  }
  {
    auto store = open();
    expectFilled(*store);
    overwriteAndDelete(*store);
  }
  EXPECT_FALSE(open()->hasKey("U_SAVED"));
  // The message is evaluated only when the check fails, so front() is not called on an empty list.
  EXPECT_TRUE(log_.lines().empty()) << log_.lines().front().text;
}

TEST_F(PrefsFile, FloatsRoundTripExactly) {
  // Extremes and values with no short decimal form. The literal 16777217 is 2^24 + 1, which a
  // float cannot hold, so it is already 16777216 here. NaN would not work in this list, since it
  // never equals itself.
  const float values[] = {0.1f,
                          1.0f / 3.0f,
                          -123.456f,
                          16777217.0f,
                          std::numeric_limits<float>::min(),
                          std::numeric_limits<float>::denorm_min(),
                          std::numeric_limits<float>::max(),
                          std::numeric_limits<float>::infinity(),
                          -0.0f};
  {
    auto store = open();
    for (std::size_t i = 0; i < std::size(values); ++i) store->setFloat(std::string("f").append(std::to_string(i)), values[i]);
  }
  auto store = open();
  for (std::size_t i = 0; i < std::size(values); ++i) {
    float back = store->getFloat(std::string("f").append(std::to_string(i)));
    EXPECT_EQ(back, values[i]) << i;
    // -0.0f == 0.0f holds, so only the sign bit shows a lost minus.
    EXPECT_EQ(std::signbit(back), std::signbit(values[i])) << i;
  }
}

TEST_F(PrefsFile, ASetSurvivesTheProcessBeingKilledRightAfter) {
  // The parent has no store open yet, as a SQLite connection must not be carried across a fork.
  // The child opens its own.
  pid_t child = fork();
  ASSERT_NE(child, -1);
  if (child == 0) {
    SqliteKeyValueStore store(file_);
    // _exit ends the child without running the fixture's teardown, which would delete the folder
    // the parent still needs.
    if (!store.isPersistent()) _exit(3);
    store.setInt("U_VELDRUN_CHECKPOINT_LEVEL", 42);
    store.setString("U_SAVED", "{\"x\":1}");
    store.setFloat("U_VOLUME", 0.75f);
    // SIGKILL cannot be caught, so no destructor or late flush runs. What the parent reads back
    // must have left the process during each set call.
    raise(SIGKILL);
    _exit(4);
  }
  int status = 0;
  ASSERT_EQ(waitpid(child, &status, 0), child);
  ASSERT_TRUE(WIFSIGNALED(status)) << "child exited with " << WEXITSTATUS(status);
  ASSERT_EQ(WTERMSIG(status), SIGKILL);

  auto store = open();
  EXPECT_EQ(store->getInt("U_VELDRUN_CHECKPOINT_LEVEL"), 42);
  EXPECT_EQ(store->getString("U_SAVED"), "{\"x\":1}");
  EXPECT_EQ(store->getFloat("U_VOLUME"), 0.75f);
  EXPECT_TRUE(log_.lines().empty());
}

// The program's store: nothing touches the file before the first use; then it is the file's store,
// corrupt-file handling and error line included.
TEST_F(PrefsFile, ADeferredStoreOpensItsFileOnFirstUse) {
  writeFile(file_, "not a database");
  {
    DeferredKeyValueStore store([this] { return open(); });
    // These checks must come before fillAndCheck, whose first call is a hasKey: a read is enough
    // to make the store.
    EXPECT_FALSE(store.isMade());
    EXPECT_EQ(readFile(file_), "not a database");
    EXPECT_EQ(log_.count(LogLevel::Error), 0u);
    fillAndCheck(store);
    EXPECT_TRUE(store.isMade());
    EXPECT_EQ(log_.count(LogLevel::Error), 1u);
    EXPECT_TRUE(fs::exists(fs::path(file_.string() + ".corrupt-1")));
  }
  expectFilled(*open());
}

TEST_F(PrefsFile, ANonDatabaseFileIsMovedAsideAndAFreshStoreStarts) {
  // One text is shorter than SQLite's 100-byte file header, the other is long enough to hold one.
  for (const std::string& garbage : {std::string("not a database"), std::string(8192, 'x')}) {
    SCOPED_TRACE(garbage.size());
    writeFile(file_, garbage);
    log_.clear();
    {
      auto store = open();
      EXPECT_TRUE(store->isPersistent());
      EXPECT_FALSE(store->hasKey("U_SAVED"));
      store->setInt("k", 5);
      ASSERT_FALSE(store->movedAside().empty());
      EXPECT_EQ(readFile(store->movedAside()), garbage);
    }
    ASSERT_EQ(log_.count(LogLevel::Error), 1u);
    EXPECT_NE(log_.lines()[0].text.find(file_.string()), std::string::npos) << log_.lines()[0].text;
    EXPECT_EQ(open()->getInt("k"), 5);
  }
  // The second corrupt file does not overwrite the first one moved aside.
  EXPECT_TRUE(fs::exists(fs::path(file_.string() + ".corrupt-1")));
  EXPECT_TRUE(fs::exists(fs::path(file_.string() + ".corrupt-2")));
  EXPECT_NE(log_.lines()[0].text.find(".corrupt-2"), std::string::npos);
}

TEST_F(PrefsFile, ADamagedDatabaseIsMovedAside) {
  {
    auto store = open();
    for (int i = 0; i < 400; ++i) store->setString("key" + std::to_string(i), std::string(100, 'v'));
  }  // closing the last connection folds the journal into the file
  // A journal left behind could supply good pages again and hide the damage done below.
  ASSERT_FALSE(fs::exists(file_.string() + "-wal"));
  std::string bytes = readFile(file_);
  ASSERT_GT(bytes.size(), 3 * 4096u);
  // Overwrites bytes 4096 to 12287 and leaves the start intact, so the file still has a valid
  // header and the damage shows only further in.
  for (std::size_t i = 4096; i < 3 * 4096; ++i) bytes[i] = char(0xA5);
  writeFile(file_, bytes);

  auto store = open();
  EXPECT_TRUE(store->isPersistent());
  EXPECT_FALSE(store->hasKey("key1"));
  EXPECT_FALSE(store->movedAside().empty());
  EXPECT_EQ(log_.countContaining(file_.string()), 1u);
}

TEST_F(PrefsFile, ParentFoldersAreCreatedAndAnUnusablePathFallsBackToMemory) {
  auto nested = dir_ / "a" / "b" / "prefs.sqlite";
  {
    SqliteKeyValueStore store(nested, &log_);
    EXPECT_TRUE(store.isPersistent());
    store.setInt("k", 1);
  }
  EXPECT_TRUE(fs::exists(nested));

  // A folder where the file should be.
  fs::create_directories(dir_ / "folder.sqlite");
  SqliteKeyValueStore store(dir_ / "folder.sqlite", &log_);
  // A folder cannot be opened as a database, but it is not a damaged file either: it stays in
  // place and values live in memory.
  EXPECT_FALSE(store.isPersistent());
  EXPECT_TRUE(store.movedAside().empty());
  store.setInt("k", 2);
  EXPECT_EQ(store.getInt("k"), 2);
  // The log is shared with the nested store above, so a count of 1 also shows that creating its
  // folders logged no error.
  ASSERT_EQ(log_.count(LogLevel::Error), 1u);
  EXPECT_NE(log_.lines()[0].text.find("folder.sqlite"), std::string::npos);
  EXPECT_TRUE(fs::is_directory(dir_ / "folder.sqlite"));
}

TEST(DefaultPrefsPath, FollowsTheDataHomeVariables) {
  // The environment belongs to the whole process, so both variables are put back at the end. The
  // flag had separates an unset variable from one set to an empty string.
  struct Saved {
    const char* name;
    std::string value;
    bool had;
  };
  Saved saved[] = {{"XDG_DATA_HOME", "", false}, {"HOME", "", false}};
  // Copies the text, because the setenv calls below may invalidate the pointer that getenv
  // returned.
  for (auto& s : saved)
    if (const char* v = std::getenv(s.name)) s.value = v, s.had = true;

  setenv("XDG_DATA_HOME", "/data/home", 1);
  setenv("HOME", "/home/u", 1);
  EXPECT_EQ(defaultPrefsPath(), fs::path("/data/home/veldrun/prefs.sqlite"));
  setenv("XDG_DATA_HOME", "relative/is/ignored", 1);
  EXPECT_EQ(defaultPrefsPath(), fs::path("/home/u/.local/share/veldrun/prefs.sqlite"));
  unsetenv("XDG_DATA_HOME");
  EXPECT_EQ(defaultPrefsPath(), fs::path("/home/u/.local/share/veldrun/prefs.sqlite"));

  // The checks above are EXPECTs, which do not leave the test, so this is reached even when one
  // fails.
  for (auto& s : saved) {
    if (s.had)
      setenv(s.name, s.value.c_str(), 1);
    else
      unsetenv(s.name);
  }
}

}  // namespace
