/*
 * Runs the battle's emoticon picker: opening it, switching emoticons on or off and sending the
 * chosen one. The switch lives in BattleUI::UseEmoticon; the handlers here read or flip it and
 * redraw its two images. A click on a slot has to pass that flag, the screen's check for an
 * emoticon of the player's own, and the table lookup before a request goes out.
 */
#include "battle/screen/emoticon_menu.h"

#include "battle/flow/battle_manager.h"
#include "battle/screen/battle_ui.h"
#include "data/tbl.h"
#include "engine/ui/screen.h"
#include "net/network_manager.h"
#include "protocol/messages.h"
#include "ui/popup/popup_manager.h"

namespace tavoril {

namespace {

namespace NT = NetworkTavoril;

void ShowIfChanged(const engine::Handle<engine::ui::Image>& image, bool shown) {
  auto* i = image.get();
  if (i && i->GetObject().ActiveSelf() != shown) i->GetObject().SetActive(shown);
}

}  // namespace

void EmoticonMenu::RefreshUseSwitch() {
  const bool allowed = battleUI && battleUI->UseEmoticon;
  ShowIfChanged(EmoticonUse_On, allowed);
  ShowIfChanged(EmoticonUse_Off, !allowed);
}

void EmoticonMenu::RefreshSlots() {
  BattleManager* bm = BattleManager::Exists() ? BattleManager::Instance() : nullptr;
  const int32_t count = bm ? bm->GetMyEmoticonCount() : 0;
  for (size_t i = 0; i < Emoticons.size(); ++i) {
    // With no battle or an empty record the lookup is skipped, which also keeps a null bm from
    // being used, and every slot is hidden.
    auto row = count > 0 ? TBL::EMOTICONDATA_TABLE::FindById(bm->GetMyEmoticonID(static_cast<int32_t>(i))) : nullptr;
    const bool shown = row && !std::string_view(row->ImagePath).empty();
    if (auto* slot = Emoticons[i].get()) slot->GetObject().SetActive(shown);
    if (shown && i < EmoticonThumbNails.size())
      if (auto* thumb = EmoticonThumbNails[i].get()) thumb->SetSprite(std::string(row->ImagePath));
  }
}

void EmoticonMenu::OnClickEmoticonMenuOpenToggle() {
  engine::Object* picker = EmoticonMenuUI.get();
  if (!picker) return;
  RefreshUseSwitch();
  const bool wasOpen = picker->ActiveSelf();
  picker->SetActive(!wasOpen);
  if (auto* bg = EmoticonMenuBG.get()) {
    bg->GetObject().SetActive(!wasOpen);
    if (!wasOpen) bg->SetSize({static_cast<float>(engine::ui::Screen::Width()), bg->GetRect().height});
  }
  if (!wasOpen) RefreshSlots();
}

void EmoticonMenu::OnClickEmoticonMenuUsedToggle() {
  if (auto* ui = battleUI.get()) ui->UseEmoticon = !ui->UseEmoticon;
  RefreshUseSwitch();
}

void EmoticonMenu::OnClickEmoticon(int Index) {
  BattleUI* ui = battleUI.get();
  if (!ui || !ui->UseEmoticon) {
    PopupManager::Instance().ShowTicker(kBlocked);
    return;
  }
  if (!ui->IsExistMyEmoticonPlayObject()) {
    BattleManager* bm = BattleManager::Exists() ? BattleManager::Instance() : nullptr;
    const int32_t id = bm ? bm->GetMyEmoticonID(Index) : 0;
    // An id without a table row ends the click quietly, with no ticker and the picker left open.
    if (!TBL::EMOTICONDATA_TABLE::FindById(id)) return;
    // The request takes its own guard, which the echo releases.
    if (NetworkManager::Instance()->SendBattleZoneEmoticonUse(id)) {
      // The toggle closes the picker, which is open when a slot is clicked. A refused send falls
      // through to the try-later ticker instead.
      OnClickEmoticonMenuOpenToggle();
      return;
    }
  }
  PopupManager::Instance().ShowTicker(kTryLater);
}

}  // namespace tavoril
