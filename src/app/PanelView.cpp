/*
 * Skips polling while the presentation revision stands still; when a poll reports a change, it
 * counts it and splits the joined line into panels, so "A | B" gives "A" and "B".
 */
#include "app/PanelView.hpp"

#include "engine/Object.hpp"

namespace app {

void PanelView::refresh(engine::World& world) {
  const std::uint64_t revision = engine::PresentationRevision::value();
  if (read_ && revision == revision_) return;
  read_ = true;
  revision_ = revision;
  if (!view_.poll(world)) return;
  ++changes_;
  panels_.clear();
  const std::string& line = view_.line();
  if (line == "(no panel)") return;
  std::size_t start = 0;
  while (true) {
    const std::size_t bar = line.find(" | ", start);
    panels_.push_back(line.substr(start, bar == std::string::npos ? std::string::npos : bar - start));
    if (bar == std::string::npos) break;
    start = bar + 3;
  }
}

}  // namespace app
