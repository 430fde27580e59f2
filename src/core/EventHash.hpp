#pragma once
// The argument table of one event dispatch: a small flat table from key to a typed value. Keys
// are interned (EventHashKey), so a lookup compares pointers. Tables are pooled; clearing keeps
// the storage, so filling a warm table allocates nothing.
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>
#include <typeinfo>
#include <vector>

#include "core/EventHashKey.hpp"
#include "core/IReusable.hpp"
#include "engine/Ref.hpp"
#include "engine/Reflection.hpp"

namespace ns_Brindle {

class EventHashPool;

class EventHash final : public engine::Reflected, public IReusable {
public:
  enum class Kind : std::uint8_t { None, Bool, Int, Float, Text, Enum, Object };

  EventHash();
  EventHash(const EventHash&) = default;
  EventHash& operator=(const EventHash&) = default;

  // ---- writing (a key written twice keeps the last value) ----
  void AddBool(const EventHashKey& key, bool value) { slot(key, Kind::Bool).flag = value; }
  void AddInt(const EventHashKey& key, int value) { slot(key, Kind::Int).number = value; }
  void AddFloat(const EventHashKey& key, float value) { slot(key, Kind::Float).real = value; }
  void AddText(const EventHashKey& key, std::string_view value);
  template <class E>
    requires std::is_enum_v<E>
  void AddEnum(const EventHashKey& key, E value) {
    Entry& e = slot(key, Kind::Enum);
    e.enumType = &typeid(E);
    e.number = static_cast<long long>(value);
  }
  // A scene object, a component or a plain reflected object; null is allowed ("no object").
  // Scene objects and components are held by a checked handle: they read as none once destroyed.
  template <class T>
    requires std::is_class_v<T>
  void AddObject(const EventHashKey& key, T* value) {
    Entry& e = slot(key, Kind::Object);
    if constexpr (std::is_base_of_v<engine::Reflected, T>) e.reflected = value;
    if constexpr (std::is_base_of_v<engine::Trackable, T>) {
      e.trackable = value;
      e.handle = static_cast<engine::Trackable*>(value);
    } else if constexpr (std::is_polymorphic_v<T>) {
      if (auto* t = dynamic_cast<engine::Trackable*>(value)) {
        e.trackable = t;
        e.handle = t;
      }
    }
    static_assert(std::is_base_of_v<engine::Reflected, T> || std::is_base_of_v<engine::Trackable, T> ||
                      std::is_polymorphic_v<T>,
                  "event objects must be reflected or trackable");
    if constexpr (!std::is_base_of_v<engine::Reflected, T> && std::is_polymorphic_v<T>)
      e.reflected = dynamic_cast<engine::Reflected*>(value);
  }
  void AddObject(const EventHashKey& key, std::nullptr_t) { slot(key, Kind::Object); }

  // ---- reading: the exact type the sender put; a missing key gives none ----
  // Another type than the one stored is a programming error: none, and an error line.
  std::optional<bool> GetBool(const EventHashKey& key) const {
    const Entry* e = typed(key, Kind::Bool, "GetBool");
    return e ? std::optional<bool>(e->flag) : std::nullopt;
  }
  std::optional<int> GetInt(const EventHashKey& key) const {
    const Entry* e = typed(key, Kind::Int, "GetInt");
    return e ? std::optional<int>(static_cast<int>(e->number)) : std::nullopt;
  }
  std::optional<float> GetFloat(const EventHashKey& key) const {
    const Entry* e = typed(key, Kind::Float, "GetFloat");
    return e ? std::optional<float>(e->real) : std::nullopt;
  }
  // Empty for a missing key.
  std::string_view GetText(const EventHashKey& key) const;
  template <class E>
    requires std::is_enum_v<E>
  std::optional<E> GetEnum(const EventHashKey& key) const {
    const Entry* e = typed(key, Kind::Enum, "GetEnum");
    if (!e) return std::nullopt;
    if (*e->enumType != typeid(E)) {
      wrongType(key, "GetEnum");
      return std::nullopt;
    }
    return static_cast<E>(e->number);
  }
  // Null when missing, stored as "no object", destroyed, or not a T.
  template <class T>
  T* GetObject(const EventHashKey& key) const {
    static_assert(std::is_polymorphic_v<T>, "read objects through a polymorphic type");
    const Entry* e = typed(key, Kind::Object, "GetObject");
    if (!e) return nullptr;
    if (e->trackable) {
      engine::Trackable* live = e->handle.get();
      return live ? dynamic_cast<T*>(live) : nullptr;
    }
    return e->reflected ? dynamic_cast<T*>(e->reflected) : nullptr;
  }

  bool ContainsKey(const EventHashKey& key) const { return find(key) != nullptr; }
  Kind KindOf(const EventHashKey& key) const;
  std::size_t Count() const noexcept { return m_iCount; }
  // Forgets every entry; the storage is kept for reuse.
  void Clear() noexcept {
    if (m_iCount) clearEntries();
  }

  void onReturnedToPool() override {}
  void onRetrievedFromPool() override {}

private:
  friend class EventHashPool;
  friend class EventManager;
  struct Entry {
    const EventHashKey::Record* key = nullptr;
    Kind kind = Kind::None;
    bool flag = false;
    long long number = 0;
    float real = 0;
    std::string text;
    const std::type_info* enumType = nullptr;
    engine::Reflected* reflected = nullptr;
    engine::Trackable* trackable = nullptr;
    engine::Ref<engine::Trackable> handle;
  };
  Entry& slot(const EventHashKey& key, Kind kind) {
    Entry* e = const_cast<Entry*>(find(key));
    if (!e) e = append(key);
    e->kind = kind;
    e->reflected = nullptr;
    e->trackable = nullptr;
    e->handle.reset();
    e->enumType = nullptr;
    return *e;
  }
  Entry* append(const EventHashKey& key) {
    if (m_iCount == m_lstEntries.size()) [[unlikely]]
      grow();
    Entry* e = &m_lstEntries[m_iCount++];
    e->key = key.record();
    return e;
  }
  void grow();
  // Writes reset every field they use; only held handles need letting go here.
  void clearEntries() noexcept {
    Entry* e = m_lstEntries.data();
    for (Entry* end = e + m_iCount; e != end; ++e)
      if (e->kind == Kind::Object) {
        e->reflected = nullptr;
        e->trackable = nullptr;
        e->handle.reset();
      }
    m_iCount = 0;
  }
  const Entry* find(const EventHashKey& key) const {
    const EventHashKey::Record* k = key.record();
    const Entry* e = m_lstEntries.data();
    for (const Entry* end = e + m_iCount; e != end; ++e)
      if (e->key == k) return e;
    return nullptr;
  }
  const Entry* typed(const EventHashKey& key, Kind kind, const char* reader) const {
    const Entry* e = find(key);
    if (e && e->kind != kind) [[unlikely]] {
      wrongType(key, reader);
      return nullptr;
    }
    return e;
  }
  void wrongType(const EventHashKey& key, const char* reader) const;

  std::vector<Entry> m_lstEntries;
  std::size_t m_iCount = 0;
  // The pool that handed this table out (null: none).
  const void* m_pOwnerPool = nullptr;
};

}  // namespace ns_Brindle
