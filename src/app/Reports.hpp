#pragma once
// What a run leaves behind: the summary line, the JSON summary and the JUnit report, and the text
// and file writing the program's other reports (autoplay's JSON) share.
#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "app/GameHooks.hpp"
#include "app/ScriptRunner.hpp"
#include "engine/Math.hpp"

namespace app {

struct RunReport {
  std::string script;
  std::string state;
  double seconds = 0;  // loop time
  std::uint64_t frames = 0;
  RunResult result;
  PlayerFacts facts;
  int exitCode = 0;         // 0 passed, 1 failed, 2 the script or the data is bad
  std::string failure;      // "line N: ..." when the run failed
  std::string playerState;  // the player's state at a failure
  double wallSeconds = 0;
};

// A JSON string literal, quotes included.
std::string jsonText(std::string_view text);
// Writes the whole file anew; false when it cannot be written.
bool writeTextFile(const std::filesystem::path& file, std::string_view text);
// "(1.5, 0, -12.25)": a position in reports and failure messages, to four digits.
std::string formatPosition(engine::Vec3 p);

// "veldrun: state Level1_102, 22.44 s, 1616 frames, health 60"
std::string summaryLine(const RunReport& report);
bool writeJsonSummary(const std::filesystem::path& file, const RunReport& report);
bool writeJunit(const std::filesystem::path& file, const std::vector<RunReport>& reports);

}  // namespace app
