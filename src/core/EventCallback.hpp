#pragma once
// A listener of the event bus: a (receiver, method) pair. Two callbacks built separately from
// the same receiver and method compare equal, so a handler can build a fresh one to unsubscribe.
// A watched receiver's liveness record is held directly (an unwatched one points at a record that
// is always alive), so calling a listener is one flag test and one indirect call.
//   EventManager::SubscribeTo(GAME_EVENT_TYPE::ON_SCENE_CHANGED,
//                             EventCallback::Make<&LevelManager::onSceneChanged>(this));
#include <type_traits>
#include <utility>

#include "engine/Ref.hpp"

namespace ns_Brindle {

class EventHash;

class EventCallback {
public:
  using Thunk = void (*)(void* receiver, const EventHash& args);

  EventCallback() = default;
  EventCallback(const EventCallback& other) noexcept
      : m_pReceiver(other.m_pReceiver), m_pThunk(other.m_pThunk), m_pLife(other.m_pLife) {
    retain();
  }
  EventCallback(EventCallback&& other) noexcept
      : m_pReceiver(other.m_pReceiver), m_pThunk(other.m_pThunk),
        m_pLife(std::exchange(other.m_pLife, &s_AlwaysLive)) {}
  EventCallback& operator=(EventCallback other) noexcept {
    std::swap(m_pReceiver, other.m_pReceiver);
    std::swap(m_pThunk, other.m_pThunk);
    std::swap(m_pLife, other.m_pLife);
    return *this;
  }
  ~EventCallback() {
    if (m_pLife != &s_AlwaysLive) m_pLife->release();
  }

  // A method `void C::m(const EventHash&)` (const or not) of a receiver. A receiver that is a
  // scene object or component is watched: once destroyed it is skipped, never called.
  template <auto Method, class R>
  static EventCallback Make(R* receiver) {
    using C = typename MethodClass<decltype(Method)>::type;
    static_assert(std::is_base_of_v<C, R>, "the receiver must have the method");
    C* self = receiver;
    EventCallback cb;
    if (!receiver) return cb;  // empty: never called, refused by the bus
    cb.m_pReceiver = const_cast<void*>(static_cast<const void*>(self));
    cb.m_pThunk = &memberThunk<Method, C>;
    if constexpr (std::is_base_of_v<engine::Trackable, R>) {
      cb.watch(*static_cast<engine::Trackable*>(receiver));
    } else if constexpr (std::is_polymorphic_v<R>) {
      if (auto* t = dynamic_cast<engine::Trackable*>(receiver)) cb.watch(*t);
    }
    return cb;
  }

  // A free or static function `void f(const EventHash&)`.
  template <auto Function>
  static EventCallback Make() {
    EventCallback cb;
    cb.m_pThunk = &freeThunk<Function>;
    return cb;
  }

  bool empty() const noexcept { return m_pThunk == nullptr; }
  // False once a watched receiver has been destroyed.
  bool isLive() const noexcept { return m_pThunk && m_pLife->alive; }
  void operator()(const EventHash& args) const {
    if (isLive()) m_pThunk(m_pReceiver, args);
  }
  // For a callback known not to be empty (the bus refuses empty ones).
  void callIfLive(const EventHash& args) const {
    if (m_pLife->alive) m_pThunk(m_pReceiver, args);
  }
  const void* receiver() const noexcept { return m_pReceiver; }

  friend bool operator==(const EventCallback& a, const EventCallback& b) noexcept {
    return a.m_pReceiver == b.m_pReceiver && a.m_pThunk == b.m_pThunk;
  }

private:
  template <class M>
  struct MethodClass;
  template <class C>
  struct MethodClass<void (C::*)(const EventHash&)> {
    using type = C;
  };
  template <class C>
  struct MethodClass<void (C::*)(const EventHash&) const> {
    using type = C;
  };
  template <class C>
  struct MethodClass<void (C::*)(const EventHash&) noexcept> {
    using type = C;
  };
  template <class C>
  struct MethodClass<void (C::*)(const EventHash&) const noexcept> {
    using type = C;
  };

  template <auto Method, class C>
  static void memberThunk(void* receiver, const EventHash& args) {
    (static_cast<C*>(receiver)->*Method)(args);
  }
  template <auto Function>
  static void freeThunk(void*, const EventHash& args) {
    Function(args);
  }

  void watch(engine::Trackable& receiver) noexcept {
    m_pLife = receiver.lifeToken();
    m_pLife->retain();
  }
  void retain() noexcept {
    if (m_pLife != &s_AlwaysLive) m_pLife->retain();
  }

  // The record of every unwatched receiver; never released, never dead.
  static inline engine::LifeToken s_AlwaysLive{};

  void* m_pReceiver = nullptr;
  Thunk m_pThunk = nullptr;
  engine::LifeToken* m_pLife = &s_AlwaysLive;
};

}  // namespace ns_Brindle
