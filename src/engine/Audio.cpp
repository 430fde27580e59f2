/*
 * Simulates playback by advancing a timer for each playing source. Clips come from a JSON
 * catalogue, either added to the world's assets at once or looked up by name through a loader that
 * reads the file on the first request. An enabled source registers with the world's AudioSystem,
 * whose audio phase advances it until the clip length is reached; disabling it stops the sound and
 * unregisters it. A play that starts is also copied into a bounded ring, so the history does not
 * depend on the source staying alive.
 */
#include "engine/Audio.hpp"

#include <algorithm>
#include <cmath>
#include <map>

#include "engine/DataReader.hpp"

namespace engine {

namespace {

using ClipMap = std::map<std::string, std::shared_ptr<AudioClip>, std::less<>>;

// Returns the number of errors; a missing file is one unless `optional`.
int readClips(World& world, const std::filesystem::path& file, ClipMap& out, bool optional) {
  const CatalogueShape shape{"clips", "expected an array of clips", true, optional};
  return readCatalogue(world, file, shape, [&](DataReader& r, const Json& entry, const std::string& p) {
    if (!r.expectObject(entry, p)) return;
    r.checkKeys(entry, {"id", "length"}, p);
    std::string id;
    if (!r.reqName(entry, "id", id, p)) return;
    if (!jsonFind(entry, "length")) {
      r.error(jsonPathJoin(p, "length"), "missing");
      return;
    }
    float length = 0;
    if (!r.optFloat(entry, "length", length, p)) return;
    if (length < 0) {
      r.error(jsonPathJoin(p, "length"), "must not be negative");
      return;
    }
    if (out.count(id)) {
      r.error(jsonPathJoin(p, "id"), "duplicate clip \"" + id + "\"");
      return;
    }
    out.emplace(id, std::make_shared<AudioClip>(AudioClip{id, length}));
  });
}

}  // namespace

// Clips that were read are added even when other entries had errors, so a nonzero result can still
// leave the assets changed.
int loadAudioCatalogue(World& world, const std::filesystem::path& file) {
  ClipMap clips;
  int errors = readClips(world, file, clips, false);
  for (auto& [id, clip] : clips) world.assets().add<AudioClip>(id, clip);
  return errors;
}

void installAudioClipLoader(World& world) {
  World* w = &world;
  struct State {
    bool read = false;
    ClipMap clips;
  };
  auto state = std::make_shared<State>();
  world.assets().setLoader<AudioClip>([w, state](std::string_view name) -> std::shared_ptr<AudioClip> {
    if (!state->read) {
      // Set before the read and whatever its outcome: a missing or faulty file, or an empty data
      // root, is not tried again.
      state->read = true;
      if (!w->dataRoot().empty()) readClips(*w, w->dataRoot() / "audio.json", state->clips, true);
    }
    auto it = state->clips.find(name);
    return it == state->clips.end() ? nullptr : it->second;
  });
}

// ---- source ---------------------------------------------------------------------------

void AudioSource::play() {
  if (!clip_ || !isActiveAndEnabled()) return;
  playing_ = true;
  time_ = 0;
  startFrame_ = world().time().frameCount();
  world().service<AudioSystem>().record(*this);
}

void AudioSource::onEnabled() {
  world().service<AudioSystem>().add(*this);
  if (playOnEnable_) play();
}

void AudioSource::onDisabled() {
  playing_ = false;
  if (auto* system = world().findService<AudioSystem>()) system->remove(*this);
}

void AudioSource::advance(double unscaledDelta, std::uint64_t frame) noexcept {
  if (!playing_ || frame == startFrame_) return;  // a sound started this frame plays from the next audio phase
  time_ += unscaledDelta;
  const double length = clip_ ? clip_->lengthSeconds : 0;
  if (time_ < length) return;
  // A long frame keeps its overshoot: a 0.25 s loop at 0.6 s goes on from 0.1 s. A looping source
  // with a zero-length clip or none ends instead, as fmod by zero would give NaN.
  if (loop_ && length > 0)
    time_ = std::fmod(time_, length);
  else
    playing_ = false;
}

// ---- system ---------------------------------------------------------------------------

AudioSystem::AudioSystem(World& world) : world_(world) {}

void AudioSystem::add(AudioSource& source) {
  // Sources may be enabled in any order; inserting at this position keeps the list sorted, which
  // the search itself relies on.
  auto at = std::lower_bound(sources_.begin(), sources_.end(), &source, [](const AudioSource* a, const AudioSource* b) {
    return a->creationSequence() < b->creationSequence();
  });
  // Adding a listed source again changes nothing, so it is advanced once a phase.
  if (at != sources_.end() && *at == &source) return;
  sources_.insert(at, &source);
}

void AudioSystem::remove(AudioSource& source) noexcept {
  auto it = std::find(sources_.begin(), sources_.end(), &source);
  if (it != sources_.end()) sources_.erase(it);
}

void AudioSystem::step(Phase phase) {
  if (phase != Phase::Audio) return;
  const double delta = world_.time().unscaledDeltaTime();
  const std::uint64_t frame = world_.time().frameCount();
  for (AudioSource* s : sources_) s->advance(delta, frame);
}

std::vector<const AudioSource*> AudioSystem::playing() const {
  std::vector<const AudioSource*> out;
  for (const AudioSource* s : sources_)
    if (s->isPlaying()) out.push_back(s);
  return out;
}

void AudioSystem::record(const AudioSource& source) {
  // Counts on past the ring's limit, and clearHistory() leaves it alone.
  ++total_;
  Play* slot;
  if (ring_.size() < kHistoryLimit) {
    slot = &ring_.emplace_back();
    ++count_;
  } else {
    // Full: overwrite the oldest; its strings keep their capacity.
    slot = &ring_[head_];
    head_ = (head_ + 1) % kHistoryLimit;
  }
  slot->frame = world_.time().frameCount();
  slot->objectName.assign(source.object().name());
  if (source.clip())
    slot->clip.assign(source.clip()->name);
  else
    slot->clip.clear();
  slot->loop = source.loop();
  slot->volume = source.volume();
  slot->mute = source.mute();
}

// The index must be below historySize(). After 4098 plays head_ is 2, so index 0 reads slot 2 and
// index 4095 wraps round to slot 1, the newest.
const AudioSystem::Play& AudioSystem::historyAt(std::size_t index) const noexcept {
  return ring_[(head_ + index) % ring_.size()];
}

std::vector<AudioSystem::Play> AudioSystem::plays() const {
  std::vector<Play> out;
  out.reserve(count_);
  for (std::size_t i = 0; i < count_; ++i) out.push_back(historyAt(i));
  return out;
}

// head_ must return to 0 with the emptied ring: while it refills, the oldest entry is in slot 0.
void AudioSystem::clearHistory() noexcept {
  ring_.clear();
  head_ = 0;
  count_ = 0;
}

}  // namespace engine
