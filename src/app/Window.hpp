#pragma once
// `veldrun window`: the running game live in a window, with the keyboard and mouse standing in
// for the headset and remote. The world is built and stepped exactly as `veldrun play` does; the
// window only chooses the input lines and draws after each frame.
#include <memory>
#include <string>

#include "app/ScriptRunner.hpp"

namespace engine {
class World;
}

namespace app {

class PanelView;

// What a run calls on a live session (the program builds the world, the session drives it).
class LiveSession {
public:
  virtual ~LiveSession() = default;
  // The world has started; `panels` is the program's panel view.
  virtual void attach(engine::World& world, std::shared_ptr<PanelView> panels) = 0;
  // After each frame, with the loop time it ended at.
  virtual void afterFrame(double loopTime) = 0;
  // A line of the game-events channel.
  virtual void gameLine(double loopTime, const std::string& line) = 0;
  // Runs the game until the person closes the window, the game quits or the time limit.
  virtual RunResult drive(ScriptRunner& runner, double maxSeconds) = 0;
  // Before the world shuts down.
  virtual void detach() = 0;
};

struct WindowOptions {
  std::string record;       // write the session as an input script here
  std::string script;       // played first, before the person takes over
  std::string scriptText;   // its text (copied into the recording)
  std::string shots;        // F12 saves the frame into this folder
  std::string replayHint;   // how to replay the recording, for its header
};

// True when this build has a window.
bool windowAvailable();
// Opens the window; nothing, with `error` saying why, when there is no display, no window
// support in this build, or the recording cannot be written.
std::unique_ptr<LiveSession> openWindow(const WindowOptions& options, const InputScript* prelude, std::string& error);

}  // namespace app
