#pragma once
// Full type names ("ns_Brindle." + class) and the check that such a name can be pooled as a T.
#include <memory>
#include <string>
#include <string_view>

#include "core/SystemConsts.hpp"
#include "engine/Reflection.hpp"

namespace ns_Brindle {

inline std::string FullTypeName(std::string_view a_strClass) {
  std::string name(SystemConsts::NAMESPACE_BRINDLE);
  name.append(a_strClass);
  return name;
}

// Whether "ns_Brindle.<class>" is registered, creatable and is a T (one probe object is made).
template <class T>
bool IsCreatableAs(const engine::TypeRegistry& a_Types, std::string_view a_strClass) {
  if (a_strClass.empty()) return false;
  const engine::TypeInfo* type = a_Types.find(FullTypeName(a_strClass));
  if (!type || !type->canCreate()) return false;
  std::unique_ptr<engine::Reflected> probe = type->create();
  return dynamic_cast<T*>(probe.get()) != nullptr;
}

}  // namespace ns_Brindle
