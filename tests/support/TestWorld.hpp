#pragma once
// Shared helpers for tests: a world with the game's types registered and a captured log.
#include <filesystem>
#include <initializer_list>
#include <string>
#include <string_view>

#include "engine/Clock.hpp"
#include "engine/Log.hpp"
#include "engine/Platform.hpp"
#include "engine/Random.hpp"
#include "engine/VrInput.hpp"
#include "engine/World.hpp"

namespace ns_Brindle {
class SoundManager;
}

namespace testing_support {

// Registers engine and game types into the global registry once per process.
void registerAllTypes();

constexpr float kFrame = 1.0f / 64.0f;

// True when some captured line contains `fragment`.
bool logHas(engine::World& world, std::string_view fragment);
// Number of captured lines containing `fragment`.
std::size_t logCount(engine::World& world, std::string_view fragment);
// Every captured line, one per row (for failure messages).
std::string logDump(engine::World& world);

// The fake a world made for itself because its config injected none (tests that build a plain
// `engine::World`). Tests that set the config keep their own handle to the fake instead.
engine::vr::FakeVrInput& fakeVrInput(engine::World& world);
engine::FakeClock& fakeClock(engine::World& world);
engine::ScriptedRandom& scriptedRandom(engine::World& world);

// The whole file as text ("" when it cannot be read).
std::string readFile(const std::filesystem::path& file);

// Puts a clip of `seconds` under each id into the sound manager's audio list.
void addClips(ns_Brindle::SoundManager& sound, std::initializer_list<const char*> ids, double seconds);

}  // namespace testing_support
