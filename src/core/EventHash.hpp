#pragma once
// The argument table of one event dispatch: a small flat table from key to a typed value. Keys
// are interned (EventHashKey), so a lookup compares pointers. The first entries live in the table
// itself (key, kind and scalar value side by side), so reading an integer touches no other memory;
// texts, enumeration types and objects sit in a parallel list. Tables are pooled; clearing keeps
// the storage, so filling a warm table allocates nothing.
#include <cstddef>
#include <cstdint>
#include <functional>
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
    Slot& s = slot(key, Kind::Enum);
    s.number = static_cast<long long>(value);
    extra(s).enumType = &typeid(E);
  }
  // A scene object, a component or a plain reflected object; null is allowed ("no object").
  // Scene objects and components are held by a checked handle: they read as none once destroyed.
  template <class T>
    requires std::is_class_v<T>
  void AddObject(const EventHashKey& key, T* value) {
    static_assert(std::is_base_of_v<engine::Reflected, T> || std::is_base_of_v<engine::Trackable, T> ||
                      std::is_polymorphic_v<T>,
                  "event objects must be reflected or trackable");
    Extra& x = objectSlot(key);
    if constexpr (std::is_base_of_v<engine::Reflected, T>) x.reflected = value;
    else if constexpr (std::is_polymorphic_v<T>) x.reflected = dynamic_cast<engine::Reflected*>(value);
    if constexpr (std::is_base_of_v<engine::Trackable, T>) {
      x.trackable = value;
      x.handle = static_cast<engine::Trackable*>(value);
    } else if constexpr (std::is_polymorphic_v<T>) {
      if (auto* t = dynamic_cast<engine::Trackable*>(value)) {
        x.trackable = t;
        x.handle = t;
      }
    }
  }
  void AddObject(const EventHashKey& key, std::nullptr_t) { objectSlot(key); }

  // ---- reading: the exact type the sender put; a missing key gives none ----
  // Another type than the one stored is a programming error: none, and an error line.
  std::optional<bool> GetBool(const EventHashKey& key) const {
    const Slot* s = typed(key, Kind::Bool, "GetBool");
    return s ? std::optional<bool>(s->flag) : std::nullopt;
  }
  std::optional<int> GetInt(const EventHashKey& key) const {
    const Slot* s = typed(key, Kind::Int, "GetInt");
    return s ? std::optional<int>(static_cast<int>(s->number)) : std::nullopt;
  }
  std::optional<float> GetFloat(const EventHashKey& key) const {
    const Slot* s = typed(key, Kind::Float, "GetFloat");
    return s ? std::optional<float>(s->real) : std::nullopt;
  }
  // Empty for a missing key.
  std::string_view GetText(const EventHashKey& key) const;
  template <class E>
    requires std::is_enum_v<E>
  std::optional<E> GetEnum(const EventHashKey& key) const {
    const Slot* s = typed(key, Kind::Enum, "GetEnum");
    if (!s) return std::nullopt;
    if (*extra(*s).enumType != typeid(E)) {
      wrongType(key, "GetEnum");
      return std::nullopt;
    }
    return static_cast<E>(s->number);
  }
  // Null when missing, stored as "no object", destroyed, or not a T.
  template <class T>
  T* GetObject(const EventHashKey& key) const {
    static_assert(std::is_polymorphic_v<T>, "read objects through a polymorphic type");
    const Slot* s = typed(key, Kind::Object, "GetObject");
    if (!s) return nullptr;
    const Extra& x = extra(*s);
    if (x.trackable) {
      engine::Trackable* live = x.handle.get();
      return live ? dynamic_cast<T*>(live) : nullptr;
    }
    return x.reflected ? dynamic_cast<T*>(x.reflected) : nullptr;
  }

  bool ContainsKey(const EventHashKey& key) const { return find(key.record()) != nullptr; }
  Kind KindOf(const EventHashKey& key) const;
  std::size_t Count() const noexcept { return m_iCount; }
  // Forgets every entry; the storage is kept for reuse.
  void Clear() noexcept {
    if (!m_iCount) return;
    if (m_bHoldsObjects) releaseObjects();
    m_Slots[0].key = nullptr;
    m_iCount = 0;
  }

  void onReturnedToPool() override {}
  void onRetrievedFromPool() override {}

private:
  friend class EventHashPool;
  friend class EventManager;
  static constexpr std::size_t kInlineSlots = 8;
  // What every kind needs; the whole entry of a boolean, an integer or a float.
  struct Slot {
    const EventHashKey::Record* key = nullptr;
    Kind kind = Kind::None;
    bool flag = false;
    float real = 0;
    long long number = 0;
  };
  // The rest of a text, an enumeration value or an object, at the slot's index.
  struct Extra {
    std::string text;
    const std::type_info* enumType = nullptr;
    engine::Reflected* reflected = nullptr;
    engine::Trackable* trackable = nullptr;
    engine::Ref<engine::Trackable> handle;
  };

  Slot& slot(const EventHashKey& key, Kind kind) {
    const EventHashKey::Record* k = key.record();
    Slot* s = m_Slots;
    for (;; ++s) {
      if (s->key == k) break;
      if (!s->key) {
        // The scan ends at the first free inline slot, or at the mark past the last one.
        if (s == m_Slots + kInlineSlots) [[unlikely]]
          return slotPastInline(k, kind);
        s[1].key = nullptr;  // the scan's new end
        s->key = k;
        ++m_iCount;
        s->kind = kind;
        return *s;
      }
    }
    if (s->kind == Kind::Object) [[unlikely]]
      releaseObjectAt(*s);
    s->kind = kind;
    return *s;
  }
  // A key not among the inline entries while all of them are used.
  Slot& slotPastInline(const EventHashKey::Record* k, Kind kind);
  // An object slot with nothing held yet.
  Extra& objectSlot(const EventHashKey& key) {
    Extra& x = extra(slot(key, Kind::Object));
    releaseObject(x);
    m_bHoldsObjects = true;
    return x;
  }
  std::size_t indexOf(const Slot& s) const noexcept {
    const std::less<const Slot*> before;
    if (!before(&s, m_Slots) && before(&s, m_Slots + kInlineSlots)) return static_cast<std::size_t>(&s - m_Slots);
    return kInlineSlots + static_cast<std::size_t>(&s - m_lstOverflow.data());
  }
  Extra& extra(const Slot& s);
  const Extra& extra(const Slot& s) const { return m_lstExtras[indexOf(s)]; }
  static void releaseObject(Extra& x) noexcept {
    x.reflected = nullptr;
    x.trackable = nullptr;
    x.handle.reset();
  }
  void releaseObjects() noexcept;
  void releaseObjectAt(const Slot& s) noexcept;

  // The inline slots end at the first empty key (records are never null), so the first key
  // is found with one compare and without reading the count.
  const Slot* inlineSlot(const EventHashKey::Record* k) const noexcept {
    const Slot* s = m_Slots;
    if (s->key == k) [[likely]]
      return s;
    while (s->key)
      if ((++s)->key == k) return s;
    return nullptr;
  }
  const Slot* find(const EventHashKey::Record* k) const noexcept {
    if (const Slot* s = inlineSlot(k)) return s;
    if (m_iCount > kInlineSlots) [[unlikely]]
      return findOverflow(k);
    return nullptr;
  }
  const Slot* findOverflow(const EventHashKey::Record* k) const noexcept;
  // A read: an interned key found inline with the right kind costs a compare or two; every
  // other case (first use of a key, a missing key, the overflow, the wrong type) goes the long way.
  const Slot* typed(const EventHashKey& key, Kind kind, const char* reader) const {
    const Slot* s = inlineSlot(key.recordIfKnown());
    if (s && s->kind == kind) [[likely]]
      return s;
    return typedElsewhere(key, kind, reader);
  }
  const Slot* typedElsewhere(const EventHashKey& key, Kind kind, const char* reader) const;
  void wrongType(const EventHashKey& key, const char* reader) const;

  std::size_t m_iCount = 0;
  bool m_bHoldsObjects = false;  // an object may be held: clearing lets go of it
  // Past the last inline entry the key is null; the extra slot is that mark when all are used.
  Slot m_Slots[kInlineSlots + 1];
  std::vector<Slot> m_lstOverflow;  // entries past the inline ones
  std::vector<Extra> m_lstExtras;   // grows only to the highest index that needed one
  // The pool that handed this table out (null: none).
  const void* m_pOwnerPool = nullptr;
};

}  // namespace ns_Brindle
