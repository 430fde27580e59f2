/*
 * Checks the text helpers on which data files depend: floats to text and back, whole numbers,
 * case, trimming, splitting, and text length in UTF-16 units. Numbers must read and write the same
 * under any locale, so one set of checks is run under a C++ and then a C locale with a decimal
 * comma. Parsing is strict: the entire text must be a number, apart from blanks around it, or the
 * result is empty.
 */
#include "engine/Text.hpp"

#include <gtest/gtest.h>

#include <clocale>
#include <cmath>
#include <cstring>
#include <limits>
#include <locale>
#include <string>

using namespace engine;

namespace {

struct FloatCase {
  float value;
  // The largest number of significant digits allowed; shorter text is used when it is enough.
  int digits;
  const char* text;
};

TEST(TextFormatFloat, ShortestTextUpToTheDigitLimit) {
  const FloatCase cases[] = {
      {0.1f, 7, "0.1"},
      {100.0f, 7, "100"},
      {0.5f, 7, "0.5"},
      {-2.5f, 7, "-2.5"},
      {0.0f, 7, "0"},
      {1.0f / 3.0f, 7, "0.3333333"},
      {123.456f, 7, "123.456"},
      {1234567.0f, 7, "1234567"},
      {12345678.0f, 7, "1.234568E+07"},
      {16777216.0f, 7, "1.677722E+07"},
      {1e-8f, 7, "1E-08"},
      {0.0001f, 7, "0.0001"},
      {0.00001f, 7, "1E-05"},
      {std::numeric_limits<float>::max(), 7, "3.402823E+38"},
      // Shortest text that reads back is "9E+09"; rounding the exact value to 7 digits would
      // give 8.999999E+09.
      {9e9f, 7, "9E+09"},
      {3.14159f, 3, "3.14"},
      {9.999f, 3, "10"},
      {1.0f / 3.0f, 9, "0.33333334"},
      {std::numeric_limits<float>::quiet_NaN(), 7, "NaN"},
      {std::numeric_limits<float>::infinity(), 7, "Infinity"},
      {-std::numeric_limits<float>::infinity(), 7, "-Infinity"},
  };
  for (const auto& c : cases) EXPECT_EQ(formatFloat(c.value, c.digits), c.text) << "digits " << c.digits;
}

// Nine significant digits identify every float, so writing and reading must return the same value.
// The loop walks the bit patterns from zero up to just below 0x7f800000, which is infinity, in
// steps that give some 1,800 values from subnormals to very large ones.
TEST(TextFormatFloat, NineDigitsReadBackExactly) {
  for (std::uint32_t bits = 0; bits < 0x7f800000u; bits += 0x00123457u) {
    float v;
    // Copying the bytes is the permitted way to view an integer's bits as a float.
    std::memcpy(&v, &bits, sizeof v);
    for (float x : {v, -v}) {
      auto back = parseFloat(formatFloat(x, 9));
      ASSERT_TRUE(back.has_value()) << formatFloat(x, 9);
      EXPECT_EQ(*back, x) << formatFloat(x, 9);
    }
  }
}

// A locale whose decimal point is a comma, without needing it installed.
struct CommaPoint : std::numpunct<char> {
  char do_decimal_point() const override { return ','; }
  char do_thousands_sep() const override { return '.'; }
  // The character with value 3 asks for groups of three digits; a stream with this facet would
  // write 1234.5 as "1.234,5".
  std::string do_grouping() const override { return "\3"; }
};

// Shared by both locale tests. The inputs are ones a comma locale would treat differently: "0,25"
// would be a quarter and "1.234" could pass for 1234, yet both must be refused.
void expectDotDecimal() {
  EXPECT_EQ(formatFloat(1234.5f), "1234.5");
  EXPECT_EQ(formatFloat(0.25f), "0.25");
  EXPECT_EQ(parseFloat("0.25"), 0.25f);
  EXPECT_EQ(parseFloat("0,25"), std::nullopt);
  EXPECT_EQ(parseInt("1.234"), std::nullopt);
}

TEST(TextFormatFloat, CommaDecimalGlobalLocaleChangesNothing) {
  // The new locale takes ownership of the facet and deletes it when no locale uses it any more.
  std::locale previous = std::locale::global(std::locale(std::locale::classic(), new CommaPoint));
  expectDotDecimal();
  // The global locale belongs to the whole process, so later tests would otherwise run with the
  // comma.
  std::locale::global(previous);
}

TEST(TextFormatFloat, CommaDecimalCLocaleChangesNothing) {
  // Copied into a string because the returned pointer may be overwritten by the next `setlocale`
  // call.
  std::string saved = std::setlocale(LC_ALL, nullptr);
  if (!std::setlocale(LC_ALL, "de_DE.UTF-8")) GTEST_SKIP() << "de_DE.UTF-8 not installed";
  // Makes sure the locale really uses a comma; without that the checks below would prove nothing.
  ASSERT_STREQ(std::localeconv()->decimal_point, ",");
  expectDotDecimal();
  std::setlocale(LC_ALL, saved.c_str());
}

// Too large and too small are handled differently: 1e39 is beyond the greatest float and gives
// nothing, while 1e-50 is below the smallest and gives 0. A single leading plus is accepted, "+-1"
// is not, and hexadecimal is refused for both kinds.
TEST(TextParse, Numbers) {
  struct Case {
    const char* text;
    std::optional<float> value;
  };
  const Case floats[] = {
      {"1.5", 1.5f},  {" -2 ", -2.0f},        {"+3", 3.0f},         {"1e3", 1000.0f},   {"-0.125", -0.125f},
      {"1E-08", 1e-8f}, {"1e-50", 0.0f},      {"abc", std::nullopt}, {"1,5", std::nullopt}, {"", std::nullopt},
      {"1.5x", std::nullopt}, {"1e39", std::nullopt}, {"0x10", std::nullopt}, {"+-1", std::nullopt},
      {"1.5,0", std::nullopt},
  };
  for (const auto& c : floats) EXPECT_EQ(parseFloat(c.text), c.value) << '"' << c.text << '"';

  struct IntCase {
    const char* text;
    std::optional<std::int32_t> value;
  };
  // Both ends of the 32-bit range are accepted; 2147483648 is one past the top and gives nothing
  // rather than wrapping round.
  const IntCase ints[] = {
      {"42", 42},           {"-7", -7},           {"+5", 5},
      {" 12\t", 12},        {"2147483647", 2147483647}, {"-2147483648", std::numeric_limits<std::int32_t>::min()},
      {"2147483648", std::nullopt}, {"1.0", std::nullopt}, {"", std::nullopt},
      {"1 2", std::nullopt}, {"+-3", std::nullopt}, {"0x1F", std::nullopt},
  };
  for (const auto& c : ints) EXPECT_EQ(parseInt(c.text), c.value) << '"' << c.text << '"';
}

TEST(TextHelpers, CaseTrimSplit) {
  EXPECT_TRUE(equalsIgnoreCase("Home_000", "HOME_000"));
  EXPECT_FALSE(equalsIgnoreCase("Home_000", "Home_00"));
  // These are the UTF-8 bytes of é and É, which differ in their second byte.
  EXPECT_FALSE(equalsIgnoreCase("\xc3\xa9", "\xc3\x89"));  // only ASCII folds
  EXPECT_EQ(toLower("LeVeL_1"), "level_1");
  EXPECT_EQ(trim(" \t a b \r\n"), "a b");
  EXPECT_EQ(trim("   "), "");

  using V = std::vector<std::string>;
  EXPECT_EQ(split("1.5,0,-2", ','), (V{"1.5", "0", "-2"}));
  // Empty parts are kept, so the number of parts is the number of separators plus one; even an
  // empty text gives one empty part.
  EXPECT_EQ(split("a,,b", ','), (V{"a", "", "b"}));
  EXPECT_EQ(split("a,", ','), (V{"a", ""}));
  EXPECT_EQ(split("", ','), (V{""}));
  EXPECT_TRUE(startsWith("ns_Brindle.Task", "ns_Brindle."));
  // The prefix is longer than the text, which must give false without reading past its end.
  EXPECT_FALSE(startsWith("ns", "ns_Brindle."));
  EXPECT_TRUE(endsWith("scene.json", ".json"));
}

// Lengths are counted as UTF-16 would store the text, not in bytes: characters beyond U+FFFF count
// as two. Malformed bytes still count, so a length is given for any input.
TEST(TextUtf16Length, CountsCodeUnits) {
  EXPECT_EQ(utf16Length(""), 0u);
  EXPECT_EQ(utf16Length("Hello"), 5u);
  EXPECT_EQ(utf16Length("caf\xc3\xa9"), 4u);         // é: one unit
  EXPECT_EQ(utf16Length("\xe2\x82\xac"), 1u);        // €
  // The literal is split before "b" because b is a hex digit and would be read as part of the
  // escape \x80. The sum is 1 + 2 + 1.
  EXPECT_EQ(utf16Length("a\xf0\x9f\x98\x80" "b"), 4u);  // emoji: a surrogate pair
  EXPECT_EQ(utf16Length("\xff"), 1u);                // invalid byte
  // The two bytes are a valid beginning of a three-byte character, so together they count as one
  // unit.
  EXPECT_EQ(utf16Length("\xe2\x82"), 1u);            // truncated sequence
  // After 0xED a second byte of 0xA0 is not allowed in UTF-8, so there is no valid beginning to
  // group and each byte counts alone: 1 + 3 + 1.
  EXPECT_EQ(utf16Length("a\xed\xa0\x80" "b"), 5u);   // encoded surrogate: three bad bytes
}

}  // namespace
