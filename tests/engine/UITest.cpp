// User-interface elements: visible text, value clamping, toggle groups, button clicks and hits.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "PresentationTestData.hpp"
#include "engine/Registration.hpp"
#include "engine/UI.hpp"
#include "engine/World.hpp"
#include "support/TestWorld.hpp"

using namespace engine;
using presentation_test::loadScene;

namespace {

// Records each string passed to press, so a test can check which callbacks ran and in what order.
struct UiProbe : Component {
  std::vector<std::string> presses;
  void press(std::string what) { presses.push_back(what); }
};

class UITest : public ::testing::Test {
protected:
  void SetUp() override {
    presentation_test::registerTypes();
    // The registry is global and outlives the World that each test gets, so from the second test
    // on the type is already there and must not be registered again. The scene text further down
    // names it without the "test." prefix.
    if (!TypeRegistry::global().find<UiProbe>())
      registerType<UiProbe>(TypeRegistry::global(), "test.UiProbe").method("press", &UiProbe::press);
  }
  World world;
};

TEST_F(UITest, VisibleTextCountsUtf16Units) {
  // "é" is two bytes and one unit; the emoji is four bytes and two units (a surrogate pair).
  const std::string text = "h\xC3\xA9llo\xF0\x9F\x98\x80x";
  struct Case {
    int count;
    std::string shown;
  };
  // The units add up as h 1, é 2, l 3, l 4, o 5, emoji 7, x 8. A count of 6 falls inside the pair
  // and shows the same as 5. A count of -1 means no limit, and one beyond the end shows the whole
  // text.
  const Case cases[] = {
      {-1, text},
      {0, ""},
      {2, "h\xC3\xA9"},
      {5, "h\xC3\xA9llo"},
      {6, "h\xC3\xA9llo"},  // half of the pair is not shown
      {7, "h\xC3\xA9llo\xF0\x9F\x98\x80"},
      {8, text},
      {100, text},
  };
  auto& t = world.createObject("Message").addComponent<UIText>();
  t.setText(text);
  for (const Case& c : cases) {
    t.setVisibleCharacterCount(c.count);
    EXPECT_EQ(t.visibleText(), c.shown) << c.count;
  }
  // The literal is split because a hex escape takes in every hex digit after it, and c is one. The
  // three units shown are a, b and the bad byte, which comes out unchanged.
  t.setText("ab\xFF" "c");  // an invalid byte counts as one unit
  t.setVisibleCharacterCount(3);
  EXPECT_EQ(t.visibleText(), "ab\xFF");
}

TEST_F(UITest, ValuesAreClampedIntoTheirRanges) {
  auto& slider = world.createObject("Reload").addComponent<UISlider>();
  struct Case {
    float min, max, set, expected;
  };
  // The last two rows give the range backwards: 4 and 2 still mean 2 to 4, so 5 becomes 4 and 1
  // becomes 2.
  const Case cases[] = {{0, 1, 0.5f, 0.5f}, {0, 1, 1.5f, 1}, {0, 1, -2, 0}, {2, 4, 3, 3}, {4, 2, 5, 4}, {4, 2, 1, 2}};
  for (const Case& c : cases) {
    // One slider serves all rows. The range is set first, so the new value is limited by its own
    // row's bounds and not by those of the row before.
    slider.setRange(c.min, c.max);
    slider.setValue(c.set);
    EXPECT_EQ(slider.value(), c.expected) << c.min << ".." << c.max << " <- " << c.set;
  }
  auto& bar = world.createObject("Credits").addComponent<UIScrollbar>();
  bar.setValue(0.75f);
  // 0.75 + 0.5 is 1.25, which is cut to 1. The comparison is exact, because code that waits for
  // the bar to reach 1 would miss a value just below it.
  bar.setValue(bar.value() + 0.5f);
  EXPECT_EQ(bar.value(), 1.0f) << "the end test 'reaches 1' is met exactly";

  // Values from scene data end up inside the same limits as values set in code. The slider's value
  // stands before its maxValue in the text, yet 7 still ends as 5.
  ASSERT_EQ(loadScene(world, R"({"objects": [{"name": "Hud", "components": [
      {"type": "UISlider", "value": 7, "minValue": 0, "maxValue": 5},
      {"type": "UIScrollbar", "value": -1},
      {"type": "UIImage", "fillAmount": 2, "color": "#FF000080"}]}]})"),
            0);
  EXPECT_EQ(world.findComponent<UISlider>("Hud")->value(), 5.0f);
  EXPECT_EQ(world.findComponent<UIScrollbar>("Hud")->value(), 0.0f);
  EXPECT_EQ(world.findComponent<UIImage>("Hud")->fillAmount(), 1.0f);
  // The last two hex digits are the alpha: 80 is 128 of 255, about 0.502.
  EXPECT_NEAR(world.findComponent<UIImage>("Hud")->color().a, 128 / 255.0f, 1e-6f);
}

TEST_F(UITest, ToggleGroupKeepsOneOn) {
  auto& group = world.createObject("Tabs").addComponent<UIToggleGroup>();
  std::vector<UIToggle*> toggles;
  int changes = 0;
  for (const char* name : {"Profile", "Controls", "Help"}) {
    auto& t = world.createObject(name, &group.object()).addComponent<UIToggle>();
    t.setGroup(&group);
    // All three toggles count into the same variable, so changes also includes a toggle that the
    // group switches off by itself.
    t.onValueChanged().add([&changes] { ++changes; });
    toggles.push_back(&t);
  }
  toggles[0]->setOn(true);
  toggles[1]->setOn(true);
  EXPECT_FALSE(toggles[0]->isOn());
  EXPECT_TRUE(toggles[1]->isOn());
  // The first call gives one change. The second gives two, since toggle 1 goes on and toggle 0 is
  // forced off.
  EXPECT_EQ(changes, 3);
  toggles[1]->setOn(false);
  EXPECT_TRUE(toggles[1]->isOn()) << "the group does not allow all off";
  group.setAllowSwitchOff(true);
  toggles[1]->setOn(false);
  EXPECT_FALSE(group.anyOn());
  // The refused switch-off notified nobody. Only the one made after switching off was allowed adds
  // to the 3 from before.
  EXPECT_EQ(changes, 4);
  EXPECT_EQ(group.toggles().size(), 3u);
}

TEST_F(UITest, ClickRunsCallbacksOnlyWhenTheButtonCanBePressed) {
  // The handlers find their target by the object's id, "menu", and not by its name. The method is
  // looked up under the name given at registration, and the args become its parameters.
  ASSERT_EQ(loadScene(world, R"({"objects": [
      {"name": "Menu", "id": "menu", "components": [{"type": "UiProbe"}]},
      {"name": "Yes", "components": [{"type": "UIButton", "onClick": [
          {"target": "menu", "component": "UiProbe", "method": "press", "args": ["yes"]},
          {"target": "menu", "component": "UiProbe", "method": "press", "args": ["again"]}]}]}]})"),
            0)
      << testing_support::logDump(world);
  auto* probe = world.findComponent<UiProbe>("Menu");
  auto* button = world.findComponent<UIButton>("Yes");
  // Both pointers are dereferenced below, so the test has to stop here if either is null.
  ASSERT_TRUE(probe && button);
  // Added after loading, this callback runs behind the two that came with the scene.
  button->onClick().add([&] { probe->press("code"); });
  EXPECT_TRUE(button->click());
  EXPECT_EQ(probe->presses, (std::vector<std::string>{"yes", "again", "code"}));

  struct Case {
    const char* name;
    bool interactable, enabled, active;
  };
  // Each row switches off just one of the three conditions and sets the other two back to true, so
  // a refused click can only come from that one.
  const Case blocked[] = {{"not interactable", false, true, true},
                          {"disabled", true, false, true},
                          {"inactive", true, true, false}};
  for (const Case& c : blocked) {
    button->setInteractable(c.interactable);
    button->setEnabled(c.enabled);
    button->object().setActive(c.active);
    EXPECT_FALSE(button->click()) << c.name;
  }
  EXPECT_EQ(probe->presses.size(), 3u);
  // Refused clicks are not counted either: the single successful one remains.
  EXPECT_EQ(button->clickCount(), 1u);
}

TEST_F(UITest, PointerRaysHitButtonRectanglesInTheirObjectsPlane) {
  SceneObject& panel = world.createObject("Panel");
  panel.transform().setLocalPosition({0, 1, 5});
  panel.transform().setLocalEulerAngles({0, 30, 0});
  auto& nearButton = world.createObject("Near", &panel).addComponent<UIButton>();
  // The arguments are the centre and the full size, so the rectangle reaches 1 to each side and
  // 0.5 up and down. The cases with 0.99, 1.01, 0.49 and 0.51 lie just inside or outside those
  // edges.
  nearButton.setHitRect({0, 0, 0}, {2, 1});
  auto& farButton = world.createObject("Far").addComponent<UIButton>();
  farButton.object().transform().setLocalPosition({0, 1, 8});
  farButton.setHitRect({0, 0, 0}, {2, 1});

  const Vec3 center = nearButton.transform().position();
  // The panel is turned by 30 degrees, so offsets within the rectangle must follow its own axes
  // and not those of the world.
  const Vec3 right = panel.transform().right();
  const Vec3 up = panel.transform().up();
  struct Case {
    const char* name;
    Ray ray;
    bool hits;
    float distance;
  };
  // A distance of -1 marks a hit whose distance is not compared. Hits count from both faces. A ray
  // lying in the plane and one without a direction both have to miss.
  const Case cases[] = {
      {"straight at the centre", {{0, 1, 0}, {0, 0, 1}}, true, length(center - Vec3{0, 1, 0})},
      {"from behind", {center + panel.transform().forward() * 2, -panel.transform().forward()}, true, 2},
      {"inside the corner", {center + right * 0.99f + up * 0.49f - Vec3{0, 0, 1}, {0, 0, 1}}, true, -1},
      {"beside the edge", {center + right * 1.01f - Vec3{0, 0, 1}, {0, 0, 1}}, false, 0},
      {"above the edge", {center + up * 0.51f - Vec3{0, 0, 1}, {0, 0, 1}}, false, 0},
      {"pointing away", {{0, 1, 0}, {0, 0, -1}}, false, 0},
      {"along the plane", {center - right * 3, right}, false, 0},
      {"no direction", {{0, 1, 0}, {0, 0, 0}}, false, 0},
  };
  for (const Case& c : cases) {
    float d = -5;
    EXPECT_EQ(nearButton.hitTest(c.ray, d), c.hits) << c.name;
    if (c.hits && c.distance >= 0) {
      EXPECT_NEAR(d, c.distance, 1e-4f) << c.name;
    }
  }

  auto& ui = world.service<UISystem>();
  float d = 0;
  Ray ray{{0, 1, 0}, {0, 0, 1}};
  // Both buttons lie on this ray, at z 5 and z 8, and the nearer one wins.
  EXPECT_EQ(ui.raycast(ray, 100, &d), &nearButton);
  EXPECT_EQ(ui.raycast(ray, 1), nullptr) << "beyond the maximum distance";
  nearButton.setEnabled(false);
  // A disabled button does not block the ray, which goes on to the one behind it.
  EXPECT_EQ(ui.raycast(ray, 100, &d), &farButton);
  nearButton.setEnabled(true);
  panel.transform().setLocalScale({0.25f, 0.25f, 0.25f});
  // At a quarter of the size the half width shrinks from 1 to 0.25, so a point 0.3 to the right,
  // inside before, is now outside. The scale is set on the parent and reaches the button through
  // the hierarchy.
  EXPECT_FALSE(nearButton.hitTest({center + right * 0.3f - Vec3{0, 0, 1}, {0, 0, 1}}, d)) << "the rectangle scales with its object";
}

}  // namespace
