#pragma once
// The event bus: synchronous, in subscription order, with pooled argument tables.
//   EventHash& args = EventManager::GetEventHashtable();
//   args.AddText(GameEventTypeConst::ID_NEW_LEVEL, "Level1");
//   EventManager::Dispatch(GAME_EVENT_TYPE::ON_LEVEL_CHANGED, args);
#include <array>
#include <exception>
#include <optional>

#include "core/AbsComponentHandler.hpp"
#include "core/EventCallback.hpp"
#include "core/EventHash.hpp"
#include "core/EventHashPool.hpp"
#include "core/GameEventContainer.hpp"
#include "core/GameEventType.hpp"

namespace ns_Brindle {

class EventManager : public AbsComponentHandler {
public:
  static inline engine::Ref<EventManager> s_Instance;

  EventManager();

  // A cleared table from the pool; the caller fills it and passes it to Dispatch.
  [[gnu::always_inline]] static EventHash& GetEventHashtable() {
    if (EventManager* bus = s_Instance.get()) [[likely]]
      if (bus->m_HashPool)
        if (EventHash* table = bus->m_HashPool->takeFree()) [[likely]] {
          table->Clear();
          return *table;
        }
    return tableOutsideTheFreeList();
  }
  // Calls the listeners of the type, then takes the table back (in every case). The common case
  // (a registered bus, a known type, a table of its pool) is inline, the walk of the listeners
  // and its exception guard included; the rare cases and the error lines are out of line.
  [[gnu::always_inline]] static void Dispatch(GAME_EVENT_TYPE a_GameEventType, EventHash& a_HashtableArgs) {
    EventManager* bus = s_Instance.get();
    const auto type = static_cast<std::size_t>(a_GameEventType);
    if (!bus || type >= static_cast<std::size_t>(GAME_EVENT_TYPE_COUNT)) [[unlikely]]
      return dispatchCarefully(a_GameEventType, a_HashtableArgs);
    GameEventContainer& listeners = bus->m_dictGameEvents[type];
    if (listeners.callbackCount()) callListeners(listeners, a_HashtableArgs);
    // A listener may destroy the bus; its memory lasts until the end of the frame.
    bus->takeBack(a_HashtableArgs, a_GameEventType);
  }
  static void SubscribeTo(GAME_EVENT_TYPE a_GameEventType, const EventCallback& a_EventCallback);
  // Quiet when no bus is registered (handlers unsubscribe during shut-down).
  static void UnsubscribeFrom(GAME_EVENT_TYPE a_GameEventType, const EventCallback& a_EventCallback);

  void initialize() override;
  void destroy() override;

  // Inspection (tests, tools).
  const EventHashPool* hashPool() const noexcept { return m_HashPool ? &*m_HashPool : nullptr; }
  // Null for a type nobody ever subscribed to.
  const GameEventContainer* container(GAME_EVENT_TYPE a_GameEventType) const noexcept;

private:
  static EventHash& tableOutsideTheFreeList();
  static void dispatchCarefully(GAME_EVENT_TYPE a_GameEventType, EventHash& a_Table);
  [[gnu::always_inline]] static void callListeners(GameEventContainer& a_Listeners, const EventHash& a_Table) {
    try {
      a_Listeners.dispatch(a_Table);
    } catch (const std::exception& e) {
      reportListenerFailure(a_Listeners.gameEventType(), e.what());
    } catch (...) {
      reportListenerFailure(a_Listeners.gameEventType(), nullptr);
    }
  }
  static void reportListenerFailure(GAME_EVENT_TYPE a_GameEventType, const char* a_What);
  [[gnu::always_inline]] void takeBack(EventHash& a_Table, GAME_EVENT_TYPE a_GameEventType) {
    if (m_HashPool && a_Table.m_pOwnerPool == &*m_HashPool) [[likely]]
      m_HashPool->giveBack(&a_Table);
    else
      takeBackElsewhere(a_Table, a_GameEventType);
  }
  void takeBackElsewhere(EventHash& a_Table, GAME_EVENT_TYPE a_GameEventType);

  // One slot per event type, holding its chain: the lookup is a single index, and the chain's
  // first delegate is one load away from the bus.
  std::array<GameEventContainer, GAME_EVENT_TYPE_COUNT> m_dictGameEvents;
  std::optional<EventHashPool> m_HashPool;
};

}  // namespace ns_Brindle
