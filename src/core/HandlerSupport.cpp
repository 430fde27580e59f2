#include "core/HandlerSupport.hpp"

#include "core/EventManager.hpp"

namespace ns_Brindle {

void EventSubscriptions::add(GAME_EVENT_TYPE a_Type, const EventCallback& a_Callback) {
  EventManager::SubscribeTo(a_Type, a_Callback);
  m_lstEntries.push_back({a_Type, a_Callback});
}

void EventSubscriptions::unsubscribeAll() {
  // Move the list out first: an unsubscribe may run code that subscribes again.
  std::vector<Entry> entries;
  entries.swap(m_lstEntries);
  for (auto it = entries.rbegin(); it != entries.rend(); ++it) EventManager::UnsubscribeFrom(it->type, it->callback);
  // Pooled objects subscribe again on every use: keep the room unless someone subscribed meanwhile.
  if (m_lstEntries.empty()) {
    entries.clear();
    m_lstEntries.swap(entries);
  }
}

}  // namespace ns_Brindle
