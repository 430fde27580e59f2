/*
 * Appends JSON values to a string the caller owns, without clearing it or adding anything around
 * the value. The list functions call the single-value ones and put commas between items but no
 * brackets, so a caller can join several calls into one array.
 */
#include "tools/JsonText.hpp"

#include <charconv>
#include <cmath>

namespace tools {

void putJsonString(std::string& out, std::string_view text) {
  out += '"';
  std::size_t run = 0;  // start of the characters not yet written, which need no escape
  for (std::size_t i = 0; i < text.size(); ++i) {
    // Unsigned, so that bytes of 0x80 and above, as in UTF-8 text, compare greater than 0x20 and
    // pass through unchanged.
    const unsigned char c = static_cast<unsigned char>(text[i]);
    if (c >= 0x20 && c != '"' && c != '\\') continue;
    // Writes the plain run before this character in one go. For a"b the quote is at 1: "a" is
    // written, run becomes 2, and the b follows after the loop.
    out.append(text, run, i - run);
    run = i + 1;
    switch (c) {
      case '"': out += "\\\""; break;
      case '\\': out += "\\\\"; break;
      case '\n': out += "\\n"; break;
      case '\r': out += "\\r"; break;
      case '\t': out += "\\t"; break;
      default: {
        static constexpr char kHex[] = "0123456789abcdef";
        out += "\\u00";
        out += kHex[c >> 4];
        out += kHex[c & 15];
      }
    }
  }
  out.append(text, run, text.size() - run);
  out += '"';
}

void putJsonNumber(std::string& out, double value, int decimals) {
  if (!std::isfinite(value)) value = 0;
  char buffer[64];
  auto [end, ec] = std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::fixed, decimals);
  // A number too long for the buffer, such as 1e70, is written as 0.
  if (ec != std::errc()) {
    out += '0';
    return;
  }
  std::string_view text(buffer, static_cast<std::size_t>(end - buffer));
  // Text made only of these characters is a zero: -0.0004 with 3 decimals prints as "-0.000" and
  // becomes "0".
  if (text.find_first_not_of("-0.") == std::string_view::npos) text = "0";
  out += text;
}

void putJsonInt(std::string& out, long value) {
  char buffer[24];
  auto [end, ec] = std::to_chars(buffer, buffer + sizeof buffer, value);
  out.append(buffer, ec == std::errc() ? static_cast<std::size_t>(end - buffer) : 0);
}

void putJsonNumbers(std::string& out, std::initializer_list<double> values, int decimals) {
  bool first = true;
  for (double v : values) {
    if (!first) out += ',';
    first = false;
    putJsonNumber(out, v, decimals);
  }
}

void putJsonStrings(std::string& out, std::initializer_list<std::string_view> texts) {
  bool first = true;
  for (std::string_view t : texts) {
    if (!first) out += ',';
    first = false;
    putJsonString(out, t);
  }
}

}  // namespace tools
