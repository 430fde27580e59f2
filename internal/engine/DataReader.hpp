#pragma once
// Typed reads of authored JSON (asset catalogues, controllers). Every problem is reported
// through the load context with the file and the JSON path. Include from .cpp files only.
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

// A name that can become one file name inside a data folder: no separators, no "..", no
// control characters, not empty.
bool isPlainAssetName(std::string_view name) noexcept;

}  // namespace engine
