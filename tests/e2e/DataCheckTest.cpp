// `veldrun check-data` passes on the shipped data, and names the file and place of each fault.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>

#include "RunProgram.hpp"
#include "app/DataCheck.hpp"

using namespace e2e;

namespace {

TEST(DataCheckTest, TheShippedDataHasNoProblem) {
  ProgramRun run = runVeldrun({"check-data", "--data", VELDRUN_DATA_DIR});
  EXPECT_EQ(run.exitCode, 0) << run.output;
  // The leading comma and space matter: "10 problem(s)" also contains "0 problem(s)", but not ", 0
  // problem(s)".
  EXPECT_NE(run.output.find(", 0 problem(s)\n"), std::string::npos) << run.output;
}

// The files that do not read, in the order of their paths (component by component), other files
// and hidden ".json" names left alone.
TEST(DataCheckTest, UnreadableFilesAreListedInPathOrder) {
  ScratchDir dir("unreadable-order");
  const std::filesystem::path root = dir.file("data");
  std::vector<std::filesystem::path> broken;
  // The names are picked so that path order and plain text order differ. As text, "a-b.json" and
  // "a.json" come before "a/b.json", because '-' and '.' sort below '/'. By components the folder
  // "a" comes first, giving B.json, a/..json, a/b.json, a/c/d.json, a-b.json, a.json, ab/x.json.
  for (const char* name : {"a.json", "a-b.json", "a/b.json", "a/c/d.json", "B.json", "ab/x.json", "a/..json"}) {
    broken.push_back(root / name);
    // An ofstream does not create folders, so the parents, and the root with them, must exist
    // before the write.
    std::filesystem::create_directories(broken.back().parent_path());
    // A lone brace is an object that never closes. The temporary stream is closed at the end of
    // the statement, so the file is complete before the scan.
    std::ofstream(broken.back()) << "{";
  }
  // Three files that must not be listed: one that is valid, one with another extension, and one
  // named just ".json". For the last, std::filesystem sees a name without an extension, whereas
  // "..json" above does have the extension ".json".
  std::ofstream(root / "ok.json") << "{}";
  std::ofstream(root / "notes.txt") << "{";
  std::ofstream(root / "a" / ".json") << "{";
  // The path comparison works component by component, which makes the sorted list the expected
  // order.
  std::sort(broken.begin(), broken.end());
  const std::vector<std::string> problems = app::unreadableDataFiles(root);
  // Equal sizes show that none of the three extra files was listed, and keep the indexing below in
  // range; hence ASSERT rather than EXPECT.
  ASSERT_EQ(problems.size(), broken.size());
  // rfind with position 0 can only match at the very start, so this is a "starts with" test. The
  // parser's own wording after the prefix is left open.
  for (std::size_t i = 0; i < broken.size(); ++i)
    EXPECT_EQ(problems[i].rfind(broken[i].string() + ": not valid JSON", 0), 0u) << problems[i];
}

// Links: one to a file counts as that file, one to a folder is not followed (the folder itself,
// where it lies under the data, is read once).
TEST(DataCheckTest, LinkedFilesAreReadAndLinkedFoldersAreNot) {
  ScratchDir dir("unreadable-links");
  const std::filesystem::path root = dir.file("data");
  // This folder lies beside the data root, so a scan of the root can get to it only through a
  // link.
  const std::filesystem::path outside = dir.file("outside");
  std::filesystem::create_directories(root / "sub");
  std::filesystem::create_directories(outside);
  std::ofstream(root / "sub" / "broken.json") << "{";
  std::ofstream(outside / "elsewhere.json") << "[";
  std::filesystem::create_symlink(outside / "elsewhere.json", root / "linked.json");
  // Following this link would list sub/broken.json a second time as again/broken.json; following
  // the next would add away/elsewhere.json.
  std::filesystem::create_directory_symlink(root / "sub", root / "again");
  std::filesystem::create_directory_symlink(outside, root / "away");
  // The target is never created. The count of two below also requires that such a link adds no
  // entry.
  std::filesystem::create_symlink(root / "missing.json", root / "dangling.json");
  const std::vector<std::string> problems = app::unreadableDataFiles(root);
  ASSERT_EQ(problems.size(), 2u) << ::testing::PrintToString(problems);
  // The file is reported under the link's path inside the data, not under its target's, and
  // "linked.json" sorts before "sub".
  EXPECT_EQ(problems[0].rfind((root / "linked.json").string() + ": not valid JSON", 0), 0u) << problems[0];
  EXPECT_EQ(problems[1].rfind((root / "sub" / "broken.json").string() + ": not valid JSON", 0), 0u) << problems[1];
}

// Each case makes one edit to a fresh copy of the shipped data, runs the program on it and looks
// for one message. A case depends on the exact shipped text, so a change to the data may need a
// change here.
TEST(DataCheckTest, BrokenContentIsReportedWithFileAndPlace) {
  struct Case {
    const char* file;
    const char* from;
    const char* to;
    const char* expected;  // in the report, after the file name
  };
  // Indexes in the expected places count from 0, so m_lstSubLevels[4] is the fifth entry. Some
  // cases lean on neighbouring data: the keypad's code already holds a 5, so turning its 8 into 5
  // gives 2551, which repeats a digit. Lowering m_iSequenceCount from 4 to 3 leaves the list
  // itself alone, so one of its four entries falls outside the count.
  const Case cases[] = {
      {"Resources/ObjectiveListAssets/Level1.json", "\"L1_103_EXIT\"", "\"L1_103_EXTI\"",
       "m_lstObjectiveGroup[3].m_lstScriptibeObjective[0]: nothing fires the trigger 'L1_103_EXTI'"},
      {"Resources/TaskListAssets/Level1.json", "\"TIP_L1_LAB\"", "\"TIP_L1_LABS\"",
       ": tip 'TIP_L1_LABS' is not a tip of the tips panel"},
      {"Resources/TaskListAssets/COMMON_LIST.json", "\"ReturnAllReusables\"", "\"ReturnAllReusable\"",
       ": no public method 'ReturnAllReusable' in class 'GameManager'"},
      {"Resources/TaskListAssets/TESTING1.json", "\"ITEM_SECONDARY_BULLETS\"", "\"ITEM_SECONDARY_BULLET\"",
       "m_lstSequences[2].m_lstTasks[3]: ItemType 'ITEM_SECONDARY_BULLET' is not a name of ITEM_TYPE"},
      {"Resources/TaskListAssets/TESTING1.json", "\"ITEM_SECONDARY_BULLETS\"", "\"ITEM_NONE\"",
       "m_lstSequences[2].m_lstTasks[3]: item type 'ITEM_NONE' has no drop pool"},
      {"Resources/TaskListAssets/TESTING1.json", "\"T1_Door\"", "\"T1_Dor\"",
       "m_lstSequences[2].m_lstTasks[4]: GameObject_ID 'T1_Dor' is not a registered object"},
      {"Resources/TaskListAssets/TESTING1.json", "\"ZOMBIE\"", "\"ZOMBY\"",
       "m_lstSequences[2].m_lstTasks[6]: EnemyType 'ZOMBY' is not a name of ENEMY_TYPE"},
      {"Resources/TaskListAssets/TESTING1.json", "\"EnemyType\", \"m_strValue\": \"ZOMBIE\"",
       "\"EnemyTyp\", \"m_strValue\": \"ZOMBIE\"", "m_lstSequences[2].m_lstTasks[6]: Code 'Activate' needs an EnemyType"},
      {"Resources/TaskListAssets/TESTING1.json", "\"-45;45\"", "\"-45\"",
       "m_lstSequences[2].m_lstTasks[7]: a turret needs Params as two pieces 'left;right', got '-45'"},
      {"Resources/TaskListAssets/Training.json", "\"SetCategoryWeapon\"", "\"SetWeapon\"",
       ": Code 'SetWeapon' is not a code of TaskWeapon"},
      {"Resources/TaskListAssets/Credits.json", "\"Credits_000_OnBegin\"", "\"Credit_000_OnBegin\"",
       "m_lstSequences[2].m_strSequenceID: hook 'Credit_000_OnBegin' names no state of level 'Credits'"},
      {"scenes/Init.json", "\"m_SubLevelSaveEntryType\": \"_VELDRUN_LEVEL1_104\"",
       "\"m_SubLevelSaveEntryType\": \"_VELDRUN_LEVEL1_105\"",
       "m_lstSubLevels[4].m_SubLevelSaveEntryType: save key '_VELDRUN_LEVEL1_105' has no persistent text entry"},
      {"scenes/Level1.json", "\"m_strObjectiveTriggerID\"", "\"m_strObjectiveTrigger\"",
       "objects[1].components[1].m_strObjectiveTrigger: unknown field of LoacationObjectiveTrigger"},
      {"Resources/TaskListAssets/Home.json", "\"m_strName\"", "\"m_strName\" \"", "(root): malformed JSON"},
      // The content rules that break levels silently.
      {"Resources/TaskListAssets/Level1.json", "\"m_strValue\": \"0\"", "\"m_strValue\": \"0.5\"",
       "m_lstSequences[2].m_lstTasks: 'Level1_100_OnBegin' must start with a TaskWait of \"0\""},
      {"scenes/Init.json", "\"m_LoadDataType\": \"LOAD_FROM_PREVIOUS_LEVEL\"", "\"m_LoadDataType\": \"PRE_REGISTERED_LEVEL_DATA\"",
       "m_lstSubLevels[1].m_LoadDataType: sub-level '101' is reached by advancing"},
      {"scenes/Init.json", "\"m_strSubLevelName\": \"101\"", "\"m_strSubLevelName\": \"1_01\"",
       "m_lstSubLevels[1].m_strSubLevelName: sub-level name '1_01' is empty or contains '_'"},
      {"scenes/Level1.json", "\"m_strTriggerSequenceOnInteract\": \"L1_103_OnC4Planted\"",
       "\"m_strTriggerSequenceOnInteract\": \"L1_103_OnC4Plant\"",
       ".m_strTriggerSequenceOnInteract: sequence 'L1_103_OnC4Plant' is in neither the task list of 'Level1'"},
      {"scenes/Level1.json", "\"m_iPreSetCode\": 8", "\"m_iPreSetCode\": 5",
       ".m_lstKeypadEntries: code '2551' repeats a digit"},
      {"templates/Door_Keypad.json", "\"m_iPreSetCode\": 9", "\"m_iPreSetCode\": 12",
       ".m_lstKeypadEntries: 12 is not a key of the keypad (0-9)"},
      {"Resources/TaskListAssets/Credits.json", "\"m_iSequenceCount\": 4", "\"m_iSequenceCount\": 3",
       "m_iSequenceCount: count 3 leaves out 1 of the 4 entries of m_lstSequences"},
      {"Resources/ObjectiveListAssets/Level1.json", "{\"m_strKey\": \"Type\", \"m_strValue\": \"ObjectiveTrigger\"}",
       "{\"m_strKey\": \"Type\", \"m_strValue\": \"ObjectiveKillEnemy\"}",
       "m_lstObjectiveGroup[0].m_lstScriptibeObjective[0].m_lstAttributes: the \"Type\" attribute 'ObjectiveKillEnemy' differs"},
      {"scenes/Init.json", "\"m_PlayerKeyType\": \"_VELDRUN_LEVEL1_102\"", "\"m_PlayerKeyType\": \"_VELDRUN_NONE\"",
       "save key '_VELDRUN_LEVEL1_102' has no persistent text entry"},
      // Enemy tuning without a sound default: a new template that leaves it out.
      {"templates/Enemy_Tuning.json", "", R"({"name": "Enemy_Tuning", "components": [{"type": "EnemyZombie"}]})",
       "components[0]: melee enemy EnemyZombie must set m_fMaxDamagePlayerDamageRadius"},
      {"templates/Enemy_Tuning.json", "", R"({"name": "Enemy_Tuning", "components": [{"type": "EnemyShooter"}]})",
       "components[0]: mobile enemy EnemyShooter must set m_fMaxAlertTime"},
      {"Resources/ObjectiveListAssets/Level1.json", "\"m_strSeqOnComplete\": \"L1_102_OnOffice\"",
       "\"m_strSeqOnComplete\": \"L1_102_OnOfice\"",
       "m_lstObjectiveGroup[2].m_lstScriptibeObjective[0].m_strSeqOnComplete: 'L1_102_OnOfice' is in neither the "
       "level's task list nor COMMON_LIST"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.file);
    ScratchDir dir("check-data");
    const auto data = dir.path() / "data";
    // Without an overwrite option the copy throws if a file already exists, so every round needs
    // an empty scratch folder. Starting afresh also keeps one case's fault out of the next report.
    std::filesystem::copy(VELDRUN_DATA_DIR, data, std::filesystem::copy_options::recursive);
    const auto target = data / c.file;
    std::string text = c.to;  // no "from": a new file
    if (*c.from) {
      text = readFile(target);
      // Only the first occurrence is changed, so where a text appears several times in a file, the
      // expected place belongs to the first.
      const std::size_t at = text.find(c.from);
      // A text that is no longer in the data stops the whole test here, before replace would throw
      // on npos.
      ASSERT_NE(at, std::string::npos) << c.from;
      // The lengths may differ: "T1_Door" with its quotes is 9 characters and gives way to 8.
      text.replace(at, std::string(c.from).size(), c.to);
    }
    // Opening for output empties the old file first, so a shorter text leaves no tail behind.
    std::ofstream(target, std::ios::binary) << text;

    ProgramRun run = runVeldrun({"check-data", "--data", data.string()});
    EXPECT_EQ(run.exitCode, 1) << run.output;
    const std::string prefix = target.string() + ": ";
    // The search for the message starts at the first line that names the edited file, so a match
    // before that point does not count.
    const std::size_t line = run.output.find(prefix);
    ASSERT_NE(line, std::string::npos) << run.output;
    EXPECT_NE(run.output.find(c.expected, line), std::string::npos) << run.output;
  }
}

// A level without its script stalls in its first state: the catalogue entry is named. The
// start-up state is no level and needs none.
TEST(DataCheckTest, ALevelWithoutItsTaskListIsReportedAtItsCatalogueEntry) {
  ScratchDir dir("check-data-list");
  const auto data = dir.path() / "data";
  std::filesystem::copy(VELDRUN_DATA_DIR, data, std::filesystem::copy_options::recursive);
  std::filesystem::remove(data / "Resources" / "TaskListAssets" / "Credits.json");
  ProgramRun run = runVeldrun({"check-data", "--data", data.string()});
  EXPECT_EQ(run.exitCode, 1) << run.output;
  EXPECT_NE(run.output.find((data / "scenes" / "Init.json").string() + ": "), std::string::npos) << run.output;
  // Index 4 is the entry for Credits in the catalogue, so the fault is placed in Init.json, which
  // lists the level, and not at the path of the deleted file.
  EXPECT_NE(run.output.find("m_lstLevelData[4].m_strLevelName: level 'Credits' has no task list"), std::string::npos)
      << run.output;
  EXPECT_EQ(run.output.find("'INIT' has no task list"), std::string::npos) << run.output;
  // Searches again from one past the first match, so a second report would be found. With no match
  // at all, npos + 1 wraps to 0 and this would pass too; the check for 'Credits' above rules that
  // out.
  EXPECT_EQ(run.output.find("has no task list", run.output.find("has no task list") + 1), std::string::npos)
      << "only the level that lost its list: " << run.output;

  // With the whole folder gone, the report must name the folder itself as missing.
  std::filesystem::remove_all(data / "Resources" / "TaskListAssets");
  run = runVeldrun({"check-data", "--data", data.string()});
  EXPECT_NE(run.output.find("TaskListAssets: (root): no task list folder"), std::string::npos) << run.output;
}

}  // namespace
