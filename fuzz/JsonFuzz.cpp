// parseJson (with its simdjson pass) against the JSON library's own parser on arbitrary text: the
// same document, or a refusal; and a text called plain always parses.
#include <cstdlib>

#include "FuzzSupport.hpp"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view text = fuzz::text(data, size);
  std::string error;
  const std::optional<engine::Json> ours = engine::parseJson(text, &error);
  // Read in place when the text has room behind it, copied first when not: the same verdict.
  std::string owned(text);
  const bool plain = engine::jsonIsPlain(owned);
  owned.reserve(owned.size() + 64);
  if (engine::jsonIsPlain(owned) != plain) std::abort();
  if (plain && !ours) std::abort();
  if (!ours) return 0;  // the library may take what parseJson refuses (deep nesting, huge numbers)
  std::optional<engine::Json> library;
  try {
    library = engine::Json::parse(text);
  } catch (const std::exception&) {
  }
  if (!library || !engine::identicalJson(*ours, *library)) std::abort();
  return 0;
}
