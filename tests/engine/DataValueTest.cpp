/*
 * Checks reading JSON through DataValue and writing it through DataObject. Lookups chain without
 * checks in between, because a missing key or index gives an absent value instead of an error.
 * Text written from a DataObject goes back through parseData, whose DataCopy result is read in the
 * same way.
 */
#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "engine/DataValue.hpp"
#include "engine/Json.hpp"

namespace {

using engine::DataValue;

TEST(DataValue, AbsentIsNotNullAndReadsAsNothing) {
  const engine::Json doc = engine::Json::parse(R"({"a": null, "list": [1, 2]})");
  const DataValue v = doc;
  EXPECT_TRUE(v["a"].exists());
  EXPECT_TRUE(v["a"].isNull());
  EXPECT_FALSE(v["b"].exists());
  EXPECT_FALSE(v["b"].isNull());
  EXPECT_FALSE(v["list"][2].exists()) << "past the end";
  EXPECT_FALSE(v["b"]["c"][0].exists()) << "lookups through an absent value stay absent";
  EXPECT_EQ(v["b"].asString(), "");
}

TEST(DataValue, Int32ReadsOnlyWholeNumbersInRange) {
  struct Case {
    const char* text;
    std::optional<std::int32_t> expected;
  };
  // 2147483648 is one past INT32_MAX. A fraction is not rounded, and quoted digits and true are
  // not converted.
  const Case cases[] = {{"7", 7},           {"-2147483648", INT32_MIN}, {"2147483648", std::nullopt},
                        {"1.5", std::nullopt}, {"\"3\"", std::nullopt},  {"true", std::nullopt}};
  for (const Case& c : cases) {
    const engine::Json node = engine::Json::parse(c.text);
    EXPECT_EQ(DataValue(node).asInt32(), c.expected) << c.text;
  }
}

TEST(DataValue, CopyOutlivesItsDocument) {
  engine::DataCopy copy;
  {
    // The document is destroyed at the end of this block, so the read below works only if the copy
    // holds its own data.
    const engine::Json doc = engine::Json::parse(R"({"ref": 3})");
    copy = DataValue(doc).copy();
  }
  EXPECT_EQ(copy.value()["ref"].asInt(), 3);
}

TEST(DataValue, WrittenObjectsKeepInsertionOrderAndReadBack) {
  engine::DataObject inner;
  // The keys go in as z then a, so sorted output would fail the text comparison.
  inner.set("z", true).set("a", 2);
  engine::DataObject outer;
  outer.set("inner", inner).set("n", -1);
  const std::string text = outer.writeCompact();
  EXPECT_EQ(text, R"({"inner":{"z":true,"a":2},"n":-1})");
  std::optional<engine::DataCopy> back = engine::parseData(text);
  ASSERT_TRUE(back);
  EXPECT_TRUE(back->value()["inner"]["z"].asBool());
  std::string error;
  EXPECT_FALSE(engine::parseData("{", &error));
  EXPECT_FALSE(error.empty());
}

}  // namespace
