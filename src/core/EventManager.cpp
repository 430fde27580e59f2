/*
 * Joins senders and listeners through the one registered bus: listeners are filed in an array
 * indexed by event type, and arguments travel in tables borrowed from the bus's pool. A sender
 * takes a table, fills it and dispatches it; the dispatch takes the table back, so the sender must
 * not use it afterwards. With no bus registered, calls log or do nothing, and spare tables kept
 * here stand in for pooled ones.
 */
#include "core/EventManager.hpp"

#include <exception>
#include <memory>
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
  // Grows by one table when none is free and keeps it for the run. Clearing happens here because
  // giveBack puts tables back still filled.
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

// A type's numeric value is its array index, so each slot is labelled with its own position.
EventManager::EventManager() {
  for (int i = 0; i < GAME_EVENT_TYPE_COUNT; ++i)
    m_dictGameEvents[static_cast<std::size_t>(i)].m_GameEventType = static_cast<GAME_EVENT_TYPE>(i);
}

void EventManager::initialize() {
  // A manager that cannot claim the instance stops here and gets no pool.
  if (!claimInstance(s_Instance, this)) return;
  m_HashPool.emplace(2);
}

void EventManager::destroy() {
  releaseInstance(s_Instance, this);
}

const GameEventContainer* EventManager::container(GAME_EVENT_TYPE a_GameEventType) const noexcept {
  if (!inRange(a_GameEventType)) return nullptr;
  const GameEventContainer& slot = m_dictGameEvents[static_cast<std::size_t>(a_GameEventType)];
  return slot.used() ? &slot : nullptr;
}

EventHash& EventManager::tableOutsideTheFreeList() {
  EventManager* bus = s_Instance.get();
  if (bus && bus->m_HashPool) {
    if (EventHash* table = bus->m_HashPool->getObject()) {
      table->Clear();
      return *table;
    }
  } else {
    logError("EventManager::GetEventHashtable:: no event bus is registered");
  }
  // Reached without a usable bus and also, with no error line, when the pool yields no table.
  return spares().take();
}

void EventManager::takeBackElsewhere(EventHash& a_Table, GAME_EVENT_TYPE a_GameEventType) {
  if (spares().giveBack(a_Table)) return;
  logError("EventManager::Dispatch:: the table of " + eventName(a_GameEventType) +
           " does not come from the registered event bus; not taken back");
}

[[gnu::noinline, gnu::cold]] void EventManager::reportListenerFailure(GAME_EVENT_TYPE a_GameEventType, const char* a_What) {
  std::string text = "EventManager::Dispatch:: a listener of " + eventName(a_GameEventType) + " failed";
  if (a_What) {
    text += ": ";
    text += a_What;
  }
  logError(text);
}

// Every case the inline Dispatch leaves: no bus, an unknown type.
void EventManager::dispatchCarefully(GAME_EVENT_TYPE a_GameEventType, EventHash& a_HashtableArgs) {
  EventManager* bus = s_Instance.get();
  if (!bus) {
    logError("EventManager::Dispatch:: no event bus is registered; " + eventName(a_GameEventType) + " is dropped");
    // A table that is not a spare has no bus to return to, so it is only emptied.
    if (!spares().giveBack(a_HashtableArgs)) a_HashtableArgs.Clear();
    return;
  }
  if (inRange(a_GameEventType)) callListeners(bus->m_dictGameEvents[static_cast<std::size_t>(a_GameEventType)], a_HashtableArgs);
  // Runs for an unknown type too, so the table is not lost when no listener was called.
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
  // callIfLive does not test for a missing function, so an empty listener has to be stopped before
  // it is stored.
  if (a_EventCallback.empty()) {
    logError("EventManager::SubscribeTo:: an empty listener of " + eventName(a_GameEventType) + " is dropped");
    return;
  }
  bus->m_dictGameEvents[static_cast<std::size_t>(a_GameEventType)].addCallback(a_EventCallback);
}

void EventManager::UnsubscribeFrom(GAME_EVENT_TYPE a_GameEventType, const EventCallback& a_EventCallback) {
  EventManager* bus = s_Instance.get();
  // Without a bus there is nothing to remove from, so unsubscribing after the bus has gone stays
  // silent.
  if (!bus) return;
  if (inRange(a_GameEventType))
    bus->m_dictGameEvents[static_cast<std::size_t>(a_GameEventType)].removeCallback(a_EventCallback);
}

}  // namespace ns_Brindle
