#pragma once
#include <string_view>
#include <vector>

#include "core/AbsComponentHandler.hpp"
#include "engine/Ref.hpp"
#include "ui/AbsUISingleton.hpp"
#include "ui/UIEnums.hpp"

namespace ns_Brindle {

// Owns the lifecycle of the listed singleton panels and shows or hides them by type.
class UIManager : public AbsComponentHandler {
public:
  static inline engine::Ref<UIManager> s_Instance;

  // Shows (with the code) or hides the first listed panel of the type; nothing if none is listed.
  static void ToggleUI(UI_TYPE a_UIType, bool a_bToggleValue, std::string_view a_strCode = {});
  // Hides every listed panel of the category.
  static void DisableUICategory(UI_CATEGORY a_UICategoryType);

  void initialize() override;
  void destroy() override;

  std::vector<engine::Ref<AbsUISingleton>> m_lstUISingletonInstances;
};

}  // namespace ns_Brindle
