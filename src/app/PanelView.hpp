#pragma once
// What the visible panels show, shared by every reader in the program (the [panels] channel, the
// trace, the checks of scripts): read again only when something the panels show may have
// changed, and then once for all of them.
#include <cstdint>
#include <string>
#include <vector>

#include "ui/PanelTextView.hpp"

namespace engine {
class World;
}

namespace app {

class PanelView {
public:
  // Brings the view up to date; cheap when nothing on screen changed since the last call.
  void refresh(engine::World& world);
  // The visible panels separated by " | ", or "(no panel)"; empty before the first refresh.
  const std::string& line() const noexcept { return view_.line(); }
  // The visible panels, one entry each (none for "(no panel)").
  const std::vector<std::string>& panels() const noexcept { return panels_; }
  // Counts the changes of line(); a reader compares it with the count it saw last.
  std::uint64_t changes() const noexcept { return changes_; }

private:
  ns_Brindle::PanelTextView view_;
  std::vector<std::string> panels_;
  std::uint64_t revision_ = 0;
  std::uint64_t changes_ = 0;
  bool read_ = false;
};

}  // namespace app
