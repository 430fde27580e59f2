#pragma once
#include "engine/Ref.hpp"
#include "engine/Render.hpp"
#include "engine/UI.hpp"
#include "ui/LoadingBase.hpp"

namespace ns_Brindle {

// The in-game loading page. Its layout pieces are scene data; no code drives them.
class LoadingGame : public LoadingBase {
public:
  engine::SpritePtr m_sprBulletFilled;
  engine::SpritePtr m_sprBulletEmpty;
  engine::Ref<engine::UIImage> m_imgBulletFirst;
  engine::Ref<engine::UIImage> m_imgBulletSecond;
  engine::Ref<engine::UISlider> m_UIProgressSlider;
  float m_fScrollTime = 0.0f;
};

}  // namespace ns_Brindle
