#include "engine/Json.hpp"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <charconv>
#include <cstdlib>
#include <limits>
#include <mutex>
#include <unordered_map>
#include <unordered_set>

namespace engine {

std::string writeCompact(const Json& value) {
  return value.dump(-1, ' ', false, Json::error_handler_t::replace);
}

namespace {

// One pass over the raw text, no recursion: finds what the parser would recurse on or throw
// for without a position (nesting, numbers beyond double range) and keys repeated in one
// object. Malformed text is left to the parser to report.
class JsonPreScan {
public:
  JsonPreScan(std::string_view text, std::vector<std::string>* duplicates) : text_(text), duplicates_(duplicates) {}

  // Empty when nothing stops the parse, else "line L, column C: problem".
  std::string run() {
    while (pos_ < text_.size()) {
      const char c = text_[pos_];
      if (c == '{' || c == '[') {
        if (static_cast<int>(frames_.size()) >= kJsonMaxDepth)
          return at(pos_) + "nesting deeper than " + std::to_string(kJsonMaxDepth) + " levels";
        frames_.push_back({c == '{', c == '{', 0, {}, {}});
        ++pos_;
      } else if (c == '}' || c == ']') {
        if (!frames_.empty()) frames_.pop_back();
        ++pos_;
      } else if (c == ',') {
        if (!frames_.empty()) {
          Frame& f = frames_.back();
          if (f.object) f.expectKey = true;
          else ++f.index;
        }
        ++pos_;
      } else if (c == '"') {
        scanString();
      } else if (c == '-' || (c >= '0' && c <= '9')) {
        const std::size_t start = pos_;
        while (pos_ < text_.size() && isNumberChar(text_[pos_])) ++pos_;
        if (overflows(text_.substr(start, pos_ - start)))
          return at(start) + "the number " + std::string(text_.substr(start, pos_ - start)) + " is out of range";
      } else {
        ++pos_;
      }
    }
    return {};
  }

private:
  struct Frame {
    bool object;
    bool expectKey;
    std::size_t index;
    std::string_view key;
    std::unordered_set<std::string_view> keys;
  };

  static bool isNumberChar(char c) noexcept {
    return (c >= '0' && c <= '9') || c == '-' || c == '+' || c == '.' || c == 'e' || c == 'E';
  }

  static bool overflows(std::string_view number) {
    // Up to 300 digits without an exponent always fit a double.
    if (number.size() < 300 && number.find_first_of("eE") == std::string_view::npos) return false;
    const std::string copy(number);
    errno = 0;
    const double d = std::strtod(copy.c_str(), nullptr);
    return errno == ERANGE && (d > 1.0 || d < -1.0);
  }

  void scanString() {
    const std::size_t start = ++pos_;
    while (pos_ < text_.size() && text_[pos_] != '"') pos_ += text_[pos_] == '\\' ? 2 : 1;
    const std::string_view raw = text_.substr(start, std::min(pos_, text_.size()) - start);
    ++pos_;
    if (frames_.empty() || !frames_.back().object || !frames_.back().expectKey) return;
    Frame& f = frames_.back();
    f.expectKey = false;
    f.key = raw;
    if (!f.keys.insert(raw).second && duplicates_) duplicates_->push_back(path());
  }

  std::string path() const {
    std::string out;
    for (const Frame& f : frames_) out = f.object ? jsonPathJoin(out, f.key) : jsonPathJoin(out, f.index);
    return out;
  }

  std::string at(std::size_t offset) const {
    std::size_t line = 1, column = 1;
    for (std::size_t i = 0; i < offset && i < text_.size(); ++i) {
      if (text_[i] == '\n') {
        ++line;
        column = 1;
      } else {
        ++column;
      }
    }
    return "line " + std::to_string(line) + ", column " + std::to_string(column) + ": ";
  }

  std::string_view text_;
  std::vector<std::string>* duplicates_;
  std::vector<Frame> frames_;
  std::size_t pos_ = 0;
};

// The common case in one quick pass: a well-formed document without repeated keys, deep nesting,
// exponents, escapes beyond the basic ones or a byte-order mark becomes the same document the
// library's parser builds (same values, number kinds and key order), several times faster.
// Anything else gives up (nullopt) and takes the full path, which has the exact messages.
// Without `Build` it only answers whether the text is such a document (repeated keys allowed:
// they do not stop a parse), building nothing.
template <bool Build>
class QuickJsonParser {
public:
  explicit QuickJsonParser(std::string_view text) : p_(text.data()), end_(text.data() + text.size()) {}

  std::optional<Json> run() {
    Json out;
    skipSpace();
    if (!value(out, 0)) return std::nullopt;
    skipSpace();
    if (p_ != end_) return std::nullopt;
    return out;
  }

private:
  // Objects this large are left to the full parser (the repeated-key test here is linear).
  static constexpr std::size_t kMaxQuickKeys = 256;

  void skipSpace() noexcept {
    while (p_ != end_ && (*p_ == ' ' || *p_ == '\n' || *p_ == '\r' || *p_ == '\t')) ++p_;
  }

  bool value(Json& out, int depth) {
    if (p_ == end_) return false;
    switch (*p_) {
      case '{': return object(out, depth + 1);
      case '[': return array(out, depth + 1);
      case '"': {
        if constexpr (!Build) return string(nullptr);
        std::string text;
        if (!string(&text)) return false;
        out = std::move(text);
        return true;
      }
      case 't': return literal("true", Json(true), out);
      case 'f': return literal("false", Json(false), out);
      case 'n': return literal("null", Json(nullptr), out);
      default: return number(out);
    }
  }

  bool literal(std::string_view word, Json&& v, Json& out) {
    if (static_cast<std::size_t>(end_ - p_) < word.size() || std::string_view(p_, word.size()) != word) return false;
    p_ += word.size();
    if constexpr (Build) out = std::move(v);
    return true;
  }

  bool object(Json& out, int depth) {
    if (depth >= kJsonMaxDepth) return false;
    ++p_;
    if constexpr (Build) out = Json::object();
    Json ignored;
    skipSpace();
    if (p_ != end_ && *p_ == '}') {
      ++p_;
      return true;
    }
    while (true) {
      skipSpace();
      if (p_ == end_ || *p_ != '"') return false;
      std::string key;
      if (!string(Build ? &key : nullptr)) return false;
      skipSpace();
      if (p_ == end_ || *p_ != ':') return false;
      ++p_;
      skipSpace();
      Json* member = &ignored;
      if constexpr (Build) {
        auto& members = out.get_ref<Json::object_t&>();
        if (members.size() >= kMaxQuickKeys) return false;
        for (const auto& m : members)
          if (m.first == key) return false;
        member = &members.emplace_back(std::move(key), Json()).second;
      }
      if (!value(*member, depth)) return false;
      skipSpace();
      if (p_ == end_) return false;
      if (*p_ == ',') {
        ++p_;
        continue;
      }
      if (*p_ != '}') return false;
      ++p_;
      return true;
    }
  }

  bool array(Json& out, int depth) {
    if (depth >= kJsonMaxDepth) return false;
    ++p_;
    if constexpr (Build) out = Json::array();
    Json ignored;
    skipSpace();
    if (p_ != end_ && *p_ == ']') {
      ++p_;
      return true;
    }
    while (true) {
      skipSpace();
      Json* item = &ignored;
      if constexpr (Build) item = &out.get_ref<Json::array_t&>().emplace_back();
      if (!value(*item, depth)) return false;
      skipSpace();
      if (p_ == end_) return false;
      if (*p_ == ',') {
        ++p_;
        continue;
      }
      if (*p_ != ']') return false;
      ++p_;
      return true;
    }
  }

  // At the opening quote; the text goes to `out` when there is one.
  bool string(std::string* out) {
    const char* run = ++p_;
    while (p_ != end_) {
      const auto c = static_cast<unsigned char>(*p_);
      if (c == '"') {
        if (out) out->append(run, p_);
        ++p_;
        return true;
      }
      if (c < 0x20) return false;
      if (c == '\\') {
        if (out) out->append(run, p_);
        if (!escape(out)) return false;
        run = p_;
      } else if (c >= 0x80) {
        if (!utf8Sequence()) return false;
      } else {
        ++p_;
      }
    }
    return false;
  }

  bool escape(std::string* out) {
    if (++p_ == end_) return false;
    const char c = *p_++;
    const auto put = [out](char ch) {
      if (out) *out += ch;
      return true;
    };
    switch (c) {
      case '"': return put('"');
      case '\\': return put('\\');
      case '/': return put('/');
      case 'b': return put('\b');
      case 'f': return put('\f');
      case 'n': return put('\n');
      case 'r': return put('\r');
      case 't': return put('\t');
      case 'u': break;
      default: return false;
    }
    // Only code points of the basic plane outside the surrogates; pairs go to the full parser.
    if (end_ - p_ < 4) return false;
    unsigned code = 0;
    const auto r = std::from_chars(p_, p_ + 4, code, 16);
    if (r.ec != std::errc() || r.ptr != p_ + 4 || *p_ == '+' || *p_ == '-') return false;
    p_ += 4;
    if (code >= 0xD800 && code <= 0xDFFF) return false;
    if (code < 0x80) {
      put(static_cast<char>(code));
    } else if (code < 0x800) {
      put(static_cast<char>(0xC0 | (code >> 6)));
      put(static_cast<char>(0x80 | (code & 0x3F)));
    } else {
      put(static_cast<char>(0xE0 | (code >> 12)));
      put(static_cast<char>(0x80 | ((code >> 6) & 0x3F)));
      put(static_cast<char>(0x80 | (code & 0x3F)));
    }
    return true;
  }

  // One well-formed UTF-8 sequence (the ranges of RFC 3629), stepped over.
  bool utf8Sequence() {
    const auto b = [&](std::ptrdiff_t i) { return static_cast<unsigned char>(p_[i]); };
    const auto in = [](unsigned char c, unsigned lo, unsigned hi) { return c >= lo && c <= hi; };
    const std::ptrdiff_t left = end_ - p_;
    const unsigned char c = b(0);
    std::ptrdiff_t n = 0;
    if (in(c, 0xC2, 0xDF)) n = left >= 2 && in(b(1), 0x80, 0xBF) ? 2 : 0;
    else if (c == 0xE0) n = left >= 3 && in(b(1), 0xA0, 0xBF) && in(b(2), 0x80, 0xBF) ? 3 : 0;
    else if (in(c, 0xE1, 0xEC) || in(c, 0xEE, 0xEF)) n = left >= 3 && in(b(1), 0x80, 0xBF) && in(b(2), 0x80, 0xBF) ? 3 : 0;
    else if (c == 0xED) n = left >= 3 && in(b(1), 0x80, 0x9F) && in(b(2), 0x80, 0xBF) ? 3 : 0;
    else if (c == 0xF0) n = left >= 4 && in(b(1), 0x90, 0xBF) && in(b(2), 0x80, 0xBF) && in(b(3), 0x80, 0xBF) ? 4 : 0;
    else if (in(c, 0xF1, 0xF3)) n = left >= 4 && in(b(1), 0x80, 0xBF) && in(b(2), 0x80, 0xBF) && in(b(3), 0x80, 0xBF) ? 4 : 0;
    else if (c == 0xF4) n = left >= 4 && in(b(1), 0x80, 0x8F) && in(b(2), 0x80, 0xBF) && in(b(3), 0x80, 0xBF) ? 4 : 0;
    p_ += n;
    return n != 0;
  }

  static bool digit(char c) noexcept { return c >= '0' && c <= '9'; }

  // Integers as the library keeps them (unsigned unless negative), decimals as doubles; numbers
  // with an exponent, out of range or very long go to the full parser and its range checks.
  bool number(Json& out) {
    const char* start = p_;
    const bool negative = *p_ == '-';
    if (negative) ++p_;
    if (p_ == end_ || !digit(*p_)) return false;
    if (*p_ == '0') ++p_;
    else
      while (p_ != end_ && digit(*p_)) ++p_;
    bool integer = true;
    if (p_ != end_ && *p_ == '.') {
      integer = false;
      ++p_;
      if (p_ == end_ || !digit(*p_)) return false;
      while (p_ != end_ && digit(*p_)) ++p_;
    }
    if (p_ != end_ && (*p_ == 'e' || *p_ == 'E')) return false;
    if (p_ - start > 64) return false;
    if constexpr (!Build) {
      // An integer beyond 64 bits parses too (as a decimal), but is left to the full parser here.
      if (!integer) return true;
      std::uint64_t u = 0;
      const auto r = std::from_chars(start + negative, p_, u);
      return r.ec == std::errc() && r.ptr == p_ && (!negative || u <= (std::uint64_t(1) << 63));
    }
    if (!integer) {
      double d = 0;
      const auto r = std::from_chars(start, p_, d);
      if (r.ec != std::errc() || r.ptr != p_) return false;
      out = d;
    } else if (negative) {
      std::int64_t i = 0;
      const auto r = std::from_chars(start, p_, i);
      if (r.ec != std::errc() || r.ptr != p_) return false;
      out = i;
    } else {
      std::uint64_t u = 0;
      const auto r = std::from_chars(start, p_, u);
      if (r.ec != std::errc() || r.ptr != p_) return false;
      out = u;
    }
    return true;
  }

  const char* p_;
  const char* end_;
};

}  // namespace

std::optional<Json> parseJson(std::string_view text, std::string* error, std::vector<std::string>* duplicateKeys) {
  if (std::optional<Json> quick = QuickJsonParser<true>(text).run()) return quick;
  std::vector<std::string> duplicates;
  std::string problem = JsonPreScan(text, duplicateKeys ? &duplicates : nullptr).run();
  if (!problem.empty()) {
    if (error) *error = std::move(problem);
    return std::nullopt;
  }
  // Any library error (syntax, ranges, allocation) is a bad document, never a crash.
  try {
    std::optional<Json> out = Json::parse(text.begin(), text.end());
    if (duplicateKeys) duplicateKeys->insert(duplicateKeys->end(), duplicates.begin(), duplicates.end());
    return out;
  } catch (const std::exception& e) {
    if (error) *error = e.what();
    return std::nullopt;
  }
}

bool jsonIsPlain(std::string_view text) { return QuickJsonParser<false>(text).run().has_value(); }

std::shared_ptr<const ParsedJson> parseJsonShared(const std::string& key, std::string text) {
  struct Kept {
    std::string text;
    std::shared_ptr<const ParsedJson> parsed;
  };
  // Bounded: a process that reads ever new files (tests, tools) starts over past this.
  constexpr std::size_t kMaxKeptText = 32u << 20;
  static std::mutex mutex;
  // Never destroyed: the documents live as long as the process, and exit need not free them.
  static auto& kept = *new std::unordered_map<std::string, Kept>();
  static std::size_t keptText = 0;
  {
    std::lock_guard lock(mutex);
    auto it = kept.find(key);
    if (it != kept.end() && it->second.text == text) return it->second.parsed;
  }
  auto parsed = std::make_shared<ParsedJson>();
  parsed->document = parseJson(text, &parsed->problem, &parsed->duplicates);
  std::lock_guard lock(mutex);
  if (keptText + text.size() > kMaxKeptText) {
    kept.clear();
    keptText = 0;
  }
  Kept& slot = kept[key];
  keptText += text.size() - std::min(keptText, slot.text.size());
  slot.text = std::move(text);
  slot.parsed = parsed;
  return parsed;
}

bool readTextFile(const std::filesystem::path& file, std::string& out) {
  // Plain system calls: a file stream's set-up costs more than reading a data file.
  const int fd = ::open(file.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) return false;
  out.clear();
  struct stat st {};
  if (::fstat(fd, &st) == 0 && st.st_size > 0) out.reserve(static_cast<std::size_t>(st.st_size));
  char buffer[1 << 16];
  bool ok = true;
  while (true) {
    const ssize_t n = ::read(fd, buffer, sizeof buffer);
    if (n > 0) {
      out.append(buffer, static_cast<std::size_t>(n));
    } else if (n == 0) {
      break;
    } else if (errno != EINTR) {
      ok = false;
      break;
    }
  }
  ::close(fd);
  return ok;
}

std::optional<float> jsonNumberToFloat(const Json& value) noexcept {
  if (!value.is_number()) return std::nullopt;
  const double d = value.get<double>();
  if (!(d >= -double(std::numeric_limits<float>::max()) && d <= double(std::numeric_limits<float>::max())))
    return std::nullopt;
  return static_cast<float>(d);
}

const Json* jsonFind(const Json& object, std::string_view key) noexcept {
  if (!object.is_object()) return nullptr;
  for (auto it = object.begin(); it != object.end(); ++it)
    if (it.key() == key) return &it.value();
  return nullptr;
}

std::optional<std::int32_t> jsonGetInt(const Json& object, std::string_view key) noexcept {
  const Json* v = jsonFind(object, key);
  return v ? jsonInt32(*v) : std::nullopt;
}

std::optional<std::int32_t> jsonInt32(const Json& value) noexcept {
  const Json* v = &value;
  if (v->is_number_unsigned()) {
    auto u = v->get<std::uint64_t>();
    if (u > std::uint64_t(std::numeric_limits<std::int32_t>::max())) return std::nullopt;
    return std::int32_t(u);
  }
  if (v->is_number_integer()) {
    auto i = v->get<std::int64_t>();
    if (i < std::numeric_limits<std::int32_t>::min() || i > std::numeric_limits<std::int32_t>::max())
      return std::nullopt;
    return std::int32_t(i);
  }
  return std::nullopt;
}

std::optional<bool> jsonGetBool(const Json& object, std::string_view key) noexcept {
  const Json* v = jsonFind(object, key);
  if (!v || !v->is_boolean()) return std::nullopt;
  return v->get<bool>();
}

std::optional<float> jsonGetFloat(const Json& object, std::string_view key) noexcept {
  const Json* v = jsonFind(object, key);
  return v ? jsonNumberToFloat(*v) : std::nullopt;
}

const std::string* jsonGetString(const Json& object, std::string_view key) noexcept {
  const Json* v = jsonFind(object, key);
  return v && v->is_string() ? v->get_ptr<const std::string*>() : nullptr;
}

const Json* jsonGetObject(const Json& object, std::string_view key) noexcept {
  const Json* v = jsonFind(object, key);
  return v && v->is_object() ? v : nullptr;
}

const Json* jsonGetArray(const Json& object, std::string_view key) noexcept {
  const Json* v = jsonFind(object, key);
  return v && v->is_array() ? v : nullptr;
}

namespace {

bool isPlainName(std::string_view key) noexcept {
  if (key.empty()) return false;
  for (std::size_t i = 0; i < key.size(); ++i) {
    char c = key[i];
    bool letter = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || c == '_';
    if (!letter && !(i > 0 && c >= '0' && c <= '9')) return false;
  }
  return true;
}

}  // namespace

std::string jsonPathJoin(std::string_view base, std::string_view key) {
  std::string out(base);
  if (isPlainName(key)) {
    if (!out.empty()) out += '.';
    out += key;
  } else {
    out += '[';
    out += writeCompact(Json(std::string(key)));
    out += ']';
  }
  return out;
}

std::string jsonPathJoin(std::string_view base, std::size_t index) {
  std::string out(base);
  out += '[';
  out += std::to_string(index);
  out += ']';
  return out;
}

}  // namespace engine
