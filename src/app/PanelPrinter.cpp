/*
 * Compares the view's change count with the last one handled and either prints at once or waits
 * for the text to hold still. It relies on being called every frame, because a waiting line is
 * printed by a later call that finds no further change.
 */
#include "app/PanelPrinter.hpp"

#include <string_view>

#include "engine/World.hpp"

namespace app {

namespace {
// The first word of each " | " part: the panels shown, without their content.
bool samePanels(std::string_view a, std::string_view b) {
  while (true) {
    const std::size_t endA = a.find(" | "), endB = b.find(" | ");
    std::string_view partA = a.substr(0, endA), partB = b.substr(0, endB);
    if (partA.substr(0, partA.find(' ')) != partB.substr(0, partB.find(' '))) return false;
    if (endA == std::string_view::npos || endB == std::string_view::npos) return endA == endB;
    a.remove_prefix(endA + 3);
    b.remove_prefix(endB + 3);
  }
}
}  // namespace

void PanelPrinter::afterFrame(engine::World& world) {
  const double now = world.time().unscaledTime();
  view_->refresh(world);
  const bool changed = !started_ || view_->changes() != seen_;
  seen_ = view_->changes();
  if (changed) {
    const std::string& line = view_->line();
    if (!started_) {
      started_ = true;
      printed_ = line;
      if (line != "(no panel)") emit(line);
      return;
    }
    if (!samePanels(line, printed_)) {
      pending_ = false;
      emit(line);
      return;
    }
    pending_ = true;
    // Each further change restarts the wait.
    changedAt_ = now;
    return;
  }
  if (pending_ && now - changedAt_ >= kSettleSeconds) {
    pending_ = false;
    // Text that went from A to B and back to A during the wait equals the last print and is not
    // repeated.
    if (view_->line() != printed_) emit(view_->line());
  }
}

void PanelPrinter::emit(const std::string& line) {
  printed_ = line;
  if (print_) print_(line);
}

}  // namespace app
