#pragma once
// Locale-independent number text and ASCII text helpers.
#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

// Shortest decimal text of at most `significantDigits` significant digits (1..9) that reads
// back as `value` when such a text exists, else `value` rounded to that many digits.
// Fixed notation for decimal exponents -5..significantDigits-1, else "1.5E-08" / "3.402823E+38".
// Always '.' as decimal point, whatever the locale. "NaN", "Infinity", "-Infinity".
std::string formatFloat(float value, int significantDigits = 7);
// Appends to `out` without a temporary string (hot paths keep one buffer).
void appendFloat(std::string& out, float value, int significantDigits = 7);
void appendInt(std::string& out, std::int64_t value);

// Decimal number with '.' as decimal point; optional sign, optional exponent; surrounding ASCII
// white space is ignored. Anything else, or a value beyond the float range, gives nullopt.
std::optional<float> parseFloat(std::string_view text) noexcept;
// Decimal integer with optional sign, inside the 32-bit range; white space as above.
std::optional<std::int32_t> parseInt(std::string_view text) noexcept;

// Ordinal comparison with ASCII letters folded.
bool equalsIgnoreCase(std::string_view a, std::string_view b) noexcept;
std::string toLower(std::string_view text);  // ASCII letters only
std::string_view trim(std::string_view text) noexcept;  // ASCII white space at both ends

// Exact text keys looked up by string_view without building a string (with std::equal_to<>).
struct TextHash {
  using is_transparent = void;
  std::size_t operator()(std::string_view text) const noexcept { return std::hash<std::string_view>{}(text); }
};
// Splits at every `separator`; empty parts are kept ("a,,b" -> "a", "", "b"; "" -> one empty part).
std::vector<std::string> split(std::string_view text, char separator);
constexpr bool startsWith(std::string_view text, std::string_view prefix) noexcept {
  return text.substr(0, prefix.size()) == prefix;
}
constexpr bool endsWith(std::string_view text, std::string_view suffix) noexcept {
  return text.size() >= suffix.size() && text.substr(text.size() - suffix.size()) == suffix;
}

// Number of UTF-16 code units of a UTF-8 text. A byte that does not start a valid sequence
// counts as one unit (it would decode to U+FFFD).
// Bytes of the UTF-8 character starting at byte `i`, and in `units` its UTF-16 length; an invalid
// or cut-off sequence is one unit (it shows as U+FFFD).
std::size_t utf8Character(std::string_view utf8, std::size_t i, int& units) noexcept;
std::size_t utf16Length(std::string_view utf8) noexcept;

}  // namespace engine
