// The window through SDL: draws the live view into an image each frame, shows it, and turns
// keyboard and mouse events into the session's input lines.
#define SDL_MAIN_HANDLED
#include <SDL.h>

#include <chrono>
#include <cstdio>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <thread>

#include "app/TraceRecorder.hpp"
#include "app/Window.hpp"
#include "app/WindowInput.hpp"
#include "engine/VrInput.hpp"
#include "engine/World.hpp"
#include "tools/TracePicture.hpp"

namespace app {

namespace {

constexpr double kRadToDeg = 57.29577951308232;
constexpr int kNotesHeight = 80;
// The start-up script is not paced, so drawing each of its frames would mainly slow it down.
constexpr int kPrefaceDrawEvery = 8;  // frames of the start-up script between two pictures

// Yaw and pitch (up positive) of where a rotation looks, as "aim" and "look" take them.
void yawPitch(engine::Quat q, double& yaw, double& pitch) {
  // Forward is +z, so yaw 0 looks along +z and +x is yaw 90. The clamp keeps a y that rounding
  // pushed just past 1 from making asin return NaN.
  const engine::Vec3 f = q * engine::Vec3{0, 0, 1};
  yaw = std::atan2(f.x, f.z) * kRadToDeg;
  pitch = std::asin(std::clamp(f.y, -1.0f, 1.0f)) * kRadToDeg;
}

// Leaves `key` unset when it returns false, so callers must test the result before reading it.
bool mapKey(SDL_Keycode code, WindowKey& key) {
  switch (code) {
    case SDLK_w: key = WindowKey::W; return true;
    case SDLK_a: key = WindowKey::A; return true;
    case SDLK_s: key = WindowKey::S; return true;
    case SDLK_d: key = WindowKey::D; return true;
    case SDLK_UP: key = WindowKey::Up; return true;
    case SDLK_DOWN: key = WindowKey::Down; return true;
    case SDLK_LEFT: key = WindowKey::Left; return true;
    case SDLK_RIGHT: key = WindowKey::Right; return true;
    case SDLK_e: key = WindowKey::E; return true;
    case SDLK_ESCAPE: key = WindowKey::Escape; return true;
    case SDLK_h: key = WindowKey::H; return true;
    case SDLK_l: key = WindowKey::L; return true;
    default: return false;
  }
}

// One window for one run. open() must succeed first; then attach() ties it to the world, drive()
// feeds lines to the runner, and afterFrame() comes back for each frame to sample, read events,
// draw and wait. The two halves meet in input_ and closed_: poll() fills them and the loop in
// drive() reads them. detach() lets go of the world.
class SdlWindow final : public LiveSession {
public:
  SdlWindow(const WindowOptions& options, const InputScript* prelude)
      : options_(options), prelude_(prelude), canvas_(tools::PictureLayout{720, 440}, kNotesHeight) {
    notes_ = windowKeyMap();
  }

  ~SdlWindow() override {
    // Goes from the texture back to the window because destroying a renderer also frees its
    // textures. The checks cover an open() that stopped halfway.
    if (texture_) SDL_DestroyTexture(texture_);
    if (renderer_) SDL_DestroyRenderer(renderer_);
    if (window_) SDL_DestroyWindow(window_);
    // The video subsystem stays up until the process ends: shutting it down unloads the display
    // libraries, whose process-long caches then read as leaks to the leak checker.
  }

  bool open(std::string& error) {
    const char* x11 = std::getenv("DISPLAY");
    const char* wayland = std::getenv("WAYLAND_DISPLAY");
    // An empty variable counts as not set. Testing here gives a clear message before SDL is asked
    // for anything.
    if ((!x11 || !*x11) && (!wayland || !*wayland)) {
      error = "window: there is no display (DISPLAY is not set); play, picture and replay need none";
      return false;
    }
    if (!canvas_.ok(error)) return false;
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
      error = std::string("window: cannot open the display: ") + SDL_GetError();
      return false;
    }
    window_ = SDL_CreateWindow("veldrun", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, canvas_.width(),
                               canvas_.height(), SDL_WINDOW_RESIZABLE);
    // Each step runs only if the one before it worked, so a null texture_ stands for a failure at
    // any of the three and one test below is enough.
    if (window_) renderer_ = SDL_CreateRenderer(window_, -1, 0);
    if (renderer_) {
      // The canvas keeps its size when the window is resized; SDL scales the picture and keeps its
      // proportions.
      SDL_RenderSetLogicalSize(renderer_, canvas_.width(), canvas_.height());
      texture_ = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STREAMING, canvas_.width(),
                                   canvas_.height());
    }
    if (!texture_) {
      error = std::string("window: cannot open a window: ") + SDL_GetError();
      return false;
    }
    if (!options_.record.empty()) {
      // An existing recording is emptied here, before the game has run a frame.
      recordFile_.open(options_.record, std::ios::binary | std::ios::trunc);
      if (!recordFile_) {
        error = "cannot write the recording " + options_.record;
        return false;
      }
      std::vector<std::string> header = {"A session played in the veldrun window, one line a frame's input.",
                                         "Replay: " + options_.replayHint};
      recording_ = std::make_unique<ScriptRecording>(recordFile_, header);
      // drive() records only the lines played by hand, so the start-up script is copied in as text
      // to make the file replay from the beginning. Both writers use the same stream, which keeps
      // the header first.
      if (!options_.scriptText.empty()) {
        recordFile_ << "# ---- the start-up script " << options_.script << " ----\n" << options_.scriptText;
        // Without this the marker comment would join the script's last line.
        if (options_.scriptText.back() != '\n') recordFile_ << '\n';
        recordFile_ << "# ---- played by hand from here ----\n";
        recordFile_.flush();
      }
    }
    if (!options_.shots.empty()) {
      std::error_code ec;
      // The error code form does not throw, and a failure here does not stop the window from
      // opening.
      std::filesystem::create_directories(options_.shots, ec);
    }
    return true;
  }

  void attach(engine::World& world, std::shared_ptr<PanelView> panels) override {
    world_ = &world;
    // The recorder fills live_, and draw() reads the same object through live_.trace().
    recorder_ = std::make_unique<TraceRecorder>(world, live_, 0, makeTraceSources(world, std::move(panels)));
  }

  void afterFrame(double loopTime) override {
    // Sampling comes first so the picture shows the frame that just ended. Events are read before
    // the draw, so an F12 found now saves this very frame, even one the start-up script would have
    // skipped. poll() runs during that script too, so the window can be closed then.
    if (recorder_) recorder_->afterFrame(loopTime);
    poll();
    ++frames_;
    if (liveMode_ || frames_ % kPrefaceDrawEvery == 0 || shotWanted_) draw(loopTime);
    if (liveMode_) pace(loopTime);
  }

  void gameLine(double loopTime, const std::string& line) override {
    if (recorder_) recorder_->event(loopTime, "game", line);
  }

  RunResult drive(ScriptRunner& runner, double maxSeconds) override {
    // Plays the start-up script, hands over to the person, then runs one generated line at a time
    // until the window closes or the runner returns false.
    runner.begin(maxSeconds, prelude_);
    if (prelude_)
      for (const ScriptLine& l : prelude_->lines())
        if (closed_ || !runner.perform(l)) return end(runner);
    // Has to follow the script, because it reads the mount, remote and angles the script left
    // behind.
    startLive();
    std::string error;
    while (!closed_) {
      const std::string text = input_.next();
      // Going through the parser makes live play take the same path as a replay of the recording.
      auto parsed = InputScript::parse(text, error);
      if (!parsed || parsed->lines().size() != 1) break;  // the input makes only lines the language has
      // Written before it runs, so the line that ends the game is in the file too.
      if (recording_) recording_->line(text);
      if (!runner.perform(parsed->lines().front())) break;
    }
    return end(runner);
  }

  void detach() override {
    // The last picture drawn is still in canvas_; the recorder goes before the world pointer it
    // was built on is given up.
    if (!options_.shots.empty()) save((std::filesystem::path(options_.shots) / "last.png").string());
    recorder_.reset();
    world_ = nullptr;
  }

private:
  RunResult end(ScriptRunner& runner) {
    // Asks the world whether it was the game that quit: only then does the recording expect a quit
    // at its end, not when the person closed the window.
    if (recording_) recording_->finish(world_ && world_->quitRequested());
    RunResult r = runner.result();
    return r;
  }

  void startLive() {
    auto& vr = world_->vrInput();
    using engine::vr::Controller;
    const Controller active = vr.activeController();
    const bool remote = active == Controller::LeftRemote || active == Controller::RightRemote;
    double aimYaw = 0, aimPitch = 0, lookYaw = 0, lookPitch = 0;
    // With no remote active the aim starts at 0, 0 and the hand is the right one; begin() then
    // queues the connect.
    if (remote) yawPitch(vr.orientation(active), aimYaw, aimPitch);
    yawPitch(vr.headRotation(), lookYaw, lookPitch);
    input_.begin(vr.isHeadsetMounted(), remote, active == Controller::LeftRemote ? WindowInput::Hand::Left : WindowInput::Hand::Right,
                 aimYaw, aimPitch, lookYaw, lookPitch);
    liveMode_ = true;
    std::fprintf(stderr, "veldrun: window: the keyboard and mouse play from here (frame %llu)\n",
                 static_cast<unsigned long long>(world_->time().frameCount()));
    base_ = std::chrono::steady_clock::now();
    // A negative value tells pace() to start its clock at the next frame, so time spent on the
    // start-up script is not counted.
    baseTime_ = -1;
  }

  void poll() {
    SDL_Event e;
    while (SDL_PollEvent(&e)) {
      switch (e.type) {
        case SDL_QUIT: closed_ = true; break;
        case SDL_KEYDOWN:
        case SDL_KEYUP: {
          const bool down = e.type == SDL_KEYDOWN;
          if (down && e.key.keysym.sym == SDLK_F12) shotWanted_ = true;
          if (down && e.key.keysym.sym == SDLK_TAB)
            SDL_SetRelativeMouseMode(SDL_GetRelativeMouseMode() ? SDL_FALSE : SDL_TRUE);
          WindowKey key;
          // Repeats are dropped but releases pass. mapKey() comes last in the test, so `key` is
          // set whenever it is used. Keys pressed before the takeover do not reach input_.
          if (liveMode_ && !(down && e.key.repeat) && mapKey(e.key.keysym.sym, key)) input_.key(key, down);
          break;
        }
        case SDL_MOUSEMOTION:
          if (liveMode_) input_.mouseMove(e.motion.xrel, e.motion.yrel, (SDL_GetModState() & KMOD_SHIFT) != 0);
          break;
        case SDL_MOUSEBUTTONDOWN:
        case SDL_MOUSEBUTTONUP:
          if (liveMode_ && e.button.button == SDL_BUTTON_LEFT) input_.trigger(e.type == SDL_MOUSEBUTTONDOWN);
          break;
        default: break;
      }
    }
  }

  void draw(double loopTime) {
    canvas_.draw(live_.trace(), loopTime);
    canvas_.drawNotes(notes_, 4);
    SDL_UpdateTexture(texture_, nullptr, canvas_.pixels(), canvas_.stride());
    // Clears what the scaled picture leaves uncovered in a resized window.
    SDL_RenderClear(renderer_);
    SDL_RenderCopy(renderer_, texture_, nullptr, nullptr);
    SDL_RenderPresent(renderer_);
    if (shotWanted_) {
      // Reset even without a shots folder; otherwise one F12 would force a draw on every later
      // frame of the start-up script.
      shotWanted_ = false;
      if (!options_.shots.empty())
        save((std::filesystem::path(options_.shots) / ("frame-" + std::to_string(world_->time().frameCount()) + ".png"))
                 .string());
    }
  }

  // Written under another name first, so whoever waits for the file never reads half of it.
  void save(const std::string& path) {
    std::string error;
    // The temporary file sits in the same folder, so the rename stays within one file system.
    const std::string part = path + ".part";
    if (canvas_.writePng(part, error)) {
      std::error_code ec;
      std::filesystem::rename(part, path, ec);
    } else {
      std::fprintf(stderr, "veldrun: %s\n", error.c_str());
    }
  }

  // Real time at the game's pace; a stall (a dragged window, a slow frame) is not caught up.
  void pace(double loopTime) {
    const auto now = std::chrono::steady_clock::now();
    if (baseTime_ < 0) {
      base_ = now;
      baseTime_ = loopTime;
      return;
    }
    // Measured from a fixed base and not from the previous frame, so small errors in sleeping do
    // not add up. With a base at loop time 10.0, a frame ending at 10.5 is due half a second after
    // base_.
    const auto due = base_ + std::chrono::duration_cast<std::chrono::steady_clock::duration>(
                                 std::chrono::duration<double>(loopTime - baseTime_));
    // More than 250 ms late moves the base to now. A smaller delay keeps it, and the sleep returns
    // at once until the game has caught up.
    if (now > due + std::chrono::milliseconds(250)) {
      base_ = now;
      baseTime_ = loopTime;
      return;
    }
    std::this_thread::sleep_until(due);
  }

  WindowOptions options_;
  // Not owned; it must stay alive until drive() has played it.
  const InputScript* prelude_;
  tools::MomentCanvas canvas_;
  tools::LiveTrace live_;
  std::vector<std::string> notes_;
  std::unique_ptr<TraceRecorder> recorder_;
  engine::World* world_ = nullptr;
  WindowInput input_;
  std::ofstream recordFile_;
  // Declared after recordFile_, whose stream it refers to, so it is destroyed first. recorder_
  // follows live_ for the same reason.
  std::unique_ptr<ScriptRecording> recording_;
  SDL_Window* window_ = nullptr;
  SDL_Renderer* renderer_ = nullptr;
  SDL_Texture* texture_ = nullptr;
  bool closed_ = false, liveMode_ = false, shotWanted_ = false;
  long frames_ = 0;
  std::chrono::steady_clock::time_point base_;
  double baseTime_ = -1;
};

}  // namespace

bool windowAvailable() { return true; }

std::unique_ptr<LiveSession> openWindow(const WindowOptions& options, const InputScript* prelude, std::string& error) {
  auto window = std::make_unique<SdlWindow>(options, prelude);
  // On failure the destructor releases whatever open() had already made.
  if (!window->open(error)) return nullptr;
  return window;
}

}  // namespace app
