#pragma once
// The whole game in this process, as the program plays it (the shipped data, a preferences file,
// the input-script runner), for tests that look at the game's state between script steps.
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "app/ScriptRunner.hpp"
#include "engine/Platform.hpp"

namespace engine {
class World;
class LogCapture;
class SqliteKeyValueStore;
}  // namespace engine

namespace e2e {

struct SessionOptions {
  std::filesystem::path prefs;  // the preferences file
  std::string user = "tester";
  std::string platformFail;  // "", "request" or "answer", as the program's option
  double fps = 72;
};

class GameSession {
public:
  explicit GameSession(SessionOptions options);
  ~GameSession();
  GameSession(const GameSession&) = delete;
  GameSession& operator=(const GameSession&) = delete;

  // Plays script text (commands as in data/scripts/*.txt) from where the game is now. A script
  // that does not parse fails the test and plays nothing.
  app::RunResult play(const std::string& script, double maxSeconds = 0);
  double elapsed() const noexcept;  // loop time since start-up

  engine::World& world() noexcept { return *world_; }
  engine::platform::FakePlatform& platform() noexcept { return *platform_; }
  engine::LogCapture& log() noexcept { return *capture_; }
  engine::SqliteKeyValueStore& prefs() noexcept { return *prefs_; }
  std::string state() const;
  // Every line the panel view printed, in order.
  const std::vector<std::string>& panelLines() const noexcept { return panels_; }
  // Index of the first captured log line containing `fragment` at or after `from`; -1 if none.
  long findLog(const std::string& fragment, std::size_t from = 0) const;
  // Error lines written so far.
  std::vector<std::string> errors() const;

private:
  std::shared_ptr<engine::LogCapture> capture_;
  std::shared_ptr<engine::SqliteKeyValueStore> prefs_;
  std::shared_ptr<engine::platform::FakePlatform> platform_;
  std::unique_ptr<engine::World> world_;
  std::unique_ptr<app::ScriptRunner> runner_;
  std::vector<std::string> panels_;
};

// Reads a script of tests/e2e/scripts/.
std::string scriptText(const std::string& name);
std::filesystem::path scriptPath(const std::string& name);

}  // namespace e2e
