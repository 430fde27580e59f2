#pragma once
// Typed reads of authored JSON (asset catalogues, controllers). Every problem is reported
// through the load context with the file and the JSON path. Include from .cpp files only.
// Holds: DataReader, CatalogueShape (with readCatalogue).
#include <filesystem>
#include <functional>
#include <initializer_list>
#include <string>
#include <string_view>

#include "engine/Json.hpp"
#include "engine/Math.hpp"
#include "engine/Registration.hpp"
#include "engine/SceneLoader.hpp"

namespace engine {

class DataReader {
public:
  explicit DataReader(LoadContext& context) noexcept : ctx_(context) {}
  LoadContext& context() noexcept { return ctx_; }
  void error(const std::string& path, const std::string& message) { ctx_.error(path, message); }

  bool expectObject(const Json& value, const std::string& path);
  // Reports every key not in `known` ("comment" is always allowed).
  void checkKeys(const Json& object, std::initializer_list<std::string_view> known, const std::string& path);

  // Absent keys leave `out` as it is and succeed; a value of the wrong kind is reported and fails.
  bool optString(const Json& object, std::string_view key, std::string& out, const std::string& path);
  bool optFloat(const Json& object, std::string_view key, float& out, const std::string& path);
  bool optInt(const Json& object, std::string_view key, int& out, const std::string& path);
  bool optBool(const Json& object, std::string_view key, bool& out, const std::string& path);
  // [r, g, b] or [r, g, b, a] with components in 0..1, or "#RRGGBB" / "#RRGGBBAA".
  bool readColor(const Json& value, Color& out, const std::string& path);
  // Present and a non-empty string.
  bool reqName(const Json& object, std::string_view key, std::string& out, const std::string& path);

private:
  LoadContext& ctx_;
};

// A catalogue file: a JSON document holding a list under one key, {"<key>": [entry, ...]}.
struct CatalogueShape {
  std::string_view key;
  std::string_view notAList;  // the error at `key` when it holds no array
  // The document holds only this list: other keys, a document that is no object and a missing
  // list are reported. Otherwise (a list inside a larger document) they are not ours to judge.
  bool ownsDocument = true;
  // A file that does not exist holds nothing (no error).
  bool optional = true;
};

// Reads the file and calls `visit` with each entry of the list and its JSON path; every problem
// is reported through the reader with the file and the path. Returns the number of errors.
int readCatalogue(World& world, const std::filesystem::path& file, const CatalogueShape& shape,
                  const std::function<void(DataReader& reader, const Json& entry, const std::string& path)>& visit);

// A name that can become one file name inside a data folder: no separators, no "..", no
// control characters, not empty.
bool isPlainAssetName(std::string_view name) noexcept;

}  // namespace engine
