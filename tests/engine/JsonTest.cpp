#include "engine/Json.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <optional>

using namespace engine;

namespace {

// Doubles the two parsers must round alike: subnormals, the ends of the range, halfway
// cases, more digits than 64 bits hold, underflow to zero.
const std::string kDoubles =
    "[4.9e-324, 2.4703282292062327e-324, 2.4703282292062328e-324, 2.2250738585072011e-308, "
    "2.2250738585072014e-308, 1.7976931348623157e308, 1.7976931348623158e308, 9007199254740993.0, "
    "1e23, 8.988465674311580536566680e307, 3.14159265358979323846264338327950288419716939937510, "
    "0.000000000000000000000000000000000000000000001e-300, -1e-400, 7.2057594037927933e16, 0e0, -0e-5]";

// parseJson reads plain documents through simdjson: whatever the text, it must give what the
// library's own parser gives, or fail where it fails.
TEST(Json, ParsesExactlyAsTheLibrary) {
  std::vector<std::string> texts = {
      R"({"a":1,"b":-2,"c":3.25,"d":-0,"e":-0.0,"f":18446744073709551615,"g":-9223372036854775808})",
      " \t\r\n[true , false,null,[],{},[[{}]],\"\"] \n",
      R"({"h":"\u00e9\u20ac\u0000\n\t\"\\\/\b\f\r","i":"é€𝄞 plain"})",
      R"([0.1, 123456789.123456789, 1e3, 2E-2, -1.5e+300, 18446744073709551616, -9223372036854775809])",
      R"(["\ud834\udd1e", "\uD834\uDD1E"])",
      "\xEF\xBB\xBF{\"bom\":1}",
      R"({"k":1,"k":2,"z":0})",
      "\"top\"", "12", "null",
      // Failures
      "", "{", "{\"a\":1,}", "[1 2]", "[1,]", "\"\x01\"", "\"\xC0\x80\"", "\"\xED\xA0\x80\"", "\"\xF4\x90\x80\x80\"",
      "\"\xE2\x82\"", R"("\ud800")", R"("\udc00x")", R"("\u12")", R"("\x")", "01", "1.", "-", ".5", "+1", "tru", "truex",
      R"({"a" 1})", R"({a:1})", "[1]x", "[1] [2]", "\"open", "{\"a\":1", "nul\x00l", "[1,\x00]",
      std::string("[1]\0", 4), std::string("\"a\0\"", 4), "\f1", "[1]\xEF\xBB\xBF", R"("\udc00\ud800")",
      kDoubles,
      // The integer "-0" is signed to the library, "0" unsigned; a "-0" in a string changes nothing.
      R"([0, -0, [-0], {"z": -0, "o": 0}, -0.0])", R"({"id": "grunt-0", "n": 0, "m": [0]})",
      R"([9223372036854775807, 9223372036854775808, -9223372036854775807, 1])"};
  // Objects past the size searched in place for a repeated key.
  std::string wide = "{", repeated;
  for (int i = 0; i < 40; ++i) wide += "\"k" + std::to_string(i) + "\": " + std::to_string(i) + ", ";
  repeated = wide + R"("k7": "again"})";
  wide += R"("last": {}})";
  texts.push_back(wide);
  texts.push_back(repeated);
  EXPECT_TRUE(jsonIsPlain(texts[0]) && jsonIsPlain(texts[1]) && jsonIsPlain(texts[2]));
  EXPECT_TRUE(jsonIsPlain(kDoubles)) << "compared on the quick path, not the library's";
  EXPECT_TRUE(jsonIsPlain(R"({"k":1,"k":2})")) << "a repeated key does not stop a parse";
  for (const auto& entry : std::filesystem::recursive_directory_iterator(VELDRUN_DATA_DIR)) {
    std::string text;
    if (entry.path().extension() == ".json" && readTextFile(entry.path(), text)) texts.push_back(text);
  }
  for (const std::string& text : texts) {
    std::string error;
    const std::optional<Json> ours = parseJson(text, &error);
    std::optional<Json> library;
    try {
      library = Json::parse(text);
    } catch (const std::exception&) {
    }
    ASSERT_EQ(ours.has_value(), library.has_value()) << text.substr(0, 200) << "\n" << error;
    // The start-up check trusts a "plain" answer without parsing.
    if (jsonIsPlain(text)) {
      EXPECT_TRUE(library.has_value()) << text.substr(0, 200);
      EXPECT_TRUE(ours.has_value()) << text.substr(0, 200);
    }
    if (ours) EXPECT_TRUE(identicalJson(*ours, *library)) << text.substr(0, 200);
    else EXPECT_FALSE(error.empty()) << text;
  }
}

// "Plain" promises a document: what parseJson refuses although the library may take it (nesting
// past the bound, numbers past double range) is never plain.
TEST(Json, PlainOnlyWhereParseJsonSucceeds) {
  const auto nested = [](int depth) { return std::string(depth, '[') + std::string(depth, ']'); };
  EXPECT_TRUE(jsonIsPlain(nested(kJsonMaxDepth)));
  EXPECT_TRUE(parseJson(nested(kJsonMaxDepth)));
  for (const std::string& text : {nested(kJsonMaxDepth + 1), std::string("[1e400]"), std::string("-1.8e308"),
                                  std::string(R"({"a": [1, {"b": 1.7976931348623159e308}]})")}) {
    EXPECT_FALSE(jsonIsPlain(text)) << text.substr(0, 40);
    EXPECT_FALSE(parseJson(text)) << text.substr(0, 40);
  }
}

// The quick read of one top-level text answers only where the document surely holds that text.
TEST(Json, TopLevelTextOnlyWhereTheDocumentHoldsExactlyThatText) {
  const struct {
    const char* text;
    std::optional<std::string> name;
  } rows[] = {
      {R"({"comment": "x", "m_strName": "Level1", "list": [1, {"m_strName": "inner"}]})", "Level1"},
      {R"({"m_strName": "Caf\u00e9 \"2\""})", "Caf\u00e9 \"2\""},
      {R"({"m_strName": ""})", ""},
      {R"({"m_strName": "a", "m_strName": "b"})", std::nullopt},  // the document keeps the last one
      {R"({"list": [{"m_strName": "inner"}]})", std::nullopt},
      {R"({"m_strName": 7})", std::nullopt},
      {R"(["m_strName", "Level1"])", std::nullopt},
      {R"({"m_strName": "Level1")", std::nullopt},
      {R"({"m_strName": "Level1", "x": 1e400})", std::nullopt},
  };
  for (const auto& row : rows) {
    EXPECT_EQ(jsonTopLevelText(row.text, "m_strName"), row.name) << row.text;
    if (!row.name) continue;
    const std::optional<Json> doc = parseJson(row.text);
    ASSERT_TRUE(doc) << row.text;
    EXPECT_EQ((*doc)["m_strName"].get<std::string>(), *row.name) << row.text;
  }
}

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

// A lent text stands in for the file's next read only; the read after, and every read once the
// lent texts are forgotten, goes to the file.
TEST(Json, ALentTextServesOneReadOfItsFile) {
  const auto dir = std::filesystem::temp_directory_path() / "veldrun-lent-text";
  std::filesystem::create_directories(dir);
  const auto a = dir / "a.json", b = dir / "b.json";
  std::ofstream(a) << "on disk a";
  std::ofstream(b) << "on disk b";
  engine::lendTextToNextRead(a, "lent a");
  engine::lendTextToNextRead(b, "lent b");
  std::string text;
  ASSERT_TRUE(engine::readTextFile(a, text));
  EXPECT_EQ(text, "lent a");
  ASSERT_TRUE(engine::readTextFile(a, text));
  EXPECT_EQ(text, "on disk a");
  engine::forgetLentTexts();
  ASSERT_TRUE(engine::readTextFile(b, text));
  EXPECT_EQ(text, "on disk b");
  std::filesystem::remove_all(dir);
}
