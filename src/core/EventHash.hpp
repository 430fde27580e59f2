#pragma once
// The argument table of one event dispatch: a small flat table from key text to a typed value.
// Tables are pooled; clearing keeps the storage, so filling a warm table allocates nothing.
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>
#include <typeinfo>
#include <vector>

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
  void AddBool(std::string_view key, bool value);
  void AddInt(std::string_view key, int value);
  void AddFloat(std::string_view key, float value);
  void AddText(std::string_view key, std::string_view value);
  template <class E>
    requires std::is_enum_v<E>
  void AddEnum(std::string_view key, E value) {
    Entry& e = slot(key, Kind::Enum);
    e.enumType = &typeid(E);
    e.number = static_cast<long long>(value);
  }
  // A scene object, a component or a plain reflected object; null is allowed ("no object").
  // Scene objects and components are held by a checked handle: they read as none once destroyed.
  template <class T>
    requires std::is_class_v<T>
  void AddObject(std::string_view key, T* value) {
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
  void AddObject(std::string_view key, std::nullptr_t) { slot(key, Kind::Object); }

  // ---- reading: the exact type the sender put; a missing key gives none ----
  // Another type than the one stored is a programming error: none, and an error line.
  std::optional<bool> GetBool(std::string_view key) const;
  std::optional<int> GetInt(std::string_view key) const;
  std::optional<float> GetFloat(std::string_view key) const;
  // Empty for a missing key.
  std::string_view GetText(std::string_view key) const;
  template <class E>
    requires std::is_enum_v<E>
  std::optional<E> GetEnum(std::string_view key) const {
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
  T* GetObject(std::string_view key) const {
    static_assert(std::is_polymorphic_v<T>, "read objects through a polymorphic type");
    const Entry* e = typed(key, Kind::Object, "GetObject");
    if (!e) return nullptr;
    if (e->trackable) {
      engine::Trackable* live = e->handle.get();
      return live ? dynamic_cast<T*>(live) : nullptr;
    }
    return e->reflected ? dynamic_cast<T*>(e->reflected) : nullptr;
  }

  bool ContainsKey(std::string_view key) const noexcept { return find(key) != nullptr; }
  Kind KindOf(std::string_view key) const noexcept;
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
    std::string key;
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
  Entry& slot(std::string_view key, Kind kind);
  void clearEntries() noexcept;
  const Entry* find(std::string_view key) const noexcept;
  const Entry* typed(std::string_view key, Kind kind, const char* reader) const;
  void wrongType(std::string_view key, const char* reader) const;

  std::vector<Entry> m_lstEntries;
  std::size_t m_iCount = 0;
  // The pool that handed this table out (null: none).
  const void* m_pOwnerPool = nullptr;
};

}  // namespace ns_Brindle
