#include "app/DataCheck.hpp"

#include <dirent.h>
#include <sys/stat.h>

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

// The ".json" files under `dir` (a name that is only ".json" is a hidden file without an
// extension), found through the system's folder listing: the paths are built as plain texts, as
// the folder iterator would spell them, without a path object per entry. Links to files count,
// links to folders are not followed. `unreadable` (if given) gets each folder that cannot be listed.
void collectJsonFiles(const std::string& dir, std::vector<std::string>& out, std::vector<std::string>* unreadable) {
  DIR* listing = ::opendir(dir.c_str());
  if (!listing) {
    if (unreadable) unreadable->push_back(dir);
    return;
  }
  const std::string prefix = dir.empty() || dir.back() == '/' ? dir : dir + '/';
  std::vector<std::string> folders;
  while (const dirent* e = ::readdir(listing)) {
    const std::string_view name = e->d_name;
    if (name == "." || name == "..") continue;
    unsigned char type = e->d_type;
    const bool json = name.size() > 5 && name.ends_with(".json");
    std::string path = prefix;
    path += name;
    struct stat st {};
    // The entry's own kind when the listing does not say; what a link points to, for a file.
    if (type == DT_UNKNOWN && ::lstat(path.c_str(), &st) == 0)
      type = S_ISDIR(st.st_mode) ? DT_DIR : S_ISREG(st.st_mode) ? DT_REG : S_ISLNK(st.st_mode) ? DT_LNK : DT_UNKNOWN;
    if (type == DT_LNK && json && ::stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode)) type = DT_REG;
    if (type == DT_DIR) folders.push_back(std::move(path));
    else if (type == DT_REG && json) out.push_back(std::move(path));
  }
  ::closedir(listing);
  for (const std::string& folder : folders) collectJsonFiles(folder, out, unreadable);
}

std::vector<std::string> jsonFiles(const std::filesystem::path& dir, std::vector<std::string>* unreadable = nullptr) {
  std::vector<std::string> out;
  std::error_code ec;
  if (!std::filesystem::is_directory(dir, ec)) return out;
  collectJsonFiles(dir.native(), out, unreadable);
  std::sort(out.begin(), out.end(), pathTextBefore);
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
  for (const std::filesystem::path file : jsonFiles(dataRoot / "templates")) {
    ++result.filesChecked;
    world.findTemplate(file.stem().string());
  }
  collect();
  for (const std::filesystem::path file : jsonFiles(dataRoot / "scenes")) {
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
  std::vector<std::string> unreadableFolders;
  for (const std::string& file : jsonFiles(dataRoot, &unreadableFolders)) {
    std::string text;
    if (!engine::readTextFile(file, text)) {
      problems.push_back(file + ": cannot be read");
      continue;
    }
    // Only whether it reads: the game parses what it loads when it loads it (most of the data
    // long after the first frame). The rare file that is not plain is parsed for its message.
    if (engine::jsonIsPlain(text)) {
      if (lendTexts) engine::lendTextToNextRead(file, std::move(text));
      continue;
    }
    const auto parsed = engine::parseJsonShared(file, std::move(text));
    if (!parsed->document) problems.push_back(file + ": not valid JSON (" + parsed->problem + ")");
  }
  // A folder that cannot be listed hides whatever files it holds.
  for (const std::string& folder : unreadableFolders) problems.push_back(folder + ": cannot be read");
  return problems;
}

void forgetLentDataTexts() { engine::forgetLentTexts(); }

}  // namespace app
