// The autopilot on the shipped levels and on a level that cannot be finished: it plays through
// the remote and headset only, reports per level, and says where and why it got stuck.
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include "RunProgram.hpp"

using namespace e2e;

namespace {

// A copy of the shipped data with one more object at the start of a scene's object list.
std::filesystem::path dataWith(const ScratchDir& dir, const std::string& scene, const std::string& object) {
  const std::filesystem::path data = dir.file("data");
  std::filesystem::copy(VELDRUN_DATA_DIR, data, std::filesystem::copy_options::recursive);
  const std::filesystem::path file = data / "scenes" / (scene + ".json");
  std::string text = readFile(file);
  const std::string list = "\"objects\": [";
  const std::size_t at = text.find(list);
  EXPECT_NE(at, std::string::npos) << file;
  text.insert(at + list.size(), "\n" + object + ",");
  std::ofstream(file, std::ios::binary | std::ios::trunc) << text;
  return data;
}

TEST(AutoplayTest, EveryShippedLevelIsCompletedTheSameWayForASeed) {
  ScratchDir dir("autoplay-all");
  ProgramRun run = runVeldrun({"autoplay", "--quiet", "--seed", "7", "--json", dir.file("a.json").string()});
  EXPECT_EQ(run.exitCode, 0) << run.output;
  EXPECT_EQ(run.output.find("not completed"), std::string::npos) << run.output;
  const std::string json = readFile(dir.file("a.json"));
  EXPECT_NE(json.find("\"completed\": true,\n  \"levels\""), std::string::npos) << json;
  // Every level the catalogue lists but home has a report.
  ProgramRun levels = runVeldrun({"list", "levels"});
  std::stringstream names(levels.output);
  int played = 0;
  for (std::string level; std::getline(names, level);) {
    if (level.empty() || level == "Home") continue;
    ++played;
    EXPECT_NE(json.find("{\"level\": \"" + level + "\", \"completed\": true"), std::string::npos) << level << "\n" << json;
  }
  EXPECT_GE(played, 3);
  EXPECT_NE(json.find("\"stuck\": null"), std::string::npos) << json;

  ProgramRun again = runVeldrun({"autoplay", "--quiet", "--seed", "7", "--json", dir.file("b.json").string()});
  EXPECT_EQ(again.exitCode, 0) << again.output;
  EXPECT_EQ(readFile(dir.file("b.json")), json);
}

TEST(AutoplayTest, ALockedDoorOnTheOnlyWayNamesTheObjectiveAndWhereItStoppedWithinTheLimit) {
  ScratchDir dir("autoplay-blocked");
  // A locked door without a keypad, as wide as the doorway out of the infirmary.
  const auto data = dataWith(dir, "Level1",
                             R"({"instance": "Door_Locked", "name": "L1_BlockedDoor", "position": [0, 0, 8.1], "scale": [2.2, 1, 1]})");
  ProgramRun run = runVeldrun({"autoplay", "--quiet", "--level", "Level1", "--data", data.string(), "--level-seconds", "90",
                               "--json", dir.file("r.json").string()});
  EXPECT_EQ(run.exitCode, 1) << run.output;
  EXPECT_NE(run.output.find("autoplay Level1: not completed"), std::string::npos) << run.output;
  // The infirmary's own objective is met at the door; the next one is where it stops.
  EXPECT_NE(run.output.find("stuck at objective 'L1_101_O1'"), std::string::npos) << run.output;
  EXPECT_NE(run.output.find("blocked by the locked door 'L1_BlockedDoor' at (0, 0, 8.1)"), std::string::npos) << run.output;

  const std::string json = readFile(dir.file("r.json"));
  EXPECT_NE(json.find("\"objectivesDone\": [\"L1_100_O1\", \"Level1_100\"]"), std::string::npos) << json;
  const std::size_t seconds = json.find("\"seconds\": "), position = json.find("\"position\": [");
  ASSERT_NE(seconds, std::string::npos) << json;
  ASSERT_NE(position, std::string::npos) << json;
  EXPECT_LT(std::stod(json.substr(seconds + 11)), 90.0) << "gave up before the level's time limit";
  std::stringstream xyz(json.substr(position + 13));
  double x = 0, y = 0, z = 0;
  char comma = 0;
  xyz >> x >> comma >> y >> comma >> z;
  // In front of the door, on the infirmary's side.
  EXPECT_NEAR(z, 7.7, 0.4) << json;
  EXPECT_NEAR(x, 0.0, 1.0) << json;
}

TEST(AutoplayTest, AnObjectiveNothingInTheLevelServesIsReportedAsNoTarget) {
  ScratchDir dir("autoplay-notarget");
  const std::filesystem::path data = dir.file("data");
  std::filesystem::copy(VELDRUN_DATA_DIR, data, std::filesystem::copy_options::recursive);
  // The exit pad sends a trigger id no objective waits for, so the objective has no target.
  const std::filesystem::path scene = data / "scenes" / "TESTING1.json";
  std::string text = readFile(scene);
  const std::size_t at = text.find("\"TEST1_EXIT\"");
  ASSERT_NE(at, std::string::npos);
  text.replace(at, 12, "\"TEST1_ELSEWHERE\"");
  std::ofstream(scene, std::ios::binary | std::ios::trunc) << text;
  ProgramRun run = runVeldrun({"autoplay", "--quiet", "--level", "TESTING1", "--data", data.string(), "--level-seconds", "200"});
  EXPECT_EQ(run.exitCode, 1) << run.output;
  EXPECT_NE(run.output.find("stuck at objective 'T1_O1'"), std::string::npos) << run.output;
  EXPECT_NE(run.output.find(": no target found"), std::string::npos) << run.output;
}

TEST(AutoplayTest, ATraceOfAnAutoplayedLevelOpensInThePictureTool) {
  ScratchDir dir("autoplay-trace");
  ProgramRun run = runVeldrun({"autoplay", "--quiet", "--level", "Training", "--trace", dir.file("t.trace").string()});
  ASSERT_EQ(run.exitCode, 0) << run.output;
  ProgramRun pic = runVeldrun({"picture", dir.file("t.trace").string(), "--contact-sheet", "-o", dir.file("t.png").string()});
  EXPECT_EQ(pic.exitCode, 0) << pic.output;
  EXPECT_GT(std::filesystem::file_size(dir.file("t.png")), 1000u);
  const std::string trace = readFile(dir.file("t.trace"));
  EXPECT_NE(trace.find("\"state\":\"Training_100\""), std::string::npos);

  // Several levels: one trace each, named after the level.
  ProgramRun two = runVeldrun({"autoplay", "--quiet", "--trace", dir.file("all.trace").string()});
  EXPECT_EQ(two.exitCode, 0) << two.output;
  EXPECT_TRUE(std::filesystem::exists(dir.file("all-Level1.trace")));
  EXPECT_TRUE(std::filesystem::exists(dir.file("all-TESTING1.trace")));
}

}  // namespace
