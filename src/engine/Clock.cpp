/*
 * Reads the system time and breaks it down in the local time zone.
 */
#include "engine/Clock.hpp"

#include <ctime>

namespace engine {

LocalDateTime SystemClock::now() const {
  std::time_t t = std::time(nullptr);
  std::tm local{};
  // A failed conversion gives the struct's defaults, midnight on 2000-01-01.
  if (!localtime_r(&t, &local)) return {};
  return {local.tm_year + 1900, local.tm_mon + 1, local.tm_mday, local.tm_hour, local.tm_min,
          local.tm_sec > 59 ? 59 : local.tm_sec};  // a leap second shows as :59
}

}  // namespace engine
