#pragma once
// Shared by the fuzz targets: the game's types registered once, a parsed document per input.
#include <cstddef>
#include <cstdint>
#include <mutex>
#include <optional>
#include <string_view>

#include "core/GameTypes.hpp"
#include "engine/Json.hpp"
#include "engine/Reflection.hpp"

namespace fuzz {

inline void registerTypesOnce() {
  static std::once_flag once;
  std::call_once(once, [] { ns_Brindle::registerGameTypes(engine::TypeRegistry::global()); });
}

inline std::string_view text(const std::uint8_t* data, std::size_t size) {
  return {reinterpret_cast<const char*>(data), size};
}

// What the data readers do with a file's text: parse it or report it.
inline std::optional<engine::Json> document(const std::uint8_t* data, std::size_t size) {
  std::string error;
  std::vector<std::string> duplicates;
  return engine::parseJson(text(data, size), &error, &duplicates);
}

}  // namespace fuzz
