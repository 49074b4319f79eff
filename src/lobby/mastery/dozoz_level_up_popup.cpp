/*
 * Shows the popup from its template, fills its two texts and keeps the level, since closing needs
 * it to decide on the questionnaire.
 */
#include "lobby/mastery/dozoz_level_up_popup.h"

#include <string>

#include "data/string_util.h"
#include "lobby/lobby_ui_util.h"
#include "lobby/questionnaire_offer.h"
#include "ui/popup/popup_manager.h"

namespace tavoril {

DozozLevelUpPopup* DozozLevelUpPopup::ShowDozozLevelUpPopup(int32_t level, int32_t addMasteryPoint) {
  auto* popup =
      UIPopupBase::ShowPopup<DozozLevelUpPopup>(lobby_ui::TemplatePath(kTemplateName), POPUP_TYPE::Normal);
  if (popup) popup->SetPopup(level, addMasteryPoint);
  return popup;
}

DozozLevelUpPopup* DozozLevelUpPopup::GetPopup() {
  auto* popup = UIPopupBase::GetPopup<DozozLevelUpPopup>(lobby_ui::TemplatePath(kTemplateName));
  // A popup that exists but is inactive, itself or through a parent, counts as closed and gives
  // null.
  return popup && popup->GetObject().ActiveInHierarchy() ? popup : nullptr;
}

void DozozLevelUpPopup::SetPopup(int32_t level, int32_t addMasteryPoint) {
  lobby_ui::FitToScreen(GetObject());
  // Kept for OnClick_Close, which takes no arguments and compares this level with
  // kQuestionnaireLevel.
  ShowLevel = level;
  lobby_ui::SetText(Level, std::to_string(level));
  lobby_ui::SetText(MasteryPointText,
                    StringUtil::Format("마스터리 포인트 <color=#03F4FF>{0}</color> 획득", addMasteryPoint));
}

void DozozLevelUpPopup::OnClick_Close() {
  if (ShowLevel >= kQuestionnaireLevel) OfferQuestionnaireOnce();
  UIPopupBase::OnClick_Close();
}

}  // namespace tavoril
