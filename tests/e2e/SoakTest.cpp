// A short soak: random input over the game in several program runs on one store; it must end
// cleanly with its memory report.
#include <gtest/gtest.h>

#include "RunProgram.hpp"
#include "app/Soak.hpp"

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
  EXPECT_NE(run.output.find(" pooled object(s) in "), std::string::npos) << run.output;
  EXPECT_NE(run.output.find("veldrun: soak: largest pools: ns_Brindle."), std::string::npos) << run.output;
  EXPECT_EQ(run.output.find("keeps growing"), std::string::npos) << run.output;
}

// A pool that reached what the game needs early is fine; one that keeps rising with the time
// played leaks.
TEST(SoakTest, APoolThatKeepsGrowingWithinARunIsALeak) {
  struct Case {
    const char* label;
    std::vector<std::size_t> sizes;  // one sample every 10 s of a 100 s run
    bool leak;
  };
  const Case cases[] = {
      {"steady", {10, 10, 10, 10, 10, 10, 10, 10, 10, 10}, false},
      {"peak reached early", {10, 20, 30, 30, 30, 30, 30, 30, 30, 30}, false},
      {"lifted once by a new scene", {10, 10, 10, 10, 40, 40, 40, 40, 40, 40}, false},
      {"a late rise within the slack", {10, 10, 10, 10, 10, 10, 10, 10, 20, 24}, false},
      {"growth in the warm-up only", {500, 10, 10, 10, 10, 10, 10, 10, 10, 10}, false},
      {"one object per sample", {10, 11, 12, 13, 14, 15, 16, 17, 18, 19}, false},
      {"rising all the time", {10, 20, 30, 40, 50, 60, 70, 80, 90, 100}, true},
      {"doubling late", {4, 4, 4, 4, 8, 16, 32, 64, 128, 256}, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.label);
    app::PoolGrowth growth;
    growth.beginRun(100);
    for (std::size_t i = 0; i < c.sizes.size(); ++i)
      growth.sample(double(i + 1) * 10 - 5, {{"ns_Brindle.SimpleSequence", c.sizes[i]}, {"steady", 3}});
    const auto leaks = growth.endRun();
    EXPECT_EQ(leaks.size(), c.leak ? 1u : 0u);
    if (!leaks.empty()) {
      EXPECT_EQ(leaks.front().pool, "ns_Brindle.SimpleSequence");
    }
  }
  // A pool that only comes with a later scene has nothing to be compared with.
  app::PoolGrowth growth;
  growth.beginRun(100);
  growth.sample(90, {{"late", 400}});
  EXPECT_TRUE(growth.endRun().empty());
  EXPECT_EQ(growth.peaks().at("late"), 400u);
}

}  // namespace
