#pragma once
#include <cstddef>
#include <vector>

#include "core/EventCallback.hpp"
#include "core/GameEventType.hpp"

namespace ns_Brindle {

class EventHash;

// The listeners of one event type, kept in the bus's slot for the type: a dispatch reads the
// chain's bounds from the slot and walks the delegates in place. A dispatch walks the chain as it
// stood when it began: a change while any dispatch walks the chain moves the walked chain aside
// (its storage stays where it is) and writes a new one; the walked chain is freed when its last
// walker leaves. Unwalked, the chain changes in place (no allocation once warm). Walkers are
// counted rather than shared, so a dispatch costs no atomic reference counting.
class GameEventContainer {
public:
  GameEventContainer() = default;
  explicit GameEventContainer(GAME_EVENT_TYPE a_GameEventType) : m_GameEventType(a_GameEventType) {}
  GameEventContainer(const GameEventContainer&) = delete;
  GameEventContainer& operator=(const GameEventContainer&) = delete;

  // Appends; the same callback may be in the chain more than once.
  void addCallback(const EventCallback& a_Callback);
  // Removes the last occurrence of an equal callback; none: no change.
  void removeCallback(const EventCallback& a_Callback);
  // Calls the chain in subscription order. A listener's exception ends the walk and propagates.
  void dispatch(const EventHash& a_Args) {
    const EventCallback* it = m_lstCallbacks.data();
    const EventCallback* const end = it + m_lstCallbacks.size();
    if (it == end) return;
    Walk walk(*this, it);
    for (; it != end; ++it) it->callIfLive(a_Args);
  }

  GAME_EVENT_TYPE gameEventType() const noexcept { return m_GameEventType; }
  std::size_t callbackCount() const noexcept { return m_lstCallbacks.size(); }
  // Whether a listener was ever subscribed here.
  bool used() const noexcept { return m_bUsed; }

private:
  friend class EventManager;
  struct Replaced {
    std::vector<EventCallback> callbacks;
    int walkers = 0;
  };
  // Counts a dispatch on the chain it walks, known by its storage: a walked chain's storage lives
  // until its last walker leaves, so no other chain can have it meanwhile.
  struct Walk {
    Walk(GameEventContainer& c, const EventCallback* chain) noexcept : container(c), walked(chain) {
      ++container.m_iWalkers;
    }
    ~Walk() {
      if (walked == container.m_lstCallbacks.data())
        --container.m_iWalkers;
      else
        container.leaveReplaced(walked);
    }
    GameEventContainer& container;
    const EventCallback* walked;
  };
  std::vector<EventCallback>& writable();
  void leaveReplaced(const EventCallback* a_Chain) noexcept;

  std::vector<EventCallback> m_lstCallbacks;  // the current chain
  int m_iWalkers = 0;                         // dispatches walking the current chain
  bool m_bUsed = false;
  GAME_EVENT_TYPE m_GameEventType{};
  std::vector<Replaced> m_lstReplaced;  // chains still walked by a dispatch
};

}  // namespace ns_Brindle
