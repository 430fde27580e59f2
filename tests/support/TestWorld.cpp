/*
 * Gives tests access to what a world holds: its fake services, its captured log and the audio list
 * of a sound manager. The fake accessors share one checked downcast and return references to the
 * world's own objects, so changes made through them act on that world. The log helpers read the
 * world's capture and tolerate its absence.
 */
#include "support/TestWorld.hpp"

#include "engine/Clock.hpp"

#include <fstream>
#include <memory>
#include <mutex>
#include <sstream>
#include <stdexcept>

#include "audio/SoundManager.hpp"
#include "core/GameTypes.hpp"
#include "engine/Reflection.hpp"

namespace testing_support {

void registerAllTypes() {
  static std::once_flag once;
  // Concurrent callers wait here until registration finishes; if it throws, the next call tries
  // again.
  std::call_once(once, [] { ns_Brindle::registerGameTypes(engine::TypeRegistry::global()); });
}

namespace {
template <class Fake, class Service>
Fake& fakeOf(Service& service, const char* what) {
  // The pointer form of the cast yields null on a mismatch, so the error can name the service.
  if (auto* fake = dynamic_cast<Fake*>(&service)) return *fake;
  throw std::logic_error(std::string("the world's ") + what + " is not the default fake");
}
}  // namespace

engine::vr::FakeVrInput& fakeVrInput(engine::World& world) {
  return fakeOf<engine::vr::FakeVrInput>(world.vrInput(), "VR input");
}
engine::FakeClock& fakeClock(engine::World& world) {
  return fakeOf<engine::FakeClock>(world.clock(), "local clock");
}
engine::ScriptedRandom& scriptedRandom(engine::World& world) {
  return fakeOf<engine::ScriptedRandom>(world.random(), "random source");
}

bool logHas(engine::World& world, std::string_view fragment) { return logCount(world, fragment) > 0; }

std::size_t logCount(engine::World& world, std::string_view fragment) {
  auto* capture = world.logCapture();
  // Without a capture the count is 0, so logHas returns false.
  return capture ? capture->countContaining(fragment) : 0;
}

std::string logDump(engine::World& world) {
  std::string out;
  if (auto* capture = world.logCapture())
    for (const auto& line : capture->lines()) {
      // Every level other than Error is marked "I ".
      out += line.level == engine::LogLevel::Error ? "E " : "I ";
      out += line.text;
      out += '\n';
    }
  return out;
}

std::string readFile(const std::filesystem::path& file) {
  std::ifstream in(file, std::ios::binary);
  std::stringstream text;
  // A failed open inserts nothing and only sets stream state, leaving the string empty.
  text << in.rdbuf();
  return text.str();
}

void addClips(ns_Brindle::SoundManager& sound, std::initializer_list<const char*> ids, double seconds) {
  for (const char* id : ids) {
    ns_Brindle::AudioData data;
    data.m_strAudioID = id;
    data.m_AudClip = std::make_shared<engine::AudioClip>(engine::AudioClip{id, seconds});
    // Appends without checking for duplicates, so repeating an id adds a second entry with its own
    // clip.
    sound.m_lstAudioData.push_back(data);
  }
}

}  // namespace testing_support
