#include "core/GameEventContainer.hpp"

#include <vector>

namespace ns_Brindle {

GameEventContainer::GameEventContainer(GAME_EVENT_TYPE a_GameEventType)
    : m_Event(new Chain), m_GameEventType(a_GameEventType) {}

GameEventContainer::~GameEventContainer() { release(m_Event); }

GameEventContainer::Chain& GameEventContainer::writable() {
  if (m_Event->refs == 1) return *m_Event;
  // A dispatch is walking the current chain: replace it, the dispatch keeps its own.
  Chain* copy = new Chain;
  copy->callbacks = m_Event->callbacks;
  release(m_Event);
  m_Event = copy;
  return *copy;
}

void GameEventContainer::addCallback(const EventCallback& a_Callback) {
  Chain& chain = writable();
  // Listeners whose receiver was destroyed without unsubscribing are never called again.
  std::erase_if(chain.callbacks, [](const EventCallback& c) { return !c.isLive(); });
  chain.callbacks.push_back(a_Callback);
}

void GameEventContainer::removeCallback(const EventCallback& a_Callback) {
  const auto& current = m_Event->callbacks;
  for (std::size_t i = current.size(); i-- > 0;) {
    if (!(current[i] == a_Callback)) continue;
    Chain& chain = writable();
    chain.callbacks.erase(chain.callbacks.begin() + static_cast<std::ptrdiff_t>(i));
    return;
  }
}

std::size_t GameEventContainer::callbackCount() const noexcept { return m_Event->callbacks.size(); }

}  // namespace ns_Brindle
