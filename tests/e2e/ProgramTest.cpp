// The program as a team uses it: exit codes, scripts checked before they run, game checks and
// walks, the JSON summary, several scripts in one test run, and what a script can name.
#include <gtest/gtest.h>

#include <fstream>

#include "RunProgram.hpp"

using namespace e2e;

namespace {

// Each script parses or fails on its own text, then has its names looked up in the game's data and
// registered methods. Either kind of mistake must give exit code 2, where a check that fails
// during play gives 1.
TEST(ProgramTest, ScriptsThatNameWhatTheGameLacksAreRefusedBeforeAnythingRuns) {
  ScratchDir dir("refused");
  struct Case {
    const char* script;
    const char* message;
  };
  const Case cases[] = {
      {"mount\ncall LevelManager.GoToLevle Level1_100\n", "line 2: \"LevelManager.GoToLevle\" is not a registered public static method"},
      {"call NoSuchManager.Go\n", "line 1: unknown class \"NoSuchManager\""},
      {"call LevelManager.GoToLevel Training\n", "line 1: \"Training\" is not a state"},
      {"call LevelManager.GoToLevel\n", "line 1: \"LevelManager.GoToLevel\" takes 1 argument(s), 0 given"},
      {"until state Level1_10 within 3\n", "line 1: \"Level1_10\" is not a state"},
      {"expect weapon SIDEARM FN57\n", "line 1: \"SIDEARM\" is not a weapon category"},
      {"touch 2 0\nwait x\n", "line 1: bad number \"2\": must be from -1 to 1"},
      {"wait 1\ncall ObjectiveManager.SetObjectiveList Level9\n", "line 2: \"Level9\" is not a level"},
      {"call TaskManager.ExecuteSequence NO_SUCH_SEQUENCE\n", "line 1: \"NO_SUCH_SEQUENCE\" is not a sequence of any task list"},
      {"expect state Nowhere_000\n", "line 1: \"Nowhere_000\" is not a state"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.script);
    // Every case reuses one file name, since write() replaces the earlier text.
    auto script = dir.write("s.txt", c.script);
    ProgramRun run = runVeldrun({"play", "--prefs", dir.file("prefs.sqlite").string(), "--script", script.string()});
    EXPECT_EQ(run.exitCode, 2) << run.output;
    EXPECT_NE(run.output.find(c.message), std::string::npos) << run.output;
    // The log names INIT when that state is entered, so its absence shows that the game never
    // started.
    EXPECT_EQ(run.output.find("Entered: INIT"), std::string::npos) << "nothing ran";
  }
  // Every bad line, not only the first.
  auto script = dir.write("s.txt", "touch 2 0\nwait x\n");
  ProgramRun run = runVeldrun({"play", "--prefs", dir.file("prefs.sqlite").string(), "--script", script.string()});
  EXPECT_NE(run.output.find("line 2: bad number \"x\""), std::string::npos) << run.output;
  // The names the game has pass (the check reads only what the lines consult).
  script = dir.write("s.txt", "wait 1\ncall TaskManager.ExecuteSequence COMMON_HideTips\n"
                              "call ObjectiveManager.SetObjectiveList Level1\nexpect state Level1_100\n");
  // The script waits 1 s first but the run is given only 0.1 s, so the lines after the wait have
  // their names checked without being reached. Exit code 0 therefore speaks for the names, not for
  // the expected state.
  run = runVeldrun({"play", "--prefs", dir.file("prefs.sqlite").string(), "--script", script.string(), "--seconds", "0.1"});
  EXPECT_EQ(run.exitCode, 0) << run.output;
}

TEST(ProgramTest, DataThatDoesNotReadStopsAtOnceAndAQuitBeforeTheScriptEndsFails) {
  ScratchDir dir("baddata");
  const std::filesystem::path data = dir.file("data");
  // Works on a copy in the scratch folder, so damaging a scene leaves the shipped data as it was
  // for the other tests.
  std::filesystem::copy(VELDRUN_DATA_DIR, data, std::filesystem::copy_options::recursive);
  // Replaces the scene with JSON that breaks off inside an array. The temporary stream closes at
  // the end of the statement, so the text is on disk before the program starts.
  std::ofstream(data / "scenes" / "Home.json", std::ios::trunc) << "{ \"objects\": [";
  ProgramRun bad = runVeldrun({"play", "--data", data.string(), "--prefs", dir.file("prefs.sqlite").string()});
  EXPECT_EQ(bad.exitCode, 2) << bad.output;
  EXPECT_NE(bad.output.find("Home.json: not valid JSON"), std::string::npos) << bad.output;

  // The demo waits for home, which a failed login never reaches.
  ProgramRun quit = runVeldrun({"play", "--prefs", dir.file("prefs.sqlite").string(), "--platform-fail", "answer"});
  // The data reads well here, so this is a failed run (1) and not refused input (2).
  EXPECT_EQ(quit.exitCode, 1) << quit.output;
  EXPECT_NE(quit.output.find("before the script ended"), std::string::npos) << quit.output;
}

// The last line of the script is meant to fail: the walk stops at z = 6 without finishing the
// level's first objective. That one run then shows passing checks, a failing one and the state
// printed with it.
TEST(ProgramTest, GameChecksWalksAndTheSummaryTellWhatHappened) {
  ScratchDir dir("checks");
  auto script = dir.write("walk.txt", R"(mount
until state Home_000 within 10
call GameManager.OnNewGameSelected
until state Level1_100 within 40
wait 1
expect weapon SECONDARY FN57 20
expect item INVENTORY_HELMET 1
walk to 0 6 within 10
expect position 0 0.91 6 within 0.5
expect health 80
expect objective "L1_100_O1" done
)");
  // The JSON summary is written even though the run ends with a failure, and is read back below.
  ProgramRun run = runVeldrun({"play", "--prefs", dir.file("prefs.sqlite").string(), "--script", script.string(), "--json",
                               dir.file("summary.json").string()});
  // One failed expectation is enough for exit code 1, whatever passed before it.
  EXPECT_EQ(run.exitCode, 1) << run.output;
  // The walk went through the controller: the player stands near the point, the objective is open.
  EXPECT_NE(run.output.find("line 11: objective \"L1_100_O1\" is not done"), std::string::npos) << run.output;
  EXPECT_NE(run.output.find("  weapons MELEE=UNARMED SECONDARY=FN57(20)"), std::string::npos) << run.output;
  EXPECT_NE(run.output.find("[ ] L1_100_O1 'Leave the infirmary'"), std::string::npos) << run.output;
  EXPECT_NE(run.output.find("[game] "), std::string::npos);
  EXPECT_NE(run.output.find("objective 'CIN_O1' completed"), std::string::npos) << run.output;
  const std::string json = readFile(dir.file("summary.json"));
  EXPECT_NE(json.find("\"expectations\": {\"passed\": 6, \"failed\": 1}"), std::string::npos) << json;
  // The closing bracket is part of the match, so the still open L1_100_O1 must not be listed. Both
  // entries were completed on the way from home to Level1_100.
  EXPECT_NE(json.find("\"objectivesDone\": [\"CIN_O1\", \"Cinematic1_000\"]"), std::string::npos) << json;
}

TEST(ProgramTest, TestRunsEachScriptOnFreshPreferencesAndCountsThem) {
  ScratchDir dir("test");
  auto pass = dir.write("pass.txt", "mount\nuntil state Home_000 within 10\nexpect pref player_VELDRUN_GAMES_COMPLETED \"0\"\n");
  auto fail = dir.write("fail.txt", "mount\nuntil state Home_000 within 10\nexpect health 5\n");
  // The passing script is given twice, on either side of the failing one, so the counts also show
  // that a failure does not stop the scripts after it.
  ProgramRun run = runVeldrun({"test", pass.string(), fail.string(), pass.string(), "--junit", dir.file("junit.xml").string()});
  EXPECT_EQ(run.exitCode, 1) << run.output;
  EXPECT_NE(run.output.find("PASS " + pass.string()), std::string::npos) << run.output;
  EXPECT_NE(run.output.find("FAIL " + fail.string()), std::string::npos) << run.output;
  EXPECT_NE(run.output.find("line 3: health is 100, not 5"), std::string::npos) << run.output;
  EXPECT_NE(run.output.find("2 passed, 1 failed\n"), std::string::npos) << run.output;
  const std::string junit = readFile(dir.file("junit.xml"));
  // A script given twice counts as two tests: three in all, one of them failed.
  EXPECT_NE(junit.find("tests=\"3\" failures=\"1\""), std::string::npos) << junit;
}

TEST(ProgramTest, ListPrintsWhatAScriptCanName) {
  ProgramRun states = runVeldrun({"list", "states"});
  EXPECT_EQ(states.exitCode, 0);
  // rfind with position 0 can match only at the very start, so this checks that the list begins
  // with these two states in this order.
  EXPECT_EQ(states.output.rfind("INIT\nHome_000\n", 0), 0u) << states.output;
  EXPECT_NE(states.output.find("Level1_102\n"), std::string::npos);
  // The number in brackets is how many arguments the method takes, the same count that a call in a
  // script is checked against.
  EXPECT_NE(runVeldrun({"list", "methods"}).output.find("LevelManager.GoToLevel(1)\n"), std::string::npos);
  EXPECT_NE(runVeldrun({"list", "sequences"}).output.find("Level1\tLevel1_100_OnBegin\n"), std::string::npos);
  // The level's exits, so that a script can walk to them.
  const std::string objects = runVeldrun({"list", "objects"}).output;
  // Each line is an object's name, a tab and its scene; the newline in the match keeps a longer
  // scene name from passing.
  for (const char* exit : {"L1_ExitTrigger_100\tLevel1\n", "L1_EscapeTrigger_104\tLevel1\n"})
    EXPECT_NE(objects.find(exit), std::string::npos) << objects;
  // An unknown kind of list is refused with the same code as a bad script.
  EXPECT_EQ(runVeldrun({"list", "nothing"}).exitCode, 2);
}

}  // namespace
