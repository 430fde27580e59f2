// The shipped play-through scripts (data/scripts/full-game.txt and continue-game.txt) played by
// the program: the whole game in one run, the same bytes every time, and a later run that
// continues from the saved checkpoint.
#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <iterator>
#include <map>

#include "RunProgram.hpp"
#include "engine/Prefs.hpp"
#include "GameSession.hpp"
#include "tools/TraceFile.hpp"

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

std::size_t countOf(const std::string& text, const std::string& fragment) {
  std::size_t n = 0;
  for (std::size_t at = text.find(fragment); at != std::string::npos; at = text.find(fragment, at + 1)) ++n;
  return n;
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
  // The game's log names each alerted enemy by its id once an alert; a pick-up without a
  // trigger of its own writes none; going home from the lab does not read as finishing it.
  EXPECT_EQ(countOf(first.output, "enemy 'SN_104' alerted"), 3u) << first.output;
  EXPECT_EQ(first.output.find("enemy 'Enemy_"), std::string::npos) << first.output;
  EXPECT_EQ(first.output.find("trigger ''"), std::string::npos) << first.output;
  EXPECT_EQ(countOf(first.output, "group 'Level1_104' completed"), 1u) << first.output;
  // Once the courtyard's turret and bomb have killed the player, nothing hurts the body until the restart.
  {
    const std::size_t killed = first.output.find("player killed");
    const std::size_t restart = first.output.find("restart of 'Level1_102'", killed);
    ASSERT_NE(restart, std::string::npos);
    EXPECT_EQ(first.output.substr(killed, restart - killed).find("damage"), std::string::npos)
        << first.output.substr(killed, restart - killed);
  }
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

// What the trace of the whole game shows of the level's rooms, containers, spots and the sentinel.
TEST(FullGameTest, TheTraceShowsTheAirlockTheCabinetsTheSpotsAndTheSentinelsPatrol) {
  ScratchDir dir("full-game-trace");
  const auto trace = dir.file("run.trace");
  ProgramRun run = runVeldrun({"play", "--prefs", dir.file("prefs.sqlite").string(), "--user", "tester", "--quiet", "--script",
                               dataScript("full-game.txt"), "--trace", trace.string()});
  ASSERT_EQ(run.exitCode, 0) << run.output;
  std::string error;
  const std::optional<tools::Trace> t = tools::readTraceFile(trace.string(), error);
  ASSERT_TRUE(t) << error;

  auto find = [](const std::vector<tools::Actor>& actors, const std::string& id) -> const tools::Actor* {
    for (const tools::Actor& a : actors)
      if (a.id == id) return &a;
    return nullptr;
  };
  // Each object's states in order, with the time each began.
  struct Change {
    double time;
    std::string state;
    tools::Point at;
  };
  std::map<std::string, std::vector<Change>> changes;
  for (const tools::Sample& s : t->samples)
    for (const auto* list : {&s.enemies, &s.drops, &s.interactables})
      for (const tools::Actor& a : *list) {
        std::vector<Change>& c = changes[a.id];
        if (c.empty() || c.back().state != a.state) c.push_back({s.time, a.state, a.position});
      }
  // The first n (a later scene load brings the objects back as the scene has them).
  auto states = [&](const std::string& id, std::size_t n) {
    std::vector<std::string> out;
    for (const Change& c : changes[id])
      if (out.size() < n) out.push_back(c.state);
    return out;
  };
  auto firstTime = [&](const std::string& id, const std::string& state) {
    for (const Change& c : changes[id])
      if (c.state == state) return c.time;
    return -1.0;
  };
  // When a drop first went from the world (was taken).
  auto takenAt = [&](const std::string& id) {
    bool seen = false;
    for (const tools::Sample& s : t->samples) {
      const bool here = find(s.drops, id) != nullptr;
      if (seen && !here) return s.time;
      seen = seen || here;
    }
    return -1.0;
  };

  // The airlock: one code unlocks both doors at once; each opens and closes again behind the
  // player, both ways.
  const std::vector<std::string> airlock{"locked", "closed", "open", "closed", "open", "closed"};
  EXPECT_EQ(states("L1_Airlock_100", airlock.size()), airlock);
  EXPECT_EQ(states("L1_AirlockInner_100", airlock.size()), airlock);
  EXPECT_EQ(firstTime("L1_AirlockInner_100", "closed"), firstTime("L1_Airlock_100", "closed"));
  EXPECT_LT(firstTime("L1_Airlock_100", "open"), firstTime("L1_AirlockInner_100", "open"));

  // The cabinet and the drawer hold the blood bags and the power node until they are opened.
  ASSERT_GT(firstTime("L1_Cabinet_102", "open"), 0);
  ASSERT_GT(firstTime("L1_Drawer_102", "open"), 0);
  EXPECT_GT(takenAt("L1_102_BLOODBAGS"), firstTime("L1_Cabinet_102", "open"));
  EXPECT_GT(takenAt("L1_102_NODE"), firstTime("L1_Drawer_102", "open"));
  EXPECT_GT(firstTime("L1_BloodSpot_102", "placed"), takenAt("L1_102_BLOODBAGS"));
  EXPECT_GT(firstTime("L1_NodeSpot_102", "placed"), takenAt("L1_102_NODE"));

  // The plank as well as the crate breaks.
  EXPECT_GT(firstTime("L1_Plank_101", "smashed"), 0);
  EXPECT_GT(firstTime("L1_Crate_101a", "smashed"), 0);

  // The lab's sentinel walks from one patrol point to the other before anything alerts it.
  const std::vector<Change>& sentinel = changes["SN_104"];
  ASSERT_FALSE(sentinel.empty());
  const tools::Point spawn = sentinel.front().at;
  bool walked = false;
  for (std::size_t i = 1; i < sentinel.size(); ++i) {
    const Change& c = sentinel[i];
    if (c.state == "ALERT" || c.state == "SUFFER" || c.state == "DAMAGE_INFLICTED") break;
    if (c.state == "IDLE" && sentinel[i - 1].state == "PATROL" && std::hypot(c.at.x - spawn.x, c.at.z - spawn.z) > 2.0f)
      walked = true;
  }
  EXPECT_TRUE(walked) << "the sentinel was alerted before it walked its patrol";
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
