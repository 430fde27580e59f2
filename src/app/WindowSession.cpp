// The live window: draws the live view into an image each frame, shows it through the view
// module's display, and turns keyboard and mouse events into the session's input lines.
#include <algorithm>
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
#include "tools/ViewModule.hpp"

namespace app {

namespace {

constexpr double kRadToDeg = 57.29577951308232;
constexpr int kNotesHeight = 80;
// At 8, a start-up script of 80 frames draws about ten pictures, enough to show progress without
// holding it up.
constexpr int kPrefaceDrawEvery = 8;  // frames of the start-up script between two pictures

// Yaw and pitch (up positive) of where a rotation looks, as "aim" and "look" take them.
void yawPitch(engine::Quat q, double& yaw, double& pitch) {
  // Turns the forward axis +z by the rotation and reads the angles off the result: (0, 0, 1) gives
  // 0 and 0, (1, 0, 0) gives yaw 90. Rounding can leave y slightly above 1, where asin has no
  // value, hence the clamp.
  const engine::Vec3 f = q * engine::Vec3{0, 0, 1};
  yaw = std::atan2(f.x, f.z) * kRadToDeg;
  pitch = std::asin(std::clamp(f.y, -1.0f, 1.0f)) * kRadToDeg;
}

// Tab and F12 are absent because poll() handles them itself. On false `key` has not been written.
bool mapKey(view::Key code, WindowKey& key) {
  switch (code) {
    case view::Key::W: key = WindowKey::W; return true;
    case view::Key::A: key = WindowKey::A; return true;
    case view::Key::S: key = WindowKey::S; return true;
    case view::Key::D: key = WindowKey::D; return true;
    case view::Key::Up: key = WindowKey::Up; return true;
    case view::Key::Down: key = WindowKey::Down; return true;
    case view::Key::Left: key = WindowKey::Left; return true;
    case view::Key::Right: key = WindowKey::Right; return true;
    case view::Key::E: key = WindowKey::E; return true;
    case view::Key::Escape: key = WindowKey::Escape; return true;
    case view::Key::H: key = WindowKey::H; return true;
    case view::Key::L: key = WindowKey::L; return true;
    default: return false;
  }
}

// Ties the run to a display it gets from the view module. After open(), the caller attaches the
// world and calls drive(), which takes lines from input_ and hands them to the runner;
// afterFrame() is where events come in and pictures go out. So a key pressed during one frame can
// change a line that drive() asks for next. All drawing goes through canvas_, and display_
// receives finished pixels.
class LiveWindow final : public LiveSession {
public:
  LiveWindow(const WindowOptions& options, const InputScript* prelude)
      : options_(options), prelude_(prelude), canvas_(tools::PictureLayout{720, 440}, kNotesHeight) {
    // The key help under the picture is the list from windowKeyMap(), so the two cannot differ.
    notes_ = windowKeyMap();
  }

  bool open(std::string& error) {
    const char* x11 = std::getenv("DISPLAY");
    const char* wayland = std::getenv("WAYLAND_DISPLAY");
    // Either an X11 or a Wayland display will do, and a variable set to nothing does not count.
    // The module is not loaded when both are missing.
    if ((!x11 || !*x11) && (!wayland || !*wayland)) {
      error = "window: there is no display (DISPLAY is not set); play, picture and replay need none";
      return false;
    }
    if (!canvas_.ok(error)) return false;
    // Both the load and the opening of the display put their reason in `error`, so a failure is
    // passed on as it is.
    const view::Module* module = view::loadModule(error);
    if (!module) return false;
    display_ = module->openDisplay(canvas_.width(), canvas_.height(), error);
    if (!display_) return false;
    if (!options_.record.empty()) {
      // The display is open by now, so a missing display does not wipe an earlier recording; from
      // here on the old contents are gone.
      recordFile_.open(options_.record, std::ios::binary | std::ios::trunc);
      if (!recordFile_) {
        error = "cannot write the recording " + options_.record;
        return false;
      }
      std::vector<std::string> header = {"A session played in the veldrun window, one line a frame's input.",
                                         "Replay: " + options_.replayHint};
      // Its constructor writes the header at once, ahead of the script text below.
      recording_ = std::make_unique<ScriptRecording>(recordFile_, header);
      // The text goes in whole, comments included, since the lines of the start-up script do not
      // pass through recording_.
      if (!options_.scriptText.empty()) {
        recordFile_ << "# ---- the start-up script " << options_.script << " ----\n" << options_.scriptText;
        if (options_.scriptText.back() != '\n') recordFile_ << '\n';
        recordFile_ << "# ---- played by hand from here ----\n";
        recordFile_.flush();
      }
    }
    if (!options_.shots.empty()) {
      std::error_code ec;
      // A folder that exists already is fine, and an error is left in `ec` without ending the run.
      std::filesystem::create_directories(options_.shots, ec);
    }
    return true;
  }

  void attach(engine::World& world, std::shared_ptr<PanelView> panels) override {
    world_ = &world;
    // Frame samples and game lines both flow through the recorder into live_, from which draw()
    // takes its picture.
    recorder_ = std::make_unique<TraceRecorder>(world, live_, 0, makeTraceSources(world, std::move(panels)));
  }

  void afterFrame(double loopTime) override {
    // The order matters: sample the frame, take the events, draw, and wait last, so the wait
    // covers the time the drawing took. Outside live mode there is no wait, and the start-up
    // script runs as fast as it can.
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
    runner.begin(maxSeconds, prelude_);
    if (prelude_)
      for (const ScriptLine& l : prelude_->lines())
        if (closed_ || !runner.perform(l)) return end(runner);
    startLive();
    std::string error;
    while (!closed_) {
      const std::string text = input_.next();
      auto parsed = InputScript::parse(text, error);
      // Stops the session if a line does not parse to exactly one step; the front() below relies
      // on that.
      if (!parsed || parsed->lines().size() != 1) break;  // the input makes only lines the language has
      // Recording first means a line that makes the runner stop is kept.
      if (recording_) recording_->line(text);
      if (!runner.perform(parsed->lines().front())) break;
    }
    return end(runner);
  }

  void detach() override {
    // Saves the canvas as it was last drawn, before the session lets go of the world.
    if (!options_.shots.empty()) save((std::filesystem::path(options_.shots) / "last.png").string());
    recorder_.reset();
    world_ = nullptr;
  }

private:
  RunResult end(ScriptRunner& runner) {
    // finish() also writes the idle frames still being counted. The world is asked here because
    // detach() later clears the pointer.
    if (recording_) recording_->finish(world_ && world_->quitRequested());
    RunResult r = runner.result();
    return r;
  }

  void startLive() {
    auto& vr = world_->vrInput();
    using engine::vr::Controller;
    const Controller active = vr.activeController();
    const bool remote = active == Controller::LeftRemote || active == Controller::RightRemote;
    // Hands the person the pose the script ended in, so the view does not jump. Without a remote
    // the aim stays at zero, and begin() asks for one in the right hand.
    double aimYaw = 0, aimPitch = 0, lookYaw = 0, lookPitch = 0;
    if (remote) yawPitch(vr.orientation(active), aimYaw, aimPitch);
    yawPitch(vr.headRotation(), lookYaw, lookPitch);
    input_.begin(vr.isHeadsetMounted(), remote, active == Controller::LeftRemote ? WindowInput::Hand::Left : WindowInput::Hand::Right,
                 aimYaw, aimPitch, lookYaw, lookPitch);
    // From now on poll() passes input on, and afterFrame() draws and paces each frame.
    liveMode_ = true;
    std::fprintf(stderr, "veldrun: window: the keyboard and mouse play from here (frame %llu)\n",
                 static_cast<unsigned long long>(world_->time().frameCount()));
    base_ = std::chrono::steady_clock::now();
    baseTime_ = -1;
  }

  void poll() {
    view::InputEvent e;
    // Empties the event queue each frame, so several presses can arrive at once; input_ queues
    // them and they run one after another.
    while (display_->poll(e)) {
      switch (e.type) {
        case view::InputEvent::Type::Quit: closed_ = true; break;
        case view::InputEvent::Type::Key: {
          if (e.down && e.key == view::Key::F12) shotWanted_ = true;
          if (e.down && e.key == view::Key::Tab) display_->toggleRelativeMouse();
          WindowKey key;
          // Holding a key sends repeats, which must not count as new presses; a release goes
          // through. The mapping is tried last, so `key` has a value when it is passed on.
          if (liveMode_ && !(e.down && e.repeat) && mapKey(e.key, key)) input_.key(key, e.down);
          break;
        }
        case view::InputEvent::Type::MouseMotion:
          // With shift held the motion turns the head, without it the remote.
          if (liveMode_) input_.mouseMove(e.dx, e.dy, e.shift);
          break;
        case view::InputEvent::Type::LeftButton:
          if (liveMode_) input_.trigger(e.down);
          break;
      }
    }
  }

  void draw(double loopTime) {
    canvas_.draw(live_.trace(), loopTime);
    canvas_.drawNotes(notes_, 4);
    display_->present(canvas_.pixels(), canvas_.stride());
    if (shotWanted_) {
      // Cleared whether or not there is a folder, so one request leads to one draw.
      shotWanted_ = false;
      if (!options_.shots.empty())
        save((std::filesystem::path(options_.shots) / ("frame-" + std::to_string(world_->time().frameCount()) + ".png"))
                 .string());
    }
  }

  // Written under another name first, so whoever waits for the file never reads half of it.
  void save(const std::string& path) {
    std::string error;
    const std::string part = path + ".part";
    // The final name appears only after a complete write. A failed write is reported and the game
    // goes on.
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
    // First frame after the takeover: it sets the base and is not delayed.
    if (baseTime_ < 0) {
      base_ = now;
      baseTime_ = loopTime;
      return;
    }
    // Loop time since the base is turned into a point on the steady clock, which changes of the
    // system time do not move.
    const auto due = base_ + std::chrono::duration_cast<std::chrono::steady_clock::duration>(
                                 std::chrono::duration<double>(loopTime - baseTime_));
    // At 300 ms late the clock restarts from this frame; at 100 ms the base stays, and the next
    // frames skip their sleep until the delay is made up.
    if (now > due + std::chrono::milliseconds(250)) {
      base_ = now;
      baseTime_ = loopTime;
      return;
    }
    std::this_thread::sleep_until(due);
  }

  WindowOptions options_;
  const InputScript* prelude_;
  tools::MomentCanvas canvas_;
  // Declared before recorder_, which writes into it, so it is destroyed after it.
  tools::LiveTrace live_;
  std::vector<std::string> notes_;
  std::unique_ptr<TraceRecorder> recorder_;
  engine::World* world_ = nullptr;
  WindowInput input_;
  // Must outlive recording_, which keeps a reference to this stream.
  std::ofstream recordFile_;
  std::unique_ptr<ScriptRecording> recording_;
  std::unique_ptr<view::Display> display_;
  bool closed_ = false, liveMode_ = false, shotWanted_ = false;
  long frames_ = 0;
  std::chrono::steady_clock::time_point base_;
  double baseTime_ = -1;
};

}  // namespace

bool windowAvailable() { return true; }

std::unique_ptr<LiveSession> openWindow(const WindowOptions& options, const InputScript* prelude, std::string& error) {
  auto window = std::make_unique<LiveWindow>(options, prelude);
  // A window that did not open is destroyed here, and the caller gets null with the reason in
  // `error`.
  if (!window->open(error)) return nullptr;
  return window;
}

}  // namespace app
