#include "app/InputScript.hpp"

#include "engine/Text.hpp"

namespace app {

bool splitWords(std::string_view line, std::vector<std::string>& words, std::string& error) {
  words.clear();
  std::size_t i = 0;
  while (i < line.size()) {
    char c = line[i];
    if (c == ' ' || c == '\t' || c == '\r') {
      ++i;
      continue;
    }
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
      continue;
    }
    while (i < line.size() && line[i] != ' ' && line[i] != '\t' && line[i] != '\r') word += line[i++];
    words.push_back(std::move(word));
  }
  return true;
}

namespace {

bool isQuoted(const std::string& w) { return !w.empty() && w[0] == '\x01'; }
std::string plain(const std::string& w) { return isQuoted(w) ? w.substr(1) : w; }

bool number(const std::string& w, double& out) {
  auto v = engine::parseFloat(plain(w));
  if (!v) return false;
  out = *v;
  return true;
}

struct Parser {
  const std::vector<std::string>& w;
  ScriptLine& out;
  std::string& error;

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
  bool num(std::size_t i, double& v, double min, double max) {
    if (!number(w[i], v) || v < min || v > max) {
      error = "bad number \"" + plain(w[i]) + "\"";
      return false;
    }
    return true;
  }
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
  bool within(std::size_t i) {
    if (w.size() == i) return true;
    if (w.size() != i + 2 || plain(w[i]) != "within") {
      error = "expected \"within SECONDS\"";
      return false;
    }
    return num(i + 1, out.within, 0, 1e7);
  }
};

}  // namespace

std::optional<InputScript> InputScript::parse(std::string_view text, std::string& error) {
  InputScript script;
  int lineNo = 0;
  std::size_t start = 0;
  std::vector<std::string> w;
  while (start <= text.size()) {
    std::size_t end = text.find('\n', start);
    if (end == std::string_view::npos) end = text.size();
    std::string_view raw = text.substr(start, end - start);
    start = end + 1;
    ++lineNo;
    std::string err;
    if (!splitWords(raw, w, err)) {
      error = "line " + std::to_string(lineNo) + ": " + err;
      return std::nullopt;
    }
    if (w.empty()) {
      if (end == text.size()) break;
      continue;
    }
    ScriptLine line{};
    line.line = lineNo;
    Parser p{w, line, err};
    // A quoted first word never names a command.
    const std::string cmd = isQuoted(w[0]) ? std::string() : w[0];
    bool ok = true;
    if (cmd == "wait") {
      line.command = Command::Wait;
      ok = p.count(1, 1) && p.num(1, line.a, 0, 1e7);
    } else if (cmd == "frames") {
      line.command = Command::Frames;
      ok = p.count(1, 1) && p.num(1, line.a, 0, 1e9);
      if (ok && line.a != static_cast<double>(static_cast<long long>(line.a))) {
        err = "frames takes a whole number";
        ok = false;
      }
    } else if (cmd == "until" || cmd == "expect") {
      bool until = cmd == "until";
      ok = p.count(2, until ? 4 : 3);
      if (ok) {
        const std::string what = plain(w[1]);
        if (what == "state") {
          line.command = until ? Command::UntilState : Command::ExpectState;
          line.text = plain(w[2]);
          ok = until ? p.within(3) : p.count(2, 2);
        } else if (what == "log") {
          line.command = until ? Command::UntilLog : Command::ExpectLog;
          line.text = plain(w[2]);
          ok = until ? p.within(3) : p.count(2, 2);
        } else if (what == "pref" && !until) {
          line.command = Command::ExpectPref;
          ok = p.count(3, 3);
          if (ok) {
            line.text = plain(w[2]);
            line.value = plain(w[3]);
          }
        } else {
          err = std::string("expected ") + (until ? "state|log" : "state|log|pref") + " after \"" + cmd + "\"";
          ok = false;
        }
      }
    } else if (cmd == "mount" || cmd == "unmount" || cmd == "lift" || cmd == "release" || cmd == "fire" ||
               cmd == "back" || cmd == "quit") {
      line.command = cmd == "mount"     ? Command::Mount
                     : cmd == "unmount" ? Command::Unmount
                     : cmd == "lift"    ? Command::Lift
                     : cmd == "release" ? Command::Release
                     : cmd == "fire"    ? Command::Fire
                     : cmd == "back"    ? Command::Back
                                        : Command::Quit;
      ok = p.count(0, 0);
    } else if (cmd == "connect") {
      line.command = Command::Connect;
      ok = p.count(1, 1) && p.oneOf(1, {"left", "right", "headset", "none"});
    } else if (cmd == "look" || cmd == "aim") {
      line.command = cmd == "look" ? Command::Look : Command::Aim;
      ok = p.count(2, 2) && p.num(1, line.a, -3600, 3600) && p.num(2, line.b, -90, 90);
    } else if (cmd == "point") {
      line.command = Command::Point;
      ok = p.count(1, 1);
      if (ok) line.text = plain(w[1]);
    } else if (cmd == "touch" || cmd == "press") {
      line.command = cmd == "touch" ? Command::Touch : Command::Press;
      ok = p.count(2, 2) && p.num(1, line.a, -1, 1) && p.num(2, line.b, -1, 1);
    } else if (cmd == "swipe") {
      line.command = Command::Swipe;
      ok = p.count(1, 1) && p.oneOf(1, {"left", "right", "up", "down"});
    } else if (cmd == "trigger") {
      ok = p.count(1, 1) && p.oneOf(1, {"down", "up"});
      line.command = line.text == "down" ? Command::TriggerDown : Command::TriggerUp;
    } else if (cmd == "walk") {
      line.command = Command::Walk;
      ok = p.count(2, 2) && p.oneOf(1, {"forward", "back", "left", "right"}) && p.num(2, line.a, 0, 1e7);
    } else if (cmd == "call") {
      line.command = Command::Call;
      ok = p.count(1, 64);
      if (ok) {
        line.text = plain(w[1]);
        auto dot = line.text.rfind('.');
        if (dot == std::string::npos || dot == 0 || dot + 1 == line.text.size()) {
          err = "expected Class.Method, found \"" + line.text + "\"";
          ok = false;
        }
        for (std::size_t i = 2; i < w.size(); ++i) line.args.push_back(plain(w[i]));
      }
    } else {
      err = "unknown command \"" + plain(w[0]) + "\"";
      ok = false;
    }
    if (!ok) {
      error = "line " + std::to_string(lineNo) + ": " + err;
      return std::nullopt;
    }
    script.lines_.push_back(std::move(line));
    if (end == text.size()) break;
  }
  return script;
}

}  // namespace app
