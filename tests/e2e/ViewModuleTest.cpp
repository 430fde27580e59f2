// The drawing and the window live in a module beside the program: everything else runs without
// it, and the commands that need it say which file is missing.
#include <gtest/gtest.h>

#include <filesystem>

#include "e2e/RunProgram.hpp"

namespace {

TEST(ViewModule, PlayRunsWithoutItAndPictureNamesTheMissingFile) {
  e2e::ScratchDir dir("view-module");
  const auto program = dir.file("veldrun");
  std::filesystem::copy_file(VELDRUN_BINARY, program);
  const auto script = dir.write("s.txt", "mount\nuntil state Home_000 within 30\nwait 0.5\n");
  const auto trace = dir.file("run.trace").string();
  auto play = e2e::runProgram(program.string(), {"play", "--data", VELDRUN_DATA_DIR, "--prefs", dir.file("p.sqlite").string(),
                                                 "--script", script.string(), "--quiet", "--trace", trace});
  ASSERT_EQ(play.exitCode, 0) << play.output;
  EXPECT_NE(play.output.find("state Home_000"), std::string::npos) << play.output;

  auto picture = e2e::runProgram(program.string(), {"picture", trace, "--at", "1", "-o", dir.file("m.png").string()});
  EXPECT_EQ(picture.exitCode, 2) << picture.output;
  EXPECT_NE(picture.output.find("cannot load the view module: " + dir.file("libveldrun_view.so").string()), std::string::npos)
      << picture.output;
  EXPECT_FALSE(std::filesystem::exists(dir.file("m.png")));

  // Beside the program again, the same trace draws.
  std::filesystem::copy_file(std::filesystem::path(VELDRUN_BINARY).parent_path() / "libveldrun_view.so",
                             dir.file("libveldrun_view.so"));
  picture = e2e::runProgram(program.string(), {"picture", trace, "--at", "1", "-o", dir.file("m.png").string()});
  EXPECT_EQ(picture.exitCode, 0) << picture.output;
  EXPECT_TRUE(std::filesystem::exists(dir.file("m.png")));
}

}  // namespace
