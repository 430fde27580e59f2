#pragma once
// A world with an event bus and a sound manager whose catalogue and voice template are built
// in code. Clip lengths are multiples of the 1/64 s test frame so clip ends fall on frames.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "audio/SoundManager.hpp"
#include "core/EventManager.hpp"
#include "engine/Audio.hpp"
#include "engine/World.hpp"
#include "support/TestWorld.hpp"

namespace audio_test {

inline ns_Brindle::AudioData clipData(std::string id, double length) {
  ns_Brindle::AudioData d;
  d.m_strAudioID = id;
  d.m_AudClip = std::make_shared<engine::AudioClip>(engine::AudioClip{std::move(id), length});
  return d;
}

class AudioTest : public ::testing::Test {
protected:
  void SetUp() override {
    testing_support::registerAllTypes();
    root = &world.createObject("Root");
    bus = &world.createObject("Bus", root).addComponent<ns_Brindle::EventManager>();
    bus->initialize();
  }

  // 8 frames, 16 frames, a looping one and the alert/ambient clips.
  void makeSoundManager(bool sfxOn = true, bool musicOn = true) {
    engine::SceneObject& voice = world.createTemplate("voice");
    voice.addComponent<engine::AudioSource>();
    voice.addComponent<ns_Brindle::PooledAudioSource>();
    soundObject = &world.createObject("SoundManager", root);
    sound = &soundObject->addComponent<ns_Brindle::SoundManager>();
    sound->m_bSFXOn = sfxOn;
    sound->m_bIsMusicOn = musicOn;
    sound->m_lstAudioData = {clipData("Short", 0.125),      clipData("Medium", 0.25),
                             clipData("Loop", 0.125),       clipData("AudClip_AlertAmbient", 20),
                             clipData("AmbientAudio", 30)};
    sound->m_ManagedAudioSrcPrefab = voice.getComponent<ns_Brindle::PooledAudioSource>();
    sound->initialize();
  }

  ns_Brindle::PooledAudioSource* voice(std::string_view name) { return sound->getCurrentlyPlayingAudSrc(name); }
  void steps(int n) { world.stepFrames(n, testing_support::kFrame); }
  std::string log() { return testing_support::logDump(world); }

  engine::World world;
  engine::SceneObject* root = nullptr;
  ns_Brindle::EventManager* bus = nullptr;
  engine::SceneObject* soundObject = nullptr;
  ns_Brindle::SoundManager* sound = nullptr;
};

}  // namespace audio_test
