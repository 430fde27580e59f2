/*
 * Starts and ends the listed panels together with the manager, and routes static show and hide
 * calls to them through s_Instance. The static calls log an error and do nothing while no manager
 * is registered. Panels are handled in list order, and empty entries are skipped.
 */
#include "ui/UIManager.hpp"

#include <string>

#include "core/GameLog.hpp"
#include "core/HandlerSupport.hpp"

namespace ns_Brindle {

namespace {
// Empty entries are a data error; report each once per call, with its position.
AbsUISingleton* listedPanel(const engine::Ref<AbsUISingleton>& a_Entry, std::size_t a_uIndex,
                            std::string_view a_strOperation) {
  AbsUISingleton* panel = a_Entry.get();
  if (!panel)
    logError("UIManager::" + std::string(a_strOperation) + ":: entry " + std::to_string(a_uIndex) +
             " of m_lstUISingletonInstances is empty; skipped");
  return panel;
}
}  // namespace

void UIManager::initialize() {
  // The panels are initialized only if this manager's claim succeeds.
  if (!claimInstance(s_Instance, this)) return;
  for (std::size_t i = 0; i < m_lstUISingletonInstances.size(); ++i)
    if (AbsUISingleton* panel = listedPanel(m_lstUISingletonInstances[i], i, "initialize")) panel->initialize();
}

void UIManager::destroy() {
  // A manager that does not hold the instance leaves the panels alone, even though its list may
  // name them.
  if (!holdsInstance(s_Instance, this)) return;
  for (std::size_t i = 0; i < m_lstUISingletonInstances.size(); ++i)
    if (AbsUISingleton* panel = m_lstUISingletonInstances[i].get()) panel->destroy();
  // Released last, after every listed panel has run its own destroy.
  releaseInstance(s_Instance, this);
}

void UIManager::ToggleUI(UI_TYPE a_UIType, bool a_bToggleValue, std::string_view a_strCode) {
  UIManager* manager = s_Instance.get();
  if (!manager) {
    logError("UIManager::ToggleUI:: no UI manager is registered");
    return;
  }
  for (const auto& entry : manager->m_lstUISingletonInstances) {
    AbsUISingleton* panel = entry.get();
    // The search stops at the first match, so a second panel of the same type is not reached.
    // Returning straight after show or hide also means the loop does not go on over a list that
    // the panel may have changed.
    if (!panel || panel->UIType() != a_UIType) continue;
    if (a_bToggleValue)
      panel->show(a_strCode);
    else
      panel->hide();
    return;
  }
}

void UIManager::DisableUICategory(UI_CATEGORY a_UICategoryType) {
  UIManager* manager = s_Instance.get();
  if (!manager) {
    logError("UIManager::DisableUICategory:: no UI manager is registered");
    return;
  }
  // Over a copy: a panel's hide may reach back into the manager.
  const auto panels = manager->m_lstUISingletonInstances;
  for (const auto& entry : panels)
    if (AbsUISingleton* panel = entry.get(); panel && panel->UICategoryType() == a_UICategoryType) panel->hide();
}

}  // namespace ns_Brindle
