#pragma once
// Checked, non-owning handles. A Ref reads as none once its target has been destroyed,
// so stored cross-object references can never dangle.
// Holds: LifeToken, Trackable, Ref.
#include <cstdint>
#include <type_traits>
#include <utility>

#include "engine/Assert.hpp"

namespace engine {

using InstanceId = std::uint64_t;

// Shared liveness record. Single-threaded: plain counters.
struct LifeToken {
  bool alive = true;
  std::uint32_t refs = 1;  // the owner's reference plus one per handle
  void retain() noexcept { ++refs; }
  void release() noexcept {
    if (--refs == 0) delete this;
  }
};

// Base of everything a Ref can point at (scene objects and components).
class Trackable {
public:
  Trackable() : token_(new LifeToken), id_(nextId()) {}
  // A copy is a new object: new liveness and a new id.
  Trackable(const Trackable&) : token_(new LifeToken), id_(nextId()) {}
  Trackable& operator=(const Trackable&) { return *this; }
  virtual ~Trackable() {
    token_->alive = false;
    token_->release();
  }
  LifeToken* lifeToken() const noexcept { return token_; }
  // Unique for the run, never reused.
  InstanceId instanceId() const noexcept { return id_; }
  bool isAlive() const noexcept { return token_->alive; }
  // Handles read as none from now on; memory stays until the owner deletes it.
  void markDead() noexcept { token_->alive = false; }

private:
  static InstanceId nextId() noexcept {
    static InstanceId counter = 0;
    return ++counter;
  }
  LifeToken* token_;
  InstanceId id_;
};

template <class T>
class Ref {
public:
  Ref() noexcept = default;
  Ref(std::nullptr_t) noexcept {}
  Ref(T* target) noexcept { assign(target); }
  Ref(const Ref& other) noexcept : ptr_(other.ptr_), token_(other.token_) {
    if (token_) token_->retain();
  }
  Ref(Ref&& other) noexcept : ptr_(std::exchange(other.ptr_, nullptr)), token_(std::exchange(other.token_, nullptr)) {}
  template <class U>
    requires std::is_convertible_v<U*, T*>
  Ref(const Ref<U>& other) noexcept {
    assign(other.get());
  }
  ~Ref() {
    if (token_) token_->release();
  }
  Ref& operator=(const Ref& other) noexcept {
    if (this != &other) {
      Ref copy(other);
      swap(copy);
    }
    return *this;
  }
  Ref& operator=(Ref&& other) noexcept {
    if (this != &other) {
      reset();
      ptr_ = std::exchange(other.ptr_, nullptr);
      token_ = std::exchange(other.token_, nullptr);
    }
    return *this;
  }
  Ref& operator=(T* target) noexcept {
    reset();
    assign(target);
    return *this;
  }

  [[nodiscard]] T* get() const noexcept { return (token_ && token_->alive) ? ptr_ : nullptr; }
  // Reaching through a handle is a promise that its target lives: check first, or use get().
  T* operator->() const noexcept {
    T* target = get();
    VELDRUN_ASSERT(target, "dereferencing a Ref whose target is destroyed or was never set");
    return target;
  }
  T& operator*() const noexcept {
    T* target = get();
    VELDRUN_ASSERT(target, "dereferencing a Ref whose target is destroyed or was never set");
    return *target;
  }
  explicit operator bool() const noexcept { return get() != nullptr; }
  void reset() noexcept {
    if (token_) token_->release();
    token_ = nullptr;
    ptr_ = nullptr;
  }
  void swap(Ref& other) noexcept {
    std::swap(ptr_, other.ptr_);
    std::swap(token_, other.token_);
  }
  // Identity: two live handles to one target are equal; every dead or empty handle equals none.
  friend bool operator==(const Ref& a, const Ref& b) noexcept { return a.get() == b.get(); }
  friend bool operator==(const Ref& a, const T* b) noexcept { return a.get() == b; }
  // The raw pointer even when dead (for identity bookkeeping only; never dereference).
  T* rawUnchecked() const noexcept { return ptr_; }

private:
  void assign(T* target) noexcept {
    if (!target) return;
    const Trackable* t;
    if constexpr (std::is_base_of_v<Trackable, T>) {
      t = target;
    } else {
      t = dynamic_cast<const Trackable*>(target);
    }
    if (!t) return;
    ptr_ = target;
    token_ = t->lifeToken();
    token_->retain();
  }
  T* ptr_ = nullptr;
  LifeToken* token_ = nullptr;
};

}  // namespace engine
