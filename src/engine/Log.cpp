/*
 * Turns log messages with inline mark-up tags into lines for a terminal, a file or memory. A
 * message enters through a sink's write; the stream sinks pass it to writeLine, which has
 * renderLogLine add the error prefix and renderText either translate the tags into escape
 * sequences or drop them. The capturing sink keeps the text untouched, and the fan-out repeats
 * each message to its sinks in the order they were added. The process-wide sink is a plain
 * pointer, with a stderr console standing in while none is set.
 */
#include "engine/Log.hpp"

#include <unistd.h>

#include <cstdlib>
#include <system_error>

#include "engine/Text.hpp"

namespace engine {

namespace {

constexpr std::string_view kErrorPrefix = "ERROR ";
constexpr std::string_view kReset = "\x1b[0m";

// A terminal colour: a basic SGR code, a 256-colour index or a 24-bit value.
struct TermColor {
  enum Kind : std::uint8_t { None, Basic, Indexed, Rgb } kind = None;
  std::uint8_t a = 0, g = 0, b = 0;  // Basic: a = code; Indexed: a = index; Rgb: a = red
};

struct NamedColor {
  std::string_view name;
  TermColor color;
};

constexpr NamedColor kNamedColors[] = {
    {"black", {TermColor::Basic, 30}},    {"red", {TermColor::Basic, 31}},
    {"green", {TermColor::Basic, 32}},    {"yellow", {TermColor::Basic, 33}},
    {"blue", {TermColor::Basic, 34}},     {"magenta", {TermColor::Basic, 35}},
    {"fuchsia", {TermColor::Basic, 35}},  {"purple", {TermColor::Basic, 35}},
    {"cyan", {TermColor::Basic, 36}},     {"aqua", {TermColor::Basic, 36}},
    {"white", {TermColor::Basic, 37}},    {"grey", {TermColor::Basic, 90}},
    {"gray", {TermColor::Basic, 90}},     {"lime", {TermColor::Basic, 92}},
    {"orange", {TermColor::Indexed, 208}}, {"brown", {TermColor::Indexed, 130}},
};

// Returns -1 for a character that is not a hex digit, which parseColor takes as the sign to reject
// the whole value.
int hexDigit(char c) noexcept {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

// Unknown names give a colour of kind None (the tag is still removed).
TermColor parseColor(std::string_view value) noexcept {
  // Seven characters are '#' plus six digits, nine add two more. The extra pair must be valid hex
  // too but is then dropped: "#ff800040" gives red 255, green 128, blue 0.
  if (!value.empty() && value[0] == '#' && (value.size() == 7 || value.size() == 9)) {
    int v[8];
    for (std::size_t i = 1; i < value.size(); ++i)
      if ((v[i - 1] = hexDigit(value[i])) < 0) return {};
    return {TermColor::Rgb, std::uint8_t(v[0] * 16 + v[1]), std::uint8_t(v[2] * 16 + v[3]),
            std::uint8_t(v[4] * 16 + v[5])};
  }
  for (const auto& named : kNamedColors)
    if (equalsIgnoreCase(named.name, value)) return named.color;
  return {};
}

bool isTagValueChar(char c) noexcept {
  return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || c == '#' ||
         c == '.' || c == '%';
}

enum class Tag { None, ColorOpen, ColorClose, BoldOpen, BoldClose, ItalicOpen, ItalicClose, SizeOpen, SizeClose };

// Recognises a tag at the start of `text`; sets its length and, for value tags, the value.
Tag matchTag(std::string_view text, std::size_t& length, std::string_view& value) noexcept {
  struct Simple {
    std::string_view text;
    Tag tag;
  };
  static constexpr Simple kSimple[] = {{"</color>", Tag::ColorClose}, {"<b>", Tag::BoldOpen},
                                       {"</b>", Tag::BoldClose},       {"<i>", Tag::ItalicOpen},
                                       {"</i>", Tag::ItalicClose},     {"</size>", Tag::SizeClose}};
  // Fixed tags must match in full, closing bracket included, so their length is simply that of the
  // literal.
  for (const auto& s : kSimple)
    if (startsWith(text, s.text)) {
      length = s.text.size();
      return s.tag;
    }
  struct Valued {
    std::string_view prefix;
    Tag tag;
  };
  static constexpr Valued kValued[] = {{"<color=", Tag::ColorOpen}, {"<size=", Tag::SizeOpen}};
  for (const auto& v : kValued) {
    if (!startsWith(text, v.prefix)) continue;
    // The value may hold at most 32 characters and must be followed directly by '>'. An empty,
    // longer or unterminated value makes the whole thing ordinary text. For "<color=red>" the
    // prefix is 7 long, end stops at 10, the value is "red" and the length 11.
    std::size_t end = v.prefix.size();
    while (end < text.size() && end < v.prefix.size() + 32 && isTagValueChar(text[end])) ++end;
    if (end == v.prefix.size() || end >= text.size() || text[end] != '>') return Tag::None;
    // A view into the caller's text, not a copy, so it is valid only as long as that text is.
    value = text.substr(v.prefix.size(), end - v.prefix.size());
    length = end + 1;
    return v.tag;
  }
  return Tag::None;
}

void appendColor(std::string& out, const TermColor& c) {
  switch (c.kind) {
    case TermColor::None:
      return;
    case TermColor::Basic:
      out += "\x1b[";
      appendInt(out, c.a);
      out += 'm';
      return;
    case TermColor::Indexed:
      out += "\x1b[38;5;";
      appendInt(out, c.a);
      out += 'm';
      return;
    case TermColor::Rgb:
      out += "\x1b[38;2;";
      appendInt(out, c.a);
      out += ';';
      appendInt(out, c.g);
      out += ';';
      appendInt(out, c.b);
      out += 'm';
      return;
  }
}

// Mark-up state of one line in terminal mode: a colour stack and bold/italic depths.
class AnsiState {
public:
  bool active() const noexcept { return depth_ > 0 || bold_ > 0 || italic_ > 0; }
  void pushColor(std::string& out, TermColor c) {
    if (depth_ < kMaxDepth) {
      // An unknown colour inside another one repeats the outer colour, so its closing tag still
      // has an entry to pop and the text keeps its look.
      if (c.kind == TermColor::None && depth_ > 0) c = stack_[depth_ - 1];
      stack_[depth_] = c;
    }
    // Counts even when the stack is full and the colour was not stored. Otherwise the closing tags
    // of the surplus levels would pop colours that belong to outer tags.
    ++depth_;
    apply(out);
  }
  void popColor(std::string& out) {
    // A closing tag without an opening one changes nothing and writes nothing; bold and italic do
    // the same.
    if (depth_ == 0) return;
    --depth_;
    apply(out);
  }
  void bold(std::string& out, bool open) {
    if (!open && bold_ == 0) return;
    // A depth rather than a flag: after "<b><b>x</b>" the text is still bold until the second
    // closing tag.
    bold_ += open ? 1 : -1;
    apply(out);
  }
  void italic(std::string& out, bool open) {
    if (!open && italic_ == 0) return;
    italic_ += open ? 1 : -1;
    apply(out);
  }

private:
  static constexpr int kMaxDepth = 16;
  // Resets and then rebuilds the full state after each change, because ending one attribute with a
  // reset also clears the others. Closing bold inside a red span thus writes the reset and then
  // red again.
  void apply(std::string& out) {
    out += kReset;
    if (bold_ > 0) out += "\x1b[1m";
    if (italic_ > 0) out += "\x1b[3m";
    // Beyond the limit the deepest stored colour stays in force: at depth 18 the index is 16 - 1 =
    // 15.
    if (depth_ > 0) appendColor(out, stack_[(depth_ > kMaxDepth ? kMaxDepth : depth_) - 1]);
  }
  TermColor stack_[kMaxDepth];
  int depth_ = 0, bold_ = 0, italic_ = 0;
};

// Copies the text between tags unchanged and handles each tag where it stands. Without ansi the
// recognised tags just vanish.
void renderText(std::string& out, std::string_view text, bool ansi) {
  AnsiState state;
  std::size_t i = 0;
  while (i < text.size()) {
    std::size_t lt = text.find('<', i);
    if (lt == std::string_view::npos) {
      out.append(text.substr(i));
      break;
    }
    out.append(text.substr(i, lt - i));
    std::size_t length = 0;
    std::string_view value;
    Tag tag = matchTag(text.substr(lt), length, value);
    if (tag == Tag::None) {
      // Only the bracket itself is consumed, so a tag right behind it is still found: "a <<b>"
      // keeps the first '<' and opens bold with the second.
      out += '<';
      i = lt + 1;
      continue;
    }
    i = lt + length;
    if (!ansi) continue;
    switch (tag) {
      case Tag::ColorOpen: state.pushColor(out, parseColor(value)); break;
      case Tag::ColorClose: state.popColor(out); break;
      case Tag::BoldOpen: state.bold(out, true); break;
      case Tag::BoldClose: state.bold(out, false); break;
      case Tag::ItalicOpen: state.italic(out, true); break;
      case Tag::ItalicClose: state.italic(out, false); break;
      // Size tags end up here: they are removed from the output and have no other effect.
      default: break;
    }
  }
  // Tags left open must not colour whatever the terminal prints next. When all are closed, the
  // last apply has already written the reset.
  if (ansi && state.active()) out += kReset;
}

// Settles Auto once for a stream: a non-empty NO_COLOR wins over the terminal check, and a null
// stream or one that is not a terminal gets Plain. An explicit mode is kept even if NO_COLOR is
// set.
Markup resolve(Markup mode, std::FILE* stream) {
  if (mode != Markup::Auto) return mode;
  const char* noColor = std::getenv("NO_COLOR");
  if (noColor && *noColor) return Markup::Plain;
  return (stream && ::isatty(::fileno(stream))) ? Markup::Ansi : Markup::Plain;
}

// The caller's buffer is cleared but keeps its capacity, so repeated lines seldom allocate. Line
// and newline go out in one fwrite, and the flush hands them to the system before the call
// returns.
void writeLine(std::FILE* stream, std::string& buffer, LogLevel level, std::string_view text, Markup mode) {
  buffer.clear();
  renderLogLine(buffer, level, text, mode);
  buffer += '\n';
  std::fwrite(buffer.data(), 1, buffer.size(), stream);
  std::fflush(stream);
}

Logger* g_sink = nullptr;

}  // namespace

// Appends to out without clearing it and adds no newline. Only Ansi yields escape sequences; Raw
// leaves the message's tags in place, yet errors still get their prefix.
void renderLogLine(std::string& out, LogLevel level, std::string_view text, Markup mode) {
  const bool ansi = mode == Markup::Ansi;
  if (level == LogLevel::Error) {
    if (ansi) {
      out += "\x1b[1;31m";
      // The prefix without its trailing space is coloured; the space follows after the reset.
      out += kErrorPrefix.substr(0, kErrorPrefix.size() - 1);
      out += kReset;
      out += ' ';
    } else {
      out += kErrorPrefix;
    }
  }
  if (mode == Markup::Raw)
    out.append(text);
  else
    renderText(out, text, ansi);
}

// ---- LogCapture ---------------------------------------------------------------

void LogCapture::write(LogLevel level, std::string_view text) {
  // Without a frame source lines are stamped with frame 0. The text is copied, since the view need
  // not outlive the call, and is stored with its tags, so searches must include them.
  lines_.push_back({frameSource_ ? frameSource_() : 0, level, std::string(text)});
  if (echo_) echo_->write(level, text);
}

bool LogCapture::contains(LogLevel level, std::string_view exactText) const noexcept {
  for (const auto& line : lines_)
    if (line.level == level && line.text == exactText) return true;
  return false;
}

std::size_t LogCapture::countContaining(std::string_view fragment) const noexcept {
  std::size_t n = 0;
  for (const auto& line : lines_)
    if (line.text.find(fragment) != std::string::npos) ++n;
  return n;
}

std::size_t LogCapture::count(LogLevel level) const noexcept {
  std::size_t n = 0;
  for (const auto& line : lines_)
    if (line.level == level) ++n;
  return n;
}

// ---- ConsoleLog -----------------------------------------------------------------

ConsoleLog::ConsoleLog(std::FILE* stream, Markup mode) : stream_(stream), mode_(resolve(mode, stream)) {}

void ConsoleLog::write(LogLevel level, std::string_view text) {
  if (stream_) writeLine(stream_, buffer_, level, text, mode_);
}

// ---- FileLog --------------------------------------------------------------------

FileLog::FileLog(const std::filesystem::path& file, Markup mode)
    : mode_(mode == Markup::Auto ? Markup::Plain : mode) {
  std::error_code ec;
  // A failure to create the directories is not reported on its own; the fopen below then fails and
  // gives the message.
  if (file.has_parent_path()) std::filesystem::create_directories(file.parent_path(), ec);
  file_ = std::fopen(file.c_str(), "a");
  // The failure goes straight to stderr, not through the log. The object stays usable, with write
  // doing nothing while file_ is null.
  if (!file_) {
    std::string line = "cannot open log file " + file.string() + " for appending";
    std::string out;
    renderLogLine(out, LogLevel::Error, line, Markup::Plain);
    std::fprintf(stderr, "%s\n", out.c_str());
  }
}

FileLog::~FileLog() {
  if (file_) std::fclose(file_);
}

void FileLog::write(LogLevel level, std::string_view text) {
  if (file_) writeLine(file_, buffer_, level, text, mode_);
}

// ---- LogFanout ------------------------------------------------------------------

void LogFanout::add(std::shared_ptr<Logger> sink) {
  // Null sinks are dropped here, which lets write call each one unchecked.
  if (sink) sinks_.push_back(std::move(sink));
}

void LogFanout::write(LogLevel level, std::string_view text) {
  for (const auto& sink : sinks_) sink->write(level, text);
}

// ---- Log --------------------------------------------------------------------------

Logger* Log::setSink(Logger* sink) noexcept {
  Logger* previous = g_sink;
  g_sink = sink;
  return previous;
}

Logger& Log::sink() noexcept {
  if (g_sink) return *g_sink;
  // Built on the first call that finds no sink set, then kept for later ones.
  static ConsoleLog fallback(stderr);
  return fallback;
}

}  // namespace engine
