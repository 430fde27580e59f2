// parseJson (with its simdjson pass) against the JSON library's own parser on arbitrary text: the
// same document, or a refusal; and a text called plain always parses.
#include <cstdlib>
#include <cstring>

#include "FuzzSupport.hpp"

namespace {

// Equal down to number kinds (the signed and the unsigned 0 too), key order and a double's bits.
bool same(const engine::Json& a, const engine::Json& b) {
  if (a.type() != b.type() || a.size() != b.size()) return false;
  if (a.is_number_float()) {
    const double x = a.get<double>(), y = b.get<double>();
    return std::memcmp(&x, &y, sizeof x) == 0;
  }
  if (a.is_object()) {
    for (auto i = a.begin(), j = b.begin(); i != a.end(); ++i, ++j)
      if (i.key() != j.key() || !same(i.value(), j.value())) return false;
    return true;
  }
  if (a.is_array()) {
    for (std::size_t i = 0; i < a.size(); ++i)
      if (!same(a[i], b[i])) return false;
    return true;
  }
  return a == b;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view text = fuzz::text(data, size);
  std::string error;
  const std::optional<engine::Json> ours = engine::parseJson(text, &error);
  if (engine::jsonIsPlain(text) && !ours) std::abort();
  if (!ours) return 0;  // the library may take what parseJson refuses (deep nesting, huge numbers)
  std::optional<engine::Json> library;
  try {
    library = engine::Json::parse(text);
  } catch (const std::exception&) {
  }
  if (!library || !same(*ours, *library)) std::abort();
  return 0;
}
