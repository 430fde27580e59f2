#pragma once
#include <string_view>
#include <vector>

#include "engine/Ref.hpp"
#include "ui/AbsUISingleton.hpp"
#include "ui/UI_TipEntity.hpp"

namespace ns_Brindle {

// Shows one prepared tip at a time, chosen by id (ignoring case).
class UI_TrainingTips : public AbsUISingleton {
public:
  static inline engine::Ref<UI_TrainingTips> s_Instance;

  static void Show(std::string_view a_strCode);
  // The current tip stays selected and reappears with the panel.
  static void Hide();

  // An empty or unknown id changes nothing; else the tip becomes current and the panel shows.
  void show(std::string_view a_strCode) override;
  // False when no tip has the id.
  bool showTip(std::string_view a_strCode);

  void initialize() override;
  void destroy() override;
  void appendTextView(std::string& a_strOut) const override;

  std::vector<engine::Ref<UI_TipEntity>> m_lstTipEntities;
  engine::Ref<UI_TipEntity> m_CurrentTip;
};

}  // namespace ns_Brindle
