#include "engine/Json.hpp"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <mutex>
#include <unordered_map>
#include <unordered_set>

#include <simdjson.h>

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

// The common case through simdjson: a well-formed document without repeated keys becomes the
// same document the library's parser builds (same values, number kinds and key order). Anything
// else gives up (false) and takes the full path, which has the exact messages.
class DocumentBuilder {
public:
  explicit DocumentBuilder(std::string_view text) : text_(text) {}

  bool build(simdjson::dom::element e, Json& out) {
    using Type = simdjson::dom::element_type;
    switch (e.type()) {
      case Type::OBJECT: return object(e.get_object().value_unsafe(), out);
      case Type::ARRAY: {
        const simdjson::dom::array items = e.get_array().value_unsafe();
        out = Json::array();
        auto& array = out.get_ref<Json::array_t&>();
        array.reserve(items.size());
        for (simdjson::dom::element item : items)
          if (!build(item, array.emplace_back())) return false;
        return true;
      }
      case Type::STRING: out = e.get_string().value_unsafe(); return true;
      case Type::INT64: {
        // The library keeps integers unsigned unless written with a minus sign, "-0" too.
        const std::int64_t i = e.get_int64().value_unsafe();
        if (i < 0) out = i;
        else if (i > 0 || !hasNegativeZero()) out = std::uint64_t(i);
        else return false;
        return true;
      }
      case Type::UINT64: out = e.get_uint64().value_unsafe(); return true;
      case Type::DOUBLE: out = e.get_double().value_unsafe(); return true;
      case Type::BOOL: out = e.get_bool().value_unsafe(); return true;
      case Type::NULL_VALUE: out = nullptr; return true;
    }
    return false;
  }

private:
  // Up to this many keys an object is searched for a repeated key in place, beyond through a set.
  static constexpr std::size_t kLinearKeys = 32;

  bool object(simdjson::dom::object fields, Json& out) {
    // A repeated key goes to the full path, which reports it.
    const bool linear = fields.size() <= kLinearKeys;
    if (!linear) {
      std::unordered_set<std::string_view> seen;
      seen.reserve(fields.size());
      for (const simdjson::dom::key_value_pair field : fields)
        if (!seen.insert(field.key).second) return false;
    }
    out = Json::object();
    auto& members = out.get_ref<Json::object_t&>();
    members.reserve(fields.size());
    for (const simdjson::dom::key_value_pair field : fields) {
      if (linear)
        for (const auto& m : members)
          if (m.first == field.key) return false;
      if (!build(field.value, members.emplace_back(std::string(field.key), Json()).second)) return false;
    }
    return true;
  }

  // Whether the text may hold the integer "-0" (anywhere, strings too: it only costs the full path).
  bool hasNegativeZero() {
    if (negativeZero_ == Unknown) {
      negativeZero_ = No;
      for (std::size_t at = text_.find("-0"); at != std::string_view::npos; at = text_.find("-0", at + 2)) {
        const char next = at + 2 < text_.size() ? text_[at + 2] : ' ';
        if (next != '.' && next != 'e' && next != 'E') {
          negativeZero_ = Yes;
          break;
        }
      }
    }
    return negativeZero_ == Yes;
  }

  std::string_view text_;
  enum { Unknown, No, Yes } negativeZero_ = Unknown;
};

// A text the quick pass reads: simdjson reads a little past the end of its input, so a text
// without room for that behind it is copied into the parser's buffer first.
struct QuickText {
  std::string_view text;
  bool padded = false;
};
QuickText quickTextOf(const std::string& text) noexcept {
  return {text, text.capacity() - text.size() >= simdjson::SIMDJSON_PADDING};
}

// A parser with the document it fills, both sized once.
struct QuickParser {
  simdjson::dom::parser parser;
  simdjson::dom::document document;
  bool sized = false;
};

// simdjson's verdict on a text, nesting bounded as the full path bounds it; the element lives
// as long as the parser's document. nullopt on any error (the full path gives the message).
std::optional<simdjson::dom::element> parseDocument(QuickParser& quick, QuickText in) {
  // Sized once for every data file (the largest is ~120 KB): growing file by file would leave a
  // trail of freed buffers, each faulted in afresh. Pages the texts never reach are never touched.
  constexpr std::size_t kFirstCapacity = 512u << 10;
  if (!quick.sized) {
    const std::size_t capacity = std::max(in.text.size(), kFirstCapacity);
    if (quick.parser.allocate(capacity, kJsonMaxDepth) != simdjson::SUCCESS ||
        quick.document.allocate(capacity) != simdjson::SUCCESS)
      return std::nullopt;
    quick.sized = true;
  }
  simdjson::dom::element root;
  if (quick.parser.parse_into_document(quick.document, in.text.data(), in.text.size(), !in.padded).get(root) !=
      simdjson::SUCCESS)
    return std::nullopt;
  return root;
}

// Texts up to this size share one parser per thread (the start-up check, the catalogue and the
// game parse the same files one after another), which keeps its buffers; a larger one gets a
// parser of its own, so that the buffers do not outlive it.
constexpr std::size_t kSharedParserText = 4u << 20;

QuickParser& sharedParser() {
  thread_local QuickParser shared;
  return shared;
}

template <typename Use>
auto withParser(std::string_view text, Use use) {
  if (text.size() > kSharedParserText) {
    QuickParser own;
    return use(own);
  }
  return use(sharedParser());
}

std::optional<Json> quickParse(QuickText in) {
  return withParser(in.text, [in](QuickParser& parser) -> std::optional<Json> {
    const std::optional<simdjson::dom::element> root = parseDocument(parser, in);
    Json out;
    if (!root || !DocumentBuilder(in.text).build(*root, out)) return std::nullopt;
    return out;
  });
}

std::optional<Json> parseJsonText(QuickText in, std::string* error, std::vector<std::string>* duplicateKeys) {
  if (std::optional<Json> quick = quickParse(in)) return quick;
  const std::string_view text = in.text;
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

}  // namespace

std::optional<Json> parseJson(std::string_view text, std::string* error, std::vector<std::string>* duplicateKeys) {
  return parseJsonText({text}, error, duplicateKeys);
}

bool identicalJson(const Json& a, const Json& b) {
  if (a.type() != b.type() || a.size() != b.size()) return false;
  if (a.is_number_float()) {
    const double x = a.get<double>(), y = b.get<double>();
    return std::memcmp(&x, &y, sizeof x) == 0;
  }
  if (a.is_object()) {
    for (auto i = a.begin(), j = b.begin(); i != a.end(); ++i, ++j)
      if (i.key() != j.key() || !identicalJson(i.value(), j.value())) return false;
    return true;
  }
  if (a.is_array()) {
    for (std::size_t i = 0; i < a.size(); ++i)
      if (!identicalJson(a[i], b[i])) return false;
    return true;
  }
  return a == b;
}

bool jsonIsPlain(const std::string& text) {
  const QuickText in = quickTextOf(text);
  return withParser(text, [in](QuickParser& parser) { return parseDocument(parser, in).has_value(); });
}

std::optional<std::string> jsonTopLevelText(const std::string& text, std::string_view key) {
  const QuickText in = quickTextOf(text);
  return withParser(text, [in, key](QuickParser& parser) -> std::optional<std::string> {
    const std::optional<simdjson::dom::element> root = parseDocument(parser, in);
    simdjson::dom::object fields;
    if (!root || root->get(fields) != simdjson::SUCCESS) return std::nullopt;
    std::optional<std::string> found;
    for (const simdjson::dom::key_value_pair field : fields) {
      if (field.key != key) continue;
      std::string_view value;
      // Repeated: the document keeps the last one, and the full read reports it.
      if (found || field.value.get(value) != simdjson::SUCCESS) return std::nullopt;
      found = std::string(value);
    }
    return found;
  });
}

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
  parsed->document = parseJsonText(quickTextOf(text), &parsed->problem, &parsed->duplicates);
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

namespace {
struct LentTexts {
  std::mutex mutex;
  std::unordered_map<std::string, std::string> byFile;
  std::atomic<bool> any{false};
};
LentTexts& lentTexts() {
  // Never destroyed: a read during exit still finds it.
  static LentTexts& lent = *new LentTexts();
  return lent;
}
bool takeLentText(const std::string& file, std::string& out) {
  LentTexts& lent = lentTexts();
  if (!lent.any.load(std::memory_order_acquire)) return false;
  std::lock_guard lock(lent.mutex);
  auto it = lent.byFile.find(file);
  if (it == lent.byFile.end()) return false;
  out = std::move(it->second);
  lent.byFile.erase(it);
  if (lent.byFile.empty()) lent.any.store(false, std::memory_order_release);
  return true;
}
}  // namespace

void lendTextToNextRead(const std::filesystem::path& file, std::string text) {
  lendTextToNextRead(file.native(), std::move(text));
}

void lendTextToNextRead(const std::string& file, std::string text) {
  LentTexts& lent = lentTexts();
  std::lock_guard lock(lent.mutex);
  lent.byFile[file] = std::move(text);
  lent.any.store(true, std::memory_order_release);
}

void forgetLentTexts() {
  LentTexts& lent = lentTexts();
  std::lock_guard lock(lent.mutex);
  lent.byFile.clear();
  lent.any.store(false, std::memory_order_release);
}

bool readTextFile(const std::filesystem::path& file, std::string& out) { return readTextFile(file.native(), out); }

bool readTextFile(const std::string& file, std::string& out) {
  if (takeLentText(file, out)) return true;
  // Plain system calls: a file stream's set-up costs more than reading a data file.
  const int fd = ::open(file.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) return false;
  out.clear();
  struct stat st {};
  // Straight into the text, sized by the file (one byte over, so that the end is seen in the
  // same pass); a file that grows meanwhile is read on in steps.
  const bool sized = ::fstat(fd, &st) == 0 && S_ISREG(st.st_mode) && st.st_size > 0;
  std::size_t size = sized ? static_cast<std::size_t>(st.st_size) + 1 : 4096;
  // Room behind the text for the quick parser's reads past its end, so that it need not copy it.
  out.reserve(size + simdjson::SIMDJSON_PADDING);
  bool ok = true;
  std::size_t used = 0;
  while (true) {
    if (used == size) size *= 2;
    out.resize(size);
    const ssize_t n = ::read(fd, out.data() + used, size - used);
    if (n > 0) {
      used += static_cast<std::size_t>(n);
      // A regular file that gives less than asked has ended: no second call to hear it.
      if (sized && used < size) break;
    } else if (n == 0) {
      break;
    } else if (errno != EINTR) {
      ok = false;
      break;
    }
  }
  out.resize(used);
  if (out.capacity() - used < simdjson::SIMDJSON_PADDING) out.reserve(used + simdjson::SIMDJSON_PADDING);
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
