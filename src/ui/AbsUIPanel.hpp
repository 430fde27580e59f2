#pragma once
#include <string>
#include <string_view>

#include "engine/Object.hpp"
#include "ui/UIEnums.hpp"

namespace ns_Brindle {

// A panel is a scene object switched active and inactive; its type addresses it.
class AbsUIPanel : public engine::Component {
public:
  // Panels run after every manager, so they show the frame's final state.
  static constexpr int UPDATE_PRIORITY = 100;
  int updatePriority() const noexcept override { return UPDATE_PRIORITY; }

  UI_CATEGORY UICategoryType() const noexcept { return m_UICategoryType; }
  UI_TYPE UIType() const noexcept { return m_UIType; }

  // Makes the panel's object active; the base ignores the code.
  virtual void show(std::string_view a_strCode);
  // Makes the panel's object inactive.
  virtual void hide();

  // Appends what the panel shows, in a compact form, for the program's text view.
  // The base writes the class name.
  virtual void appendTextView(std::string& a_strOut) const;

  UI_CATEGORY m_UICategoryType = UI_CATEGORY::UI_GAME;
  UI_TYPE m_UIType = UI_TYPE::PLAYER_HELMET;

protected:
  AbsUIPanel() = default;
  AbsUIPanel(const AbsUIPanel&) = default;
};

}  // namespace ns_Brindle
