/*
 * Runs a list's callbacks, each a plain function or a reflected method bound to a component.
 */
#include "engine/CallbackList.hpp"

#include "engine/World.hpp"

namespace engine {

void CallbackList::invoke() const {
  if (entries_.empty()) return;
  std::vector<Entry> copy = entries_;
  for (const Entry& e : copy) {
    if (e.fn) {
      e.fn();
      continue;
    }
    const Bound& b = e.bound;
    if (!b.method) continue;
    Component* target = b.target.get();
    if (!b.method->isStatic && !target) continue;  // the target was destroyed
    std::string error;
    // A failed call is logged when a world is current, and the remaining entries still run.
    if (!b.method->invoke(target, b.args, error)) {
      if (World* w = World::current()) w->logError("CallbackList::invoke:: " + b.description + ": " + error);
    }
  }
}

}  // namespace engine
