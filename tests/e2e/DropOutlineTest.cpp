// Item drops in a whole-game run: the remote pointed at the test level's ammunition drop outlines
// its model in the drop's highlighted colour; pointing away takes the outline off.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "GameSession.hpp"
#include "RunProgram.hpp"
#include "engine/Render.hpp"
#include "environment/OutlineHighlighter.hpp"
#include "inventory/ItemDropBase.hpp"
#include "inventory/ItemDropManager.hpp"
#include "player/ControllerManager.hpp"

using namespace e2e;
using namespace ns_Brindle;

namespace {

// Splits the text at each marker line and leaves the marker out of the parts. The list starts with
// one empty string and gains one per marker, so a single marker gives two parts and a text without
// markers comes back whole. The marker includes its "\n", so a marker with a "\r\n" ending, or on
// a last line without a newline, is not recognised.
std::vector<std::string> sections(const std::string& text) {
  std::vector<std::string> out(1);
  const std::string mark = "# section end\n";
  std::size_t start = 0;
  for (std::size_t at; (at = text.find(mark, start)) != std::string::npos; start = at + mark.size()) {
    out.back() += text.substr(start, at - start);
    out.emplace_back();
  }
  out.back() += text.substr(start);
  return out;
}

// Both parts of the script play in one session, and the drop, outline and renderer found after the
// first are used again after the second. The second part must therefore keep the same scene
// loaded, or these pointers would dangle.
TEST(DropOutlineTest, PointingAtADropOutlinesItAndPointingAwayClearsIt) {
  ScratchDir dir("drop-outline");
  SessionOptions options;
  options.prefs = dir.file("prefs.sqlite");
  GameSession game(options);
  const std::vector<std::string> parts = sections(scriptText("drop_outline.txt"));
  ASSERT_EQ(parts.size(), 2u);

  app::RunResult r = game.play(parts[0]);
  ASSERT_EQ(r.status, app::RunResult::Status::Finished) << r.message;
  ItemDropBase* ammo = ItemDropManager::GetActiveItem(ITEM_TYPE::ITEM_SECONDARY_BULLETS, "T1_Ammo");
  ASSERT_NE(ammo, nullptr);
  auto* group = dynamic_cast<OutlineHighlighterGroup*>(ammo->m_OutlineGroupHighlighterBase.get());
  ASSERT_NE(group, nullptr) << "the shipped drop template has no outline group";
  ASSERT_EQ(group->m_lstOutlineHighlighter.size(), 1u);
  OutlineHighlighter* outline = group->m_lstOutlineHighlighter[0].get();
  ASSERT_NE(outline, nullptr);
  ASSERT_NE(outline->m_MeshRenderer.get(), nullptr);
  engine::MeshRenderer& model = *outline->m_MeshRenderer;

  // The cast selects the drop's IPointerOver base, whose address can differ from that of the drop
  // itself.
  EXPECT_EQ(ControllerManager::GetPointerOverObject(), static_cast<IPointerOver*>(ammo));
  EXPECT_TRUE(ammo->IsHighlighted());
  EXPECT_TRUE(outline->m_bIsHighlighterOn);
  auto materials = model.sharedMaterials();
  // The outline is a second material behind the model's own, hence back() here; once it is off,
  // one material remains.
  ASSERT_EQ(materials.size(), 2u);
  EXPECT_EQ(materials.back()->name(), "mat_Outline");
  EXPECT_EQ(model.materials().back().color(OutlineHighlighter::UNIF_OUTLINE_COLOR), ammo->m_colorOutlineHighlighted);

  r = game.play(parts[1]);
  ASSERT_EQ(r.status, app::RunResult::Status::Finished) << r.message;
  EXPECT_EQ(ControllerManager::GetPointerOverObject(), nullptr);
  EXPECT_FALSE(ammo->IsHighlighted());
  EXPECT_FALSE(outline->m_bIsHighlighterOn);
  materials = model.sharedMaterials();
  ASSERT_EQ(materials.size(), 1u);
  EXPECT_EQ(materials.front()->name(), "Mat_Drop");
  EXPECT_EQ(game.errors(), std::vector<std::string>{});
}

}  // namespace
