#pragma once
// A handle to a pooled object that reads as none once the object went back to its pool (and
// so also after it was handed out again to someone else), as Ref does for destroyed objects.
// For scene components it also reads none once the component is destroyed. Plain pooled
// objects live as long as their pool; a handle must not outlive the pool.
//
//   PoolHandle<SequenceBase> running = pool.getObject();
//   ...
//   if (SequenceBase* seq = running.get()) seq->advance();   // null if recycled meanwhile
#include <cstdint>
#include <type_traits>

#include "core/IReusable.hpp"
#include "engine/Ref.hpp"

namespace ns_Brindle {

template <class T>
class PoolHandle {
  static constexpr bool kTracked = std::is_base_of_v<engine::Trackable, T>;

public:
  PoolHandle() noexcept = default;
  PoolHandle(std::nullptr_t) noexcept {}
  PoolHandle(T* a_Obj) noexcept { assign(a_Obj); }

  PoolHandle& operator=(T* a_Obj) noexcept {
    assign(a_Obj);
    return *this;
  }

  // The object while it is still the hand-out this handle was taken from; else null.
  T* get() const noexcept {
    if (!m_pObj) return nullptr;
    if constexpr (kTracked) {
      if (!m_Ref) return nullptr;
    }
    const IReusable* reusable = m_pObj;
    return reusable->poolGeneration() == m_uGeneration ? m_pObj : nullptr;
  }
  T* operator->() const noexcept { return get(); }
  explicit operator bool() const noexcept { return get() != nullptr; }
  void reset() noexcept { assign(nullptr); }

  // The pointer as stored, even when stale: for identity comparisons only, never to call.
  const T* rawUnchecked() const noexcept { return m_pObj; }

  friend bool operator==(const PoolHandle& a, const PoolHandle& b) noexcept {
    return a.m_pObj == b.m_pObj && a.m_uGeneration == b.m_uGeneration;
  }

private:
  void assign(T* a_Obj) noexcept {
    m_pObj = a_Obj;
    const IReusable* reusable = a_Obj;
    m_uGeneration = reusable ? reusable->poolGeneration() : 0;
    if constexpr (kTracked) m_Ref = a_Obj;
  }

  T* m_pObj = nullptr;
  std::uint32_t m_uGeneration = 0;
  struct Empty {};
  [[no_unique_address]] std::conditional_t<kTracked, engine::Ref<T>, Empty> m_Ref{};
};

}  // namespace ns_Brindle
