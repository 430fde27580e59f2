#include "engine/Json.hpp"

#include <limits>

namespace engine {

std::string writeCompact(const Json& value) {
  return value.dump(-1, ' ', false, Json::error_handler_t::replace);
}

std::optional<Json> parseJson(std::string_view text, std::string* error) {
  try {
    return Json::parse(text.begin(), text.end());
  } catch (const Json::exception& e) {
    if (error) *error = e.what();
    return std::nullopt;
  }
}

const Json* jsonFind(const Json& object, std::string_view key) noexcept {
  if (!object.is_object()) return nullptr;
  for (auto it = object.begin(); it != object.end(); ++it)
    if (it.key() == key) return &it.value();
  return nullptr;
}

std::optional<std::int32_t> jsonGetInt(const Json& object, std::string_view key) noexcept {
  const Json* v = jsonFind(object, key);
  return v ? jsonInt32(*v) : std::nullopt;
}

std::optional<std::int32_t> jsonInt32(const Json& value) noexcept {
  const Json* v = &value;
  if (v->is_number_unsigned()) {
    auto u = v->get<std::uint64_t>();
    if (u > std::uint64_t(std::numeric_limits<std::int32_t>::max())) return std::nullopt;
    return std::int32_t(u);
  }
  if (v->is_number_integer()) {
    auto i = v->get<std::int64_t>();
    if (i < std::numeric_limits<std::int32_t>::min() || i > std::numeric_limits<std::int32_t>::max())
      return std::nullopt;
    return std::int32_t(i);
  }
  return std::nullopt;
}

std::optional<bool> jsonGetBool(const Json& object, std::string_view key) noexcept {
  const Json* v = jsonFind(object, key);
  if (!v || !v->is_boolean()) return std::nullopt;
  return v->get<bool>();
}

std::optional<float> jsonGetFloat(const Json& object, std::string_view key) noexcept {
  const Json* v = jsonFind(object, key);
  if (!v || !v->is_number()) return std::nullopt;
  double d = v->get<double>();
  if (!(d >= -double(std::numeric_limits<float>::max()) && d <= double(std::numeric_limits<float>::max())))
    return std::nullopt;
  return static_cast<float>(d);
}

const std::string* jsonGetString(const Json& object, std::string_view key) noexcept {
  const Json* v = jsonFind(object, key);
  return v && v->is_string() ? v->get_ptr<const std::string*>() : nullptr;
}

const Json* jsonGetObject(const Json& object, std::string_view key) noexcept {
  const Json* v = jsonFind(object, key);
  return v && v->is_object() ? v : nullptr;
}

const Json* jsonGetArray(const Json& object, std::string_view key) noexcept {
  const Json* v = jsonFind(object, key);
  return v && v->is_array() ? v : nullptr;
}

namespace {

bool isPlainName(std::string_view key) noexcept {
  if (key.empty()) return false;
  for (std::size_t i = 0; i < key.size(); ++i) {
    char c = key[i];
    bool letter = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || c == '_';
    if (!letter && !(i > 0 && c >= '0' && c <= '9')) return false;
  }
  return true;
}

}  // namespace

std::string jsonPathJoin(std::string_view base, std::string_view key) {
  std::string out(base);
  if (isPlainName(key)) {
    if (!out.empty()) out += '.';
    out += key;
  } else {
    out += '[';
    out += writeCompact(Json(std::string(key)));
    out += ']';
  }
  return out;
}

std::string jsonPathJoin(std::string_view base, std::size_t index) {
  std::string out(base);
  out += '[';
  out += std::to_string(index);
  out += ']';
  return out;
}

}  // namespace engine
