#include "core/EventManager.hpp"

#include <exception>
#include <string>
#include <vector>

#include "core/GameLog.hpp"
#include "core/HandlerSupport.hpp"

namespace ns_Brindle {

namespace {

std::string eventName(GAME_EVENT_TYPE type) {
  std::string_view name = engine::enumName(type);
  return name.empty() ? std::to_string(static_cast<int>(type)) : std::string(name);
}

// Tables handed out while no bus is registered (a programming error that must not crash).
struct SpareTables {
  std::vector<std::unique_ptr<EventHash>> owned;
  std::vector<EventHash*> free;
  EventHash& take() {
    if (free.empty()) {
      owned.push_back(std::make_unique<EventHash>());
      free.push_back(owned.back().get());
    }
    EventHash* t = free.back();
    free.pop_back();
    t->Clear();
    return *t;
  }
  bool giveBack(EventHash& table) {
    for (const auto& o : owned)
      if (o.get() == &table) {
        free.push_back(&table);
        return true;
      }
    return false;
  }
};

SpareTables& spares() {
  static SpareTables tables;
  return tables;
}

bool inRange(GAME_EVENT_TYPE type) noexcept {
  int v = static_cast<int>(type);
  return v >= 0 && v < GAME_EVENT_TYPE_COUNT;
}

}  // namespace

void EventManager::initialize() {
  if (!claimInstance(s_Instance, this)) return;
  m_HashPool = std::make_unique<EventHashPool>(2);
}

void EventManager::destroy() {
  releaseInstance(s_Instance, this);
}

GameEventContainer* EventManager::find(GAME_EVENT_TYPE a_GameEventType) const noexcept {
  return inRange(a_GameEventType) ? m_dictGameEvents[static_cast<std::size_t>(a_GameEventType)].get() : nullptr;
}

const GameEventContainer* EventManager::container(GAME_EVENT_TYPE a_GameEventType) const noexcept {
  return find(a_GameEventType);
}

EventHash& EventManager::GetEventHashtable() {
  EventManager* bus = s_Instance.get();
  if (bus && bus->m_HashPool) {
    if (EventHash* table = bus->m_HashPool->getObject()) {
      table->Clear();
      return *table;
    }
  } else {
    logError("EventManager::GetEventHashtable:: no event bus is registered");
  }
  return spares().take();
}

void EventManager::takeBack(EventHash& a_Table, GAME_EVENT_TYPE a_GameEventType) {
  if (m_HashPool && a_Table.m_pOwnerPool == m_HashPool.get()) {
    m_HashPool->returnToPool(&a_Table);
    return;
  }
  if (spares().giveBack(a_Table)) return;
  logError("EventManager::Dispatch:: the table of " + eventName(a_GameEventType) +
           " does not come from the registered event bus; not taken back");
}

void EventManager::Dispatch(GAME_EVENT_TYPE a_GameEventType, EventHash& a_HashtableArgs) {
  EventManager* bus = s_Instance.get();
  if (!bus) {
    logError("EventManager::Dispatch:: no event bus is registered; " + eventName(a_GameEventType) + " is dropped");
    if (!spares().giveBack(a_HashtableArgs)) a_HashtableArgs.Clear();
    return;
  }
  // A listener may destroy the bus; its memory lasts until the end of the frame.
  if (GameEventContainer* container = bus->find(a_GameEventType)) {
    try {
      container->dispatch(a_HashtableArgs);
    } catch (const std::exception& e) {
      logError("EventManager::Dispatch:: a listener of " + eventName(a_GameEventType) + " failed: " + e.what());
    } catch (...) {
      logError("EventManager::Dispatch:: a listener of " + eventName(a_GameEventType) + " failed");
    }
  }
  bus->takeBack(a_HashtableArgs, a_GameEventType);
}

void EventManager::SubscribeTo(GAME_EVENT_TYPE a_GameEventType, const EventCallback& a_EventCallback) {
  EventManager* bus = s_Instance.get();
  if (!bus) {
    logError("EventManager::SubscribeTo:: no event bus is registered; the listener of " + eventName(a_GameEventType) +
             " is dropped");
    return;
  }
  if (!inRange(a_GameEventType)) {
    logError("EventManager::SubscribeTo:: unknown event type " + eventName(a_GameEventType));
    return;
  }
  if (a_EventCallback.empty()) {
    logError("EventManager::SubscribeTo:: an empty listener of " + eventName(a_GameEventType) + " is dropped");
    return;
  }
  auto& slot = bus->m_dictGameEvents[static_cast<std::size_t>(a_GameEventType)];
  if (!slot) slot = std::make_unique<GameEventContainer>(a_GameEventType);
  slot->addCallback(a_EventCallback);
}

void EventManager::UnsubscribeFrom(GAME_EVENT_TYPE a_GameEventType, const EventCallback& a_EventCallback) {
  EventManager* bus = s_Instance.get();
  if (!bus) return;
  if (GameEventContainer* container = bus->find(a_GameEventType)) container->removeCallback(a_EventCallback);
}

}  // namespace ns_Brindle
