// The saved-state reader on arbitrary text; what it accepts must write back and read again.
#include "FuzzSupport.hpp"
#include "levels/SubLevelSavedData.hpp"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  std::string error;
  auto state = ns_Brindle::SubLevelSavedData::fromJsonText(fuzz::text(data, size), &error);
  if (state) {
    auto again = ns_Brindle::SubLevelSavedData::fromJsonText(state->toJsonText(), &error);
    if (!again || again->toJsonText() != state->toJsonText()) __builtin_trap();
  }
  return 0;
}
