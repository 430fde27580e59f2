#include "engine/Audio.hpp"

#include <algorithm>
#include <cmath>
#include <map>

#include "engine/DataReader.hpp"

namespace engine {

namespace {

using ClipMap = std::map<std::string, std::shared_ptr<AudioClip>, std::less<>>;

// Returns the number of errors; a missing file is one.
int readCatalogue(World& world, const std::filesystem::path& file, ClipMap& out) {
  LoadContext ctx(world, file.string());
  DataReader r(ctx);
  Json doc;
  if (!readJsonFile(file, doc, ctx)) return ctx.errorCount();
  if (!r.expectObject(doc, "")) return ctx.errorCount();
  r.checkKeys(doc, {"clips"}, "");
  const Json* list = jsonFind(doc, "clips");
  if (!list || !list->is_array()) {
    r.error("clips", "expected an array of clips");
    return ctx.errorCount();
  }
  for (std::size_t i = 0; i < list->size(); ++i) {
    const Json& spec = (*list)[i];
    std::string p = jsonPathJoin("clips", i);
    if (!r.expectObject(spec, p)) continue;
    r.checkKeys(spec, {"id", "length"}, p);
    std::string id;
    if (!r.reqName(spec, "id", id, p)) continue;
    if (!jsonFind(spec, "length")) {
      r.error(jsonPathJoin(p, "length"), "missing");
      continue;
    }
    float length = 0;
    if (!r.optFloat(spec, "length", length, p)) continue;
    if (length < 0) {
      r.error(jsonPathJoin(p, "length"), "must not be negative");
      continue;
    }
    if (out.count(id)) {
      r.error(jsonPathJoin(p, "id"), "duplicate clip \"" + id + "\"");
      continue;
    }
    out.emplace(id, std::make_shared<AudioClip>(AudioClip{id, length}));
  }
  return ctx.errorCount();
}

}  // namespace

int loadAudioCatalogue(World& world, const std::filesystem::path& file) {
  ClipMap clips;
  int errors = readCatalogue(world, file, clips);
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
      state->read = true;
      std::filesystem::path file = w->dataRoot() / "audio.json";
      std::error_code ec;
      if (!w->dataRoot().empty() && std::filesystem::is_regular_file(file, ec)) readCatalogue(*w, file, state->clips);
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
  if (loop_ && length > 0)
    time_ = std::fmod(time_, length);
  else
    playing_ = false;
}

// ---- system ---------------------------------------------------------------------------

AudioSystem::AudioSystem(World& world) : world_(world) {}

void AudioSystem::add(AudioSource& source) {
  auto at = std::lower_bound(sources_.begin(), sources_.end(), &source, [](const AudioSource* a, const AudioSource* b) {
    return a->creationSequence() < b->creationSequence();
  });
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

const AudioSystem::Play& AudioSystem::historyAt(std::size_t index) const noexcept {
  return ring_[(head_ + index) % ring_.size()];
}

std::vector<AudioSystem::Play> AudioSystem::plays() const {
  std::vector<Play> out;
  out.reserve(count_);
  for (std::size_t i = 0; i < count_; ++i) out.push_back(historyAt(i));
  return out;
}

void AudioSystem::clearHistory() noexcept {
  ring_.clear();
  head_ = 0;
  count_ = 0;
}

}  // namespace engine
