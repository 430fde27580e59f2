#pragma once
// Runtime type registry: creation by full type name, is-a views, scene fields for data
// loading, public methods callable with text arguments, and enumeration name tables.
// Holds: Reflected, FieldInfo, MethodInfo, TypeInfo, TypeRegistry.
#include <array>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <typeindex>
#include <unordered_map>
#include <vector>

#include "engine/Text.hpp"

namespace engine {

class Reflected {
public:
  virtual ~Reflected() = default;
};

class DataValue;
class LoadContext;
class RefRemap;

struct FieldInfo {
  std::string name;
  // Reads the data value into the field; reports problems through the context and returns false.
  // `object` is the registered type's own pointer (see TypeInfo::cast).
  std::function<bool(void* object, const DataValue& value, LoadContext& context, const std::string& path)> load;
  // Re-points references into a cloned template; empty for fields that hold none.
  std::function<void(void* object, const RefRemap& remap)> remap;
};

using MethodInvoker = std::function<bool(Reflected* instanceOrNull, std::span<const std::string> args, std::string& error)>;

struct MethodInfo {
  std::string name;
  std::size_t arity = 0;
  bool isStatic = false;
  MethodInvoker invoke;
};

class TypeInfo {
public:
  TypeInfo(std::string fullName, std::type_index type, bool isAbstract)
      : fullName_(std::move(fullName)), type_(type), abstract_(isAbstract) {
    auto dot = fullName_.rfind('.');
    shortName_ = dot == std::string::npos ? fullName_ : fullName_.substr(dot + 1);
  }
  const std::string& fullName() const noexcept { return fullName_; }
  // The class name without the namespace prefix ("TaskWait").
  const std::string& shortName() const noexcept { return shortName_; }
  std::type_index typeIndex() const noexcept { return type_; }
  bool isAbstract() const noexcept { return abstract_; }
  bool isRecord() const noexcept { return record_; }
  bool isInstance(const Reflected& object) const { return isInstance_ && isInstance_(object); }
  bool canCreate() const noexcept { return static_cast<bool>(factory_); }
  bool canClone() const noexcept { return static_cast<bool>(cloner_); }
  std::unique_ptr<Reflected> create() const { return factory_ ? factory_() : nullptr; }
  std::unique_ptr<Reflected> clone(const Reflected& from) const { return cloner_ ? cloner_(from) : nullptr; }
  // The object as the registered type's own pointer, for field access; null if it is not one.
  void* cast(Reflected& object) const { return caster_ ? caster_(object) : nullptr; }
  // Default-constructs a plain record (non-reflected struct) for data loading.
  std::shared_ptr<void> makeRecord() const { return recordFactory_ ? recordFactory_() : nullptr; }

  const std::vector<FieldInfo>& fields() const noexcept { return fields_; }
  const FieldInfo* findField(std::string_view name) const noexcept;
  bool hasRemappableFields() const noexcept;
  // Null when there is none or when the name is overloaded.
  const MethodInfo* findMethod(std::string_view name) const noexcept;
  bool isOverloaded(std::string_view name) const noexcept;
  // Every registered method by name, overloads together (for listings).
  const std::map<std::string, std::vector<MethodInfo>, std::less<>>& methodTable() const noexcept { return methods_; }
  const TypeInfo* base() const noexcept { return base_; }
  // For component classes: whether they override onUpdate / onLateUpdate (true when unknown).
  bool hasUpdate() const noexcept { return hasUpdate_; }
  bool hasLateUpdate() const noexcept { return hasLateUpdate_; }

  // Registration (used by TypeBuilder).
  void setFactory(std::function<std::unique_ptr<Reflected>()> f) { factory_ = std::move(f); }
  void setCloner(std::function<std::unique_ptr<Reflected>(const Reflected&)> f) { cloner_ = std::move(f); }
  void setInstanceTest(std::function<bool(const Reflected&)> f) { isInstance_ = std::move(f); }
  void setCaster(std::function<void*(Reflected&)> f) { caster_ = std::move(f); }
  void setRecordFactory(std::function<std::shared_ptr<void>()> f) { recordFactory_ = std::move(f); }
  void setRecord(bool value) noexcept { record_ = value; }
  void setUpdateCallbacks(bool update, bool late) noexcept {
    hasUpdate_ = update;
    hasLateUpdate_ = late;
  }
  void addField(FieldInfo field);
  void addMethod(MethodInfo method);
  void inheritFrom(const TypeInfo& base);

private:
  std::string fullName_, shortName_;
  std::type_index type_;
  bool abstract_ = false;
  bool record_ = false;
  bool hasUpdate_ = true;
  bool hasLateUpdate_ = true;
  const TypeInfo* base_ = nullptr;
  std::function<std::unique_ptr<Reflected>()> factory_;
  std::function<std::unique_ptr<Reflected>(const Reflected&)> cloner_;
  std::function<bool(const Reflected&)> isInstance_;
  std::function<void*(Reflected&)> caster_;
  std::function<std::shared_ptr<void>()> recordFactory_;
  std::vector<FieldInfo> fields_;
  std::map<std::string, std::vector<MethodInfo>, std::less<>> methods_;
};

class TypeRegistry {
public:
  TypeRegistry();
  TypeRegistry(const TypeRegistry&) = delete;
  TypeRegistry& operator=(const TypeRegistry&) = delete;

  TypeInfo& add(std::string fullName, std::type_index type, bool isAbstract);
  const TypeInfo* find(std::string_view fullName) const noexcept;
  // Finds by full name, or by short class name when that is unambiguous.
  const TypeInfo* findByName(std::string_view name) const noexcept;
  const TypeInfo* find(std::type_index type) const noexcept;
  template <class T>
  const TypeInfo* find() const noexcept {
    return find(std::type_index(typeid(T)));
  }
  // Null when unknown or abstract.
  std::unique_ptr<Reflected> create(std::string_view fullName) const;
  template <class T>
  T* view(Reflected& object) const noexcept {
    return dynamic_cast<T*>(&object);
  }
  std::vector<const TypeInfo*> all() const;

  // The registry a process registers its types into.
  static TypeRegistry& global();

private:
  // Keyed by views of the names each TypeInfo holds (it never moves), so a name is stored once.
  template <class V>
  using TextMap = std::unordered_map<std::string_view, V, TextHash, std::equal_to<>>;

  std::map<std::string_view, std::unique_ptr<TypeInfo>> byName_;  // all() lists in name order
  TextMap<TypeInfo*> byNameHashed_;
  std::unordered_map<std::type_index, TypeInfo*> byType_;
  TextMap<std::vector<TypeInfo*>> byShortName_;
};

// ---- enumerations ----------------------------------------------------------
// Specialise with: static constexpr std::array<std::pair<E, std::string_view>, N> values{...};
template <class E>
struct EnumNames;

template <class E>
concept NamedEnum = std::is_enum_v<E> && requires { EnumNames<E>::values; };

bool parseIntText(std::string_view text, long long& out) noexcept;

// Exact name, or the decimal value of a defined enumerator.
template <NamedEnum E>
std::optional<E> parseEnum(std::string_view text) noexcept {
  for (const auto& [value, name] : EnumNames<E>::values)
    if (name == text) return value;
  long long number = 0;
  if (parseIntText(text, number)) {
    for (const auto& [value, name] : EnumNames<E>::values)
      if (static_cast<long long>(value) == number) return value;
  }
  return std::nullopt;
}

// "" for a value without a name.
template <NamedEnum E>
std::string_view enumName(E value) noexcept {
  for (const auto& [v, name] : EnumNames<E>::values)
    if (v == value) return name;
  return {};
}

}  // namespace engine
