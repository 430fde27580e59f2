#pragma once
// A compact one-line view of what the visible panels show, for the headless program.
#include <cstdint>
#include <string>
#include <vector>

namespace engine {
class World;
}

namespace ns_Brindle {

class AbsUIPanel;

class PanelTextView {
public:
  // Rebuilds the view; true when it differs from the last one (always true the first time).
  bool poll(engine::World& a_World);
  // The visible panels in creation order, separated by " | ", or "(no panel)".
  const std::string& line() const noexcept { return m_strLine; }

private:
  // The world's panels, found again only when its components change.
  std::vector<const AbsUIPanel*> m_lstPanels;
  const engine::World* m_World = nullptr;
  std::uint64_t m_uComponentSetRevision = 0;
  std::string m_strLine;
  std::string m_strScratch;
  bool m_bHasLine = false;
};

}  // namespace ns_Brindle
