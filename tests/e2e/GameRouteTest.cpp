// Whole runs of the program on the shipped data: the README's demo, every state played
// through, and the credits.
#include <gtest/gtest.h>

#include "GameSession.hpp"
#include "RunProgram.hpp"
#include "core/GameObjectManager.hpp"
#include "engine/Math.hpp"
#include "engine/Prefs.hpp"
#include "engine/World.hpp"
#include "player/ControllerManager.hpp"

using namespace e2e;

namespace {

// Runs the program with no script and no user given, then checks the order of the output and the
// form of its last line.
TEST(GameRouteTest, TheDemoStartsANewGameAndReachesTheFirstCheckpoint) {
  ScratchDir dir("demo");
  // No script: the demo of data/scripts/.
  ProgramRun run = runVeldrun({"play", "--prefs", dir.file("prefs.sqlite").string()});
  ASSERT_EQ(run.exitCode, 0) << run.output;
  std::size_t at = 0;
  for (const char* line : {"[panels] Loading LoadingCompany", "Entering State: Home_000", "Entering State: Cinematic1_000",
                           "Cinematic \"Day 14. The city is lost.\"", "Entering State: Level1_100",
                           "Entering State: Level1_102", "veldrun: state Level1_102, "}) {
    // Each search starts where the previous fragment was found, so the fragments have to appear in
    // this order; a state entered too early does not count.
    std::size_t found = run.output.find(line, at);
    ASSERT_NE(found, std::string::npos) << line << "\n" << run.output;
    at = found;
  }
  // The demo is short, and its summary is the last line.
  const std::size_t summary = run.output.rfind("veldrun: state ");
  // Reads the number after the first ", " of the summary: from "veldrun: state Level1_102, 41.5 s"
  // stod takes 41.5 and ignores the rest. It throws if no number stands there.
  double seconds = std::stod(run.output.substr(run.output.find(", ", summary) + 2));
  EXPECT_LT(seconds, 60.0);
  // The first newline after the summary's start must be the output's last character, so nothing
  // can follow the summary.
  EXPECT_EQ(run.output.find('\n', summary), run.output.size() - 1);
  EXPECT_EQ(run.output.find("ERROR"), std::string::npos) << run.output;
}

// Plays one long script in a single session, then judges it by the captured log and the stored
// preferences.
TEST(GameRouteTest, EveryStateOfTheCatalogueCanBeCompletedByAScriptedPlayer) {
  ScratchDir dir("route");
  SessionOptions options;
  options.prefs = dir.file("prefs.sqlite");
  GameSession game(options);
  app::RunResult r = game.play(scriptText("full_route.txt"));
  ASSERT_EQ(r.status, app::RunResult::Status::Finished) << r.message;
  // findLog gives a line index or -1, so 0 is a valid hit. The loop checks presence, not order,
  // and goes on after a miss so that each absent state is reported.
  for (const char* state : {"Home_000", "Training_100", "TESTING1_000", "Cinematic1_000", "Level1_100", "Level1_101",
                            "Level1_102", "Level1_103", "Level1_104", "Credits_000"})
    EXPECT_GE(game.findLog(std::string("Entering State: ") + state), 0) << state;
  EXPECT_EQ(game.state(), "Home_000");
  EXPECT_EQ(game.prefs().getInt("tester_VELDRUN_GAMES_COMPLETED"), 1);
  EXPECT_EQ(game.prefs().getString("tester_VELDRUN_CHECKPOINT_LEVEL"), "");
  // Both saved checkpoints were written on the way.
  EXPECT_FALSE(game.prefs().getString("tester_VELDRUN_LEVEL1_102").empty());
  EXPECT_FALSE(game.prefs().getString("tester_VELDRUN_LEVEL1_104").empty());
  EXPECT_EQ(game.errors(), std::vector<std::string>{});
}

// The new game runs once to fill the preferences; both credits runs then use the same file, so the
// count has to go from 1 to 2. A run that added nothing, or added twice, would fail its round.
TEST(GameRouteTest, TheCreditsCompleteTheGameOnceAndLeadHome) {
  ScratchDir dir("credits");
  const auto prefs = dir.file("prefs.sqlite");
  auto args = [&](const char* script) {
    return std::vector<std::string>{"play", "--prefs", prefs.string(), "--user", "tester", "--script",
                                    scriptPath(script).string()};
  };
  ASSERT_EQ(runVeldrun(args("new_game.txt")).exitCode, 0);
  for (int completed = 1; completed <= 2; ++completed) {
    // Adds the round's number to failure messages, since both rounds run the same checks.
    SCOPED_TRACE(completed);
    ProgramRun run = runVeldrun(args("credits.txt"));
    ASSERT_EQ(run.exitCode, 0) << run.output;
    // The later searches start from this position, so a logo panel or a Home entry from before the
    // credits cannot satisfy them.
    const std::size_t credits = run.output.find("Entering State: Credits_000");
    ASSERT_NE(credits, std::string::npos) << run.output;
    EXPECT_NE(run.output.find("[panels] Loading LoadingVeldrunLogo", credits), std::string::npos) << run.output;
    EXPECT_NE(run.output.find("Entering State: Home_000   , Old State : Credits_000", credits), std::string::npos);
    // Opened after the run has ended and closed with the loop body, so the test does not hold the
    // file open during the next run.
    engine::SqliteKeyValueStore store(prefs);
    EXPECT_EQ(store.getInt("tester_VELDRUN_GAMES_COMPLETED"), completed);
    EXPECT_EQ(store.getString("tester_VELDRUN_CHECKPOINT_LEVEL"), "");  // a finished game has nothing to continue
  }
}

}  // namespace

namespace {

// Checks the aim by geometry, then the chain of parents that carries the pointer.
TEST(GameRouteTest, PointAimsTheRemoteAtARegisteredObject) {
  ScratchDir dir("point");
  SessionOptions options;
  options.prefs = dir.file("prefs.sqlite");
  GameSession game(options);
  ASSERT_EQ(game.play("mount\nuntil state Home_000 within 10\nwait 0.5\nconnect right\nlook 30 0\npoint Home_Desk\n").status,
            app::RunResult::Status::Finished);
  EXPECT_EQ(ns_Brindle::ControllerManager::CurrentControllerType(), ns_Brindle::CONTROLLER_TYPE::CONTROLLER_RIGHT_REMOTE);
  engine::Transform* ray = ns_Brindle::ControllerManager::RayTransform();
  ASSERT_NE(ray, nullptr);
  const engine::Vec3 desk = ns_Brindle::GameObjectManager::GetGameObjectById("Home_Desk")->transform().position();
  // The vector from the ray's origin to the desk, scaled to length 1, so that its dot product with
  // the forward direction is the cosine of the angle between them. A value above 0.999 means the
  // aim is less than about 2.6 degrees off the desk's position.
  const engine::Vec3 toDesk = engine::normalized(desk - ray->position());
  EXPECT_GT(engine::dot(ray->forward(), toDesk), 0.999f);
  // The pointer hangs from the weapons (home arms none: their holder) in the right hand, which
  // the remote turns.
  ASSERT_NE(ray->parent(), nullptr);
  // Each parent is checked for null before its name is read, going up from the ray to the holder
  // and then to the hand.
  EXPECT_EQ(ray->parent()->object().name(), "WeaponHolder");
  ASSERT_NE(ray->parent()->parent(), nullptr);
  EXPECT_EQ(ray->parent()->parent()->object().name(), "RightControllerAnchor");
}

}  // namespace
