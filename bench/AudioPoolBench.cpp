// Pooled voices: 1,000 plays and returns per iteration once the pool is warm. The
// "allocs/play" counter must read 0. Heap allocations are counted by the replacement
// operator new of this benchmark binary, reached through bench_support::allocationCount.
#include <benchmark/benchmark.h>

#include <array>
#include <cstddef>
#include <memory>
#include <string_view>

#include "audio/SoundConst.hpp"
#include "audio/SoundManager.hpp"
#include "core/EventManager.hpp"
#include "core/GameTypes.hpp"
#include "engine/Audio.hpp"
#include "engine/Reflection.hpp"
#include "engine/World.hpp"

namespace bench_support {
// Defined next to the binary's replacement operator new; absent, the counter reads -1.
std::size_t allocationCount() noexcept __attribute__((weak));
}  // namespace bench_support

namespace {

using namespace ns_Brindle;

constexpr int kPlaysPerIteration = 1000;
constexpr float kFrame = 1.0f / 64.0f;

double allocationsNow() {
  return bench_support::allocationCount ? static_cast<double>(bench_support::allocationCount()) : -1.0;
}

engine::WorldConfig benchConfig() {
  static engine::TypeRegistry registry;
  static bool registered = false;
  if (!registered) {
    registerGameTypes(registry);
    registered = true;
  }
  engine::WorldConfig config;
  config.types = &registry;
  return config;
}

ns_Brindle::AudioData clip(std::string_view id, double length) {
  ns_Brindle::AudioData d;
  d.m_strAudioID = id;
  d.m_AudClip = std::make_shared<engine::AudioClip>(engine::AudioClip{std::string(id), length});
  return d;
}

struct Setup {
  Setup() : world(benchConfig()) {
    bus = &world.createObject("Bus").addComponent<EventManager>();
    bus->initialize();
    engine::SceneObject& voice = world.createTemplate("voice");
    voice.addComponent<engine::AudioSource>();
    voice.addComponent<PooledAudioSource>();
    sound = &world.createObject("SoundManager").addComponent<SoundManager>();
    sound->m_lstAudioData = {clip(SoundConst::AUD_CLIP_CURSOR_CLICK, 0.1), clip("AudClip_FN57Shot", 0.3),
                             clip(SoundConst::AUD_CLIP_PLAYER_CONCRETE_FOOTSTEPS, 0.8),
                             clip(SoundConst::AUD_CLIP_ITEM_PICKUP, 0.4)};
    sound->m_ManagedAudioSrcPrefab = voice.getComponent<PooledAudioSource>();
    sound->initialize();
  }
  ~Setup() {
    sound->destroy();
    bus->destroy();
  }
  engine::World world;
  EventManager* bus = nullptr;
  SoundManager* sound = nullptr;
};

// Frequent voices and their clips; four of them so the play history wraps onto equal names.
constexpr std::array<std::pair<std::string_view, std::string_view>, 4> kPlays{{
    {SoundConst::AUD_SRC_GUN_FIRE, "AudClip_FN57Shot"},
    {SoundConst::AUD_SRC_PLAYER_FOOTSTEPS, SoundConst::AUD_CLIP_PLAYER_CONCRETE_FOOTSTEPS},
    {SoundConst::AUD_SRC_CURSOR_CLICK, SoundConst::AUD_CLIP_CURSOR_CLICK},
    {SoundConst::AUD_SRC_ITEM_PICKUP, SoundConst::AUD_CLIP_ITEM_PICKUP},
}};

// Play on a named voice, then stop it by name (back to the pool).
void playAndStop(int i) {
  const auto& [voice, clipId] = kPlays[static_cast<std::size_t>(i) % kPlays.size()];
  SoundManager::PlayAudio(voice, clipId, false, 1.0f, AUDIO_SRC_TYPES::AUD_SRC_SFX);
  SoundManager::StopAudioSrcWithID(voice);
}

void BM_PlayAndStop(benchmark::State& state) {
  Setup s;
  // Warm: the engine's play history (4,096 entries) is full and every voice has been named.
  for (int i = 0; i < 5000; ++i) playAndStop(i);
  const double before = allocationsNow();
  for (auto _ : state)
    for (int i = 0; i < kPlaysPerIteration; ++i) playAndStop(i);
  const double after = allocationsNow();
  const double plays = static_cast<double>(state.iterations()) * kPlaysPerIteration;
  state.counters["allocs/play"] = before < 0 ? -1.0 : (after - before) / plays;
  state.SetItemsProcessed(state.iterations() * kPlaysPerIteration);
}

// Voices end by themselves: play four at once, step frames until all are back.
void BM_PlayUntilClipEnds(benchmark::State& state) {
  Setup s;
  auto round = [&] {
    for (int i = 0; i < 4; ++i) {
      const auto& [voice, clipId] = kPlays[static_cast<std::size_t>(i)];
      SoundManager::PlayAudio(voice, clipId, false, 1.0f, AUDIO_SRC_TYPES::AUD_SRC_SFX);
    }
    while (s.sound->AudioSrcPool()->activeCount() > 0) s.world.step(kFrame);
  };
  for (int i = 0; i < 1100; ++i) round();
  const double before = allocationsNow();
  int rounds = 0;
  for (auto _ : state) {
    for (int i = 0; i < kPlaysPerIteration / 4; ++i) round();
    rounds += kPlaysPerIteration / 4;
  }
  const double after = allocationsNow();
  state.counters["allocs/play"] = before < 0 ? -1.0 : (after - before) / (rounds * 4.0);
  state.SetItemsProcessed(static_cast<std::int64_t>(rounds) * 4);
}

}  // namespace

BENCHMARK(BM_PlayAndStop)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_PlayUntilClipEnds)->Unit(benchmark::kMillisecond);
