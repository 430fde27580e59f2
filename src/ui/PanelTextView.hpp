#pragma once
// A compact one-line view of what the visible panels show, for the headless program.
#include <string>

namespace engine {
class World;
}

namespace ns_Brindle {

class PanelTextView {
public:
  // Rebuilds the view; true when it differs from the last one (always true the first time).
  bool poll(engine::World& a_World);
  // The visible panels in creation order, separated by " | ", or "(no panel)".
  const std::string& line() const noexcept { return m_strLine; }

private:
  std::string m_strLine;
  std::string m_strScratch;
  bool m_bHasLine = false;
};

}  // namespace ns_Brindle
