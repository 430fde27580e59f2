#include "core/GameEventContainer.hpp"

#include <vector>

namespace ns_Brindle {

GameEventContainer::GameEventContainer(GAME_EVENT_TYPE a_GameEventType)
    : m_Event(std::make_unique<Chain>()), m_GameEventType(a_GameEventType) {}

std::vector<EventCallback>& GameEventContainer::writable() {
  // A dispatch is walking the current chain: write a new one, the dispatch keeps its own.
  if (m_Event->walkers > 0) {
    auto fresh = std::make_unique<Chain>();
    fresh->callbacks = m_Event->callbacks;
    m_Replaced.push_back(std::move(m_Event));
    m_Event = std::move(fresh);
  }
  return m_Event->callbacks;
}

void GameEventContainer::release(Chain& a_Chain) {
  std::erase_if(m_Replaced, [&](const std::unique_ptr<Chain>& c) { return c.get() == &a_Chain; });
}

void GameEventContainer::addCallback(const EventCallback& a_Callback) {
  std::vector<EventCallback>& chain = writable();
  // Listeners whose receiver was destroyed without unsubscribing are never called again.
  std::erase_if(chain, [](const EventCallback& c) { return !c.isLive(); });
  chain.push_back(a_Callback);
}

void GameEventContainer::removeCallback(const EventCallback& a_Callback) {
  const std::vector<EventCallback>& current = m_Event->callbacks;
  for (std::size_t i = current.size(); i-- > 0;) {
    if (!(current[i] == a_Callback)) continue;
    std::vector<EventCallback>& chain = writable();
    chain.erase(chain.begin() + static_cast<std::ptrdiff_t>(i));
    return;
  }
}

std::size_t GameEventContainer::callbackCount() const noexcept { return m_Event->callbacks.size(); }

}  // namespace ns_Brindle
