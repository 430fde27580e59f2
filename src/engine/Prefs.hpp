#pragma once
// Key-value preferences. A key holds one typed value; reading it as another type gives that
// type's default. Every set is stored when it returns; there is no flush.
// Holds: KeyValueStore, InMemoryKeyValueStore, SqliteKeyValueStore, DeferredKeyValueStore.
#include <cstdint>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

namespace engine {

class Logger;

using PrefValue = std::variant<std::int32_t, float, std::string>;

// What one key holds. `Invalid` is a stored row that is none of the three types (a blob, a
// NULL, text under a number's type: written by something other than this store).
enum class PrefKind { Missing, Int, Float, Text, Invalid };
const char* prefKindName(PrefKind kind) noexcept;  // "an integer", "a number", "text", ...

class KeyValueStore {
public:
  virtual ~KeyValueStore() = default;
  virtual bool hasKey(std::string_view key) const = 0;
  virtual PrefKind kindOf(std::string_view key) const = 0;
  virtual std::string getString(std::string_view key) const = 0;  // "" if missing or of another type
  virtual std::int32_t getInt(std::string_view key) const = 0;     // 0 likewise
  virtual float getFloat(std::string_view key) const = 0;          // 0.0 likewise
  virtual void setString(std::string_view key, std::string_view value) = 0;
  virtual void setInt(std::string_view key, std::int32_t value) = 0;
  virtual void setFloat(std::string_view key, float value) = 0;
  virtual void deleteKey(std::string_view key) = 0;
  virtual void deleteAll() = 0;
};

// Kept in memory; share one between two worlds to simulate a restart.
class InMemoryKeyValueStore final : public KeyValueStore {
public:
  bool hasKey(std::string_view key) const override;
  PrefKind kindOf(std::string_view key) const override;
  std::string getString(std::string_view key) const override;
  std::int32_t getInt(std::string_view key) const override;
  float getFloat(std::string_view key) const override;
  void setString(std::string_view key, std::string_view value) override;
  void setInt(std::string_view key, std::int32_t value) override;
  void setFloat(std::string_view key, float value) override;
  void deleteKey(std::string_view key) override;
  void deleteAll() override;

  const std::map<std::string, PrefValue, std::less<>>& entries() const noexcept { return entries_; }
  // Sets and deletes so far ("a second start writes nothing").
  std::size_t writeCount() const noexcept { return writes_; }
  // Keys set so far, in order (tests check the order of durable writes).
  const std::vector<std::string>& setLog() const noexcept { return setLog_; }

private:
  template <class T>
  void put(std::string_view key, T value);
  std::map<std::string, PrefValue, std::less<>> entries_;
  std::size_t writes_ = 0;
  std::vector<std::string> setLog_;
};

// An SQLite file with one table. Keys and values are bound parameters. Each set is one
// statement in its own transaction with full sync, so it survives a crash once it returns.
// Our files carry kPrefsApplicationId in the database header. A file that is not a readable
// store is renamed to "<file>.corrupt-<n>" as it was (checked before anything is written to
// it, with an error line naming it) and a fresh store starts. A readable database of another
// program is refused and left untouched. If the file cannot be used, the store keeps its
// values in memory and says so in an error line.
inline constexpr std::int32_t kPrefsApplicationId = 0x56524C44;  // "VRLD"

class SqliteKeyValueStore final : public KeyValueStore {
public:
  // `log` may be null (errors then go to the engine log); it must outlive the store.
  explicit SqliteKeyValueStore(std::filesystem::path file, Logger* log = nullptr);
  ~SqliteKeyValueStore() override;
  SqliteKeyValueStore(const SqliteKeyValueStore&) = delete;
  SqliteKeyValueStore& operator=(const SqliteKeyValueStore&) = delete;

  bool hasKey(std::string_view key) const override;
  PrefKind kindOf(std::string_view key) const override;
  std::string getString(std::string_view key) const override;
  std::int32_t getInt(std::string_view key) const override;
  float getFloat(std::string_view key) const override;
  void setString(std::string_view key, std::string_view value) override;
  void setInt(std::string_view key, std::int32_t value) override;
  void setFloat(std::string_view key, float value) override;
  void deleteKey(std::string_view key) override;
  void deleteAll() override;

  const std::filesystem::path& file() const noexcept { return file_; }
  bool isPersistent() const noexcept;  // false when it fell back to memory
  // Where a corrupt file was moved by the constructor; empty if none was.
  const std::filesystem::path& movedAside() const noexcept { return movedAside_; }

private:
  struct Db;
  void error(std::string_view text) const;
  std::filesystem::path file_;
  std::filesystem::path movedAside_;
  Logger* log_;
  std::unique_ptr<Db> db_;
};

// Stands for a store that is made on the first call that needs it: a run that ends before it
// reads or writes a preference never opens the file. The store's own error lines (a corrupt or
// foreign file) come when it is made.
class DeferredKeyValueStore final : public KeyValueStore {
public:
  explicit DeferredKeyValueStore(std::function<std::unique_ptr<KeyValueStore>()> make) : make_(std::move(make)) {}

  bool hasKey(std::string_view key) const override { return store().hasKey(key); }
  PrefKind kindOf(std::string_view key) const override { return store().kindOf(key); }
  std::string getString(std::string_view key) const override { return store().getString(key); }
  std::int32_t getInt(std::string_view key) const override { return store().getInt(key); }
  float getFloat(std::string_view key) const override { return store().getFloat(key); }
  void setString(std::string_view key, std::string_view value) override { store().setString(key, value); }
  void setInt(std::string_view key, std::int32_t value) override { store().setInt(key, value); }
  void setFloat(std::string_view key, float value) override { store().setFloat(key, value); }
  void deleteKey(std::string_view key) override { store().deleteKey(key); }
  void deleteAll() override { store().deleteAll(); }

  // The store, made now if it is not yet.
  KeyValueStore& store() const;
  bool isMade() const noexcept { return store_ != nullptr; }

private:
  mutable std::function<std::unique_ptr<KeyValueStore>()> make_;
  mutable std::unique_ptr<KeyValueStore> store_;
};

// $XDG_DATA_HOME/veldrun/prefs.sqlite, else $HOME/.local/share/veldrun/prefs.sqlite.
std::filesystem::path defaultPrefsPath();

}  // namespace engine
