// A short soak: random input over the game in several program runs on one store; it must end
// cleanly with its memory report.
#include <gtest/gtest.h>

#include "RunProgram.hpp"

using namespace e2e;

namespace {

TEST(SoakTest, RandomInputOverSeveralProgramRunsEndsCleanly) {
  ScratchDir dir("soak");
  ProgramRun run = runVeldrun({"soak", "--hours", "0.5", "--seed", "11", "--prefs", dir.file("prefs.sqlite").string()});
  EXPECT_EQ(run.exitCode, 0) << run.output;
  EXPECT_NE(run.output.find("veldrun: soak run 3:"), std::string::npos) << run.output;
  EXPECT_NE(run.output.find("veldrun: soak: 0.5 h of game time in 3 run(s)"), std::string::npos) << run.output;
  EXPECT_NE(run.output.find("peak rss "), std::string::npos) << run.output;
  EXPECT_EQ(run.output.find("memory keeps growing"), std::string::npos) << run.output;
}

}  // namespace
