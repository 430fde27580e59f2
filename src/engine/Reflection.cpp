/*
 * Keeps the field and method tables of registered types and finds a type by full name, short name
 * or C++ type. TypeRegistry::add creates a TypeInfo, or hands back the one already filed under
 * that name, for the caller to fill; the lookups then read it. One map owns the TypeInfo objects
 * while the other three tables hold plain pointers to them, so an entry has to go into all four
 * together.
 */
#include "engine/Reflection.hpp"

#include <charconv>

namespace engine {

// The whole text must be the number: "12" succeeds, while "12x" fails because ptr stops before
// last. By then 12 is already in out, so out counts only when the result is true.
bool parseIntText(std::string_view text, long long& out) noexcept {
  if (text.empty()) return false;
  const char* first = text.data();
  const char* last = first + text.size();
  // from_chars takes a minus sign but no plus, so a plus is stepped over here. A lone "+" leaves
  // an empty range, which fails.
  if (*first == '+') ++first;
  auto [ptr, ec] = std::from_chars(first, last, out);
  return ec == std::errc() && ptr == last;
}

// The pointer leads into the fields_ vector, so a later addField that makes it grow invalidates
// it.
const FieldInfo* TypeInfo::findField(std::string_view name) const noexcept {
  for (const auto& f : fields_)
    if (f.name == name) return &f;
  return nullptr;
}

bool TypeInfo::hasRemappableFields() const noexcept {
  for (const auto& f : fields_)
    if (f.remap) return true;
  return false;
}

const MethodInfo* TypeInfo::findMethod(std::string_view name) const noexcept {
  auto it = methods_.find(name);
  if (it == methods_.end() || it->second.size() != 1) return nullptr;
  return &it->second.front();
}

bool TypeInfo::isOverloaded(std::string_view name) const noexcept {
  auto it = methods_.find(name);
  return it != methods_.end() && it->second.size() > 1;
}

void TypeInfo::addField(FieldInfo field) {
  for (auto& f : fields_)
    if (f.name == field.name) {
      f = std::move(field);  // a derived class re-registering a field replaces it
      return;
    }
  fields_.push_back(std::move(field));
}

void TypeInfo::addMethod(MethodInfo method) {
  auto& list = methods_[method.name];
  // Registering a class again replaces its methods; only a different signature makes an overload.
  for (auto& m : list)
    if (m.arity == method.arity && m.isStatic == method.isStatic) {
      m = std::move(method);
      return;
    }
  list.push_back(std::move(method));
}

// Copies the base's tables as they stand now. Fields are replaced by name, so call this before
// adding the type's own, or the base's version wins. Methods work the other way: a name already
// present keeps its list and hides all base overloads of it.
void TypeInfo::inheritFrom(const TypeInfo& base) {
  base_ = &base;
  for (const auto& f : base.fields_) addField(f);
  for (const auto& [name, list] : base.methods_)
    if (methods_.find(name) == methods_.end()) methods_[name] = list;
}

// The game registers some 220 types: the tables start at that size instead of growing into it.
TypeRegistry::TypeRegistry() {
  constexpr std::size_t kTypes = 256;
  byNameHashed_.reserve(kTypes);
  byType_.reserve(kTypes);
  byShortName_.reserve(kTypes);
}

// A known full name returns the existing TypeInfo and ignores the other two arguments, so
// registering again refills the same object.
TypeInfo& TypeRegistry::add(std::string fullName, std::type_index type, bool isAbstract) {
  if (auto it = byNameHashed_.find(std::string_view(fullName)); it != byNameHashed_.end()) return *it->second;
  auto info = std::make_unique<TypeInfo>(std::move(fullName), type, isAbstract);
  TypeInfo& ref = *info;
  // The keys must be views of the strings inside the TypeInfo. Moving the unique_ptr below leaves
  // that object in place, so they stay valid.
  byNameHashed_.emplace(ref.fullName(), &ref);
  byType_[type] = &ref;
  byShortName_[ref.shortName()].push_back(&ref);
  byName_.emplace(ref.fullName(), std::move(info));
  return ref;
}

const TypeInfo* TypeRegistry::find(std::string_view fullName) const noexcept {
  auto it = byNameHashed_.find(fullName);
  return it == byNameHashed_.end() ? nullptr : it->second;
}

const TypeInfo* TypeRegistry::findByName(std::string_view name) const noexcept {
  if (const TypeInfo* t = find(name)) return t;
  auto it = byShortName_.find(name);
  // Two types such as "a.Door" and "b.Door" share the short name "Door", which then finds neither.
  if (it == byShortName_.end() || it->second.size() != 1) return nullptr;
  return it->second.front();
}

const TypeInfo* TypeRegistry::find(std::type_index type) const noexcept {
  auto it = byType_.find(type);
  return it == byType_.end() ? nullptr : it->second;
}

std::unique_ptr<Reflected> TypeRegistry::create(std::string_view fullName) const {
  const TypeInfo* t = find(fullName);
  if (!t || t->isAbstract()) return nullptr;
  return t->create();
}

std::vector<const TypeInfo*> TypeRegistry::all() const {
  std::vector<const TypeInfo*> out;
  for (const auto& [_, t] : byName_) out.push_back(t.get());
  return out;
}

TypeRegistry& TypeRegistry::global() {
  // Never destroyed: it lives as long as the process, and exit need not take it apart.
  static TypeRegistry& registry = *new TypeRegistry();
  return registry;
}

}  // namespace engine
