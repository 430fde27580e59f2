/*
 * Flags each watched text the first time a log line contains it, and counts the texts still
 * unflagged so that write() can return at once when there is nothing left to find.
 */
#include "app/LogWatch.hpp"

#include <algorithm>

namespace app {

void LogWatch::write(engine::LogLevel, std::string_view text) {
  if (unseen_ == 0) return;
  for (Entry& e : entries_)
    if (!e.seen && text.find(e.text) != std::string_view::npos) {
      e.seen = true;
      --unseen_;
    }
}

void LogWatch::watch(std::vector<std::string> fragments) {
  std::sort(fragments.begin(), fragments.end());
  fragments.erase(std::unique(fragments.begin(), fragments.end()), fragments.end());
  entries_.clear();
  for (std::string& f : fragments) entries_.push_back({std::move(f), false});
  unseen_ = entries_.size();
}

void LogWatch::forget(std::string_view fragment) {
  auto it = std::find_if(entries_.begin(), entries_.end(), [&](const Entry& e) { return e.text == fragment; });
  if (it == entries_.end()) return;
  // A seen entry already left the count in write(); subtracting it again would wrap the unsigned
  // counter and defeat the early return.
  if (!it->seen) --unseen_;
  entries_.erase(it);
}

bool LogWatch::seen(std::string_view fragment) const noexcept {
  return std::any_of(entries_.begin(), entries_.end(), [&](const Entry& e) { return e.seen && e.text == fragment; });
}

}  // namespace app
