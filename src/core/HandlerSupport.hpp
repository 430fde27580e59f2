#pragma once
// What every manager repeats: the singleton slot, the registered-instance lookup with its
// error line, and event subscriptions that undo themselves.
//
//   void LevelManager::initialize() {
//     if (!claimInstance(s_Instance, this)) return;          // first registration wins
//     m_Subscriptions.subscribe<&LevelManager::onGameStateStarted>(GAME_EVENT_TYPE::ON_GAME_STATE_STARTED, this);
//   }
//   void LevelManager::destroy() {
//     if (!releaseInstance(s_Instance, this)) return;        // only its own registration
//     m_Subscriptions.unsubscribeAll();                      // reverse order
//   }
//   bool LevelManager::GoToLevel(std::string_view a_strName) {
//     LevelManager* lm = instanceFor<LevelManager>("LevelManager", "GoToLevel");
//     return lm && lm->goToLevel(a_strName);
//   }
#include <string>
#include <string_view>
#include <vector>

#include "core/EventCallback.hpp"
#include "core/GameEventType.hpp"
#include "core/GameLog.hpp"
#include "engine/Ref.hpp"

namespace ns_Brindle {

// Registers `a_Self` in an empty slot. False (and nothing changes) when another instance holds it.
template <class T, class U>
bool claimInstance(engine::Ref<T>& a_Slot, U* a_Self) {
  if (a_Slot) return false;
  a_Slot = a_Self;
  return true;
}

// Whether `a_Self` holds the slot (a destroy that has work to do before it releases).
template <class T, class U>
bool holdsInstance(const engine::Ref<T>& a_Slot, const U* a_Self) {
  return a_Slot.get() == a_Self;
}

// Clears the slot only when `a_Self` holds it. False when it belongs to someone else.
template <class T, class U>
bool releaseInstance(engine::Ref<T>& a_Slot, U* a_Self) {
  if (a_Slot.get() != a_Self) return false;
  a_Slot.reset();
  return true;
}

// The registered instance of T (its `s_Instance`), or null after the error line
// "<Class>::<Operation>:: no <Class> is registered".
template <class T>
T* instanceFor(std::string_view a_strClass, std::string_view a_strOperation) {
  T* instance = T::s_Instance.get();
  if (!instance) {
    std::string text(a_strClass);
    text += "::";
    text += a_strOperation;
    text += ":: no ";
    text += a_strClass;
    text += " is registered";
    logError(text);
  }
  return instance;
}

// The subscriptions of one receiver. Each subscribe is remembered; unsubscribeAll (or the
// destructor) undoes them in reverse order. A copy holds none: a cloned component subscribes
// for itself.
class EventSubscriptions {
public:
  EventSubscriptions() = default;
  EventSubscriptions(const EventSubscriptions&) noexcept {}
  EventSubscriptions& operator=(const EventSubscriptions&) noexcept { return *this; }
  ~EventSubscriptions() { unsubscribeAll(); }

  template <auto Method, class R>
  void subscribe(GAME_EVENT_TYPE a_Type, R* a_Receiver) {
    add(a_Type, EventCallback::Make<Method>(a_Receiver));
  }
  void add(GAME_EVENT_TYPE a_Type, const EventCallback& a_Callback);
  void unsubscribeAll();
  bool empty() const noexcept { return m_lstEntries.empty(); }
  std::size_t size() const noexcept { return m_lstEntries.size(); }

private:
  struct Entry {
    GAME_EVENT_TYPE type;
    EventCallback callback;
  };
  std::vector<Entry> m_lstEntries;
};

}  // namespace ns_Brindle
