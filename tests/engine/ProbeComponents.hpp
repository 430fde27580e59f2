/*
 * Records component lifecycle callbacks as text such as "one:destroyed", so a test can compare a
 * whole sequence with one vector. Probes have no link to the running test; they write through the
 * global `g_events`, which the `ProbeTest` fixture points at its own list for the length of one
 * test.
 */
#pragma once
// A component that writes its callbacks to a list, shared by the engine's object-model tests.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/Registration.hpp"
#include "engine/World.hpp"

namespace engine_test {

// Null outside a `ProbeTest` test; `note` then drops the event.
inline std::vector<std::string>* g_events = nullptr;

struct Probe : engine::Component {
  std::string tag = "p";
  int m_iValue = 0;
  engine::Ref<engine::SceneObject> m_goOther;
  engine::Ref<engine::Component> m_selfComp;
  void note(const char* what) {
    if (g_events) g_events->push_back(tag + ":" + what);
  }
  void onCreated() override { note("created"); }
  void onEnabled() override { note("enabled"); }
  void onUpdate() override { note("update"); }
  void onDisabled() override { note("disabled"); }
  void onDestroyed() override { note("destroyed"); }
};

inline void registerProbeTypes() {
  // The registry is global and `SetUp` runs before every test, so the guard keeps "test.Probe"
  // from being registered again.
  static bool done = false;
  if (done) return;
  done = true;
  auto& r = engine::TypeRegistry::global();
  engine::registerType<Probe>(r, "test.Probe")
      .field("m_iValue", &Probe::m_iValue)
      .field("m_goOther", &Probe::m_goOther)
      .field("tag", &Probe::tag);
}

// Probes' callbacks land in `events`.
class ProbeTest : public ::testing::Test {
protected:
  void SetUp() override {
    registerProbeTypes();
    g_events = &events;
  }
  // The fixture object, and `events` with it, is destroyed after this, so the global must not keep
  // its address.
  void TearDown() override { g_events = nullptr; }
  std::vector<std::string> events;
};

}  // namespace engine_test
