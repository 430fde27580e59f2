// Hostile data files: numbers beyond every range, deep nesting, repeated keys, folders where
// files belong. Each is one error line naming the file, and the load goes on.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "engine/Json.hpp"
#include "engine/Registration.hpp"
#include "engine/Text.hpp"
#include "engine/World.hpp"
#include "support/TestWorld.hpp"

using namespace engine;

namespace {

// Holds one field for each kind of number with its own limits: a 32-bit integer, a byte, a float
// and a vector of floats. The defaults are not zero where it matters, so a test can tell a refused
// number (7 stays 7) from one written as 0.
struct Sized : Component {
  int m_iCount = 7;
  unsigned char m_byteSmall = 3;
  float m_fSize = 1;
  Vec3 m_v3Pos;
};

// The registry is global and SetUp runs before every test, so the flag lets the type be registered
// once per process however many fixtures ask for it.
void registerSized() {
  static bool done = false;
  if (done) return;
  done = true;
  registerType<Sized>(TypeRegistry::global(), "test.Sized")
      .field("m_iCount", &Sized::m_iCount)
      .field("m_byteSmall", &Sized::m_byteSmall)
      .field("m_fSize", &Sized::m_fSize)
      .field("m_v3Pos", &Sized::m_v3Pos);
}

// Repeats `open` and then `close`, so nested(2, "[", "]") gives [[]]. An empty `close` leaves the
// text unterminated, and with {"a": as `open` the innermost object has no value. The depth limit
// must therefore be reported before either mistake is reached.
std::string nested(int depth, const char* open, const char* close) {
  std::string s;
  for (int i = 0; i < depth; ++i) s += open;
  for (int i = 0; i < depth; ++i) s += close;
  return s;
}

TEST(JsonReading, HostileTextIsRefusedWithItsPositionNeverThrown) {
  struct Case {
    std::string text;
    const char* expected;
  };
  const Case cases[] = {
      {"{\"a\":\n  1e999}", "line 2, column 3: the number 1e999 is out of range"},
      {"[-1E+400]", "out of range"},
      {nested(kJsonMaxDepth + 1, "[", "]"), "nesting deeper than 256 levels"},
      {nested(100000, "{\"a\":", "}"), "nesting deeper than 256 levels"},
      {nested(100000, "[", ""), "nesting deeper than 256 levels"},  // unterminated as well
  };
  for (const Case& c : cases) {
    // The deep texts run to hundreds of thousands of characters, so only the first 40 go into a
    // failure's trace.
    SCOPED_TRACE(c.text.substr(0, 40));
    std::string error;
    EXPECT_EQ(parseJson(c.text, &error), std::nullopt);
    EXPECT_NE(error.find(c.expected), std::string::npos) << error;
  }
  // At the limit, tiny numbers and escaped quotes in keys are all fine.
  EXPECT_TRUE(parseJson(nested(kJsonMaxDepth, "[", "]")));
  // Only overflow is refused. 1e-999 is too small for a double and may become zero, while the
  // 30-digit integer, about 1.2e29, fits a double's range with lost digits.
  EXPECT_TRUE(parseJson("[1e-999, 123456789012345678901234567890]"));
  std::vector<std::string> duplicates;
  // The paths come in the order the repeats are met: the inner k while the first x is still being
  // read, then x itself. The keys a"b and a"c differ only after their escaped quote, so cutting a
  // key there would report a false duplicate.
  EXPECT_TRUE(parseJson(R"({"a\"b": 1, "a": {"x": [{"k": 1, "k": 2}], "x": 0}, "a\"c": 2})", nullptr, &duplicates));
  EXPECT_EQ(duplicates, (std::vector<std::string>{"a.x[0].k", "a.x"}));
}

TEST(JsonReading, NanAndInfinityAreNotNumbersInText) {
  for (const char* text : {"nan", "NaN", "inf", "-inf", "infinity"}) EXPECT_EQ(parseFloat(text), std::nullopt) << text;
  // 1e-50 lies below the smallest float, so it reads as zero instead of being refused like the
  // words above.
  EXPECT_EQ(parseFloat("1e-50"), 0.0f);
}

class SizedFields : public ::testing::Test {
protected:
  void SetUp() override { registerSized(); }
  // Splices the component's fields into a scene of two objects and returns the loader's result,
  // which the tests compare with the number of errors. The second object, "ok", comes after the
  // tested one so that its presence shows the load went on.
  int load(World& world, const std::string& component) {
    auto doc = Json::parse(R"({"objects": [{"name": "x", "components": [{"type": "Sized", )" + component +
                           R"(}]}, {"name": "ok"}]})");
    return SceneLoader(world).loadSceneJson(doc, "scene.json");
  }
};

TEST_F(SizedFields, NumbersOutsideAFieldsRangeAreReportedWithTheRange) {
  struct Case {
    const char* field;
    const char* expected;
  };
  // Each integer row would turn into a plausible value if it were simply narrowed: 256 would
  // become 0 in a byte, and 18446744073709551615 would become -1 in an int. The 1e10 row stops
  // after the first digit, so it holds whether the number is printed with an exponent or in full.
  const Case cases[] = {
      {R"("m_iCount": 2147483648)", "m_iCount: expected an integer in -2147483648..2147483647, found 2147483648"},
      {R"("m_iCount": -2147483649)", "m_iCount: expected an integer in -2147483648..2147483647, found -2147483649"},
      {R"("m_iCount": 1e20)", "m_iCount: expected an integer in -2147483648..2147483647, found 1e+20"},
      {R"("m_iCount": 1e10)", "m_iCount: expected an integer in -2147483648..2147483647, found 1"},
      {R"("m_iCount": 18446744073709551615)", "m_iCount: expected an integer in -2147483648..2147483647"},
      {R"("m_iCount": 2.5)", "m_iCount: expected an integer in -2147483648..2147483647, found 2.5"},
      {R"("m_byteSmall": 256)", "m_byteSmall: expected an integer in 0..255"},
      {R"("m_byteSmall": -1)", "m_byteSmall: expected an integer in 0..255"},
      {R"("m_fSize": 1e39)", "m_fSize: the number 1e+39 is out of range"},
      {R"("m_v3Pos": [0, -1e300, 0])", "m_v3Pos[1]: the number -1e+300 is out of range"},
      {R"("m_v3Pos": {"z": 4e38})", "m_v3Pos.z: the number 4e+38 is out of range"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.field);
    World world;
    EXPECT_EQ(load(world, c.field), 1) << testing_support::logDump(world);
    EXPECT_TRUE(testing_support::logHas(world, std::string("scene.json: objects[0].components[0].") + c.expected))
        << testing_support::logDump(world);
    EXPECT_NE(world.find("ok"), nullptr);
    const Sized* s = world.findComponent<Sized>("x");
    ASSERT_NE(s, nullptr);
    EXPECT_EQ(s->m_iCount, 7) << "a refused number leaves the field as it was";
  }
  // The accepted side of the limits: the lowest int, 255.0, which is whole despite its decimal
  // point, and 3e38, just under the float maximum of about 3.4e38.
  World world;
  EXPECT_EQ(load(world, R"("m_iCount": -2147483648, "m_byteSmall": 255.0, "m_fSize": 3e38)"), 0)
      << testing_support::logDump(world);
  EXPECT_EQ(world.findComponent<Sized>("x")->m_iCount, INT32_MIN);
  EXPECT_EQ(world.findComponent<Sized>("x")->m_byteSmall, 255);
}

class DataFolder : public ::testing::Test {
protected:
  void SetUp() override {
    registerSized();
    // The process id keeps test processes running at the same time out of each other's folder.
    // Clearing it first removes what an aborted run with the same id may have left.
    root_ = std::filesystem::temp_directory_path() / ("veldrun-robust-" + std::to_string(::getpid()));
    std::filesystem::remove_all(root_);
    std::filesystem::create_directories(root_ / "scenes");
  }
  void TearDown() override { std::filesystem::remove_all(root_); }
  // The temporary stream is closed at the end of the statement, so the file is complete before a
  // world reads it.
  void write(const std::string& name, const std::string& text) { std::ofstream(root_ / name) << text; }
  std::filesystem::path root_;
};

TEST_F(DataFolder, EveryHostileSceneIsOneErrorAndTheWorldGoesOn) {
  std::string deepChildren = "{\"objects\": [";
  // Each round opens an object and an array, two levels of nesting, and nothing is ever closed.
  for (int i = 0; i < 100000; ++i) deepChildren += "{\"name\": \"n\", \"children\": [";
  write("scenes/Deep.json", deepChildren);
  write("scenes/Huge.json", R"({"objects": [{"name": "a", "position": [1e999, 0, 0]}]})");
  write("scenes/Twice.json", R"({"objects": [{"name": "a"}], "objects": [{"name": "ok"}]})");
  std::filesystem::create_directories(root_ / "scenes" / "Folder.json");
  write("project.json", R"({"layers": {"Big": 1e999}})");
  WorldConfig config;
  config.dataRoot = root_;
  World world(config);  // project.json is read here
  EXPECT_TRUE(testing_support::logHas(world, "project.json: (root): malformed JSON: line 1, column 20: the number 1e999"))
      << testing_support::logDump(world);
  // Columns count from 1: in Huge.json the bracket that opens the position is character 40, so
  // 1e999 starts at 41. Deep.json is checked only up to the word "column".
  const std::pair<const char*, const char*> cases[] = {
      {"Deep", "Deep.json: (root): malformed JSON: line 1, column "},
      {"Huge", "Huge.json: (root): malformed JSON: line 1, column 41: the number 1e999 is out of range"},
      {"Twice", "Twice.json: objects: duplicate key (the last value is used)"},
      {"Folder", "Folder.json: (root): is a folder, not a file"},
  };
  for (const auto& [scene, expected] : cases) {
    SCOPED_TRACE(scene);
    world.start(scene);
    for (int i = 0; i < 3; ++i) world.step(testing_support::kFrame);
    // Exactly one line after three steps: a failed load must not be tried and logged again on each
    // frame.
    EXPECT_EQ(testing_support::logCount(world, expected), 1u) << testing_support::logDump(world);
  }
  // "ok" comes from Twice, but the check runs after Folder has failed to start, so the objects of
  // the scene before must also survive a failed start.
  EXPECT_NE(world.find("ok"), nullptr) << "the last value of a repeated key is loaded";
}

}  // namespace
