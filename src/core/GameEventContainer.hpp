#pragma once
#include <cstddef>
#include <memory>
#include <vector>

#include "core/EventCallback.hpp"
#include "core/GameEventType.hpp"

namespace ns_Brindle {

class EventHash;

// The listeners of one event type. A dispatch walks the chain as it stood when it began: a
// change while any dispatch walks the chain writes a new one, and the walked chain is kept until
// its last walker leaves. Unwalked, the chain changes in place (no allocation once warm). Walkers
// are counted rather than shared, so a dispatch costs no atomic reference counting.
class GameEventContainer {
public:
  explicit GameEventContainer(GAME_EVENT_TYPE a_GameEventType);
  GameEventContainer(const GameEventContainer&) = delete;
  GameEventContainer& operator=(const GameEventContainer&) = delete;

  // Appends; the same callback may be in the chain more than once.
  void addCallback(const EventCallback& a_Callback);
  // Removes the last occurrence of an equal callback; none: no change.
  void removeCallback(const EventCallback& a_Callback);
  // Calls the chain in subscription order. A listener's exception ends the walk and propagates.
  void dispatch(const EventHash& a_Args) {
    Chain* chain = m_Event.get();
    if (chain->callbacks.empty()) return;
    Walk walk(*this, *chain);
    for (const EventCallback& callback : chain->callbacks) callback(a_Args);
  }

  GAME_EVENT_TYPE gameEventType() const noexcept { return m_GameEventType; }
  std::size_t callbackCount() const noexcept;

private:
  struct Chain {
    std::vector<EventCallback> callbacks;
    int walkers = 0;
  };
  // Counts a dispatch on its chain; the last walker of a replaced chain frees it.
  struct Walk {
    Walk(GameEventContainer& c, Chain& chain) noexcept : container(c), walked(chain) { ++walked.walkers; }
    ~Walk() {
      if (--walked.walkers == 0 && &walked != container.m_Event.get()) container.release(walked);
    }
    GameEventContainer& container;
    Chain& walked;
  };
  std::vector<EventCallback>& writable();
  void release(Chain& a_Chain);

  std::unique_ptr<Chain> m_Event;
  std::vector<std::unique_ptr<Chain>> m_Replaced;  // chains still walked by a dispatch
  GAME_EVENT_TYPE m_GameEventType;
};

}  // namespace ns_Brindle
