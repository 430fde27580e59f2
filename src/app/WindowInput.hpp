#pragma once
// The live window's input, apart from the window itself: keyboard and mouse become lines of the
// input-script language, run one a frame, and the lines run are what a recording writes. So a
// session played by hand replays exactly from its recording.
#include <deque>
#include <iosfwd>
#include <string>
#include <vector>

namespace app {

enum class WindowKey { W, A, S, D, Up, Down, Left, Right, E, Escape, H, L };

// The key map as the window and the README list it.
const std::vector<std::string>& windowKeyMap();

class WindowInput {
public:
  enum class Hand { Left, Right };
  // Where the input stands when the person takes over (after any start-up script).
  void begin(bool mounted, bool remoteConnected, Hand hand, double aimYaw, double aimPitch, double lookYaw,
             double lookPitch);

  void key(WindowKey key, bool down);
  // Mouse motion in pixels; `head` (the modifier held) turns the head instead of the remote.
  void mouseMove(double dx, double dy, bool head);
  void trigger(bool down);

  // The next line to run: queued input first, then a changed aim or look, else "frames 1".
  std::string next();
  bool pending() const noexcept { return !queue_.empty() || aimText() != sentAim_ || lookText() != sentLook_; }

  static constexpr double kDegreesPerPixel = 0.2;
  static constexpr double kWalkEdge = 0.9;

private:
  struct Pad {
    bool pressed = false;
    double x = 0, y = 0;
    bool operator==(const Pad&) const = default;
  };
  Pad wanted() const;
  void syncPad();
  void releaseHeld();
  std::string aimText() const;
  std::string lookText() const;

  std::deque<std::string> queue_;
  bool held_[12] = {};
  bool mounted_ = false;
  bool triggerHeld_ = false;  // as queued
  Hand hand_ = Hand::Right;
  Pad queuedPad_;             // the touchpad as the queue leaves it
  double aimYaw_ = 0, aimPitch_ = 0, lookYaw_ = 0, lookPitch_ = 0;
  std::string sentAim_, sentLook_;
};

// Writes the lines run as a script: idle frames merge into one "frames N"; each line is flushed
// as it is complete, so a session that ends badly still leaves its recording.
class ScriptRecording {
public:
  ScriptRecording(std::ostream& out, const std::vector<std::string>& header);
  void line(const std::string& text);
  // Writes what is left; when the game quit by itself, the script says it expects that.
  void finish(bool gameQuit);

private:
  std::ostream& out_;
  long idle_ = 0;
  bool finished_ = false;
};

}  // namespace app
