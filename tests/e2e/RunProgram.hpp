#pragma once
// Runs the veldrun program as a user would and captures what it prints.
#include <filesystem>
#include <string>
#include <vector>

#include "support/TestWorld.hpp"

namespace e2e {

struct ProgramRun {
  int exitCode = -1;
  std::string output;  // standard output and standard error, interleaved
};

// Exit codes of a sanitizer report in a child (set for every child of the test process), so
// one is never mistaken for the program's own "bad data" exit. runVeldrun fails the test on them.
inline constexpr int kAddressSanitizerExit = 86;
inline constexpr int kUndefinedSanitizerExit = 87;
bool isSanitizerExit(int exitCode) noexcept;

ProgramRun runVeldrun(const std::vector<std::string>& args);
// The same with another copy of the program.
ProgramRun runProgram(const std::string& binary, const std::vector<std::string>& args);

// What the program wrote, read back.
using testing_support::readFile;

// A fresh folder under the system's temporary folder, removed when the object goes.
class ScratchDir {
public:
  explicit ScratchDir(const std::string& name);
  ~ScratchDir();
  const std::filesystem::path& path() const noexcept { return path_; }
  std::filesystem::path file(const std::string& name) const { return path_ / name; }
  std::filesystem::path write(const std::string& name, const std::string& text) const;

private:
  std::filesystem::path path_;
};

}  // namespace e2e
