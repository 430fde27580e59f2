#pragma once
// Audio as state (no sound output): clips with lengths from data/audio.json, sources that play
// them, and a system that ends non-looping sounds in unscaled time and keeps a history of plays.
// Holds: AudioClip, AudioSource, AudioSystem.
#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "engine/Object.hpp"
#include "engine/World.hpp"

namespace engine {

struct AudioClip {
  std::string name;
  double lengthSeconds = 0;
};
using AudioClipPtr = std::shared_ptr<const AudioClip>;

// Adds every clip of a catalogue to the world's assets:
//   {"clips": [{"id": "GunFire", "length": 0.25}]}   (length in seconds)
// Returns the number of errors (each logged with the file and path).
int loadAudioCatalogue(World& world, const std::filesystem::path& file);
// Clips named by scene data come from "<dataRoot>/audio.json", read on first use.
void installAudioClipLoader(World& world);

class AudioSource final : public Component {
public:
  AudioSource() = default;
  // Settings are copied; the clone is not playing.
  AudioSource(const AudioSource& other)
      : Component(other),
        clip_(other.clip_),
        loop_(other.loop_),
        volume_(other.volume_),
        mute_(other.mute_),
        playOnEnable_(other.playOnEnable_) {}

  const AudioClipPtr& clip() const noexcept { return clip_; }
  void setClip(AudioClipPtr clip) { clip_ = std::move(clip); }
  bool loop() const noexcept { return loop_; }
  void setLoop(bool value) noexcept { loop_ = value; }
  float volume() const noexcept { return clamp01(volume_); }
  void setVolume(float value) noexcept { volume_ = clamp01(value); }
  bool mute() const noexcept { return mute_; }
  void setMute(bool value) noexcept { mute_ = value; }
  bool playOnEnable() const noexcept { return playOnEnable_; }
  void setPlayOnEnable(bool value) noexcept { playOnEnable_ = value; }

  // From the start; replaces what was playing. Does nothing without a clip or while the
  // source is not active and enabled. Playback advances from the next audio phase on.
  void play();
  void stop() noexcept { playing_ = false; }
  // A non-looping sound ends once its clip length has played. Volume 0 still plays.
  bool isPlaying() const noexcept { return playing_; }
  double playbackTime() const noexcept { return time_; }

  void onEnabled() override;
  void onDisabled() override;  // stops the sound

private:
  friend class AudioSystem;
  friend void registerPresentationTypes(TypeRegistry&);
  void advance(double unscaledDelta, std::uint64_t frame) noexcept;

  AudioClipPtr clip_;
  bool loop_ = false;
  float volume_ = 1;
  bool mute_ = false;
  bool playOnEnable_ = false;
  bool playing_ = false;
  double time_ = 0;
  std::uint64_t startFrame_ = 0;
};

class AudioSystem final : public WorldService {
public:
  struct Play {
    std::uint64_t frame = 0;
    std::string objectName;
    std::string clip;
    bool loop = false;
    float volume = 1;
    bool mute = false;
  };
  static constexpr std::size_t kHistoryLimit = 4096;

  explicit AudioSystem(World& world);
  void step(Phase phase) override;

  void add(AudioSource& source);
  void remove(AudioSource& source) noexcept;
  // Sources playing now, in creation order.
  std::vector<const AudioSource*> playing() const;

  // The last plays (at most kHistoryLimit), oldest first.
  std::size_t historySize() const noexcept { return count_; }
  const Play& historyAt(std::size_t index) const noexcept;
  std::vector<Play> plays() const;
  const Play* lastPlay() const noexcept { return count_ ? &historyAt(count_ - 1) : nullptr; }
  std::uint64_t totalPlays() const noexcept { return total_; }
  void clearHistory() noexcept;

private:
  friend class AudioSource;
  void record(const AudioSource& source);

  World& world_;
  std::vector<AudioSource*> sources_;  // active and enabled, creation order
  std::vector<Play> ring_;             // grows to the limit, then reused
  std::size_t head_ = 0;               // oldest entry once full
  std::size_t count_ = 0;
  std::uint64_t total_ = 0;
};

}  // namespace engine
