#pragma once
// Runs the veldrun program as a user would and captures what it prints.
#include <filesystem>
#include <string>
#include <vector>

namespace e2e {

struct ProgramRun {
  int exitCode = -1;
  std::string output;  // standard output and standard error, interleaved
};

ProgramRun runVeldrun(const std::vector<std::string>& args);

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
