/*
 * Answers enable and pointer events by recolouring the outline and invoking the matching callback
 * list; an interaction only invokes callbacks.
 */
#include "ui/HomeInteractableItem.hpp"

#include "core/GameLog.hpp"

namespace ns_Brindle {

// The callbacks run before the highlighter and start colour are read, so changes they make to
// either take effect at once.
void HomeInteractableItem::onEnabled() {
  m_OnEnable.invoke();
  if (OutlineHighlighterBase* outline = m_OutlineHighlighter.get())
    outline->toggleHighlighter(true, m_StartColor);
  else
    logError("HomeInteractableItem::onEnable:: '" + object().name() + "' has no m_OutlineHighlighter");
}

void HomeInteractableItem::onPointerEnter() {
  if (OutlineHighlighterBase* outline = m_OutlineHighlighter.get()) outline->toggleHighlighter(true, m_OnPointerEnterColor);
  m_OnPointerEnter.invoke();
}

// Passes true as onPointerEnter does: leaving changes the colour and does not switch the
// highlighter off.
void HomeInteractableItem::onPointerExit() {
  if (OutlineHighlighterBase* outline = m_OutlineHighlighter.get()) outline->toggleHighlighter(true, m_OnPointerExitColor);
  m_OnPointerExit.invoke();
}

void HomeInteractableItem::onPointerInteract() { m_OnPointerInteract.invoke(); }

}  // namespace ns_Brindle
