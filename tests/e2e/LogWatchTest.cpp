// The script's log checks: only the texts still waited for are watched, and no line is kept.
#include <gtest/gtest.h>

#include "RunProgram.hpp"
#include "app/LogWatch.hpp"

using engine::LogLevel;

namespace {

TEST(LogWatchTest, RemembersOnlyWhetherEachWatchedTextWasWritten) {
  app::LogWatch watch;
  watch.watch({"Username retrieved", "Entered: ", "Username retrieved"});
  EXPECT_EQ(watch.watchedCount(), 2u);  // one entry per text
  for (int i = 0; i < 10000; ++i) watch.write(LogLevel::Info, "TaskManager::ExecuteSequence:: Executing sequence");
  EXPECT_FALSE(watch.seen("Username retrieved"));
  watch.write(LogLevel::Error, "<color=green> System Success </color> Username retrieved");
  EXPECT_TRUE(watch.seen("Username retrieved"));
  EXPECT_FALSE(watch.seen("Entered: "));
  EXPECT_FALSE(watch.seen("never watched"));  // a text nobody waits for is not tracked
  watch.write(LogLevel::Info, "never watched");
  EXPECT_FALSE(watch.seen("never watched"));

  watch.forget("Username retrieved");
  EXPECT_EQ(watch.watchedCount(), 1u);
  EXPECT_FALSE(watch.seen("Username retrieved"));
  watch.write(LogLevel::Info, " ManagedState::onStateEnter ::  Entered: INIT");
  EXPECT_TRUE(watch.seen("Entered: "));

  // A new script starts afresh.
  watch.watch({"Entered: "});
  EXPECT_FALSE(watch.seen("Entered: "));
}

// Through the program: the checks see what was written since the script began, a text used by
// several checks stays watched until its last one.
TEST(LogWatchTest, TheProgramsLogChecksHoldAndFailAsBefore) {
  e2e::ScratchDir dir("logwatch");
  const auto script = dir.write("s.txt",
                                "mount\n"
                                "until log \"Username retrieved\" within 10\n"
                                "expect log \"Username retrieved\"\n"
                                "until state Home_000 within 5\n"
                                "expect log \"Username retrieved\"\n"
                                "expect log \"Loading scene with name : 'Home'\"\n"
                                "expect log \"no such line\"\n");
  e2e::ProgramRun run = e2e::runVeldrun({"play", "--prefs", dir.file("prefs.sqlite").string(), "--script", script.string()});
  EXPECT_EQ(run.exitCode, 1) << run.output;
  EXPECT_NE(run.output.find("line 7: no log line contains \"no such line\""), std::string::npos) << run.output;
  EXPECT_EQ(run.output.find("line 5:"), std::string::npos) << run.output;
}

}  // namespace
