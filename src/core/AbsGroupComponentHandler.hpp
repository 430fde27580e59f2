#pragma once
#include <vector>

#include "core/AbsComponentHandler.hpp"
#include "engine/Ref.hpp"

namespace ns_Brindle {

// Drives its members: initialize in list order, destroy in reverse list order.
// The list is scene data; the group does not own the members.
class AbsGroupComponentHandler : public AbsComponentHandler {
public:
  void initialize() override;
  void destroy() override;

  std::vector<engine::Ref<AbsComponentHandler>> m_lstComponentsManaged;

protected:
  AbsGroupComponentHandler() = default;
  AbsGroupComponentHandler(const AbsGroupComponentHandler&) = default;
};

}  // namespace ns_Brindle
