// Checkpoints on the shipped data: reached by a new game, saved in the preferences file,
// continued by the next run, and never broken by a run that is killed while writing one.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <fstream>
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

// What the player carries into Level1_102 on the scripted road: the pistol with 20 rounds, 10 in
// the magazine (Level1_100's 20 less the shots, plus the ammunition picked up, reloaded), the
// chainsaw taken in Level1_101, the helmet found there (a whole one, strength 40) and full health
// after the two health packs.
SubLevelSavedData stateAtLevel1_102() {
  SubLevelSavedData s;
  s.m_iPlayerHealth = 100;
  s.m_WeaponInventory.m_MeleeWeaponInfo.m_WeaponType = WEAPON_TYPE::CHAINSAW;
  s.m_WeaponInventory.m_SecondaryWeaponInfo.m_WeaponType = WEAPON_TYPE::FN57;
  s.m_WeaponInventory.m_SecondaryWeaponInfo.m_iTotalBulletsCount = 20;
  s.m_WeaponInventory.m_SecondaryWeaponInfo.m_iBulletInFirstMag = 10;
  s.m_WeaponInventory.m_CurrentWeaponCateogoryType = WEAPON_CATEGORY_TYPE::SECONDARY;
  s.m_ItemInventory.m_HelmetStructure.m_iHelmetStrength = 40;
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
    EXPECT_EQ(PlayerManager::HealthMeter(), 100);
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
  EXPECT_NE(second.output.find(", health 100\n"), std::string::npos) << second.output;
}

// ---- killed runs ----------------------------------------------------------------------------

// The child's output goes to `output` so a failing case can show it.
pid_t startVeldrun(const std::vector<std::string>& args, const std::filesystem::path& output) {
  std::vector<std::string> all{VELDRUN_BINARY};
  all.insert(all.end(), args.begin(), args.end());
  std::vector<char*> argv;
  for (auto& a : all) argv.push_back(a.data());
  argv.push_back(nullptr);
  const std::string outputPath = output.string();
  pid_t pid = ::fork();
  if (pid == 0) {
    int out = ::open(outputPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    ::dup2(out, 1);
    ::dup2(out, 2);
    ::execv(argv[0], argv.data());
    ::_exit(127);
  }
  return pid;
}

std::string fileText(const std::filesystem::path& p) {
  std::ifstream in(p, std::ios::binary);
  return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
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

  // Kills spread over the run and, most of them, over its late part where the checkpoint is
  // written and the store closed, run four at a time. The first kill comes at once, so the old
  // checkpoint is always seen; the last run is left to finish, so the new one is too.
  constexpr int kKills = 240;
  constexpr int kWorkers = 4;
  struct Outcome {
    StoredCheckpoint stored;
    std::string problem;  // empty when the case holds
    ProgramRun next;
  };
  std::vector<Outcome> outcomes(kKills);
  auto runCase = [&](int k) {
    Outcome& o = outcomes[k];
    const auto file = dir.file("kill" + std::to_string(k) + ".sqlite");
    std::filesystem::copy_file(base, file);
    pid_t pid = startVeldrun(playArgs(file, "checkpoint_write.txt"), dir.file("kill" + std::to_string(k) + ".out"));
    if (pid <= 0) {
      o.problem = "fork failed";
      return;
    }
    if (k < kKills - 1) {
      const double at = k % 5 == 0 ? 1.1 * k / kKills : 0.6 + 0.5 * k / kKills;
      std::this_thread::sleep_for(duration * at);
      ::kill(pid, SIGKILL);
    }
    int status = 0;
    ::waitpid(pid, &status, 0);
    if (WIFEXITED(status) && isSanitizerExit(WEXITSTATUS(status))) o.problem = "sanitizer report in the killed run";

    o.stored = readStore(file);
    const StoredCheckpoint& s = o.stored;
    if (!s.opens) o.problem = "the store does not open cleanly";
    else if (s.checkpoint != old.checkpoint && s.checkpoint != fresh.checkpoint) o.problem = "checkpoint '" + s.checkpoint + "'";
    else if (s.save102 != old.save102) o.problem = "the older save changed";
    else if (!s.save104.empty() && s.save104 != fresh.save104) o.problem = "a partial saved state: " + s.save104;
    if (!o.problem.empty()) return;

    // The next run opens it and continues at the checkpoint it holds.
    const auto script = dir.write("continue" + std::to_string(k) + ".txt",
                                  "mount\nuntil state Home_000 within 10\nwait 0.5\n"
                                  "call GameManager.OnContinueFromLastSavedSelected\n"
                                  "until state " + s.checkpoint + " within 3\nwait 0.5\nexpect state " + s.checkpoint + "\n");
    o.next = runVeldrun({"play", "--prefs", file.string(), "--user", "tester", "--quiet", "--script", script.string()});
    if (o.next.exitCode != 0) o.problem = "the next run failed (exit " + std::to_string(o.next.exitCode) + ")";
  };
  std::vector<std::thread> workers;
  for (int w = 0; w < kWorkers; ++w)
    workers.emplace_back([&, w] {
      for (int k = w; k < kKills; k += kWorkers) runCase(k);
    });
  for (std::thread& t : workers) t.join();

  std::set<std::string> seen;
  const auto kept = std::filesystem::temp_directory_path() / "veldrun-kill-failures";
  for (int k = 0; k < kKills; ++k) {
    const Outcome& o = outcomes[k];
    seen.insert(o.stored.checkpoint);
    if (o.problem.empty()) continue;
    // Keep what the case left for a look after the test.
    const auto keep = kept / ("kill" + std::to_string(k));
    std::filesystem::create_directories(keep);
    for (const char* suffix : {".sqlite", ".sqlite-wal", ".out"}) {
      std::error_code ec;
      std::filesystem::copy_file(dir.file("kill" + std::to_string(k) + suffix), keep / ("kill" + std::string(suffix)),
                                 std::filesystem::copy_options::overwrite_existing, ec);
    }
    ADD_FAILURE() << "kill " << k << ": " << o.problem << " (kept in " << keep.string() << ")\n--- killed run:\n"
                  << fileText(dir.file("kill" + std::to_string(k) + ".out")) << "\n--- next run:\n" << o.next.output;
  }
  // Killed straight away the old checkpoint stays; killed after the end the new one is there.
  EXPECT_TRUE(seen.count(old.checkpoint));
  EXPECT_TRUE(seen.count(fresh.checkpoint));
}

}  // namespace
