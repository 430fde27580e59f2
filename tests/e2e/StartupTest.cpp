// From program start to home, and the login failure, on the shipped data.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "GameSession.hpp"
#include "RunProgram.hpp"
#include "engine/Platform.hpp"
#include "engine/Prefs.hpp"
#include "engine/World.hpp"
#include "enemies/EnemyManager.hpp"
#include "inventory/ItemDropManager.hpp"
#include "ui/UI_LoadingPanel.hpp"
#include "ui/UI_NotificationPanel.hpp"

using namespace e2e;

namespace {

// No panel instance and an inactive panel both give "(hidden)", so a test can compare one string
// whether the page has gone or was never created.
std::string loadingPage() {
  auto* panel = ns_Brindle::UI_LoadingPanel::s_Instance.get();
  if (!panel || !panel->object().activeSelf()) return "(hidden)";
  return std::string(panel->shownPageID());
}

// Each fragment occurs in `text`, in this order.
void expectInOrder(const std::string& text, const std::vector<std::string>& fragments) {
  // The offset moves past each match, so fragments cannot overlap and a fragment listed twice
  // needs two occurrences.
  std::size_t at = 0;
  for (const auto& f : fragments) {
    std::size_t found = text.find(f, at);
    // A failed ASSERT returns from this helper only: the calling test is marked as failed but
    // carries on with its next line.
    ASSERT_NE(found, std::string::npos) << "\"" << f << "\" missing after offset " << at << " in:\n" << text;
    at = found + f.size();
  }
}

TEST(StartupTest, ShowsTheCompanyPageForThreeSecondsWritesTheUsersKeysAndReachesHome) {
  ScratchDir dir("startup");
  SessionOptions options;
  options.prefs = dir.file("prefs.sqlite");
  GameSession game(options);

  // Each play call goes on from where the last one stopped, so the waits add up to 0.05, 0.15 and
  // then 3.05 s.
  game.play("mount\nwait 0.05\n");
  EXPECT_EQ(game.state(), "INIT");
  EXPECT_EQ(loadingPage(), "(hidden)");
  game.play("wait 0.1\n");  // 0.15 s: the page came up at 0.1 s
  EXPECT_EQ(loadingPage(), "LoadingCompany");
  game.play("wait 2.9\n");  // 3.05 s: still the page, and no user asked for yet
  EXPECT_EQ(loadingPage(), "LoadingCompany");
  EXPECT_EQ(game.platform().requestCount(), 0);
  // The key starts with the user's name, which has not been asked for yet, so no entry may exist
  // at this point.
  EXPECT_FALSE(game.prefs().hasKey("tester_VELDRUN_CHECKPOINT_LEVEL"));

  ASSERT_EQ(game.play("until state Home_000 within 2\nwait 0.5\n").status, app::RunResult::Status::Finished);
  EXPECT_GE(game.elapsed(), 3.1);
  EXPECT_EQ(game.world().activeSceneName(), "Home");
  EXPECT_EQ(loadingPage(), "(hidden)");

  // The player data entries, under user + key name, with their defaults.
  for (const char* key : {"tester_VELDRUN_CHECKPOINT_LEVEL", "tester_VELDRUN_GAMES_COMPLETED",
                          "tester_VELDRUN_LEVEL1_102", "tester_VELDRUN_LEVEL1_104"})
    EXPECT_TRUE(game.prefs().hasKey(key)) << key;
  // The hasKey checks above come first: they show that the empty text and the zero are stored
  // values and not just what a lookup gives for an absent key.
  EXPECT_EQ(game.prefs().getString("tester_VELDRUN_CHECKPOINT_LEVEL"), "");
  EXPECT_EQ(game.prefs().getInt("tester_VELDRUN_GAMES_COMPLETED"), 0);
  EXPECT_FALSE(game.prefs().hasKey("player_VELDRUN_CHECKPOINT_LEVEL"));

  // The start-up lines in order, and no error on the way.
  std::size_t at = 0;
  for (const char* line : {"Entered: INIT", "<color=green> System Success </color> Username retrieved",
                           "Loading scene with name : 'Home'", "Entering State: Home_000   , Old State : INIT"}) {
    long found = game.findLog(line, at);
    // The result has to be checked while it is still signed, since a negative index would become a
    // huge offset in the cast below.
    ASSERT_GE(found, 0) << line;
    at = static_cast<std::size_t>(found);
  }
  // Comparing with an empty list, rather than asking empty(), makes a failure print the error
  // lines themselves.
  EXPECT_EQ(game.errors(), std::vector<std::string>{});
  EXPECT_EQ(game.panelLines().front(), "Loading LoadingCompany");
}

// The enemy and drop templates are read when a pool is first needed, not before the first frame;
// then every pool comes up at once, in template order, with its start clones.
TEST(StartupTest, EnemyAndDropPoolsComeUpOnFirstUse) {
  ScratchDir dir("startup-pools");
  SessionOptions options;
  options.prefs = dir.file("prefs.sqlite");
  GameSession game(options);
  ASSERT_EQ(game.play("mount\nuntil state Home_000 within 5\n").status, app::RunResult::Status::Finished);
  auto* enemies = ns_Brindle::EnemyManager::s_Instance.get();
  auto* drops = ns_Brindle::ItemDropManager::s_Instance.get();
  ASSERT_NE(enemies, nullptr);
  ASSERT_NE(drops, nullptr);
  EXPECT_TRUE(enemies->Pools().empty()) << "going home returns every enemy without building a pool";
  EXPECT_TRUE(drops->m_dictItemDropPool.empty());
  EXPECT_TRUE(enemies->object().children().empty()) << "no enemy cloned yet";

  // ZOMBIE is only one type to ask with. The checks below cover the pool of every template, so
  // this single call has to build them all.
  ASSERT_NE(enemies->getPoolOfEnemyType(ns_Brindle::ENEMY_TYPE::ZOMBIE), nullptr);
  // The sizes must be equal before the loop, because it uses one index for both lists.
  ASSERT_EQ(enemies->Pools().size(), enemies->m_lstEnemyTemplates.size());
  for (std::size_t i = 0; i < enemies->Pools().size(); ++i) {
    const auto& [type, pool] = enemies->Pools()[i];
    EXPECT_EQ(type, enemies->m_lstEnemyTemplates[i].get()->m_EnemyType) << i;
    // Two free clones also show that asking for a pool takes nothing out of it; the ZOMBIE pool
    // would otherwise have one left.
    EXPECT_EQ(pool->freeCount(), 2u) << i;
  }
  ASSERT_NE(drops->findPool(ns_Brindle::ITEM_TYPE::ITEM_C4), nullptr);
  EXPECT_EQ(drops->m_dictItemDropPool.size(), drops->m_lstItemDropObjects.size());
  // The expected count is read from each pool's own prefab, so a changed start size in the data
  // does not break the test.
  for (const auto& [type, pool] : drops->m_dictItemDropPool)
    EXPECT_EQ(pool->freeCount(), static_cast<std::size_t>(pool->m_goPrefab->StartPoolCreatedSize())) << engine::enumName(type);
  EXPECT_EQ(game.errors(), std::vector<std::string>{});
}

TEST(StartupTest, TheProgramPrintsTheStartupAndASummary) {
  ScratchDir dir("startup-program");
  ProgramRun run = runVeldrun({"play", "--prefs", dir.file("prefs.sqlite").string(), "--user", "tester", "--script",
                               scriptPath("startup.txt").string()});
  EXPECT_EQ(run.exitCode, 0) << run.output;
  // The summary is matched in two pieces, up to the comma after the state and from the word
  // "frames" on, which leaves the figures in between open.
  expectInOrder(run.output, {"Entered: INIT", "[panels] Loading LoadingCompany", "System Success", "Username retrieved",
                             "Entering State: Home_000", "veldrun: state Home_000, ", " frames, health 100\n"});
  // Not a terminal: the colour mark-up is gone.
  EXPECT_EQ(run.output.find("<color"), std::string::npos);

  // This run uses the preferences file that the first one left behind, so it starts with entries
  // already stored.
  ProgramRun quiet = runVeldrun({"play", "--prefs", dir.file("prefs.sqlite").string(), "--user", "tester", "--quiet",
                                 "--script", scriptPath("startup.txt").string()});
  EXPECT_EQ(quiet.exitCode, 0) << quiet.output;
  // Only the summary line.
  EXPECT_EQ(quiet.output.rfind("veldrun: state Home_000, ", 0), 0u) << quiet.output;
  // rfind with offset 0 can match only at the very start, so the output begins with the summary,
  // and a single newline then rules out a second full line.
  EXPECT_EQ(std::count(quiet.output.begin(), quiet.output.end(), '\n'), 1) << quiet.output;
}

TEST(StartupTest, LoginFailureShowsTheNotificationForFiveSecondsAndQuits) {
  for (const char* mode : {"request", "answer"}) {
    SCOPED_TRACE(mode);
    // Each mode has its own folder, so the hasKey check cannot be upset by what the other mode
    // stored.
    ScratchDir dir(std::string("login-") + mode);
    {
      // The inner block ends the session before the program further down opens the same
      // preferences file.
      SessionOptions options;
      options.prefs = dir.file("prefs.sqlite");
      options.platformFail = mode;
      GameSession game(options);
      // The wait ends just after 3.1 s, when the company page is over, the user is asked for and
      // the failure comes.
      game.play("mount\nwait 3.2\n");
      auto* notice = ns_Brindle::UI_NotificationPanel::s_Instance.get();
      ASSERT_NE(notice, nullptr);
      EXPECT_TRUE(notice->object().activeSelf());
      game.play("wait 4.8\n");  // 8.0 s: 4.9 s after the failure
      EXPECT_TRUE(notice->object().activeSelf());
      EXPECT_FALSE(game.world().quitRequested());
      // The notice stays for 5 s from 3.1 s, so the quit is due at 8.1 s. This wait would run from
      // 8.0 to 8.3 s and is cut short, which gives Quit instead of Finished.
      EXPECT_EQ(game.play("wait 0.3\n").status, app::RunResult::Status::Quit);
      EXPECT_EQ(game.state(), "INIT");
      EXPECT_FALSE(game.prefs().hasKey("tester_VELDRUN_CHECKPOINT_LEVEL"));  // player data never started
    }

    ProgramRun run = runVeldrun({"play", "--prefs", dir.file("prefs.sqlite").string(), "--platform-fail", mode,
                                 "--script", scriptPath("login_failure.txt").string()});
    EXPECT_EQ(run.exitCode, 0) << run.output;
    // The last fragment stops after "8.1", so further decimals of the end time are accepted.
    expectInOrder(run.output, {"[panels] Loading LoadingCompany",
                               "[panels] Loading LoadingCompany | Notice \"ERROR : LOGIN FAILURE!\" \"Failed to retrieve "
                               "the users login information.\"",
                               "veldrun: state INIT, 8.1"});
    EXPECT_NE(run.output.find(" (quit)\n"), std::string::npos) << run.output;
  }
}

}  // namespace
