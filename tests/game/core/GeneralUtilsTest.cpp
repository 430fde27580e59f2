// Readers of parameter tables.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/GeneralUtils.hpp"
#include "engine/Log.hpp"
#include "engine/World.hpp"
#include "support/TestWorld.hpp"

using namespace ns_Brindle;
using engine::Vec3;

namespace {

// Checks how text values in a parameter table become typed values, which malformed inputs fall
// back quietly and which are logged. A case wraps its text in a one-entry table under "Key" or
// passes the text straight to an overload, then compares the result with the expected value or the
// caller's default. The fixture's world supplies the log capture, so error counts cover what was
// logged since that world was made or last cleared.
ParameterTable table(std::string value) { return {{"Key", std::move(value)}}; }

class GeneralUtilsTest : public ::testing::Test {
protected:
  engine::World world;
  std::size_t errors() { return world.logCapture()->count(engine::LogLevel::Error); }
};

// An empty value counts as missing, so both tables give the caller's default where the reader
// takes one, and otherwise an empty string, zero or no array.
TEST_F(GeneralUtilsTest, MissingAndEmptyValuesReadAlike) {
  const ParameterTable empty = table("");
  const ParameterTable none;
  for (const ParameterTable* t : {&empty, &none}) {
    EXPECT_EQ(GeneralUtils::GetString(*t, "Key"), "");
    EXPECT_EQ(GeneralUtils::GetInt(*t, "Key"), 0);
    EXPECT_EQ(GeneralUtils::GetFloat(*t, "Key"), 0.0f);
    EXPECT_TRUE(GeneralUtils::GetBool(*t, "Key", true));
    EXPECT_FALSE(GeneralUtils::GetBool(*t, "Key", false));
    EXPECT_EQ(GeneralUtils::GetVec3(*t, "Key", Vec3{4, 5, 6}), (Vec3{4, 5, 6}));
    EXPECT_FALSE(GeneralUtils::GetStrArr(*t, "Key", ','));
  }
  EXPECT_EQ(GeneralUtils::GetString(table("x"), "key"), "");  // keys are exact
  EXPECT_EQ(errors(), 0u);
}

// The default passed is true, so each false here comes from the text itself. Only a missing or
// empty value takes the default: a single space is not empty and reads false.
TEST_F(GeneralUtilsTest, GetBool) {
  struct Case {
    const char* text;
    bool expected;
  };
  for (const Case& c : {Case{"True", true}, Case{"  TRUE  ", true}, Case{"true", true}, Case{"False", false},
                        Case{"1", false}, Case{"yes", false}, Case{" ", false}}) {
    SCOPED_TRACE(c.text);
    EXPECT_EQ(GeneralUtils::GetBool(table(c.text), "Key", true), c.expected);
  }
}

TEST_F(GeneralUtilsTest, GetIntAndGetFloat) {
  struct IntCase {
    const char* text;
    int expected;
  };
  // The whole trimmed text must be a decimal int. "12abc" does not yield 12, and 2147483648, one
  // past the largest 32-bit int, gives 0 instead of clamping or wrapping.
  for (const IntCase& c : {IntCase{"42", 42}, IntCase{" -7 ", -7}, IntCase{"+3", 3}, IntCase{"12abc", 0},
                           IntCase{"1.5", 0}, IntCase{"2147483647", 2147483647}, IntCase{"2147483648", 0},
                           IntCase{"0x10", 0}}) {
    SCOPED_TRACE(c.text);
    EXPECT_EQ(GeneralUtils::GetInt(table(c.text), "Key"), c.expected);
  }
  struct FloatCase {
    const char* text;
    float expected;
  };
  // Text that parses but is not a finite float also reads 0: 1e60 is beyond the float range of
  // about 3.4e38.
  for (const FloatCase& c : {FloatCase{"1.5", 1.5f}, FloatCase{" -0.25 ", -0.25f}, FloatCase{"1e3", 1000.0f},
                             FloatCase{"3", 3.0f}, FloatCase{"1,5", 0.0f}, FloatCase{"abc", 0.0f},
                             FloatCase{"nan", 0.0f}, FloatCase{"inf", 0.0f}, FloatCase{"1e60", 0.0f}}) {
    SCOPED_TRACE(c.text);
    EXPECT_EQ(GeneralUtils::GetFloat(table(c.text), "Key"), c.expected);
    EXPECT_EQ(GeneralUtils::GetFloat(c.text), c.expected);
  }
  EXPECT_EQ(errors(), 0u);
}

TEST_F(GeneralUtilsTest, GetVec3NeedsExactlyThreeNumbers) {
  const Vec3 fallback{9, 9, 9};
  EXPECT_EQ(GeneralUtils::GetVec3(table("1,2,3"), "Key", fallback), (Vec3{1, 2, 3}));
  EXPECT_EQ(GeneralUtils::GetVec3(" 1.5 , -2 ,3e1", fallback), (Vec3{1.5f, -2, 30}));
  EXPECT_EQ(GeneralUtils::GetVec3("1,2", fallback), fallback);
  EXPECT_EQ(GeneralUtils::GetVec3("1,2,3,4", fallback), fallback);
  EXPECT_EQ(errors(), 0u);  // a wrong count is not an error, just the default

  // Each text splits into three parts, so the count passes and a part fails as a number. "1,,3"
  // belongs here because its empty middle part still counts.
  for (const char* bad : {"1,x,3", "1,,3", "1,2,nan"}) {
    SCOPED_TRACE(bad);
    // Clearing per case makes the count of one below belong to this text alone.
    world.logCapture()->clear();
    EXPECT_EQ(GeneralUtils::GetVec3(table(bad), "Key", fallback), fallback);
    EXPECT_EQ(errors(), 1u);
    EXPECT_TRUE(testing_support::logHas(world, std::string("GeneralUtils::GetVec3:: the value of 'Key', '") + bad + "'"))
        << testing_support::logDump(world);
  }
}

// Every separator splits, so n separators give n + 1 parts: ";" gives two empty strings. Only the
// separator passed in counts, which leaves "a,b" whole.
TEST_F(GeneralUtilsTest, GetStrArrKeepsEmptyParts) {
  EXPECT_EQ(GeneralUtils::GetStrArr(table("a;;b"), "Key", ';'), (std::vector<std::string>{"a", "", "b"}));
  EXPECT_EQ(GeneralUtils::GetStrArr(table("a,b;c"), "Key", ';'), (std::vector<std::string>{"a,b", "c"}));
  EXPECT_EQ(GeneralUtils::GetStrArr(table(";"), "Key", ';'), (std::vector<std::string>{"", ""}));
}

// Layer 37 tests bit 5, since 37 - 32 = 5, and layer -1 tests bit 31. A plain % would not do for
// the latter, as -1 % 32 is -1 in C++.
TEST_F(GeneralUtilsTest, IsLayerInLayerMaskTakesTheLayerModulo32) {
  const std::uint32_t bit5 = 1u << 5;
  EXPECT_TRUE(GeneralUtils::IsLayerInLayerMask(bit5, 5));
  EXPECT_TRUE(GeneralUtils::IsLayerInLayerMask(bit5, 37));
  EXPECT_FALSE(GeneralUtils::IsLayerInLayerMask(bit5, 4));
  EXPECT_FALSE(GeneralUtils::IsLayerInLayerMask(0, 0));
  EXPECT_TRUE(GeneralUtils::IsLayerInLayerMask(1u << 31, -1));
  EXPECT_TRUE(GeneralUtils::IsLayerInLayerMask(0xFFFFFFFFu, 31));
}

// Keys differ by case, so "speed" is its own entry. The third item repeats "Speed" and is dropped
// with an error, leaving two entries and the value 1.
TEST_F(GeneralUtilsTest, BuildTableKeepsTheFirstOfDuplicateKeys) {
  std::vector<KeyValueAttribute> list{{"Speed", "1"}, {"speed", "2"}, {"Speed", "3"}};
  ParameterTable t = GeneralUtils::BuildTable(list, "TaskWait 'Intro'");
  EXPECT_EQ(t.size(), 2u);
  EXPECT_EQ(GeneralUtils::GetInt(t, "Speed"), 1);
  EXPECT_EQ(GeneralUtils::GetInt(t, "speed"), 2);
  EXPECT_TRUE(world.logCapture()->contains(engine::LogLevel::Error,
                                           "TaskWait 'Intro': duplicate parameter key 'Speed'; the first value is kept"))
      << testing_support::logDump(world);
}

}  // namespace
