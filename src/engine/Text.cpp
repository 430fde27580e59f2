/*
 * Converts floats and integers to and from text and offers ASCII and UTF-8 helpers, none of which
 * consult the locale. Float output goes through std::to_chars in scientific form, is taken apart
 * into digits and an exponent, and is then laid out again in fixed or exponent notation. The
 * parsers trim first, then demand that std::from_chars consume everything left. No state is kept
 * between calls.
 */
#include "engine/Text.hpp"

#include <charconv>
#include <cmath>
#include <system_error>

namespace engine {

namespace {

// Plain comparisons, so bytes of 0x80 and above never count as space and UTF-8 text is not cut
// inside a character.
constexpr bool isSpace(char c) noexcept {
  return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\f' || c == '\v';
}

constexpr char lowerAscii(char c) noexcept { return (c >= 'A' && c <= 'Z') ? char(c - 'A' + 'a') : c; }

// Decimal digits (no trailing zeros) and exponent of `value` in scientific form.
struct Decimal {
  char digits[16];
  int count = 0;
  int exponent = 0;
  bool negative = false;
};

// Parses std::to_chars output such as "-1.25e+03" into digits "125", exponent 3 and the sign. The
// last digit is kept even when it is '0', so zero still has one digit to print.
void readScientific(const char* first, const char* last, Decimal& d) {
  d.count = 0;
  d.negative = false;
  const char* p = first;
  if (p < last && *p == '-') {
    d.negative = true;
    ++p;
  }
  for (; p < last && *p != 'e'; ++p)
    if (*p != '.' && d.count < int(sizeof d.digits)) d.digits[d.count++] = *p;
  int exponent = 0;
  // std::from_chars accepts '-' but not '+', so a plus sign is stepped over.
  if (p < last) std::from_chars(p + 1 + (p[1] == '+' ? 1 : 0), last, exponent);
  d.exponent = exponent;
  while (d.count > 1 && d.digits[d.count - 1] == '0') --d.count;
}

}  // namespace

void appendFloat(std::string& out, float value, int significantDigits) {
  if (std::isnan(value)) {
    out += "NaN";
    return;
  }
  if (std::isinf(value)) {
    out += value < 0 ? "-Infinity" : "Infinity";
    return;
  }
  const int precision = significantDigits < 1 ? 1 : (significantDigits > 9 ? 9 : significantDigits);
  char buf[48];
  Decimal d;
  auto r = std::to_chars(buf, buf + sizeof buf, value, std::chars_format::scientific);
  readScientific(buf, r.ptr, d);
  // The shortest round-trip text is used if it fits. Otherwise the value is formatted again,
  // rounded: a float third is 0.33333334 (8 digits) and becomes 0.3333333 at 7. The exponent is
  // read again because rounding can carry, as when 9.99 at 2 digits becomes 10.
  if (d.count > precision) {
    r = std::to_chars(buf, buf + sizeof buf, value, std::chars_format::scientific, precision - 1);
    readScientific(buf, r.ptr, d);
  }
  if (d.negative) out += '-';
  const int x = d.exponent;
  if (x >= -4 && x < precision) {
    if (x >= 0) {
      // Pads with zeros when the digits run out before the decimal point: digits "12" with
      // exponent 3 give 1200.
      for (int i = 0; i <= x; ++i) out += i < d.count ? d.digits[i] : '0';
      if (d.count > x + 1) {
        out += '.';
        out.append(d.digits + x + 1, std::size_t(d.count - x - 1));
      }
    } else {
      out += "0.";
      // For 0.0015 the exponent is -3, so two zeros precede the digits "15".
      out.append(std::size_t(-x - 1), '0');
      out.append(d.digits, std::size_t(d.count));
    }
    return;
  }
  out += d.digits[0];
  if (d.count > 1) {
    out += '.';
    out.append(d.digits + 1, std::size_t(d.count - 1));
  }
  out += 'E';
  out += x < 0 ? '-' : '+';
  int ax = x < 0 ? -x : x;
  if (ax < 10) out += '0';
  appendInt(out, ax);
}

std::string formatFloat(float value, int significantDigits) {
  std::string out;
  appendFloat(out, value, significantDigits);
  return out;
}

void appendInt(std::string& out, std::int64_t value) {
  char buf[24];
  // The longest 64-bit value takes 20 characters, so the buffer always suffices.
  auto r = std::to_chars(buf, buf + sizeof buf, value);
  out.append(buf, r.ptr);
}

std::optional<float> parseFloat(std::string_view text) noexcept {
  text = trim(text);
  if (!text.empty() && text.front() == '+') {
    text.remove_prefix(1);
    // Without this check "+-5" would pass, since std::from_chars takes the minus itself.
    if (!text.empty() && text.front() == '-') return std::nullopt;
  }
  if (text.empty()) return std::nullopt;
  const char* first = text.data();
  const char* last = first + text.size();
  float value = 0;
  auto r = std::from_chars(first, last, value, std::chars_format::general);
  if (r.ptr != last) return std::nullopt;
  if (r.ec == std::errc()) return std::isfinite(value) ? std::optional<float>(value) : std::nullopt;  // no "nan"/"inf"
  if (r.ec != std::errc::result_out_of_range) return std::nullopt;
  // Too small for a float reads as the nearest float (zero); too large is not a float.
  double wide = 0;
  auto w = std::from_chars(first, last, wide, std::chars_format::general);
  // The double's magnitude tells the two range errors apart: 1e-50 is below 1 and becomes zero,
  // while 1e39 is rejected.
  if (w.ec != std::errc() || w.ptr != last || std::fabs(wide) >= 1.0) return std::nullopt;
  return static_cast<float>(wide);
}

std::optional<std::int32_t> parseInt(std::string_view text) noexcept {
  text = trim(text);
  if (!text.empty() && text.front() == '+') {
    text.remove_prefix(1);
    if (!text.empty() && text.front() == '-') return std::nullopt;
  }
  if (text.empty()) return std::nullopt;
  std::int32_t value = 0;
  auto r = std::from_chars(text.data(), text.data() + text.size(), value, 10);
  // Rejects leftovers such as "12x" as well as values out of range, such as 2147483648.
  if (r.ec != std::errc() || r.ptr != text.data() + text.size()) return std::nullopt;
  return value;
}

bool equalsIgnoreCase(std::string_view a, std::string_view b) noexcept {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i)
    if (lowerAscii(a[i]) != lowerAscii(b[i])) return false;
  return true;
}

std::string toLower(std::string_view text) {
  std::string out(text);
  for (char& c : out) c = lowerAscii(c);
  return out;
}

// Returns a view into the caller's characters, which must outlive it. Text that is all white space
// gives an empty view.
std::string_view trim(std::string_view text) noexcept {
  std::size_t b = 0, e = text.size();
  while (b < e && isSpace(text[b])) ++b;
  while (e > b && isSpace(text[e - 1])) --e;
  return text.substr(b, e - b);
}

std::vector<std::string> split(std::string_view text, char separator) {
  std::vector<std::string> parts;
  std::size_t start = 0;
  for (;;) {
    std::size_t at = text.find(separator, start);
    if (at == std::string_view::npos) {
      parts.emplace_back(text.substr(start));
      return parts;
    }
    parts.emplace_back(text.substr(start, at - start));
    start = at + 1;
  }
}

// `i` must be less than the size of `utf8`. The result is at least 1, so a loop adding it to `i`
// always advances.
std::size_t utf8Character(std::string_view utf8, std::size_t i, int& units) noexcept {
  const auto c = static_cast<unsigned char>(utf8[i]);
  units = 1;
  if (c < 0x80) return 1;
  int length = 0;
  unsigned char lo = 0x80, hi = 0xBF;  // allowed range of the second byte
  if (c >= 0xC2 && c <= 0xDF) {
    length = 2;
  } else if (c >= 0xE0 && c <= 0xEF) {
    length = 3;
    if (c == 0xE0) lo = 0xA0;  // overlong
    if (c == 0xED) hi = 0x9F;  // surrogates
  } else if (c >= 0xF0 && c <= 0xF4) {
    length = 4;
    if (c == 0xF0) lo = 0x90;  // overlong
    if (c == 0xF4) hi = 0x8F;  // beyond U+10FFFF
  }
  if (length == 0) return 1;
  // Length of the valid prefix; an incomplete sequence is one replacement character.
  int valid = 1;
  while (valid < length && i + std::size_t(valid) < utf8.size()) {
    const auto b = static_cast<unsigned char>(utf8[i + std::size_t(valid)]);
    const unsigned char bl = valid == 1 ? lo : 0x80, bh = valid == 1 ? hi : 0xBF;
    // Stops before the offending byte, which the next call then examines as a possible start: E2
    // 82 followed by 'a' returns 2 with one unit.
    if (b < bl || b > bh) break;
    ++valid;
  }
  // Only complete four-byte sequences lie above U+FFFF and need a surrogate pair.
  if (valid == length && length == 4) units = 2;
  return std::size_t(valid);
}

std::size_t utf16Length(std::string_view utf8) noexcept {
  std::size_t units = 0;
  for (std::size_t i = 0; i < utf8.size();) {
    int u = 0;
    i += utf8Character(utf8, i, u);
    units += static_cast<std::size_t>(u);
  }
  return units;
}

}  // namespace engine
