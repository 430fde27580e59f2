#pragma once
// A key of the event tables. Texts are interned once: equal texts share one record, so tables
// compare keys by identity. A key built from text finds its record on first use and keeps it,
// which makes the named constants (GameEventTypeConst) cost one pointer compare per entry.
#include <cstddef>
#include <ostream>
#include <string>
#include <string_view>

namespace ns_Brindle {

class EventHashKey {
public:
  // The interned text; one per distinct key text for the whole run.
  struct Record {
    std::string text;
  };

  constexpr EventHashKey(const char* text) noexcept : text_(text) {}
  constexpr EventHashKey(std::string_view text) noexcept : text_(text) {}
  EventHashKey(const std::string& text) noexcept : text_(text) {}

  std::string_view text() const noexcept { return text_; }
  operator std::string_view() const noexcept { return text_; }
  const Record* record() const {
    if (record_ == &s_NotYet) [[unlikely]]
      record_ = intern(text_);
    return record_;
  }
  // The record if the key has been interned, else a record no table holds (a lookup misses and
  // takes the careful path, which interns).
  const Record* recordIfKnown() const noexcept { return record_; }

  friend bool operator==(const EventHashKey& a, std::string_view b) noexcept { return a.text_ == b; }
  friend std::ostream& operator<<(std::ostream& out, const EventHashKey& key) { return out << key.text_; }

  // The record of a text, made on first use.
  static const Record* intern(std::string_view text);

private:
  std::string_view text_;
  // What an uninterned key points at: never stored in a table.
  static inline const Record s_NotYet{};
  // Filled on first use; a key's text never changes, so neither does its record.
  mutable const Record* record_ = &s_NotYet;
};

}  // namespace ns_Brindle
