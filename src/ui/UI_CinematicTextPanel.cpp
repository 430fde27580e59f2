/*
 * Reveals a message step by step as frames pass. Show finds the registered panel and restarts the
 * reveal; onUpdate then adds up game time and, once the interval has passed, uncovers the next
 * character and plays the click.
 */
#include "ui/UI_CinematicTextPanel.hpp"

#include <algorithm>

#include "audio/UnpooledAudioSource.hpp"
#include "core/GameLog.hpp"
#include "core/HandlerSupport.hpp"
#include "engine/Text.hpp"
#include "engine/World.hpp"

namespace ns_Brindle {

void UI_CinematicTextPanel::initialize() {
  if (!claimInstance(s_Instance, this)) return;
}

void UI_CinematicTextPanel::destroy() {
  releaseInstance(s_Instance, this);
}

void UI_CinematicTextPanel::Show() {
  UI_CinematicTextPanel* panel = s_Instance.get();
  if (!panel) {
    logError("UI_CinematicTextPanel::Show:: no cinematic text panel is registered");
    return;
  }
  panel->startReveal();
}

void UI_CinematicTextPanel::Hide() {
  UI_CinematicTextPanel* panel = s_Instance.get();
  if (!panel) {
    logError("UI_CinematicTextPanel::Hide:: no cinematic text panel is registered");
    return;
  }
  panel->hide();
}

void UI_CinematicTextPanel::startReveal() {
  show({});
  m_fTimeSinceLastChar = 0.0f;
  m_iVisibleUnits = 0;
  // The length is taken once, so a change to m_strMessage shows only after the next Show. An empty
  // message gives 0, and onUpdate then reveals nothing and plays no click.
  m_iMessageLength = static_cast<int>(engine::utf16Length(m_strMessage));
  // The whole message goes in at once so that the layout is final; only the count grows.
  if (engine::UIText* text = m_txtMessage.get()) {
    text->setText(m_strMessage);
    text->setVisibleCharacterCount(0);
  }
}

void UI_CinematicTextPanel::onUpdate() {
  m_fTimeSinceLastChar += world().time().deltaTime();
  // The time must exceed the interval: at 0.25 s with frames of 0.125 s, the third frame reveals.
  // The excess is dropped, so a long frame still reveals one character.
  if (m_fTimeSinceLastChar <= m_fTimerBetweenCharReveal) return;
  m_fTimeSinceLastChar = 0.0f;
  if (m_iVisibleUnits >= m_iMessageLength) return;
  revealNextCharacter();
  if (UnpooledAudioSource* click = m_UnpooledAudSrc.get()) click->play();
}

void UI_CinematicTextPanel::revealNextCharacter() {
  int next = m_iVisibleUnits + 1;
  if (engine::UIText* text = m_txtMessage.get()) {
    // A character outside the basic plane takes two UTF-16 units; reveal it whole.
    const std::size_t before = text->visibleText().size();
    text->setVisibleCharacterCount(next);
    // If the count ends inside a surrogate pair, the visible text has not grown, so one more unit
    // is added. The length check keeps the count within the message.
    if (text->visibleText().size() == before && next < m_iMessageLength) text->setVisibleCharacterCount(++next);
  }
  m_iVisibleUnits = std::min(next, m_iMessageLength);
}

void UI_CinematicTextPanel::appendTextView(std::string& a_strOut) const {
  a_strOut += "Cinematic \"";
  if (const engine::UIText* text = m_txtMessage.get()) a_strOut += text->visibleText();
  a_strOut += '"';
}

}  // namespace ns_Brindle
