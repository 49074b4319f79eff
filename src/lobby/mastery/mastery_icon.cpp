/*
 * Awake sets what depends on the table row alone, the star frames and the two pictures; SetIcon
 * repaints what depends on the player's record and can be called again at each refresh.
 */
#include "lobby/mastery/mastery_icon.h"

#include "data/string_util.h"
#include "lobby/lobby_ui_util.h"
#include "lobby/mastery/mastery_level_up_popup.h"

namespace tavoril {

using lobby_ui::SetShown;
using lobby_ui::SetSprite;
using State = MasteryInfoData::State;

// Reads MasteryID, which has to be set by then. Without a table row, data stays null and the popup
// offers nothing for this icon.
void MasteryIcon::Awake() {
  data = TBL::MASTERYDATA_TABLE::FindById(MasteryID);
  if (!data) return;
  // A one-level mastery has a single star, in the middle frame.
  for (size_t i = 0; i < BG_StarList.size(); ++i) SetShown(BG_StarList[i], !SingleLevel() || i == 1);
  HideStars();
  SetSprite(ON_Image, data->ImagePath);
  SetSprite(OFF_Image, StringUtil::Format("{0}_off", data->ImagePath));
}

void MasteryIcon::HideStars() {
  for (auto& star : StarList) SetShown(star, false);
}

void MasteryIcon::SetIcon(const MasteryInfoData& record) {
  masteryInfoData = record;
  auto* button = MasterIconBtn.get();
  // The listener is added anew on each call; without this, one tap would open the popup once per
  // earlier call.
  if (button) button->onClick.RemoveAllListeners();
  const bool open = record.state != State::Close;
  SetShown(OFF_Obj, !open);
  SetShown(ON_Obj, open);
  HideStars();
  if (record.state == State::Get) {
    if (SingleLevel()) {
      if (record.level > 0 && StarList.size() > 1) SetShown(StarList[1], true);
    } else {
      for (int32_t i = 0; i < record.level && static_cast<size_t>(i) < StarList.size(); ++i)
        SetShown(StarList[static_cast<size_t>(i)], true);
    }
  }
  if (button)
    button->onClick.AddListener([self = GetHandle<MasteryIcon>()] {
      if (auto* icon = self.get()) icon->OnClickIcon();
    });
}

void MasteryIcon::OnClickIcon() { MasteryLevelUpPopup::ShowMasteryLevelUpPopup(this); }

}  // namespace tavoril
