#pragma once
// DataValue: a read-only view of one value of an authored or stored data record (scene fields,
// data assets, saved state), so that game code and the registration API read data without the
// parser's types. DataCopy: an owned copy for readers that keep a value past the load call.
// DataObject: a record being written (stored state), members in insertion order.
// Engine code converts its parsed documents implicitly (see engine/Json.hpp).
#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>

namespace engine {

class DataCopy;

// Paths for error messages: jsonPathJoin(jsonPathJoin(jsonPathJoin("objects", 3), "components"), 1)
// -> "objects[3].components[1]". Keys that are not plain names are quoted: a["my key"].
std::string jsonPathJoin(std::string_view base, std::string_view key);
std::string jsonPathJoin(std::string_view base, std::size_t index);

// Specialised by the engine's parser layer for its node type.
template <class T>
struct IsDataNode : std::false_type {};

class DataValue {
public:
  // An absent value: exists() is false, every is*() is false.
  DataValue() noexcept = default;
  template <class Node>
    requires IsDataNode<Node>::value
  DataValue(const Node& node) noexcept : node_(&node) {}

  bool exists() const noexcept { return node_ != nullptr; }
  bool isNull() const noexcept;
  bool isBool() const noexcept;
  bool isNumber() const noexcept;
  bool isInteger() const noexcept;  // a number written without fraction or exponent
  bool isString() const noexcept;
  bool isArray() const noexcept;
  bool isObject() const noexcept;

  // Values of the kind asked for; a value of another kind reads as false / 0 / "".
  bool asBool() const noexcept;
  long long asInt() const noexcept;
  // An integer within 32 bits; nullopt for anything else (other kinds, fractions, out of range).
  std::optional<std::int32_t> asInt32() const noexcept;
  // A whole number (also written with a fraction of zero) held exactly in 64 bits; nullopt for
  // anything else. Never a wrapping or undefined conversion.
  std::optional<std::int64_t> asExactInt64() const noexcept;
  // A number within float range; nullopt beyond it and for other kinds.
  std::optional<float> asFloatInRange() const noexcept;
  double asDouble() const noexcept;
  float asFloat() const noexcept;
  const std::string& asString() const noexcept;

  // Arrays and objects: the number of elements or members (0 for other kinds).
  std::size_t size() const noexcept;
  DataValue operator[](std::size_t index) const noexcept;  // absent when out of range
  bool has(std::string_view key) const noexcept;
  DataValue operator[](std::string_view key) const noexcept;  // absent when not a member
  // Members in their written order.
  void forEachMember(const std::function<void(std::string_view key, DataValue value)>& visit) const;

  // "null", "a boolean", "a number", "a string", "an array", "an object" (for error lines).
  std::string typeName() const;
  // The value written back compactly, for error lines.
  std::string dump() const;
  DataCopy copy() const;

  // The engine's node behind the view (its parser layer only).
  const void* node() const noexcept { return node_; }

private:
  const void* node_ = nullptr;
};

class DataCopy {
public:
  DataCopy() = default;
  DataValue value() const noexcept;

private:
  friend class DataValue;
  std::shared_ptr<const void> owned_;
};

// Parses one whole text; nullopt if it is not one value (`error`, if given, gets the reason).
std::optional<DataCopy> parseData(std::string_view text, std::string* error = nullptr);

class DataObject {
public:
  DataObject();
  DataObject& set(std::string_view key, int value);
  DataObject& set(std::string_view key, bool value);
  DataObject& set(std::string_view key, const DataObject& value);
  // No white space, keys in insertion order.
  std::string writeCompact() const;
  DataValue value() const noexcept;

private:
  std::shared_ptr<void> node_;
};

}  // namespace engine
