#pragma once
// The input-script language that drives a headless run: one command a line, '#' comments.
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace app {

enum class Command {
  Wait,      // seconds
  Frames,    // count
  UntilState,
  UntilLog,
  ExpectState,
  ExpectLog,
  ExpectPref,
  Mount,
  Unmount,
  Connect,   // text: left | right | headset | none
  Look,      // yaw, pitch
  Aim,       // yaw, pitch
  Point,     // text: registered object id
  Touch,     // x, y
  Lift,
  Press,     // x, y
  Release,
  Swipe,     // text: left | right | up | down
  TriggerDown,
  TriggerUp,
  Fire,
  Back,
  Walk,      // text: forward | back | left | right; seconds
  Call,      // text: Class.Method; args
  Quit,
  // Appended: game checks and movement towards a place.
  UntilQuit,       // within: time limit
  ExpectHealth,    // a: health
  ExpectPanel,     // text: a part of the panel view
  ExpectPosition,  // a, b, c: x, y, z; within: distance
  ExpectObjective, // text: objective or group id
  ExpectWeapon,    // text: category; value: weapon type; a: bullets (hasCount)
  ExpectItem,      // text: inventory item id; a: count
  WalkTo,          // text: registered object id, or empty for the point a (x), c (z); within: time limit
  TurnTo,          // text: registered object id
};

struct ScriptLine {
  Command command;
  int line = 0;             // 1-based line in the file
  std::string text;         // name, state, log text, key, direction...
  std::string value;        // expected preference value, weapon type
  double a = 0, b = 0, c = 0;  // numbers (seconds, count, x/y/z, yaw/pitch)
  double within = 60;       // time limit of until and walk to; distance of expect position
  bool hasCount = false;    // expect weapon with a bullet count
  std::vector<std::string> args;
};

class InputScript {
public:
  // Parses the whole text. When a line is bad returns nothing and sets `error` to one
  // "line N: ..." message per bad line, separated by newlines.
  static std::optional<InputScript> parse(std::string_view text, std::string& error);
  const std::vector<ScriptLine>& lines() const noexcept { return lines_; }
  // True when the script waits for the game to quit (a quit is then no failure).
  bool expectsQuit() const noexcept;

private:
  std::vector<ScriptLine> lines_;
};

// Splits a line into words; "quoted text" is one word (with \" and \\ escapes).
bool splitWords(std::string_view line, std::vector<std::string>& words, std::string& error);

}  // namespace app
