/*
 * Turns script text into a list of ScriptLine records, one for each line that holds a command.
 * splitWords cuts a line into words, then a Parser picks a reader by the first word, and the
 * reader sets the command and fills in the fields. Readers make sure of the word count before they
 * index a word, since the access itself is unchecked. A bad line does not stop the parse: its
 * message is gathered with the others, and a single one makes the whole script fail.
 */
#include "app/InputScript.hpp"

#include "engine/Text.hpp"

namespace app {

// Splits at spaces, tabs and carriage returns, so a line ending of "\r\n" leaves no trace on an
// unquoted last word. Returns true with no words for a blank or comment line, and false only for
// an unclosed quote.
bool splitWords(std::string_view line, std::vector<std::string>& words, std::string& error) {
  words.clear();
  std::size_t i = 0;
  while (i < line.size()) {
    char c = line[i];
    if (c == ' ' || c == '\t' || c == '\r') {
      ++i;
      continue;
    }
    // Starts a comment only at the beginning of a word: in "Door#2" the sign is part of the word.
    if (c == '#') break;
    std::string word;
    if (c == '"') {
      ++i;
      bool closed = false;
      while (i < line.size()) {
        char d = line[i++];
        if (d == '\\' && i < line.size()) {
          word += line[i++];
        } else if (d == '"') {
          closed = true;
          break;
        } else {
          word += d;
        }
      }
      if (!closed) {
        error = "unterminated quoted text";
        return false;
      }
      // A quoted word is marked so that it is never taken for a keyword.
      words.push_back("\x01" + word);
      // A closing quote ends the word even without a space after it: "a"b gives two words. An
      // empty pair of quotes still gives a word, which is how a script passes empty text.
      continue;
    }
    while (i < line.size() && line[i] != ' ' && line[i] != '\t' && line[i] != '\r') word += line[i++];
    words.push_back(std::move(word));
  }
  return true;
}

namespace {

bool isQuoted(const std::string& w) { return !w.empty() && w[0] == '\x01'; }
// Takes off the quote mark. Anything compared, stored or shown in a message must go through here,
// or the mark character would end up in it.
std::string plain(const std::string& w) { return isQuoted(w) ? w.substr(1) : w; }

// Leaves out unchanged when the word is not a number. Quotes make no difference here: "5" in
// quotes reads as 5.
bool number(const std::string& w, double& out) {
  auto v = engine::parseFloat(plain(w));
  if (!v) return false;
  out = *v;
  return true;
}

// Stands for "no upper limit" in messages, yet num still refuses anything above it.
constexpr double kNoLimit = 1e7;

// A maximum of kNoLimit is left out of the text: 0 to kNoLimit reads "must not be negative", while
// -1 to 1 names both ends.
std::string rangeText(double min, double max) {
  if (max >= kNoLimit) return min == 0 ? "must not be negative" : "must be " + engine::formatFloat(static_cast<float>(min)) + " or more";
  return "must be from " + engine::formatFloat(static_cast<float>(min)) + " to " + engine::formatFloat(static_cast<float>(max));
}

// Reads the words of one line into a script line; each command has its own reader.
struct Parser {
  // These refer to the caller's variables, so a Parser must not outlive the line being read.
  const std::vector<std::string>& w;
  ScriptLine& out;
  std::string& error;

  std::string word(std::size_t i) const { return plain(w[i]); }

  // Counts the arguments without the command word: "wait 5" has two words and one argument. The
  // subtraction needs at least one word, which parse guarantees by skipping empty lines.
  bool count(std::size_t min, std::size_t max) {
    std::size_t n = w.size() - 1;
    if (n < min || n > max) {
      error = "\"" + w[0] + "\" takes " +
              (min == max ? std::to_string(min) : std::to_string(min) + " to " + std::to_string(max)) +
              " argument(s)";
      return false;
    }
    return true;
  }
  // Both ends of the range are allowed. v is already overwritten when the range check fails, which
  // does no harm because parse drops a failed line.
  bool num(std::size_t i, double& v, double min, double max) {
    if (!number(w[i], v)) {
      error = "bad number \"" + plain(w[i]) + "\"";
      return false;
    }
    if (v < min || v > max) {
      error = "bad number \"" + plain(w[i]) + "\": " + rangeText(min, max);
      return false;
    }
    return true;
  }
  // Stores the matching choice in out.text; on failure out.text is left alone and the message
  // lists the choices joined by "|".
  bool oneOf(std::size_t i, std::initializer_list<const char*> allowed) {
    for (const char* a : allowed)
      if (plain(w[i]) == a) {
        out.text = a;
        return true;
      }
    std::string list;
    for (const char* a : allowed) list += std::string(list.empty() ? "" : "|") + a;
    error = "expected " + list + ", found \"" + plain(w[i]) + "\"";
    return false;
  }
  // An optional "within N" at word i, the last words of the line.
  bool within(std::size_t i) {
    // With nothing left on the line, the value already in out.within stands, so a reader with its
    // own default must set it before calling this.
    if (w.size() == i) return true;
    // Exactly two words must remain. The command has to be set by now, because the message chooses
    // between DISTANCE and SECONDS by it.
    if (w.size() != i + 2 || plain(w[i]) != "within") {
      error = "expected \"within " + std::string(out.command == Command::ExpectPosition ? "DISTANCE" : "SECONDS") + "\"";
      return false;
    }
    return num(i + 1, out.within, 0, kNoLimit);
  }
  bool fail(std::string message) {
    error = std::move(message);
    return false;
  }

  bool wait() {
    out.command = Command::Wait;
    return count(1, 1) && num(1, out.a, 0, kNoLimit);
  }
  bool frames() {
    out.command = Command::Frames;
    if (!count(1, 1) || !num(1, out.a, 0, 1e9)) return false;
    // The cast drops the fraction, so 2.5 becomes 2 and differs, while 3.0 passes. The range check
    // before it keeps the value within what long long can hold.
    if (out.a != static_cast<double>(static_cast<long long>(out.a))) return fail("frames takes a whole number");
    return true;
  }
  bool until() {
    if (!count(1, 4)) return false;
    const std::string what = word(1);
    if (what == "quit") {
      out.command = Command::UntilQuit;
      return within(2);
    }
    // "quit" may stand alone, but the other forms need a word 2, so the count is checked again
    // before it is read.
    if (!count(2, 4)) return false;
    if (what == "state") out.command = Command::UntilState;
    else if (what == "log") out.command = Command::UntilLog;
    else return fail("expected state|log|quit after \"until\"");
    out.text = word(2);
    return within(3);
  }
  bool expect() {
    // The widest form sets the limit of six: "position X Y Z within D". Each branch then narrows
    // the count to its own form.
    if (!count(2, 6)) return false;
    const std::string what = word(1);
    out.text = word(2);
    if (what == "state" || what == "log") {
      out.command = what == "state" ? Command::ExpectState : Command::ExpectLog;
      return count(2, 2);
    }
    if (what == "pref") {
      out.command = Command::ExpectPref;
      if (!count(3, 3)) return false;
      out.value = word(3);
      return true;
    }
    if (what == "health") {
      out.command = Command::ExpectHealth;
      return count(2, 2) && num(2, out.a, 0, kNoLimit);
    }
    if (what == "panel") {
      out.command = Command::ExpectPanel;
      return count(2, 2);
    }
    if (what == "position") {
      out.command = Command::ExpectPosition;
      // Default tolerance, replaced when the line ends in "within D".
      out.within = 0.5;
      return count(4, 6) && num(2, out.a, -kNoLimit, kNoLimit) && num(3, out.b, -kNoLimit, kNoLimit) &&
             num(4, out.c, -kNoLimit, kNoLimit) && within(5);
    }
    if (what == "objective") {
      out.command = Command::ExpectObjective;
      if (!count(3, 3)) return false;
      if (word(3) != "done") return fail("expected \"done\", found \"" + word(3) + "\"");
      return true;
    }
    if (what == "weapon") {
      out.command = Command::ExpectWeapon;
      if (!count(3, 4)) return false;
      out.value = word(3);
      // Five words means a bullet count was given: expect, weapon, category, type, count. The flag
      // is needed because 0 is a valid count.
      out.hasCount = w.size() == 5;
      return !out.hasCount || num(4, out.a, 0, kNoLimit);
    }
    if (what == "item") {
      out.command = Command::ExpectItem;
      return count(3, 3) && num(3, out.a, 0, kNoLimit);
    }
    return fail("expected state|log|pref|health|panel|position|objective|weapon|item after \"expect\"");
  }
  bool simple(Command c) {
    out.command = c;
    return count(0, 0);
  }
  bool connect() {
    out.command = Command::Connect;
    return count(1, 1) && oneOf(1, {"left", "right", "headset", "none"});
  }
  bool orientation(Command c) {
    out.command = c;
    return count(2, 2) && num(1, out.a, -3600, 3600) && num(2, out.b, -90, 90);
  }
  bool objectId(Command c) {
    out.command = c;
    if (!count(1, 1)) return false;
    out.text = word(1);
    return true;
  }
  bool pad(Command c) {
    out.command = c;
    return count(2, 2) && num(1, out.a, -1, 1) && num(2, out.b, -1, 1);
  }
  bool swipe() {
    out.command = Command::Swipe;
    return count(1, 1) && oneOf(1, {"left", "right", "up", "down"});
  }
  bool trigger() {
    bool ok = count(1, 1) && oneOf(1, {"down", "up"});
    // A wrong word also lands on TriggerUp, but ok is false then and the line is thrown away.
    out.command = out.text == "down" ? Command::TriggerDown : Command::TriggerUp;
    return ok;
  }
  bool walk() {
    // "to" must be caught first, since it is not one of the directions accepted below.
    if (w.size() > 1 && word(1) == "to") return walkTo();
    out.command = Command::Walk;
    return count(2, 2) && oneOf(1, {"forward", "back", "left", "right"}) && num(2, out.a, 0, kNoLimit);
  }
  // walk to X Z [within S] | walk to ID [within S]
  bool walkTo() {
    out.command = Command::WalkTo;
    // Default time limit, kept when the line has no "within".
    out.within = 30;
    if (!count(2, 5)) return false;
    double x = 0, z = 0;
    // Two numbers in a row mean a place; anything else is an id. In "walk to 12 within 5" the word
    // after 12 is no number, so 12 is taken as an id. Reading into locals keeps out.a clean in
    // that case.
    if (w.size() >= 4 && number(w[2], x) && number(w[3], z)) {
      out.a = x;
      out.c = z;
      return within(4);
    }
    out.text = word(2);
    return within(3);
  }
  bool turn() {
    out.command = Command::TurnTo;
    if (!count(2, 2)) return false;
    if (word(1) != "to") return fail("expected \"turn to ID\"");
    out.text = word(2);
    return true;
  }
  bool call() {
    out.command = Command::Call;
    if (!count(1, 64)) return false;
    out.text = word(1);
    // The last dot divides class from method, so the class part may hold dots itself. The name is
    // only checked here and stored whole; ".Run" and "Door." are refused.
    auto dot = out.text.rfind('.');
    if (dot == std::string::npos || dot == 0 || dot + 1 == out.text.size())
      return fail("expected Class.Method, found \"" + out.text + "\"");
    for (std::size_t i = 2; i < w.size(); ++i) out.args.push_back(plain(w[i]));
    return true;
  }

  bool command() {
    // A quoted first word never names a command.
    const std::string cmd = isQuoted(w[0]) ? std::string() : w[0];
    if (cmd == "wait") return wait();
    if (cmd == "frames") return frames();
    if (cmd == "until") return until();
    if (cmd == "expect") return expect();
    if (cmd == "mount") return simple(Command::Mount);
    if (cmd == "unmount") return simple(Command::Unmount);
    if (cmd == "lift") return simple(Command::Lift);
    if (cmd == "release") return simple(Command::Release);
    if (cmd == "fire") return simple(Command::Fire);
    if (cmd == "back") return simple(Command::Back);
    if (cmd == "quit") return simple(Command::Quit);
    if (cmd == "connect") return connect();
    if (cmd == "look") return orientation(Command::Look);
    if (cmd == "aim") return orientation(Command::Aim);
    if (cmd == "point") return objectId(Command::Point);
    if (cmd == "touch") return pad(Command::Touch);
    if (cmd == "press") return pad(Command::Press);
    if (cmd == "swipe") return swipe();
    if (cmd == "trigger") return trigger();
    if (cmd == "walk") return walk();
    if (cmd == "turn") return turn();
    if (cmd == "call") return call();
    return fail("unknown command \"" + plain(w[0]) + "\"");
  }
};

// The lines of a text, without their ends.
template <class F>
void forEachLine(std::string_view text, F&& visit) {
  // Numbers start at 1 and count blank lines too, so they agree with what an editor shows.
  int lineNo = 0;
  std::size_t start = 0;
  while (start <= text.size()) {
    std::size_t end = text.find('\n', start);
    if (end == std::string_view::npos) end = text.size();
    visit(++lineNo, text.substr(start, end - start));
    // Leaves after the last line. Text that ends in a line break gets one more visit with an empty
    // line, which parse skips.
    if (end == text.size()) break;
    start = end + 1;
  }
}

}  // namespace

std::optional<InputScript> InputScript::parse(std::string_view text, std::string& error) {
  InputScript script;
  std::string errors;
  std::vector<std::string> words;
  forEachLine(text, [&](int lineNo, std::string_view raw) {
    std::string err;
    ScriptLine line{};
    line.line = lineNo;
    bool ok = splitWords(raw, words, err);
    if (ok && words.empty()) return;
    // Runs only when the split succeeded, so err holds the message of whichever step failed.
    if (ok) ok = Parser{words, line, err}.command();
    if (!ok) {
      errors.append(errors.empty() ? "" : "\n").append("line ").append(std::to_string(lineNo)).append(": ").append(err);
      return;
    }
    script.lines_.push_back(std::move(line));
  });
  if (!errors.empty()) {
    error = std::move(errors);
    return std::nullopt;
  }
  return script;
}

// Looks only for "until quit"; a plain "quit" command does not count.
bool InputScript::expectsQuit() const noexcept {
  for (const ScriptLine& l : lines_)
    if (l.command == Command::UntilQuit) return true;
  return false;
}

}  // namespace app
