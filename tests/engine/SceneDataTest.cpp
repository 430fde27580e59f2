// Scene and template files: fields, references, assets, callbacks, and every kind of bad data.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include <nlohmann/json.hpp>

#include "engine/Json.hpp"
#include "engine/Log.hpp"
#include "engine/Registration.hpp"
#include "engine/World.hpp"
#include "support/TestWorld.hpp"

using namespace engine;

namespace {

enum class Mood { CALM, ANGRY };

// Element type of `Holder::m_lstRecords`, a plain struct that shows nested objects in a list are
// read field by field.
struct Record {
  std::string m_strKey;
  int m_iCount = 0;
};

// Target of the scene texts below, with one field for each kind of value the loader has to
// convert: numbers, flags, vectors, colours, enumerations, records, references, assets and
// callbacks. The tests read the results straight from its members.
struct Holder : Component {
  float m_fSpeed = 1;
  bool m_bFlag = false;
  Vec3 m_v3Pos;
  Color m_colTint;
  Mood m_Mood = Mood::CALM;
  std::vector<Record> m_lstRecords;
  Ref<SceneObject> m_goTarget;
  Ref<Holder> m_other;
  // References that may name a template by its file; such an entry can stay pending until `get()`
  // is called.
  std::vector<TemplateRef<Holder>> m_lstLater;
  std::shared_ptr<const std::string> m_asset;
  CallbackList m_onClick;
  // Filled by `Click` and not registered as a field, so scene data cannot set it.
  int clicks = 0;
  std::string lastArg;
  void Click(const std::string& arg) {
    ++clicks;
    lastArg = arg;
  }
  void Twice() {}
  void Twice(int) {}
  static inline int s_staticCalls = 0;
  // Adds its argument instead of counting calls, so a test sees that the text "3" arrived as the
  // number 3.
  static void Ping(int times) { s_staticCalls += times; }
};

}  // namespace

// `Mood` lives in an unnamed namespace, so it is a different type in each source file, and this
// table does not collide with one for a `Mood` elsewhere. The first name is the value 0, which
// data may also write as a number.
template <>
struct engine::EnumNames<Mood> {
  static constexpr std::array<std::pair<Mood, std::string_view>, 2> values{{{Mood::CALM, "CALM"}, {Mood::ANGRY, "ANGRY"}}};
};

namespace {

// Registers both types once per process. Scene text may use the full name "test.Holder" or just
// "Holder". `Twice` is registered with both overloads so that a bad-data case can name it.
void registerHolder() {
  static bool done = false;
  if (done) return;
  done = true;
  auto& r = TypeRegistry::global();
  registerRecord<Record>(r, "test.Record").field("m_strKey", &Record::m_strKey).field("m_iCount", &Record::m_iCount);
  registerType<Holder>(r, "test.Holder")
      .field("m_fSpeed", &Holder::m_fSpeed)
      .field("m_bFlag", &Holder::m_bFlag)
      .field("m_v3Pos", &Holder::m_v3Pos)
      .field("m_colTint", &Holder::m_colTint)
      .field("m_Mood", &Holder::m_Mood)
      .field("m_lstRecords", &Holder::m_lstRecords)
      .field("m_goTarget", &Holder::m_goTarget)
      .field("m_other", &Holder::m_other)
      .field("m_lstLater", &Holder::m_lstLater)
      .field("m_asset", &Holder::m_asset)
      .field("m_onClick", &Holder::m_onClick)
      .method("Click", &Holder::Click)
      .method("Twice", static_cast<void (Holder::*)()>(&Holder::Twice))
      .method("Twice", static_cast<void (Holder::*)(int)>(&Holder::Twice))
      .staticMethod("Ping", &Holder::Ping);
}

// Every load uses the label "scene.json", which is why each expected message below begins with it.
// Returns the number of errors.
int loadScene(World& world, const std::string& text) {
  auto doc = Json::parse(text);
  return SceneLoader(world).loadSceneJson(doc, "scene.json");
}

class SceneDataTest : public ::testing::Test {
protected:
  void SetUp() override { registerHolder(); }
};

// Loads one object that uses every kind of field, and a second one it refers to. "a" names "b"
// before "b" appears in the text, so references can only be resolved once all the objects exist.
TEST_F(SceneDataTest, LoadsFieldsReferencesAssetsAndCallbacks) {
  World world;
  world.assets().add<const std::string>("Blue", std::make_shared<const std::string>("blue"));
  int errors = loadScene(world, R"({"objects": [
    {"name": "a", "id": "a", "position": [1, 2, 3], "components": [
      {"type": "Holder", "m_fSpeed": 2.5, "m_bFlag": true, "m_v3Pos": {"x": 1, "z": 3}, "m_colTint": "#FF000080",
       "m_Mood": "ANGRY", "m_lstRecords": [{"m_strKey": "k", "m_iCount": 2}], "m_goTarget": {"ref": "b"},
       "m_other": {"ref": "b", "component": "Holder"}, "m_asset": "Blue",
       "m_onClick": [{"target": "b", "component": "Holder", "method": "Click", "args": ["hi"]},
                     {"component": "Holder", "method": "Ping", "args": ["3"]}]}]},
    {"name": "b", "id": "b", "active": false, "components": [{"type": "test.Holder", "m_Mood": 0}]}
  ]})");
  // Also covers the enumeration given as the number 0 on "b".
  EXPECT_EQ(errors, 0) << testing_support::logDump(world);
  auto* a = world.findComponent<Holder>("a");
  ASSERT_NE(a, nullptr);
  EXPECT_FLOAT_EQ(a->m_fSpeed, 2.5f);
  EXPECT_TRUE(a->m_bFlag);
  // The data leaves out y, which stays 0.
  EXPECT_EQ(a->m_v3Pos, (Vec3{1, 0, 3}));
  // The last two hex digits are the alpha: 0x80 is 128, so about 0.502.
  EXPECT_NEAR(a->m_colTint.a, 128.0f / 255.0f, 1e-6);
  EXPECT_EQ(a->m_Mood, Mood::ANGRY);
  ASSERT_EQ(a->m_lstRecords.size(), 1u);
  EXPECT_EQ(a->m_lstRecords[0].m_iCount, 2);
  ASSERT_TRUE(a->m_goTarget);
  EXPECT_EQ(a->m_goTarget->name(), "b");
  // "b" is inactive, yet references to it resolve, and its `Click` is called below.
  EXPECT_FALSE(a->m_goTarget->activeSelf());
  ASSERT_TRUE(a->m_other);
  EXPECT_EQ(*a->m_asset, "blue");
  // The counter is static and may hold calls from another test, so it is cleared before the
  // invoke.
  Holder::s_staticCalls = 0;
  // Runs both entries of the list: `Click` with "hi" on the holder of "b", then the static `Ping`
  // with "3", which has no target in the data.
  a->m_onClick.invoke();
  EXPECT_EQ(a->m_other->clicks, 1);
  EXPECT_EQ(a->m_other->lastArg, "hi");
  EXPECT_EQ(Holder::s_staticCalls, 3);
}

// One kind of broken scene text together with the single error it must produce.
struct BadCase {
  // Becomes the suffix of the test's name, so it must be unique and hold only letters, digits and
  // underscores.
  const char* name;
  // A JSON array with exactly one fault; it must include an object named "ok", which the test
  // looks for afterwards.
  const char* objects;
  // Where the fault lies, with indices counted from zero, such as "objects[0].components[0].type".
  const char* expectedPath;
  const char* expectedMessage;
};

// Takes type registration from the fixture and its case from the parameter list.
class BadSceneData : public SceneDataTest, public ::testing::WithParamInterface<BadCase> {};

// Wraps the case's array into a scene, loads it, and builds the expected log line as label, path
// and message. Exactly one error is allowed, so a fault that sets off follow-up errors fails as
// well.
TEST_P(BadSceneData, ReportsOneErrorWithFileAndPath) {
  World world;
  const BadCase& c = GetParam();
  int errors = loadScene(world, std::string(R"({"objects": )") + c.objects + "}");
  EXPECT_EQ(errors, 1) << testing_support::logDump(world);
  std::string expected = std::string("scene.json: ") + c.expectedPath + ": " + c.expectedMessage;
  EXPECT_TRUE(testing_support::logHas(world, expected)) << "want: " << expected << "\n" << testing_support::logDump(world);
  // "ok" is either a later entry or the faulty object itself. It must exist in both cases, as one
  // bad field does not cost the object.
  EXPECT_NE(world.find("ok"), nullptr) << "the load goes on past the bad entry";
}

// In UnknownType and UnknownTemplate the object "ok" follows the bad entry, which shows that
// loading carries on with the next one. In the other cases the fault sits in a component of "ok"
// itself. The callback cases differ in how deep the path goes: a bad name is reported at the
// entry's "method", a wrong number of arguments at its "args".
INSTANTIATE_TEST_SUITE_P(
    Cases, BadSceneData,
    ::testing::Values(
        BadCase{"UnknownType", R"([{"name": "x", "components": [{"type": "Nope"}]}, {"name": "ok"}])",
                "objects[0].components[0].type", "unknown type \"Nope\""},
        BadCase{"UnknownField", R"([{"name": "ok", "components": [{"type": "Holder", "m_fSped": 1}]}])",
                "objects[0].components[0].m_fSped", "unknown field of Holder"},
        BadCase{"WrongJsonType", R"([{"name": "ok", "components": [{"type": "Holder", "m_fSpeed": "fast"}]}])",
                "objects[0].components[0].m_fSpeed", "expected a number, found a string"},
        BadCase{"DanglingReference", R"([{"name": "ok", "components": [{"type": "Holder", "m_goTarget": {"ref": "zz"}}]}])",
                "objects[0].components[0].m_goTarget", "dangling reference \"zz\""},
        BadCase{"MissingAsset", R"([{"name": "ok", "components": [{"type": "Holder", "m_asset": "Nope"}]}])",
                "objects[0].components[0].m_asset", "missing asset \"Nope\""},
        BadCase{"BadEnum", R"([{"name": "ok", "components": [{"type": "Holder", "m_Mood": "HAPPY"}]}])",
                "objects[0].components[0].m_Mood", "not a value of the enumeration"},
        BadCase{"UnknownMethod",
                R"([{"name": "ok", "id": "o", "components": [{"type": "Holder", "m_onClick": [{"target": "o", "component": "Holder", "method": "Nope"}]}]}])",
                "objects[0].components[0].m_onClick[0].method", "unknown method \"Nope\""},
        BadCase{"OverloadedMethod",
                R"([{"name": "ok", "id": "o", "components": [{"type": "Holder", "m_onClick": [{"target": "o", "component": "Holder", "method": "Twice"}]}]}])",
                "objects[0].components[0].m_onClick[0].method", "method \"Twice\" is overloaded"},
        BadCase{"WrongArity",
                R"([{"name": "ok", "id": "o", "components": [{"type": "Holder", "m_onClick": [{"target": "o", "component": "Holder", "method": "Click"}]}]}])",
                "objects[0].components[0].m_onClick[0].args", "method \"Click\" takes 1 argument(s)"},
        BadCase{"UnknownTemplate", R"([{"instance": "Ghost"}, {"name": "ok"}])", "objects[0].instance",
                "unknown template \"Ghost\""}),
    [](const auto& info) { return std::string(info.param.name); });

// A broken file must end up in the log and not stop the world. The scene text breaks off in the
// middle of its array.
TEST_F(SceneDataTest, MalformedAndMissingFilesAreReportedNotFatal) {
  auto dir = std::filesystem::temp_directory_path() / "veldrun-scene-test";
  std::filesystem::create_directories(dir / "scenes");
  std::ofstream(dir / "scenes" / "Broken.json") << "{\"objects\": [";
  WorldConfig config;
  config.dataRoot = dir;
  World world(config);
  // The scene is known by its file name alone; the content is not needed for that.
  ASSERT_TRUE(world.hasScene("Broken"));
  // Starting succeeds in spite of the malformed file, which is reported against its root.
  EXPECT_TRUE(world.start("Broken"));
  EXPECT_TRUE(testing_support::logHas(world, "Broken.json: (root): malformed JSON"));
  EXPECT_EQ(world.findTemplate("Nowhere"), nullptr);
  // The path would lead to a file that exists, so a null result shows that the name was refused
  // and not merely not found.
  EXPECT_EQ(world.findTemplate("../scenes/Broken"), nullptr) << "template names never form other paths";
  std::filesystem::remove_all(dir);
}

// Reads a template with a child from its file, then places an instance of it in a scene with one
// field overridden. The template itself must stay inactive, and the handle inside the clone must
// lead to the clone's own child.
TEST_F(SceneDataTest, TemplatesFromFilesAreDormantAndClonable) {
  auto dir = std::filesystem::temp_directory_path() / "veldrun-template-test";
  std::filesystem::create_directories(dir / "templates");
  std::ofstream(dir / "templates" / "Crate.json")
      << R"({"name": "Crate", "id": "root", "components": [{"type": "Holder", "m_goTarget": {"ref": "lid"}}],
            "children": [{"name": "Lid", "id": "lid"}]})";
  WorldConfig config;
  config.dataRoot = dir;
  World world(config);
  SceneObject* t = world.findTemplate("Crate");
  ASSERT_NE(t, nullptr) << testing_support::logDump(world);
  EXPECT_TRUE(t->isTemplate());
  EXPECT_FALSE(t->activeInHierarchy());
  // The "components" list of an instance changes the cloned holder and does not add a second one:
  // the holder found below has both the speed 9 from here and the target from the template.
  int errors = loadScene(world, R"({"objects": [{"instance": "Crate", "name": "c1", "position": [5, 0, 0],
      "components": [{"type": "Holder", "m_fSpeed": 9}]}]})");
  EXPECT_EQ(errors, 0) << testing_support::logDump(world);
  auto* h = world.findComponent<Holder>("c1");
  ASSERT_NE(h, nullptr);
  EXPECT_FLOAT_EQ(h->m_fSpeed, 9);
  // In the file the target is the template's "lid"; for this instance it has become the lid under
  // "c1".
  EXPECT_EQ(h->m_goTarget.get(), world.find("c1/Lid"));
  EXPECT_TRUE(approxEqual(world.find("c1")->transform().position(), {5, 0, 0}));
  std::filesystem::remove_all(dir);
}

// A listed template is read on first use, reported then (once) against the file that lists it;
// a data check reads it with the file.
TEST_F(SceneDataTest, TemplatesNamedByAFieldAreReadOnFirstUse) {
  auto dir = std::filesystem::temp_directory_path() / "veldrun-later-test";
  // Clears what an earlier run may have left behind, as the folder's name is the same each time.
  std::filesystem::remove_all(dir);
  std::filesystem::create_directories(dir / "templates");
  std::ofstream(dir / "templates" / "Crate.json") << R"({"name": "Crate", "components": [{"type": "Holder", "m_fSpeed": 7}]})";
  // Three entries for three outcomes: a template that exists, one that doesn't, and a plain
  // reference within the scene.
  const std::string scene = R"({"objects": [{"name": "m", "id": "m", "components": [{"type": "Holder", "m_lstLater": [
      {"template": "Crate", "component": "Holder"}, {"template": "Ghost"}, {"ref": "m"}]}]}]})";
  // The complete log line for the missing template. It names the scene that lists it, wherever and
  // whenever the read takes place.
  const std::string ghost = R"(scene.json: objects[0].components[0].m_lstLater[1]: unknown template "Ghost")";
  // Runs the same scene in both modes. The values must come out the same; only the moment of
  // reading, and so of the error, may differ.
  for (bool atLoad : {false, true}) {
    SCOPED_TRACE(atLoad ? "read at load" : "read on first use");
    WorldConfig config;
    config.dataRoot = dir;
    config.readTemplatesAtLoad = atLoad;
    World world(config);
    const int errors = loadScene(world, scene);
    auto* m = world.findComponent<Holder>("m");
    ASSERT_NE(m, nullptr);
    // The entry with the unknown template keeps its place in the list in both modes.
    ASSERT_EQ(m->m_lstLater.size(), 3u);
    // With reading at load the missing "Ghost" counts as a load error; otherwise the load knows
    // nothing of it yet and returns 0.
    EXPECT_EQ(errors, atLoad ? 1 : 0);
    EXPECT_EQ(testing_support::logHas(world, ghost), atLoad);
    EXPECT_EQ(m->m_lstLater[0].pending(), !atLoad);
    EXPECT_FALSE(m->m_lstLater[2].pending()) << "a scene reference resolves with its file";
    EXPECT_EQ(m->m_lstLater[2].get(), m);
    // In the deferred mode this call is what reads Crate.json; in the other it returns what the
    // load already found.
    Holder* crate = m->m_lstLater[0].get();
    ASSERT_NE(crate, nullptr) << testing_support::logDump(world);
    EXPECT_TRUE(crate->object().isTemplate());
    EXPECT_FLOAT_EQ(crate->m_fSpeed, 7);
    // The reference leads to the same template that `findTemplate` gives, not to a second copy.
    EXPECT_EQ(crate, world.findTemplate("Crate")->getComponent<Holder>());
    // Asked twice on purpose: the first call may log the failure, the second must give null
    // without logging it again.
    EXPECT_EQ(m->m_lstLater[1].get(), nullptr);
    EXPECT_EQ(m->m_lstLater[1].get(), nullptr);
    EXPECT_EQ(testing_support::logCount(world, ghost), 1u) << "reported once";
  }
  std::filesystem::remove_all(dir);
}

// The files are written as b, a, c, but must be visited by name. The malformed c.json is logged
// and skipped, and notes.txt is passed over for its extension.
TEST_F(SceneDataTest, DataAssetFoldersAreReadInFileNameOrder) {
  auto dir = std::filesystem::temp_directory_path() / "veldrun-assets-test";
  // A leftover .json file from an earlier run would add to `seen`, so the folder starts out empty.
  std::filesystem::remove_all(dir);
  std::filesystem::create_directories(dir / "Resources" / "Lists");
  std::ofstream(dir / "Resources" / "Lists" / "b.json") << R"({"n": 2})";
  std::ofstream(dir / "Resources" / "Lists" / "a.json") << R"({"n": 1})";
  std::ofstream(dir / "Resources" / "Lists" / "c.json") << "{";
  std::ofstream(dir / "Resources" / "Lists" / "notes.txt") << "ignored";
  WorldConfig config;
  config.dataRoot = dir;
  World world(config);
  std::vector<int> seen;
  // Called once for each document that parses: a.json gives 1, then b.json gives 2.
  forEachDataAsset(world, "Lists", [&](const DataValue& doc, LoadContext&) { seen.push_back(static_cast<int>(doc["n"].asInt())); });
  EXPECT_EQ(seen, (std::vector<int>{1, 2}));
  EXPECT_TRUE(testing_support::logHas(world, "c.json: (root): malformed JSON"));
  // Any call of this function would append a 0 and raise the size above 2.
  forEachDataAsset(world, "Missing", [&](const DataValue&, LoadContext&) { seen.push_back(0); });
  EXPECT_EQ(seen.size(), 2u) << "a missing folder holds no assets";
  std::filesystem::remove_all(dir);
}

}  // namespace
