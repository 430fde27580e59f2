// Checkpoints on the shipped data: reached by a new game, saved in the preferences file,
// continued by the next run, and never broken by a run that is killed while writing one.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <set>
#include <thread>

#include "GameSession.hpp"
#include "RunProgram.hpp"
#include "engine/Log.hpp"
#include "engine/Prefs.hpp"
#include "engine/World.hpp"
#include "inventory/InventoryManager.hpp"
#include "levels/LevelManager.hpp"
#include "levels/SubLevelSavedData.hpp"
#include "player/PlayerManager.hpp"
#include "weapons/WeaponManager.hpp"

using namespace e2e;
using namespace ns_Brindle;

namespace {

constexpr const char* kCheckpointKey = "tester_VELDRUN_CHECKPOINT_LEVEL";
constexpr const char* kSave102 = "tester_VELDRUN_LEVEL1_102";
constexpr const char* kSave104 = "tester_VELDRUN_LEVEL1_104";

// What the player carries into Level1_102 on the scripted road: Level1_100's authored state
// (health 80, the pistol with 20 rounds, 10 in the magazine, a cracked helmet) less the 20
// points the warehouse ceiling takes in Level1_101. The melee category holds the bare hands.
SubLevelSavedData stateAtLevel1_102() {
  SubLevelSavedData s;
  s.m_iPlayerHealth = 60;
  s.m_WeaponInventory.m_MeleeWeaponInfo.m_WeaponType = WEAPON_TYPE::UNARMED;
  s.m_WeaponInventory.m_SecondaryWeaponInfo.m_WeaponType = WEAPON_TYPE::FN57;
  s.m_WeaponInventory.m_SecondaryWeaponInfo.m_iTotalBulletsCount = 20;
  s.m_WeaponInventory.m_SecondaryWeaponInfo.m_iBulletInFirstMag = 10;
  s.m_WeaponInventory.m_CurrentWeaponCateogoryType = WEAPON_CATEGORY_TYPE::SECONDARY;
  s.m_ItemInventory.m_HelmetStructure.m_iHelmetStrength = 0;
  s.m_ItemInventory.m_HelmetStructure.m_bIsHelmetCarried = true;
  return s;
}

// The live state of the player, in the saved-state shape.
SubLevelSavedData liveState() {
  SubLevelSavedData s;
  WeaponManager::RetrieveWeaponInfo(s.m_WeaponInventory.m_MeleeWeaponInfo);
  WeaponManager::RetrieveWeaponInfo(s.m_WeaponInventory.m_PrimaryWeaponInfo);
  WeaponManager::RetrieveWeaponInfo(s.m_WeaponInventory.m_SecondaryWeaponInfo);
  s.m_WeaponInventory.m_CurrentWeaponCateogoryType = WeaponManager::CurrentWeaponCategoryType();
  InventoryManager::SetInventoryInfo(s.m_ItemInventory);
  s.m_iPlayerHealth = PlayerManager::HealthMeter();
  return s;
}

const SubLevelData* subLevel(const std::string& state) {
  LevelData* level = nullptr;
  SubLevelData* sub = nullptr;
  return LevelManager::GetLevelAndSubLevelDataFromName(state, level, sub) ? sub : nullptr;
}

std::vector<std::string> playArgs(const std::filesystem::path& prefs, const std::string& script) {
  return {"play", "--prefs", prefs.string(), "--user", "tester", "--quiet", "--script", scriptPath(script).string()};
}

TEST(CheckpointTest, NewGameReachesTheFirstSavedCheckpointAndStoresItsStateByteForByte) {
  ScratchDir dir("new-game");
  SessionOptions options;
  options.prefs = dir.file("prefs.sqlite");
  GameSession game(options);
  app::RunResult r = game.play(scriptText("new_game.txt"));
  ASSERT_EQ(r.status, app::RunResult::Status::Finished) << r.message;

  // The road: home, the cinematic, the first two rooms, the security wing.
  std::size_t at = 0;
  for (const char* state : {"Entering State: Home_000", "Entering State: Cinematic1_000", "Entering State: Level1_100",
                            "Entering State: Level1_101", "Entering State: Level1_102"}) {
    long found = game.findLog(state, at);
    ASSERT_GE(found, 0) << state;
    at = static_cast<std::size_t>(found);
  }
  EXPECT_EQ(game.state(), "Level1_102");
  EXPECT_EQ(game.prefs().getString(kCheckpointKey), "Level1_102");

  const std::string stored = game.prefs().getString(kSave102);
  const SubLevelData* l102 = subLevel("Level1_102");
  ASSERT_NE(l102, nullptr);
  EXPECT_EQ(stored, l102->SavedData().toJsonText());
  EXPECT_EQ(stored, stateAtLevel1_102().toJsonText());
  EXPECT_EQ(liveState().toJsonText(), stored);
  // Nothing reached the next saved checkpoint.
  EXPECT_EQ(game.prefs().getString(kSave104), "");
  EXPECT_EQ(game.errors(), std::vector<std::string>{});
}

TEST(CheckpointTest, ASecondRunContinuesAtTheCheckpointWithExactlyTheSavedState) {
  ScratchDir dir("continue");
  const auto prefs = dir.file("prefs.sqlite");
  ProgramRun first = runVeldrun(playArgs(prefs, "new_game.txt"));
  ASSERT_EQ(first.exitCode, 0) << first.output;

  {
    SessionOptions options;
    options.prefs = prefs;
    GameSession game(options);
    const std::string stored = game.prefs().getString(kSave102);
    ASSERT_EQ(game.play("mount\nuntil state Home_000 within 10\nwait 0.5\n").status, app::RunResult::Status::Finished);
    // Restored at start-up from the preferences.
    EXPECT_EQ(LevelManager::LastCheckpointLevel(), "Level1_102");
    ASSERT_NE(subLevel("Level1_102"), nullptr);
    EXPECT_EQ(subLevel("Level1_102")->SavedData().toJsonText(), stored);

    ASSERT_EQ(game.play("call GameManager.OnContinueFromLastSavedSelected\nuntil state Level1_102 within 3\nwait 0.5\n").status,
              app::RunResult::Status::Finished);
    EXPECT_EQ(game.state(), "Level1_102");
    EXPECT_EQ(PlayerManager::HealthMeter(), 60);
    EXPECT_EQ(liveState().toJsonText(), stored);
    const engine::Vec3 at = PlayerManager::GetPosition();
    EXPECT_NEAR(at.z, 16.0f, 0.01f);  // the sub-level's start, not where the last run stopped
    EXPECT_EQ(game.prefs().getString(kCheckpointKey), "Level1_102");
    EXPECT_EQ(game.errors(), std::vector<std::string>{});
  }

  // The program says as much.
  ProgramRun second = runVeldrun(playArgs(prefs, "continue.txt"));
  EXPECT_EQ(second.exitCode, 0) << second.output;
  EXPECT_NE(second.output.find("veldrun: state Level1_102, "), std::string::npos) << second.output;
  EXPECT_NE(second.output.find(", health 60\n"), std::string::npos) << second.output;
}

// ---- killed runs ----------------------------------------------------------------------------

pid_t startVeldrun(const std::vector<std::string>& args) {
  std::vector<std::string> all{VELDRUN_BINARY};
  all.insert(all.end(), args.begin(), args.end());
  std::vector<char*> argv;
  for (auto& a : all) argv.push_back(a.data());
  argv.push_back(nullptr);
  pid_t pid = ::fork();
  if (pid == 0) {
    int devnull = ::open("/dev/null", O_WRONLY);
    ::dup2(devnull, 1);
    ::dup2(devnull, 2);
    ::execv(argv[0], argv.data());
    ::_exit(127);
  }
  return pid;
}

struct StoredCheckpoint {
  bool opens = false;
  std::string checkpoint, save102, save104;
};

StoredCheckpoint readStore(const std::filesystem::path& file) {
  engine::LogCapture log;
  engine::SqliteKeyValueStore store(file, &log);
  StoredCheckpoint s;
  s.opens = store.isPersistent() && store.movedAside().empty() && log.count(engine::LogLevel::Error) == 0;
  s.checkpoint = store.getString(kCheckpointKey);
  s.save102 = store.getString(kSave102);
  s.save104 = store.getString(kSave104);
  return s;
}

TEST(CheckpointTest, ARunKilledAroundTheCheckpointWriteLeavesTheOldOrTheNewCheckpoint) {
  ScratchDir dir("killed");
  const auto base = dir.file("base.sqlite");
  ProgramRun first = runVeldrun(playArgs(base, "new_game.txt"));
  ASSERT_EQ(first.exitCode, 0) << first.output;
  const StoredCheckpoint old = readStore(base);
  ASSERT_EQ(old.checkpoint, "Level1_102");

  // An unkilled run: how long it takes, and what it leaves.
  const auto whole = dir.file("whole.sqlite");
  std::filesystem::copy_file(base, whole);
  const auto started = std::chrono::steady_clock::now();
  ProgramRun unkilled = runVeldrun(playArgs(whole, "checkpoint_write.txt"));
  const auto duration = std::chrono::steady_clock::now() - started;
  ASSERT_EQ(unkilled.exitCode, 0) << unkilled.output;
  const StoredCheckpoint fresh = readStore(whole);
  ASSERT_EQ(fresh.checkpoint, "Level1_104");
  ASSERT_TRUE(SubLevelSavedData::fromJsonText(fresh.save104)) << fresh.save104;

  // Kills spread over the whole run and past its end (the write comes late in the run).
  constexpr int kKills = 20;
  std::set<std::string> seen;
  for (int k = 0; k < kKills; ++k) {
    SCOPED_TRACE("kill " + std::to_string(k));
    const auto file = dir.file("kill" + std::to_string(k) + ".sqlite");
    std::filesystem::copy_file(base, file);
    pid_t pid = startVeldrun(playArgs(file, "checkpoint_write.txt"));
    ASSERT_GT(pid, 0);
    // The last run is left to finish, so the new checkpoint is always seen however slow the machine.
    if (k < kKills - 1) {
      std::this_thread::sleep_for(duration * 1.2 * k / (kKills - 1));
      ::kill(pid, SIGKILL);
    }
    int status = 0;
    ::waitpid(pid, &status, 0);

    const StoredCheckpoint s = readStore(file);
    EXPECT_TRUE(s.opens);
    EXPECT_TRUE(s.checkpoint == old.checkpoint || s.checkpoint == fresh.checkpoint) << s.checkpoint;
    EXPECT_EQ(s.save102, old.save102);  // the older save is never touched
    if (!s.save104.empty()) {
      auto parsed = SubLevelSavedData::fromJsonText(s.save104);
      ASSERT_TRUE(parsed) << s.save104;
      EXPECT_EQ(s.save104, fresh.save104);
    }
    seen.insert(s.checkpoint);

    // The next run opens it and continues at the checkpoint it holds.
    const auto script = dir.write("continue" + std::to_string(k) + ".txt",
                                  "mount\nuntil state Home_000 within 10\nwait 0.5\n"
                                  "call GameManager.OnContinueFromLastSavedSelected\n"
                                  "until state " + s.checkpoint + " within 3\nwait 0.5\nexpect state " + s.checkpoint + "\n");
    ProgramRun next = runVeldrun({"play", "--prefs", file.string(), "--user", "tester", "--quiet", "--script", script.string()});
    EXPECT_EQ(next.exitCode, 0) << next.output;
  }
  // Killed straight away the old checkpoint stays; killed after the end the new one is there.
  EXPECT_TRUE(seen.count(old.checkpoint));
  EXPECT_TRUE(seen.count(fresh.checkpoint));
}

}  // namespace
