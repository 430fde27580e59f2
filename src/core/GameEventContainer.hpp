#pragma once
#include <cstddef>
#include <cstdint>
#include <vector>

#include "core/EventCallback.hpp"
#include "core/GameEventType.hpp"

namespace ns_Brindle {

class EventHash;

// The listeners of one event type. The chain is an immutable value replaced as a whole when a
// dispatch is walking it, so a dispatch always calls the chain as it stood when it began.
class GameEventContainer {
public:
  explicit GameEventContainer(GAME_EVENT_TYPE a_GameEventType);
  ~GameEventContainer();
  GameEventContainer(const GameEventContainer&) = delete;
  GameEventContainer& operator=(const GameEventContainer&) = delete;

  // Appends; the same callback may be in the chain more than once.
  void addCallback(const EventCallback& a_Callback);
  // Removes the last occurrence of an equal callback; none: no change.
  void removeCallback(const EventCallback& a_Callback);
  // Calls the chain in subscription order. A listener's exception ends the walk and propagates.
  void dispatch(const EventHash& a_Args) {
    Chain* chain = m_Event;
    if (chain->callbacks.empty()) return;
    ++chain->refs;  // the walk keeps this chain even if the container replaces it
    struct Hold {
      Chain* chain;
      ~Hold() { release(chain); }
    } hold{chain};
    for (const EventCallback& callback : chain->callbacks) callback(a_Args);
  }

  GAME_EVENT_TYPE gameEventType() const noexcept { return m_GameEventType; }
  std::size_t callbackCount() const noexcept;

private:
  struct Chain {
    std::uint32_t refs = 1;  // the container's reference plus one per running dispatch
    std::vector<EventCallback> callbacks;
  };
  static void release(Chain* chain) noexcept {
    if (--chain->refs == 0) delete chain;
  }
  Chain& writable();

  Chain* m_Event;
  GAME_EVENT_TYPE m_GameEventType;
};

}  // namespace ns_Brindle
