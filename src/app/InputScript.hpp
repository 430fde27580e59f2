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
};

struct ScriptLine {
  Command command;
  int line = 0;             // 1-based line in the file
  std::string text;         // name, state, log text, key, direction...
  std::string value;        // expected preference value
  double a = 0, b = 0;      // numbers (seconds, count, x/y, yaw/pitch)
  double within = 60;       // time limit of until
  std::vector<std::string> args;
};

class InputScript {
public:
  // Parses the whole text; on the first bad line returns nothing and sets `error` to "line N: ...".
  static std::optional<InputScript> parse(std::string_view text, std::string& error);
  const std::vector<ScriptLine>& lines() const noexcept { return lines_; }

private:
  std::vector<ScriptLine> lines_;
};

// Splits a line into words; "quoted text" is one word (with \" and \\ escapes).
bool splitWords(std::string_view line, std::vector<std::string>& words, std::string& error);

}  // namespace app
