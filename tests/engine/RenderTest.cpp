// Renderer and particle state: material lists and instances, sprite and material catalogues,
// particle playing in scaled time.
#include <gtest/gtest.h>

#include <memory>

#include "PresentationTestData.hpp"
#include "engine/Particles.hpp"
#include "engine/Render.hpp"
#include "engine/UI.hpp"
#include "engine/World.hpp"
#include "support/TestWorld.hpp"

using namespace engine;
using presentation_test::loadScene;
using presentation_test::TempDataDir;
using testing_support::kFrame;

namespace {

class RenderTest : public ::testing::Test {
protected:
  // Registers the engine's component types in the global registry, so that scene text can name
  // them, as in "MeshRenderer".
  void SetUp() override { presentation_test::registerTypes(); }
  World world;
};

// A renderer has a list of shared assets and, once `materials()` is called, its own instances made
// from them. Writing to an instance must leave the asset alone, and setting the shared list again
// must discard the instances.
TEST_F(RenderTest, MaterialInstancesAreOwnCopiesUntilTheSharedListChanges) {
  auto body = std::make_shared<Material>("Body", "Standard");
  auto outline = std::make_shared<Material>("Outline", "Custom/Outline");
  body->setColor("_Color", Color::white());
  auto& r = world.createObject("Turret").addComponent<MeshRenderer>();
  r.setSharedMaterials({body});
  // Setting the shared list creates no instances; they are made on the first call to
  // `materials()`.
  EXPECT_FALSE(r.hasMaterialInstances());

  auto list = r.sharedMaterials();
  list.push_back(outline);
  EXPECT_EQ(r.sharedMaterials().size(), 1u) << "the getter hands out a copy";
  // Changing the copy had no effect on the renderer; the longer list counts only once it is set.
  r.setSharedMaterials(list);
  auto instances = r.materials();
  ASSERT_EQ(instances.size(), 2u);
  EXPECT_EQ(instances[1].shaderName(), "Custom/Outline");
  // The list is a local copy, but its elements refer to the renderer's own instances, so the
  // colour is found again through the next call to `materials()`.
  instances.back().setColor("_OutlineColor", Color{1, 0, 0, 1});
  EXPECT_FALSE(outline->color("_OutlineColor")) << "instances do not write through to the shared asset";
  EXPECT_EQ(r.materials().back().color("_OutlineColor"), (Color{1, 0, 0, 1})) << "made once";

  // Replaces the whole two-entry list with one material and drops the instances, red outline
  // included.
  r.setMaterial(body);
  EXPECT_FALSE(r.hasMaterialInstances());
  EXPECT_EQ(r.sharedMaterials(), (std::vector<MaterialPtr>{body}));
  // Makes new instances from the shared list; the white set on `body` at the start comes across
  // with the copy.
  EXPECT_EQ(r.materials()[0].color("_Color"), Color::white());
}

// Each catalogue mixes good and bad entries, and the scene asks for names that exist and names
// that don't. Every fault must be logged with its file and path, and the good data around it must
// still load.
TEST_F(RenderTest, CataloguesNameTheMaterialsAndSpritesDataMayUse) {
  TempDataDir data;
  data.write("materials.json", R"({"materials": [
      {"name": "LampOff", "shader": "Standard", "colors": {"_Color": [0.1, 0.1, 0.1], "_EmissionColor": "#00FF00"}},
      {"name": "Broken", "colors": {"_Color": [1, 2]}},
      {"shader": "NoName"}
  ]})");
  data.write("sprites.json", R"({"sprites": ["VisorCracked", "VisorWhole", 7]})");
  // The files have to be written before this world is built, since it is the world's data root
  // that the catalogues come from.
  World w(presentation_test::withData(data.root()));
  int errors = loadScene(w, R"({"objects": [
      {"name": "Lamp", "components": [{"type": "MeshRenderer", "materials": ["LampOff", "Missing"]}]},
      {"name": "Visor", "components": [{"type": "UIImage", "sprite": "VisorCracked"},
                                       {"type": "SpriteRenderer", "sprite": "VisorGone", "color": [1, 1, 1, 0.5]}]},
      {"name": "Line", "components": [{"type": "LineRenderer", "positions": [[0, 0, 0], [0, 0, 10]]}]}]})");
  // Only the two missing assets in the scene text count here; the three catalogue faults are in
  // the log but not in this number.
  EXPECT_EQ(errors, 2) << testing_support::logDump(w);
  const std::string root = data.root().string();
  for (std::string line : {root + "/materials.json: materials[1].colors._Color: expected a colour [r, g, b] or [r, g, b, a]",
                           root + "/materials.json: materials[2].name: missing",
                           root + "/sprites.json: sprites[2]: expected a sprite name",
                           std::string("scene.json: objects[0].components[0].materials[1]: missing asset \"Missing\""),
                           std::string("scene.json: objects[1].components[1].sprite: missing asset \"VisorGone\"")})
    EXPECT_TRUE(testing_support::logHas(w, line)) << line << "\n" << testing_support::logDump(w);

  auto* lamp = w.findComponent<MeshRenderer>("Lamp");
  ASSERT_TRUE(lamp);
  auto shared = lamp->sharedMaterials();
  // The unknown material does not shorten the list, so later entries would keep their index.
  ASSERT_EQ(shared.size(), 2u);
  ASSERT_TRUE(shared[0]);
  EXPECT_EQ(shared[0]->shaderName(), "Standard");
  // A colour text without alpha digits is opaque: "#00FF00" becomes (0, 1, 0, 1).
  EXPECT_EQ(shared[0]->color("_EmissionColor"), (Color{0, 1, 0, 1}));
  EXPECT_EQ(shared[0], w.assets().find<Material>("LampOff")) << "one shared asset";
  auto* image = w.findComponent<UIImage>("Visor");
  ASSERT_TRUE(image && image->sprite());
  EXPECT_EQ(image->sprite()->name, "VisorCracked");
  // The missing sprite costs this component only that field; its colour is still applied.
  EXPECT_EQ(w.findComponent<SpriteRenderer>("Visor")->color().a, 0.5f);
  auto* line = w.findComponent<LineRenderer>("Line");
  ASSERT_EQ(line->positionCount(), 2);
  EXPECT_EQ(line->position(1), (Vec3{0, 0, 10}));
  // The line has two points, so index 5 is outside: the write is ignored and the read gives a zero
  // vector instead of failing.
  line->setPosition(5, {1, 1, 1});
  EXPECT_EQ(line->position(5), Vec3{}) << "outside the list";
}

// Flash runs once for 0.25 s and its child spark loops, which lets one test cover the end of a
// duration, looping, and whether a call reaches the children. Sixteen steps of `kFrame` make up
// the 0.25 s.
TEST_F(RenderTest, ParticleEffectsPlayForTheirDurationInScaledTime) {
  SceneObject& muzzle = world.createObject("Muzzle");
  auto& flash = muzzle.addComponent<ParticleEffect>();
  flash.setDuration(0.25f, false);
  auto& spark = world.createObject("Spark", &muzzle).addComponent<ParticleEffect>();
  spark.setDuration(1, true);

  // `false` leaves the children out, so spark stays silent.
  flash.play(false);
  EXPECT_TRUE(flash.isPlaying());
  EXPECT_FALSE(spark.isPlaying());
  flash.play();  // with children
  // A second play counts even though the effect is already running; spark was reached only by this
  // one.
  EXPECT_EQ(flash.playCount(), 2u);
  EXPECT_EQ(spark.playCount(), 1u);
  world.stepFrames(15, kFrame);
  // Fifteen steps are one short of the duration, so the effect must still be on; the next step
  // ends it.
  EXPECT_TRUE(flash.isPlaying());
  world.step(kFrame);
  EXPECT_FALSE(flash.isPlaying()) << "0.25 s have passed";
  // Well over three seconds pass, several times spark's duration of 1 s.
  world.stepFrames(200, kFrame);
  EXPECT_TRUE(spark.isPlaying()) << "a looping effect plays until stopped";
  // Like `play()`, a plain `stop()` includes the children; flash has ended by itself, yet spark is
  // still stopped.
  flash.stop();
  EXPECT_FALSE(spark.isPlaying());

  spark.play(false);
  spark.object().setActive(false);
  EXPECT_FALSE(spark.isPlaying()) << "deactivation stops it";
  spark.play();
  EXPECT_FALSE(spark.isPlaying()) << "an inactive effect does not play";
  // One play came through flash and one from `play(false)`; the attempt while inactive is not
  // counted.
  EXPECT_EQ(spark.playCount(), 2u);
}

}  // namespace
