#pragma once
// Writing JSON text by hand, for files whose bytes must not depend on a library's formatting
// (traces, reports): a quoted, escaped string and fixed-decimal numbers, appended to a line.
#include <initializer_list>
#include <string>
#include <string_view>

namespace tools {

// `text` in double quotes, with quotes, backslashes and control characters escaped.
void putJsonString(std::string& out, std::string_view text);
// Fixed decimals; a value that is not finite is written as 0, and any form of zero ("-0.000",
// "0.000") as "0", so that the same positions give the same bytes.
void putJsonNumber(std::string& out, double value, int decimals = 3);
void putJsonInt(std::string& out, long value);
// Several, separated by commas.
void putJsonNumbers(std::string& out, std::initializer_list<double> values, int decimals = 3);
void putJsonStrings(std::string& out, std::initializer_list<std::string_view> texts);

}  // namespace tools
