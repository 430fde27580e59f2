#pragma once
// Prints the panel view when it changes. A panel whose content changes in quick steps (typed
// text, a fade) is printed once it has held still for a moment, so the output stays readable;
// a panel appearing or going away is printed at once.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "app/PanelView.hpp"

namespace engine {
class World;
}

namespace app {

class PanelPrinter {
public:
  static constexpr double kSettleSeconds = 0.3;

  // Prints from `view`, which others may read too.
  PanelPrinter(std::function<void(const std::string&)> print, std::shared_ptr<PanelView> view)
      : print_(std::move(print)), view_(std::move(view)) {}

  // After each frame. The panels are only looked at when something they could show changed.
  void afterFrame(engine::World& world);
  // The view as it stands (the last one built).
  const std::string& line() const noexcept { return view_->line(); }

private:
  void emit(const std::string& line);

  std::function<void(const std::string&)> print_;
  std::shared_ptr<PanelView> view_;
  std::string printed_;
  std::uint64_t seen_ = 0;  // the view's change count last looked at
  bool started_ = false;
  bool pending_ = false;
  double changedAt_ = 0;
};

}  // namespace app
