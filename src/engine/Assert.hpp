#pragma once
// Contracts broken by code, never by data: bad data keeps its error lines and never asserts.
//   VELDRUN_ASSERT(!stepping_, "World::step called from inside its own step");
// A debug or sanitizer build stops at the broken contract; a release build logs it (to the
// running world's log, else standard error) and goes on.
#include <string_view>

namespace engine {

[[noreturn]] void assertAbort(std::string_view condition, std::string_view message, const char* file, int line);
void assertLog(std::string_view condition, std::string_view message, const char* file, int line);

}  // namespace engine

#if defined(VELDRUN_ASSERTS_FATAL)
#define VELDRUN_ASSERT(cond, msg) \
  ((cond) ? static_cast<void>(0) : ::engine::assertAbort(#cond, (msg), __FILE__, __LINE__))
#else
#define VELDRUN_ASSERT(cond, msg) \
  ((cond) ? static_cast<void>(0) : ::engine::assertLog(#cond, (msg), __FILE__, __LINE__))
#endif
