/*
 * Holds the slower paths of the event table and the interning of its keys. A write comes here once
 * the eight inline slots are taken by other keys, a read when the quick inline match fails. Slots
 * carry key, kind and scalars; texts, enumeration types and objects lie in a second list under the
 * same index, so the two must stay aligned.
 */
#include "core/EventHash.hpp"

#include <memory>
#include <unordered_map>

#include "core/GameLog.hpp"

namespace ns_Brindle {

namespace {
const char* kindName(EventHash::Kind kind) {
  switch (kind) {
    case EventHash::Kind::None: return "nothing";
    case EventHash::Kind::Bool: return "a boolean";
    case EventHash::Kind::Int: return "an integer";
    case EventHash::Kind::Float: return "a float";
    case EventHash::Kind::Text: return "a text";
    case EventHash::Kind::Enum: return "an enumeration value";
    case EventHash::Kind::Object: return "an object";
  }
  return "nothing";
}
}  // namespace

// The map's key must view the record's own text, not the caller's, which may be gone later.
// Records sit on the heap, so a growing map moves neither them nor the views.
const EventHashKey::Record* EventHashKey::intern(std::string_view text) {
  // Records live for the run; the map's keys view their texts.
  static std::unordered_map<std::string_view, std::unique_ptr<Record>> records;
  auto it = records.find(text);
  if (it != records.end()) return it->second.get();
  auto made = std::make_unique<Record>(Record{std::string(text)});
  const Record* record = made.get();
  records.emplace(std::string_view(made->text), std::move(made));
  return record;
}

EventHash::EventHash() = default;

// The ninth key finds the count at 8 and takes overflow index 0. After a Clear the vector keeps
// its old slots, so it grows only when that index is past its end.
EventHash::Slot& EventHash::slotPastInline(const EventHashKey::Record* k, Kind kind) {
  Slot* s = const_cast<Slot*>(findOverflow(k));
  if (!s) {
    const std::size_t at = m_iCount - kInlineSlots;
    if (at == m_lstOverflow.size()) m_lstOverflow.emplace_back();
    s = &m_lstOverflow[at];
    s->key = k;
    ++m_iCount;
  } else if (s->kind == Kind::Object) {
    releaseObjectAt(*s);
  }
  s->kind = kind;
  return *s;
}

// Needs a count of at least 8, or the subtraction wraps. The count, not the vector's size, bounds
// the search, since slots left from earlier use may follow.
const EventHash::Slot* EventHash::findOverflow(const EventHashKey::Record* k) const noexcept {
  const std::size_t more = m_iCount - kInlineSlots;
  for (std::size_t i = 0; i < more; ++i)
    if (m_lstOverflow[i].key == k) return &m_lstOverflow[i];
  return nullptr;
}

EventHash::Extra& EventHash::extra(const Slot& s) {
  const std::size_t i = indexOf(s);
  if (i >= m_lstExtras.size()) m_lstExtras.resize(i + 1);
  return m_lstExtras[i];
}

void EventHash::releaseObjectAt(const Slot& s) noexcept { releaseObject(m_lstExtras[indexOf(s)]); }

void EventHash::releaseObjects() noexcept {
  for (std::size_t i = 0; i < m_iCount; ++i) {
    const Slot& s = i < kInlineSlots ? m_Slots[i] : m_lstOverflow[i - kInlineSlots];
    if (s.kind == Kind::Object) releaseObject(m_lstExtras[i]);
  }
  m_bHoldsObjects = false;
}

const EventHash::Slot* EventHash::typedElsewhere(const EventHashKey& key, Kind kind, const char* reader) const {
  const Slot* s = find(key.record());
  if (s && s->kind != kind) {
    wrongType(key, reader);
    return nullptr;
  }
  return s;
}

void EventHash::wrongType(const EventHashKey& key, const char* reader) const {
  const Slot* s = find(key.record());
  std::string text = "EventHash::";
  text += reader;
  text += ":: the value of '";
  text += key.text();
  text += "' is ";
  text += s ? kindName(s->kind) : "missing";
  if (s && s->kind == Kind::Enum) text += " of another enumeration";
  logError(text);
}

void EventHash::AddText(const EventHashKey& key, std::string_view value) {
  extra(slot(key, Kind::Text)).text.assign(value);
}

// The view points into the table's own storage, so copy the text to keep it. A missing key and an
// empty text look alike; ContainsKey tells them apart.
std::string_view EventHash::GetText(const EventHashKey& key) const {
  const Slot* s = typed(key, Kind::Text, "GetText");
  return s ? std::string_view(extra(*s).text) : std::string_view();
}

EventHash::Kind EventHash::KindOf(const EventHashKey& key) const {
  const Slot* s = find(key.record());
  return s ? s->kind : Kind::None;
}

}  // namespace ns_Brindle
