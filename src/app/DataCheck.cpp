#include "app/DataCheck.hpp"

#include <algorithm>
#include <fstream>
#include <iterator>

#include "engine/Json.hpp"
#include "engine/Log.hpp"
#include "engine/SceneLoader.hpp"
#include "engine/World.hpp"

namespace app {

namespace {
std::vector<DataChecker>& checkers() {
  static std::vector<DataChecker> list;
  return list;
}

// Path order (component by component) from the plain texts: a separator sorts before any other
// character, which is what comparing the components gives for paths under one folder.
bool pathTextBefore(const std::string& a, const std::string& b) noexcept {
  const std::size_t n = std::min(a.size(), b.size());
  for (std::size_t i = 0; i < n; ++i) {
    if (a[i] == b[i]) continue;
    if (a[i] == '/') return true;
    if (b[i] == '/') return false;
    return static_cast<unsigned char>(a[i]) < static_cast<unsigned char>(b[i]);
  }
  return a.size() < b.size();
}

std::vector<std::filesystem::path> jsonFiles(const std::filesystem::path& dir) {
  std::vector<std::filesystem::path> out;
  std::error_code ec;
  if (!std::filesystem::is_directory(dir, ec)) return out;
  for (const auto& e : std::filesystem::recursive_directory_iterator(dir, ec)) {
    const std::string& name = e.path().native();
    // The extension of the last component only (".json" alone is a hidden file without one).
    const std::size_t slash = name.rfind('/');
    const std::size_t base = slash == std::string::npos ? 0 : slash + 1;
    if (name.size() - base > 5 && name.ends_with(".json") && e.is_regular_file()) out.push_back(e.path());
  }
  std::sort(out.begin(), out.end(), [](const std::filesystem::path& a, const std::filesystem::path& b) {
    return pathTextBefore(a.native(), b.native());
  });
  return out;
}
}  // namespace

void addDataChecker(DataChecker checker) { checkers().push_back(std::move(checker)); }

DataCheckResult checkData(const std::filesystem::path& dataRoot) {
  DataCheckResult result;
  auto capture = std::make_shared<engine::LogCapture>();
  engine::WorldConfig config;
  config.dataRoot = dataRoot;
  config.log = capture;
  config.readTemplatesAtLoad = true;
  engine::World world(config);
  auto collect = [&] {
    for (const auto& line : capture->lines())
      if (line.level == engine::LogLevel::Error) result.problems.push_back(line.text);
    capture->clear();
  };
  std::error_code ec;
  if (!std::filesystem::is_directory(dataRoot, ec)) {
    result.problems.push_back(dataRoot.string() + ": (root): not a data folder");
    return result;
  }
  ++result.filesChecked;  // project.json, read by the world
  for (const auto& file : jsonFiles(dataRoot / "templates")) {
    ++result.filesChecked;
    world.findTemplate(file.stem().string());
  }
  collect();
  for (const auto& file : jsonFiles(dataRoot / "scenes")) {
    ++result.filesChecked;
    engine::SceneLoader loader(world);
    loader.setCheckOnly(true);
    engine::LoadContext ctx(world, file.string());
    engine::Json doc;
    if (engine::readJsonFile(file, doc, ctx)) loader.loadSceneJson(doc, file.string());
  }
  collect();
  for (const auto& check : checkers()) {
    check(world, dataRoot, result.problems, result.filesChecked);
    collect();
  }
  world.shutdown();
  collect();
  return result;
}

std::vector<std::string> unreadableDataFiles(const std::filesystem::path& dataRoot, bool lendTexts) {
  std::vector<std::string> problems;
  for (const auto& file : jsonFiles(dataRoot)) {
    std::string text;
    if (!engine::readTextFile(file, text)) {
      problems.push_back(file.string() + ": cannot be read");
      continue;
    }
    // Only whether it reads: the game parses what it loads when it loads it (most of the data
    // long after the first frame). The rare file that is not plain is parsed for its message.
    if (engine::jsonIsPlain(text)) {
      if (lendTexts) engine::lendTextToNextRead(file, std::move(text));
      continue;
    }
    const auto parsed = engine::parseJsonShared(file.string(), std::move(text));
    if (!parsed->document) problems.push_back(file.string() + ": not valid JSON (" + parsed->problem + ")");
  }
  return problems;
}

void forgetLentDataTexts() { engine::forgetLentTexts(); }

}  // namespace app
