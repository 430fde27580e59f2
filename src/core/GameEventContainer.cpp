#include "core/GameEventContainer.hpp"

#include <vector>

namespace ns_Brindle {

GameEventContainer::GameEventContainer(GAME_EVENT_TYPE a_GameEventType)
    : m_Event(std::make_shared<Chain>()), m_GameEventType(a_GameEventType) {}

GameEventContainer::Chain& GameEventContainer::writable() {
  // A dispatch is walking the current chain: replace it, the dispatch keeps its own.
  if (m_Event.use_count() != 1) m_Event = std::make_shared<Chain>(*m_Event);
  return *m_Event;
}

void GameEventContainer::addCallback(const EventCallback& a_Callback) {
  Chain& chain = writable();
  // Listeners whose receiver was destroyed without unsubscribing are never called again.
  std::erase_if(chain, [](const EventCallback& c) { return !c.isLive(); });
  chain.push_back(a_Callback);
}

void GameEventContainer::removeCallback(const EventCallback& a_Callback) {
  const Chain& current = *m_Event;
  for (std::size_t i = current.size(); i-- > 0;) {
    if (!(current[i] == a_Callback)) continue;
    Chain& chain = writable();
    chain.erase(chain.begin() + static_cast<std::ptrdiff_t>(i));
    return;
  }
}

std::size_t GameEventContainer::callbackCount() const noexcept { return m_Event->size(); }

}  // namespace ns_Brindle
