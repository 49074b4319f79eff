/*
 * Fills the popup for a tapped icon and sends the request to learn the mastery or raise its level.
 * SetPopup joins the icon's table row, the icon's copy of the player's record and the detail row
 * of the level shown. OnClickLevelUP returns to the icon through curIcon and closes the popup
 * without touching the record, which is updated when the server's reply is applied.
 */
#include "lobby/mastery/mastery_level_up_popup.h"

#include <string>

#include "data/string_util.h"
#include "data/tbl.h"
#include "lobby/lobby_ui_util.h"
#include "lobby/mastery/mastery_icon.h"
#include "net/network_manager.h"
#include "ui/popup/popup_manager.h"
#include "ui/tooltip/tooltip.h"
#include "user/user_info_manager.h"

namespace tavoril {

namespace {

using lobby_ui::SetText;
using State = MasteryInfoData::State;

std::string Localized(std::string_view key) {
  const std::string text(key);
  return StringTableText(text, text);
}

// Armour and skill armour add plain points; every other bonus is a percentage.
bool PlainNumbers(int32_t type) { return type == 2 || type == 4; }

// For value 2.5 and increase 0.5, type 2 reads 2.5 (+0.5) and type 1 reads 2.5% (+0.5%). At the
// maximum level the bracketed part is left out.
std::string ValueText(int32_t type, bool atMaximum, float value, float increase) {
  if (atMaximum)
    return StringUtil::Format(PlainNumbers(type) ? "<color=#FFC600>{0}</color>" : "<color=#FFC600>{0}%</color>",
                              value);
  return StringUtil::Format(PlainNumbers(type) ? "<color=#FFC600>{0}</color> <color=#B4EF00>(+{1})</color>"
                                               : "<color=#FFC600>{0}%</color> <color=#B4EF00>(+{1}%)</color>",
                            value, increase);
}

}  // namespace

MasteryLevelUpPopup* MasteryLevelUpPopup::ShowMasteryLevelUpPopup(MasteryIcon* icon) {
  auto* popup = UIPopupBase::ShowPopup<MasteryLevelUpPopup>(lobby_ui::TemplatePath(kTemplateName),
                                                            POPUP_TYPE::Normal);
  if (popup) popup->SetPopup(icon);
  return popup;
}

MasteryLevelUpPopup* MasteryLevelUpPopup::GetPopup() {
  auto* popup = UIPopupBase::GetPopup<MasteryLevelUpPopup>(lobby_ui::TemplatePath(kTemplateName));
  return popup && popup->GetObject().ActiveInHierarchy() ? popup : nullptr;
}

void MasteryLevelUpPopup::SetPopup(MasteryIcon* icon) {
  lobby_ui::FitToScreen(GetObject());
  curIcon = icon ? icon->GetHandle<MasteryIcon>() : engine::Handle<MasteryIcon>{};
  auto* button = useBtn.get();
  // Hidden first, so the early returns below leave no button to press.
  if (button) button->GetObject().SetActive(false);
  if (!icon || !icon->data) return;
  const TBL::MASTERYDATA& row = *icon->data;
  if (auto* image = IconImage.get())
    if (auto* on = icon->ON_Image.get()) image->SetSprite(on->sprite);
  SetText(Name, Localized(row.MasteryName));

  const MasteryInfoData& record = icon->masteryInfoData;
  const bool atMaximum = record.level >= row.MasteryMaxLevel;
  // At level 2 of 5 the popup shows level 3; at 5 of 5 it stays on 5.
  const int32_t shownLevel = atMaximum ? record.level : record.level + 1;
  SetText(Level, StringUtil::Format("LV {0}", shownLevel));
  // Detail rows are keyed by mastery id times 100 plus level: mastery 3 at level 2 is row 302.
  // Levels have to stay below 100, or keys would run into the next mastery's.
  auto detail = TBL::MASTERYDETAILDATA_TABLE::FindById(row.ID * 100 + shownLevel);
  if (!detail) return;

  const bool affordable = UserInfoManager::Instance()->m_iMasteryPoint >= detail->MasteryPoint;
  if (button) {
    const bool offered = !atMaximum && affordable && record.state != State::Close;
    button->GetObject().SetActive(offered);
    button->interactable = offered;
  }
  const int32_t type = static_cast<int32_t>(row.MasteryType);
  // A type outside 0 to 9 leaves the description text as it was.
  if (type < 0 || type > 9) return;
  SetText(Dec, StringUtil::Format(Localized(row.MasteryInfo),
                                  ValueText(type, atMaximum, detail->ApplyValue, detail->ApplyAddValue)));
}

void MasteryLevelUpPopup::OnClickLevelUP() {
  auto* icon = curIcon.get();
  if (icon && icon->data) {
    NetworkManager& net = *NetworkManager::Instance();
    // Level 0 means not yet learned, which takes a different request from raising a level.
    if (icon->masteryInfoData.level == 0)
      net.SendMasteryGet(icon->data->ID);
    else
      net.SendMasterLevelUp(icon->data->ID);
  }
  // Stops a second tap from sending the request again; SetPopup sets the flag anew.
  if (auto* button = useBtn.get()) button->interactable = false;
  OnClick_Close();
}

}  // namespace tavoril
