/*
 * Builds one line of text for a broken contract and either prints it and ends the process or logs
 * it and returns, the two outcomes between which VELDRUN_ASSERT chooses at compile time.
 */
#include "engine/Assert.hpp"

#include <cstdio>
#include <cstdlib>
#include <string>

#include "engine/World.hpp"

namespace engine {

namespace {

std::string describe(std::string_view condition, std::string_view message, const char* file, int line) {
  std::string text = "contract broken: ";
  text += message;
  text += " (";
  text += condition;
  text += ") at ";
  text += file;
  text += ':';
  text += std::to_string(line);
  return text;
}

}  // namespace

void assertAbort(std::string_view condition, std::string_view message, const char* file, int line) {
  const std::string text = describe(condition, message, file, line);
  std::fprintf(stderr, "%s\n", text.c_str());
  // std::abort need not flush open streams, so the line is pushed out first.
  std::fflush(stderr);
  std::abort();
}

void assertLog(std::string_view condition, std::string_view message, const char* file, int line) {
  const std::string text = describe(condition, message, file, line);
  if (World* world = World::current())
    world->logError(text);
  else
    std::fprintf(stderr, "%s\n", text.c_str());
}

}  // namespace engine
