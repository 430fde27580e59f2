/*
 * Counts frames while adding up unscaled time, and about once a second writes the count to the
 * text and starts over.
 */
#include "ui/UI_FPSCounterPanel.hpp"

#include "engine/Text.hpp"
#include "engine/World.hpp"

namespace ns_Brindle {

void UI_FPSCounterPanel::onUpdate() {
  ++m_iFPS;
  m_fTimer += world().time().unscaledDeltaTime();
  if (m_fTimer < ONE_SECOND) return;
  if (engine::UIText* text = m_txtFPS.get()) {
    m_strBuffer.clear();
    engine::appendInt(m_strBuffer, m_iFPS);
    if (text->text() != m_strBuffer) text->setText(m_strBuffer);
  }
  m_iFPS = 0;
  // Subtracting keeps the excess: four frames of 0.3125 s make 1.25, so 0.25 carries over.
  m_fTimer -= ONE_SECOND;
  // After a long stall the counter starts afresh instead of catching up.
  if (m_fTimer >= ONE_SECOND) m_fTimer = 0.0f;
}

void UI_FPSCounterPanel::appendTextView(std::string& a_strOut) const {
  a_strOut += "FPS ";
  if (const engine::UIText* text = m_txtFPS.get()) a_strOut += text->text();
}

}  // namespace ns_Brindle
