#include "core/GameEventContainer.hpp"

#include <utility>
#include <vector>

namespace ns_Brindle {

std::vector<EventCallback>& GameEventContainer::writable() {
  // A dispatch is walking the current chain: move it aside (its storage does not move) and write
  // a new one; the dispatch keeps walking its own.
  if (m_iWalkers > 0) {
    Replaced walked{std::move(m_lstCallbacks), m_iWalkers};
    m_lstCallbacks = walked.callbacks;
    m_iWalkers = 0;
    m_lstReplaced.push_back(std::move(walked));
  }
  m_bUsed = true;
  return m_lstCallbacks;
}

void GameEventContainer::leaveReplaced(const EventCallback* a_Chain) noexcept {
  for (auto it = m_lstReplaced.begin(); it != m_lstReplaced.end(); ++it) {
    if (it->callbacks.data() != a_Chain) continue;
    if (--it->walkers == 0) m_lstReplaced.erase(it);
    return;
  }
}

void GameEventContainer::addCallback(const EventCallback& a_Callback) {
  std::vector<EventCallback>& chain = writable();
  // Listeners whose receiver was destroyed without unsubscribing are never called again.
  std::erase_if(chain, [](const EventCallback& c) { return !c.isLive(); });
  chain.push_back(a_Callback);
}

void GameEventContainer::removeCallback(const EventCallback& a_Callback) {
  const std::vector<EventCallback>& current = m_lstCallbacks;
  for (std::size_t i = current.size(); i-- > 0;) {
    if (!(current[i] == a_Callback)) continue;
    std::vector<EventCallback>& chain = writable();
    chain.erase(chain.begin() + static_cast<std::ptrdiff_t>(i));
    return;
  }
}

}  // namespace ns_Brindle
