#pragma once
// Loads every piece of authored data without running the game and lists the problems.
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

namespace engine {
class World;
}

namespace app {

struct DataCheckResult {
  std::vector<std::string> problems;  // "file: path: message"
  int filesChecked = 0;
};

// Extra checks a subsystem contributes (task lists, objective lists, catalogues...).
using DataChecker = std::function<void(engine::World& world, const std::filesystem::path& dataRoot,
                                       std::vector<std::string>& problems, int& filesChecked)>;
void addDataChecker(DataChecker checker);

DataCheckResult checkData(const std::filesystem::path& dataRoot);

// The data files that do not read as JSON at all ("file: message"): the game cannot start from
// such data, so the program refuses it before playing. With `lendTexts`, each text that reads is
// lent to the game's next read of that file (engine::lendTextToNextRead).
std::vector<std::string> unreadableDataFiles(const std::filesystem::path& dataRoot, bool lendTexts = false);
// Drops the lent texts the game has not read (once it is up: later reads go to the files).
void forgetLentDataTexts();

}  // namespace app
