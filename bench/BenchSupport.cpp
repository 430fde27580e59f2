// The benchmark binary's allocation count: every form of operator new is replaced, and malloc,
// calloc and realloc are interposed so that allocations made inside the C libraries (collision,
// navigation, the preferences database) are counted as well. Each allocation counts once: the
// replaced operator new goes straight to the C library's allocator, not through malloc.
// Below it, the game set-up the game benchmarks share.
#include "BenchSupport.hpp"

#include <atomic>
#include <cstdlib>
#include <new>

#include "audio/SoundManager.hpp"
#include "core/GameManager.hpp"
#include "core/GameStateMachine.hpp"
#include "core/GameTypes.hpp"
#include "engine/Log.hpp"
#include "engine/Reflection.hpp"
#include "engine/Text.hpp"
#include "engine/VrInput.hpp"
#include "engine/World.hpp"

#ifndef VELDRUN_DATA_DIR
// Fallback when the build sets no path; being relative, it is looked up from the working
// directory.
#define VELDRUN_DATA_DIR "data"
#endif

extern "C" {
// The C library's own entry points. The replacements below must call these, since calling malloc
// from malloc would recurse without end.
void* __libc_malloc(std::size_t size);
void* __libc_calloc(std::size_t count, std::size_t size);
void* __libc_realloc(void* p, std::size_t size);
void* __libc_memalign(std::size_t alignment, std::size_t size);
void __libc_free(void* p);
}

namespace {
// Counts allocations and is never lowered by a free, so the difference of two readings is the
// number made between them. Relaxed order is enough because no other data is published through it.
std::atomic<std::size_t> g_allocations{0};

inline void counted() noexcept { g_allocations.fetch_add(1, std::memory_order_relaxed); }

// A request for 0 bytes becomes 1, since operator new must return a non-null pointer on success
// while malloc(0) may return null.
void* allocate(std::size_t size) {
  counted();
  if (void* p = __libc_malloc(size ? size : 1)) return p;
  throw std::bad_alloc();
}

// Over-aligned types come here; the same rule for 0 bytes applies, and the block can be released
// with __libc_free like the others.
void* allocateAligned(std::size_t size, std::align_val_t alignment) {
  counted();
  if (void* p = __libc_memalign(static_cast<std::size_t>(alignment), size ? size : 1)) return p;
  throw std::bad_alloc();
}
}  // namespace

namespace bench_support {
std::size_t allocationCount() noexcept { return g_allocations.load(std::memory_order_relaxed); }
}  // namespace bench_support

extern "C" {
void* malloc(std::size_t size) {
  counted();
  return __libc_malloc(size);
}
void* calloc(std::size_t count, std::size_t size) {
  counted();
  return __libc_calloc(count, size);
}
// Counts one for each call, even when the block is resized in place.
void* realloc(void* p, std::size_t size) {
  counted();
  return __libc_realloc(p, size);
}
}

// GCC pairs the inlined replacement new with free() at call sites and warns wrongly.
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"

void* operator new(std::size_t size) { return allocate(size); }
void* operator new[](std::size_t size) { return allocate(size); }
// The nothrow forms reuse the throwing helper and turn its bad_alloc into null; the attempt has
// been counted by then.
void* operator new(std::size_t size, const std::nothrow_t&) noexcept {
  try {
    return allocate(size);
  } catch (...) {
    return nullptr;
  }
}
void* operator new[](std::size_t size, const std::nothrow_t&) noexcept {
  try {
    return allocate(size);
  } catch (...) {
    return nullptr;
  }
}
void* operator new(std::size_t size, std::align_val_t a) { return allocateAligned(size, a); }
void* operator new[](std::size_t size, std::align_val_t a) { return allocateAligned(size, a); }
void* operator new(std::size_t size, std::align_val_t a, const std::nothrow_t&) noexcept {
  try {
    return allocateAligned(size, a);
  } catch (...) {
    return nullptr;
  }
}
void* operator new[](std::size_t size, std::align_val_t a, const std::nothrow_t&) noexcept {
  try {
    return allocateAligned(size, a);
  } catch (...) {
    return nullptr;
  }
}

// Every form of delete ends in __libc_free, because each form of new above takes its block from
// the C library's allocator. Size and alignment arguments are not needed for that.
void operator delete(void* p) noexcept { __libc_free(p); }
void operator delete[](void* p) noexcept { __libc_free(p); }
void operator delete(void* p, std::size_t) noexcept { __libc_free(p); }
void operator delete[](void* p, std::size_t) noexcept { __libc_free(p); }
void operator delete(void* p, const std::nothrow_t&) noexcept { __libc_free(p); }
void operator delete[](void* p, const std::nothrow_t&) noexcept { __libc_free(p); }
void operator delete(void* p, std::align_val_t) noexcept { __libc_free(p); }
void operator delete[](void* p, std::align_val_t) noexcept { __libc_free(p); }
void operator delete(void* p, std::size_t, std::align_val_t) noexcept { __libc_free(p); }
void operator delete[](void* p, std::size_t, std::align_val_t) noexcept { __libc_free(p); }
void operator delete(void* p, std::align_val_t, const std::nothrow_t&) noexcept { __libc_free(p); }
void operator delete[](void* p, std::align_val_t, const std::nothrow_t&) noexcept { __libc_free(p); }

// ---- the shipped game ----

namespace bench_support {

std::unique_ptr<engine::World> newGameInLevel1(float frame) {
  using namespace ns_Brindle;
  registerGameTypes(engine::TypeRegistry::global());
  engine::WorldConfig config;
  config.dataRoot = VELDRUN_DATA_DIR;
  config.log = std::make_shared<engine::LogFanout>();  // quiet
  auto world = std::make_unique<engine::World>(config);
  world->start("Init");
  // The cast to a reference throws std::bad_cast if the world's input is not the fake one, so a
  // wrong set-up stops here.
  dynamic_cast<engine::vr::FakeVrInput&>(world->vrInput()).mount();
  auto inState = [](const char* name) { return engine::equalsIgnoreCase(GameStateMachine::GetCurrentState(), name); };
  // With a frame of 1/72 s, 72 * 10 = 720 frames allow ten seconds to reach Home; the later wait
  // for Level1 allows sixty.
  world->runUntil([&] { return inState("Home_000"); }, 72 * 10, frame);
  world->runFor(1.0, frame);
  GameManager::OnNewGameSelected();
  world->runUntil([&] { return inState("Level1_100"); }, 72 * 60, frame);
  return world;
}

void warmAudioHistory() {
  using namespace ns_Brindle;
  // 4,200 plays exceed the 4,096 entries of the history, so each entry is written at least once.
  // The name has 32 characters, too long for the 15 that libstdc++ keeps inside a string, so the
  // text takes heap room now.
  for (int i = 0; i < 4200; ++i) {
    SoundManager::PlayAudio("BenchWarmVoiceWithAVeryLongName_", "AudClip_PistolShot", false, 1.0f,
                            AUDIO_SRC_TYPES::AUD_SRC_SFX);
    // Stopping after each play hands the voice back, so the loop does not pile up playing voices.
    SoundManager::StopAudioSrcWithID("BenchWarmVoiceWithAVeryLongName_");
  }
}

}  // namespace bench_support
