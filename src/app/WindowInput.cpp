/*
 * Turns changes of keys, mouse and trigger into input-script lines, and writes the lines that were
 * run back out as a script. Button-like actions go on a queue in the order they happen; aim and
 * look are kept as angles and compared, as text, with what was last handed out. next() drains the
 * queue before it looks at the angles, so begin() has to set the starting angles first or the
 * takeover itself would look like a movement. The recording gets the same text that is run, with
 * idle frames counted until something else happens.
 */
#include "app/WindowInput.hpp"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <ostream>

namespace app {

namespace {

std::size_t slot(WindowKey k) { return static_cast<std::size_t>(k); }

// Two decimals decide what counts as a change, since aim and look are compared as text. A yaw of
// -0.004 would print as "-0.00" and differ from "0.00", so the sign is dropped to avoid an extra
// line.
std::string number(double v) {
  char buffer[32];
  std::snprintf(buffer, sizeof buffer, "%.2f", v);
  std::string text = buffer;
  if (text == "-0.00") text = "0.00";
  return text;
}

// Yaw into [-180, 180).
double wrapYaw(double yaw) {
  // fmod keeps the sign of its input, hence the correction: -190 gives -10, then 350, then 170.
  // Exactly 180 becomes -180.
  yaw = std::fmod(yaw + 180.0, 360.0);
  if (yaw < 0) yaw += 360.0;
  return yaw - 180.0;
}

}  // namespace

const std::vector<std::string>& windowKeyMap() {
  static const std::vector<std::string> lines = {
      "mouse: aim the remote",
      "shift + mouse: turn the head",
      "left button: trigger",
      "W A S D: touchpad edge held (walk)",
      "arrow keys: swipe",
      "E: click the touchpad centre",
      "Escape: back button",
      "H: headset on / off",
      "L: remote to the other hand",
      "Tab: capture the mouse / let it go",
      "F12: save this frame (--shots DIR)",
      "close the window: end",
  };
  return lines;
}

void WindowInput::begin(bool mounted, bool remoteConnected, Hand hand, double aimYaw, double aimPitch, double lookYaw,
                        double lookPitch) {
  queue_.clear();
  mounted_ = mounted;
  hand_ = hand;
  aimYaw_ = wrapYaw(aimYaw);
  aimPitch_ = aimPitch;
  lookYaw_ = wrapYaw(lookYaw);
  lookPitch_ = lookPitch;
  // Taking the current angles as already sent means no aim or look line is made until the mouse
  // moves.
  sentAim_ = aimText();
  sentLook_ = lookText();
  // A person at the desk wears the headset and holds the remote.
  if (!mounted_) {
    mounted_ = true;
    queue_.push_back("mount");
  }
  if (!remoteConnected) queue_.push_back(hand_ == Hand::Left ? "connect left" : "connect right");
}

// The pad state the held keys ask for. E wins over walking and presses the centre (0, 0); opposite
// keys cancel out.
WindowInput::Pad WindowInput::wanted() const {
  Pad pad;
  if (held_[slot(WindowKey::E)]) {
    pad.pressed = true;
    return pad;
  }
  const double x = (held_[slot(WindowKey::D)] ? 1 : 0) - (held_[slot(WindowKey::A)] ? 1 : 0);
  const double y = (held_[slot(WindowKey::W)] ? 1 : 0) - (held_[slot(WindowKey::S)] ? 1 : 0);
  if (x == 0 && y == 0) return pad;
  // A diagonal stays on the pad's edge.
  const double scale = kWalkEdge / std::sqrt(x * x + y * y);
  pad.pressed = true;
  pad.x = std::round(x * scale * 100) / 100;
  pad.y = std::round(y * scale * 100) / 100;
  return pad;
}

// Queues a line only when the wanted state differs from what the queue already leaves, so going
// from W to W+D is a second press with no release between.
void WindowInput::syncPad() {
  const Pad pad = wanted();
  if (pad == queuedPad_) return;
  queue_.push_back(pad.pressed ? "press " + number(pad.x) + " " + number(pad.y) : "release");
  queuedPad_ = pad;
}

// Lets go of the touchpad and the trigger before the remote changes hands or the pad swipes.
void WindowInput::releaseHeld() {
  if (queuedPad_.pressed) {
    queue_.push_back("release");
    queuedPad_ = Pad{};
  }
}

void WindowInput::key(WindowKey k, bool down) {
  const bool was = held_[slot(k)];
  held_[slot(k)] = down;
  // A key already down does nothing again. Letting go matters only for the pad keys; for the
  // others syncPad() finds no difference.
  if (!down || was) {
    if (!down) syncPad();
    return;
  }
  switch (k) {
    case WindowKey::W:
    case WindowKey::A:
    case WindowKey::S:
    case WindowKey::D:
    case WindowKey::E: syncPad(); break;
    case WindowKey::Up:
    case WindowKey::Down:
    case WindowKey::Left:
    case WindowKey::Right:
      releaseHeld();
      queue_.push_back(std::string("swipe ") + (k == WindowKey::Up     ? "up"
                                                : k == WindowKey::Down ? "down"
                                                : k == WindowKey::Left ? "left"
                                                                       : "right"));
      // Walk keys still held press the pad again after the swipe.
      syncPad();
      break;
    case WindowKey::Escape: queue_.push_back("back"); break;
    case WindowKey::H:
      mounted_ = !mounted_;
      queue_.push_back(mounted_ ? "mount" : "unmount");
      break;
    case WindowKey::L:
      releaseHeld();
      // Queued before the connect line, so the old hand gets the release. The later physical
      // button-up then finds triggerHeld_ false and adds nothing.
      if (triggerHeld_) trigger(false);
      hand_ = hand_ == Hand::Left ? Hand::Right : Hand::Left;
      queue_.push_back(hand_ == Hand::Left ? "connect left" : "connect right");
      syncPad();
      break;
  }
}

void WindowInput::mouseMove(double dx, double dy, bool head) {
  double& yaw = head ? lookYaw_ : aimYaw_;
  double& pitch = head ? lookPitch_ : aimPitch_;
  // Moves no line itself: motions between two calls of next() add up into one. 100 pixels right
  // are 20 degrees, and moving down lowers the pitch.
  yaw = wrapYaw(yaw + dx * kDegreesPerPixel);
  pitch = std::clamp(pitch - dy * kDegreesPerPixel, -89.0, 89.0);
}

void WindowInput::trigger(bool down) {
  if (down == triggerHeld_) return;
  triggerHeld_ = down;
  queue_.push_back(down ? "trigger down" : "trigger up");
}

std::string WindowInput::aimText() const { return "aim " + number(aimYaw_) + " " + number(aimPitch_); }
std::string WindowInput::lookText() const { return "look " + number(lookYaw_) + " " + number(lookPitch_); }

// Gives one line per call, so when both angles changed the look waits for a later call.
std::string WindowInput::next() {
  if (!queue_.empty()) {
    std::string line = std::move(queue_.front());
    queue_.pop_front();
    return line;
  }
  if (std::string aim = aimText(); aim != sentAim_) return sentAim_ = aim;
  if (std::string look = lookText(); look != sentLook_) return sentLook_ = look;
  return "frames 1";
}

ScriptRecording::ScriptRecording(std::ostream& out, const std::vector<std::string>& header) : out_(out) {
  for (const std::string& h : header) out_ << "# " << h << '\n';
  out_.flush();
}

void ScriptRecording::line(const std::string& text) {
  if (finished_) return;
  if (text == "frames 1") {
    ++idle_;
    return;
  }
  // The idle count goes out ahead of the line that ended it, which keeps the timing: three idle
  // frames and a back become "frames 3", "back".
  if (idle_ > 0) out_ << "frames " << idle_ << '\n';
  idle_ = 0;
  out_ << text << '\n';
  out_.flush();
}

void ScriptRecording::finish(bool gameQuit) {
  // A second call would repeat the ending, and lines after the first are dropped.
  if (finished_) return;
  finished_ = true;
  if (idle_ > 0) out_ << "frames " << idle_ << '\n';
  idle_ = 0;
  if (gameQuit) out_ << "# the game quit by itself here\nuntil quit within 1\n";
  out_.flush();
}

}  // namespace app
