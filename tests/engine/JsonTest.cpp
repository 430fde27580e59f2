#include "engine/Json.hpp"

#include <gtest/gtest.h>

using namespace engine;

namespace {

TEST(Json, CompactTextKeepsFieldOrder) {
  Json record;
  record["m_iLevel"] = 2;
  record["m_bDone"] = true;
  record["m_Nested"]["z"] = 1;
  record["m_Nested"]["a"] = -3;
  EXPECT_EQ(writeCompact(record), R"({"m_iLevel":2,"m_bDone":true,"m_Nested":{"z":1,"a":-3}})");
  // Invalid UTF-8 does not throw.
  EXPECT_EQ(writeCompact(Json(std::string("a\xff"))), "\"a\xef\xbf\xbd\"");

  auto back = parseJson(writeCompact(record));
  ASSERT_TRUE(back.has_value());
  EXPECT_EQ(*back, record);
}

TEST(Json, ParseFailuresAreReportedNotThrown) {
  std::string error;
  for (const char* bad : {"", "{", "{\"a\":}", "[1,2", "nul", "{} {}"}) {
    error.clear();
    EXPECT_EQ(parseJson(bad, &error), std::nullopt) << bad;
    EXPECT_FALSE(error.empty()) << bad;
  }
  EXPECT_EQ(parseJson("  {\"a\": [1, 2]}\n"), Json::parse(R"({"a":[1,2]})"));
}

TEST(Json, FieldReadersTreatWrongTypesAsAbsent) {
  Json j = Json::parse(
      R"({"i":7,"neg":-2147483648,"big":2147483648,"f":1.5,"b":true,"s":"x","o":{"k":1},"a":[1],"huge":1e300})");
  EXPECT_EQ(jsonGetInt(j, "i"), 7);
  EXPECT_EQ(jsonGetInt(j, "neg"), INT32_MIN);
  EXPECT_EQ(jsonGetInt(j, "big"), std::nullopt);
  EXPECT_EQ(jsonGetInt(j, "f"), std::nullopt);
  EXPECT_EQ(jsonGetInt(j, "b"), std::nullopt);
  EXPECT_EQ(jsonGetInt(j, "missing"), std::nullopt);
  EXPECT_EQ(jsonGetBool(j, "b"), true);
  EXPECT_EQ(jsonGetBool(j, "i"), std::nullopt);
  EXPECT_EQ(jsonGetFloat(j, "f"), 1.5f);
  EXPECT_EQ(jsonGetFloat(j, "i"), 7.0f);
  EXPECT_EQ(jsonGetFloat(j, "huge"), std::nullopt);
  ASSERT_NE(jsonGetString(j, "s"), nullptr);
  EXPECT_EQ(*jsonGetString(j, "s"), "x");
  EXPECT_EQ(jsonGetString(j, "i"), nullptr);
  ASSERT_NE(jsonGetObject(j, "o"), nullptr);
  EXPECT_EQ(jsonGetInt(*jsonGetObject(j, "o"), "k"), 1);
  EXPECT_EQ(jsonGetObject(j, "a"), nullptr);
  EXPECT_NE(jsonGetArray(j, "a"), nullptr);
  EXPECT_EQ(jsonGetInt(Json::array({1}), "i"), std::nullopt);  // not an object
}

TEST(Json, PathsForErrorMessages) {
  std::string p = jsonPathJoin(jsonPathJoin(jsonPathJoin(jsonPathJoin("", "objects"), 3), "components"), 1);
  EXPECT_EQ(jsonPathJoin(p, "m_fSpeed"), "objects[3].components[1].m_fSpeed");
  EXPECT_EQ(jsonPathJoin("a", "my key"), "a[\"my key\"]");
  EXPECT_EQ(jsonPathJoin("a", "q\"x"), "a[\"q\\\"x\"]");
  EXPECT_EQ(jsonPathJoin("", 0), "[0]");
}

}  // namespace
