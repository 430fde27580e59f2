/*
 * Runs the game inside the test's own process, on the shipped data but with a fake platform, fake
 * VR input and a captured log. The constructor builds and starts the world; play() then parses a
 * script and hands it to one runner kept for the whole session, so elapsed time and game state
 * carry over from one call to the next. Tests read the outcome from the returned result, the log
 * and the preferences.
 */
#include "GameSession.hpp"

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include "app/GameHooks.hpp"
#include "app/InputScript.hpp"
#include "core/GameStateMachine.hpp"
#include "engine/Log.hpp"
#include "engine/Platform.hpp"
#include "engine/Prefs.hpp"
#include "engine/World.hpp"
#include "support/TestWorld.hpp"

namespace e2e {

// The log capture comes first because the preferences store and the world both write to it. The
// platform's user and failures are set before the world starts, so start-up already meets them.
GameSession::GameSession(SessionOptions options) {
  testing_support::registerAllTypes();
  capture_ = std::make_shared<engine::LogCapture>();
  prefs_ = std::make_shared<engine::SqliteKeyValueStore>(options.prefs, capture_.get());
  engine::WorldConfig config;
  config.dataRoot = VELDRUN_DATA_DIR;
  config.prefs = prefs_;
  config.log = capture_;
  platform_ = std::make_shared<engine::platform::FakePlatform>();
  platform_->setUser(options.user);
  if (options.platformFail == "request") platform_->failRequests(true);
  if (options.platformFail == "answer") platform_->answerWithError("the platform could not identify the user");
  config.platform = platform_;
  config.vrInput = std::make_shared<engine::vr::FakeVrInput>();
  world_ = std::make_unique<engine::World>(config);
  // The callback holds this, so the session must stay at its address while the runner uses the
  // probe.
  app::GameProbe probe = app::makeGameProbe(*world_, [this](const std::string& line) { panels_.push_back(line); });
  EXPECT_TRUE(world_->start("Init"));
  // The frame step is the inverse of the rate: 50 frames a second give 0.02 s.
  runner_ = std::make_unique<app::ScriptRunner>(*world_, std::move(probe), static_cast<float>(1.0 / options.fps));
}

GameSession::~GameSession() {
  // The runner refers to the world, so it goes first; the world is shut down before it is freed.
  runner_.reset();
  if (world_) world_->shutdown();
  world_.reset();
}

app::RunResult GameSession::play(const std::string& script, double maxSeconds) {
  std::string error;
  auto parsed = app::InputScript::parse(script, error);
  if (!parsed) {
    ADD_FAILURE() << "script does not parse: " << error;
    return {app::RunResult::Status::ExpectationFailed, error};
  }
  // A limit counts from the start of this script.
  return runner_->run(*parsed, maxSeconds > 0 ? runner_->elapsed() + maxSeconds : 0);
}

double GameSession::elapsed() const noexcept { return runner_->elapsed(); }

std::string GameSession::state() const { return ns_Brindle::GameStateMachine::GetCurrentState(); }

// Returns the index of the first matching line at or after from, or -1, also when from lies past
// the end.
long GameSession::findLog(const std::string& fragment, std::size_t from) const {
  const auto& lines = capture_->lines();
  for (std::size_t i = from; i < lines.size(); ++i)
    if (lines[i].text.find(fragment) != std::string::npos) return static_cast<long>(i);
  return -1;
}

std::vector<std::string> GameSession::errors() const {
  std::vector<std::string> out;
  for (const auto& l : capture_->lines())
    if (l.level == engine::LogLevel::Error) out.push_back(l.text);
  return out;
}

std::filesystem::path scriptPath(const std::string& name) {
  // The scripts sit next to this file.
  return std::filesystem::path(__FILE__).parent_path() / "scripts" / name;
}

std::string scriptText(const std::string& name) {
  std::ifstream in(scriptPath(name), std::ios::binary);
  // A missing script is reported as a failure, but the function goes on and returns an empty text.
  EXPECT_TRUE(in) << "no script " << scriptPath(name);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

}  // namespace e2e
