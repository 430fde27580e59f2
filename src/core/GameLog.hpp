#pragma once
// Log lines from game code that has no component at hand: they go to the world of the
// running frame (standard error when there is none).
#include <string_view>

namespace ns_Brindle {

void logInfo(std::string_view text);
void logError(std::string_view text);

}  // namespace ns_Brindle
