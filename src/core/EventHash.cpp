#include "core/EventHash.hpp"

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

EventHash::EventHash() { m_lstEntries.reserve(6); }

EventHash::Entry& EventHash::slot(std::string_view key, Kind kind) {
  Entry* e = nullptr;
  for (std::size_t i = 0; i < m_iCount; ++i)
    if (m_lstEntries[i].key == key) {
      e = &m_lstEntries[i];
      break;
    }
  if (!e) {
    if (m_iCount == m_lstEntries.size()) m_lstEntries.emplace_back();
    e = &m_lstEntries[m_iCount++];
    e->key.assign(key);
  }
  e->kind = kind;
  e->reflected = nullptr;
  e->trackable = nullptr;
  e->handle.reset();
  e->enumType = nullptr;
  return *e;
}

const EventHash::Entry* EventHash::find(std::string_view key) const noexcept {
  for (std::size_t i = 0; i < m_iCount; ++i)
    if (m_lstEntries[i].key == key) return &m_lstEntries[i];
  return nullptr;
}

const EventHash::Entry* EventHash::typed(std::string_view key, Kind kind, const char* reader) const {
  const Entry* e = find(key);
  if (!e) return nullptr;
  if (e->kind != kind) {
    wrongType(key, reader);
    return nullptr;
  }
  return e;
}

void EventHash::wrongType(std::string_view key, const char* reader) const {
  const Entry* e = find(key);
  std::string text = "EventHash::";
  text += reader;
  text += ":: the value of '";
  text += key;
  text += "' is ";
  text += e ? kindName(e->kind) : "missing";
  if (e && e->kind == Kind::Enum) text += " of another enumeration";
  logError(text);
}

void EventHash::AddBool(std::string_view key, bool value) { slot(key, Kind::Bool).flag = value; }

void EventHash::AddInt(std::string_view key, int value) { slot(key, Kind::Int).number = value; }

void EventHash::AddFloat(std::string_view key, float value) { slot(key, Kind::Float).real = value; }

void EventHash::AddText(std::string_view key, std::string_view value) { slot(key, Kind::Text).text.assign(value); }

std::optional<bool> EventHash::GetBool(std::string_view key) const {
  const Entry* e = typed(key, Kind::Bool, "GetBool");
  return e ? std::optional<bool>(e->flag) : std::nullopt;
}

std::optional<int> EventHash::GetInt(std::string_view key) const {
  const Entry* e = typed(key, Kind::Int, "GetInt");
  return e ? std::optional<int>(static_cast<int>(e->number)) : std::nullopt;
}

std::optional<float> EventHash::GetFloat(std::string_view key) const {
  const Entry* e = typed(key, Kind::Float, "GetFloat");
  return e ? std::optional<float>(e->real) : std::nullopt;
}

std::string_view EventHash::GetText(std::string_view key) const {
  const Entry* e = typed(key, Kind::Text, "GetText");
  return e ? std::string_view(e->text) : std::string_view();
}

EventHash::Kind EventHash::KindOf(std::string_view key) const noexcept {
  const Entry* e = find(key);
  return e ? e->kind : Kind::None;
}

void EventHash::clearEntries() noexcept {
  for (std::size_t i = 0; i < m_iCount; ++i) {
    Entry& e = m_lstEntries[i];
    e.kind = Kind::None;
    e.reflected = nullptr;
    e.trackable = nullptr;
    e.handle.reset();
  }
  m_iCount = 0;
}

}  // namespace ns_Brindle
