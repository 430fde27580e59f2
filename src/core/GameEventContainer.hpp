#pragma once
#include <cstddef>
#include <memory>
#include <vector>

#include "core/EventCallback.hpp"
#include "core/GameEventType.hpp"

namespace ns_Brindle {

class EventHash;

// The listeners of one event type. A dispatch shares the chain it walks; a change while any
// dispatch shares it writes a new chain, so a dispatch always calls the chain as it stood when
// it began. Unshared, the chain changes in place (no allocation once warm).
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
    if (m_Event->empty()) return;
    const std::shared_ptr<const Chain> chain = m_Event;  // kept even if the container replaces it
    for (const EventCallback& callback : *chain) callback(a_Args);
  }

  GAME_EVENT_TYPE gameEventType() const noexcept { return m_GameEventType; }
  std::size_t callbackCount() const noexcept;

private:
  using Chain = std::vector<EventCallback>;
  Chain& writable();

  std::shared_ptr<Chain> m_Event;
  GAME_EVENT_TYPE m_GameEventType;
};

}  // namespace ns_Brindle
