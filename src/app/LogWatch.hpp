#pragma once
// What the script's log checks (`until log`, `expect log`) can still match: for each text a
// line still waits for, whether a log line containing it has been written since the script
// began. Lines themselves are not kept, so a long run holds only these texts and flags.
#include <string>
#include <string_view>
#include <vector>

#include "engine/Log.hpp"

namespace app {

class LogWatch final : public engine::Logger {
public:
  void write(engine::LogLevel level, std::string_view text) override;
  // Watches `fragments` afresh, none seen yet; what was watched before is dropped.
  void watch(std::vector<std::string> fragments);
  // No pending line needs this text any more.
  void forget(std::string_view fragment);
  bool seen(std::string_view fragment) const noexcept;
  std::size_t watchedCount() const noexcept { return entries_.size(); }

private:
  struct Entry {
    std::string text;
    bool seen = false;
  };
  std::vector<Entry> entries_;
  std::size_t unseen_ = 0;
};

}  // namespace app
