// The shipped play-through scripts (data/scripts/full-game.txt and continue-game.txt) played by
// the program: the whole game in one run, the same bytes every time, and a later run that
// continues from the saved checkpoint.
#include <gtest/gtest.h>

#include <fstream>
#include <iterator>

#include "RunProgram.hpp"
#include "engine/Prefs.hpp"
#include "GameSession.hpp"

using namespace e2e;

namespace {

std::string readText(const std::string& file) {
  std::ifstream in(file, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

std::string dataScript(const char* name) { return (std::filesystem::path(VELDRUN_DATA_DIR) / "scripts" / name).string(); }

ProgramRun play(const std::filesystem::path& prefs, const std::string& script) {
  return runVeldrun({"play", "--prefs", prefs.string(), "--user", "tester", "--script", script});
}

// Each fragment in order, each after the one before.
void expectInOrder(const std::string& output, std::initializer_list<const char*> fragments) {
  std::size_t at = 0;
  for (const char* f : fragments) {
    const std::size_t found = output.find(f, at);
    ASSERT_NE(found, std::string::npos) << f << "\n" << output;
    at = found;
  }
}

TEST(FullGameTest, OneScriptPlaysTheWholeGameAndTheSameBytesComeOutTwice) {
  ScratchDir dir("full-game");
  const auto prefs = dir.file("prefs.sqlite");
  ProgramRun first = play(prefs, dataScript("full-game.txt"));
  ASSERT_EQ(first.exitCode, 0) << first.output;
  expectInOrder(first.output,
                {"Entering State: Home_000", "Entering State: Training_100", "Entering State: Home_000",
                 "Entering State: Cinematic1_000", "Entering State: Level1_100",
                 "Entered: OBJECTIVES", "Entered: INSTRUCTIONS", "Entered: LAST_CHECKPOINT",
                 "Entering State: Level1_100   , Old State : Level1_100", "Entering State: Level1_101",
                 "Entering State: Level1_102", "Entering State: Level1_103",
                 "player killed",  // by the courtyard's turret, with its bomb going off
                 "Entering State: Level1_102   , Old State : Level1_103",  // the death's restart
                 "Entering State: Level1_104", "Entered: GO_HOME", "Entering State: Home_000",
                 "Entering State: Level1_104   , Old State : Home_000", "Entering State: Credits_000",
                 "Entering State: Home_000   , Old State : Credits_000", "veldrun: state Home_000"});
  EXPECT_EQ(first.output.find("ERROR"), std::string::npos) << first.output;
  // The death comes from the game, not from a scripted call.
  EXPECT_EQ(readText(dataScript("full-game.txt")).find("InflictDamage"), std::string::npos);
  {
    engine::SqliteKeyValueStore store(prefs);
    EXPECT_EQ(store.getInt("tester_VELDRUN_GAMES_COMPLETED"), 1);
  }
  // The same run again on fresh preferences at the same place: byte for byte the same.
  std::filesystem::remove(prefs);
  ProgramRun second = play(prefs, dataScript("full-game.txt"));
  ASSERT_EQ(second.exitCode, 0) << second.output;
  EXPECT_EQ(first.output, second.output);
}

TEST(FullGameTest, ALaterRunContinuesFromTheSavedCheckpointToTheEnd) {
  ScratchDir dir("continue-game");
  const auto prefs = dir.file("prefs.sqlite");
  ASSERT_EQ(play(prefs, scriptPath("new_game.txt").string()).exitCode, 0);
  std::string outputs[2];
  for (std::string& output : outputs) {
    // Each time from the same stored checkpoint.
    const auto copy = dir.file("copy.sqlite");
    std::filesystem::copy_file(prefs, copy, std::filesystem::copy_options::overwrite_existing);
    ProgramRun run = play(copy, dataScript("continue-game.txt"));
    ASSERT_EQ(run.exitCode, 0) << run.output;
    expectInOrder(run.output, {"Entered: ContinueConfirmation", "Entering State: Level1_102   , Old State : Home_000",
                               "Entering State: Credits_000", "Entering State: Home_000   , Old State : Credits_000"});
    output = run.output;
  }
  EXPECT_EQ(outputs[0], outputs[1]);
}

}  // namespace
