#pragma once
// The event bus: synchronous, in subscription order, with pooled argument tables.
//   EventHash& args = EventManager::GetEventHashtable();
//   args.AddText(GameEventTypeConst::ID_NEW_LEVEL, "Level1");
//   EventManager::Dispatch(GAME_EVENT_TYPE::ON_LEVEL_CHANGED, args);
#include <array>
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
  static EventHash& GetEventHashtable() {
    if (EventManager* bus = s_Instance.get()) [[likely]]
      if (bus->m_HashPool)
        if (EventHash* table = bus->m_HashPool->takeFree()) [[likely]] {
          table->Clear();
          return *table;
        }
    return tableOutsideTheFreeList();
  }
  // Calls the listeners of the type, then takes the table back (in every case).
  static void Dispatch(GAME_EVENT_TYPE a_GameEventType, EventHash& a_HashtableArgs);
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
  static void dropWithoutBus(GAME_EVENT_TYPE a_GameEventType, EventHash& a_Table);
  static void reportListenerFailure(GAME_EVENT_TYPE a_GameEventType, const char* a_What);
  void takeBack(EventHash& a_Table, GAME_EVENT_TYPE a_GameEventType);
  void takeBackElsewhere(EventHash& a_Table, GAME_EVENT_TYPE a_GameEventType);

  // One slot per event type, holding its chain: the lookup is a single index, and the chain's
  // first delegate is one load away from the bus.
  std::array<GameEventContainer, GAME_EVENT_TYPE_COUNT> m_dictGameEvents;
  std::optional<EventHashPool> m_HashPool;
};

}  // namespace ns_Brindle
