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

EventHash::EventHash() { m_lstEntries.reserve(6); }

void EventHash::grow() { m_lstEntries.emplace_back(); }

void EventHash::wrongType(const EventHashKey& key, const char* reader) const {
  const Entry* e = find(key);
  std::string text = "EventHash::";
  text += reader;
  text += ":: the value of '";
  text += key.text();
  text += "' is ";
  text += e ? kindName(e->kind) : "missing";
  if (e && e->kind == Kind::Enum) text += " of another enumeration";
  logError(text);
}

void EventHash::AddText(const EventHashKey& key, std::string_view value) { slot(key, Kind::Text).text.assign(value); }

std::string_view EventHash::GetText(const EventHashKey& key) const {
  const Entry* e = typed(key, Kind::Text, "GetText");
  return e ? std::string_view(e->text) : std::string_view();
}

EventHash::Kind EventHash::KindOf(const EventHashKey& key) const {
  const Entry* e = find(key);
  return e ? e->kind : Kind::None;
}

}  // namespace ns_Brindle
