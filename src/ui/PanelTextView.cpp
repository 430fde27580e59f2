/*
 * Joins the text of the active panels into one line and reports whether it changed since the last
 * poll. The panel list is kept between polls until the world or its component revision differs.
 */
#include "ui/PanelTextView.hpp"

#include "engine/World.hpp"
#include "ui/AbsUIPanel.hpp"

namespace ns_Brindle {

bool PanelTextView::poll(engine::World& a_World) {
  if (m_World != &a_World || m_uComponentSetRevision != a_World.componentSetRevision()) {
    m_World = &a_World;
    m_uComponentSetRevision = a_World.componentSetRevision();
    m_lstPanels.clear();
    for (const AbsUIPanel* panel : a_World.findAll<AbsUIPanel>()) m_lstPanels.push_back(panel);
  }
  m_strScratch.clear();
  for (const AbsUIPanel* panel : m_lstPanels) {
    const engine::SceneObject& object = panel->object();
    if (object.isTemplate() || !object.activeInHierarchy()) continue;
    // before excludes the separator and start includes it. After "A", before is 1 and start is 4;
    // a panel that adds nothing leaves 4, and the cut back to 1 removes the separator.
    const std::size_t before = m_strScratch.size();
    if (before != 0) m_strScratch += " | ";
    const std::size_t start = m_strScratch.size();
    panel->appendTextView(m_strScratch);
    if (m_strScratch.size() == start) m_strScratch.resize(before);  // the panel shows nothing now
  }
  if (m_strScratch.empty()) m_strScratch = "(no panel)";
  if (m_bHasLine && m_strScratch == m_strLine) return false;
  m_strLine.swap(m_strScratch);
  m_bHasLine = true;
  return true;
}

}  // namespace ns_Brindle
