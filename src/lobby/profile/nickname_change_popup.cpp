/*
 * Offers a paid nickname change and shows its outcome. SetPopup reads the price from the game
 * constants and the item table, OnClickNickNameChange checks the entered name against it and sends
 * the request, and RecvNickNameChangeResult turns the server's code into the completion panel or a
 * message. Both the local refusals and the server's go through ShowMessage, which shares one label
 * and one serial counter.
 */
#include "lobby/profile/nickname_change_popup.h"

#include <unicode/stringoptions.h>
#include <unicode/unistr.h>

#include "app/coroutine_ex.h"
#include "app/tavoril_app.h"
#include "data/string_util.h"
#include "data/tbl.h"
#include "engine/ui/screen.h"
#include "lobby/lobby_screens.h"
#include "lobby/lobby_ui_util.h"
#include "net/network_manager.h"
#include "ui/popup/popup_manager.h"
#include "user/user_info_manager.h"

namespace tavoril {

using lobby_ui::SetShown;
using lobby_ui::SetText;

namespace NT = NetworkTavoril;

namespace {

// Every letter with a case counts, not only ASCII ones: names may be written in any script.
bool EqualsIgnoringCase(std::string_view a, std::string_view b) {
  // Full case folding can change a string's length, so lengths are not compared first: "Straße"
  // and "STRASSE" count as equal.
  const auto x = icu::UnicodeString::fromUTF8(icu::StringPiece(a.data(), static_cast<int32_t>(a.size())));
  const auto y = icu::UnicodeString::fromUTF8(icu::StringPiece(b.data(), static_cast<int32_t>(b.size())));
  return x.caseCompare(y, U_FOLD_CASE_DEFAULT) == 0;
}

}  // namespace

NickNameChangePopup* NickNameChangePopup::ShowNickNameChangePopup() {
  auto* popup = UIPopupBase::ShowPopup<NickNameChangePopup>(lobby_ui::TemplatePath(kTemplateName),
                                                            POPUP_TYPE::Normal);
  if (popup) popup->SetPopup();
  return popup;
}

void NickNameChangePopup::SetPopup() {
  auto& rect = engine::ui::RectOf(GetObject());
  rect.sizeDelta = {static_cast<float>(engine::ui::Screen::Width()), static_cast<float>(engine::ui::Screen::Height())};
  GetObject().GetTransform().localRotation = engine::Quat::Identity();
  SetShown(NickNameChangeObject, true);
  SetShown(ChangeCompleteObject, false);
  if (auto* field = NewNickNameInputField.get()) field->SetText(std::string());
  const TavorilApp& app = TavorilApp::Instance();
  CostItemID = app.GetGameConstantDataIntValue("NickNameChangeCostID");
  if (auto* icon = CostItemIcon.get())
    if (auto row = TBL::ITEMDATA_TABLE::FindById(CostItemID)) {
      // Kept beside the icon because OnClickNickNameChange passes the type to the price check.
      CostItemType = row->ItemType;
      icon->SetSprite(std::string(row->ImagePath));
    }
  CostItemCount = app.GetGameConstantDataIntValue("NickNameChangeCostCount");
  SetText(CostItemCountText, std::to_string(CostItemCount));
}

void NickNameChangePopup::OnClickNickNameChange() {
  // The first check that fails picks the message, and nothing is sent. Passing them all only sends
  // the name; the cost is not deducted here.
  const std::string name = NewNickNameInputField ? NewNickNameInputField->GetText() : std::string();
  const UserInfoManager& user = *UserInfoManager::Instance();
  if (name.empty()) {
    ShowMessage("변경할 닉네임을 입력해주세요.");
  } else if (EqualsIgnoringCase(name, user.UserName)) {
    ShowMessage("현재 닉네임과 다른 닉네임을 입력하세요.");
  } else if (!user.NeedCostItemCount(static_cast<UserItemType>(CostItemType), CostItemCount)) {
    ShowMessage("닉네임 변경에 필요한 비용이 부족합니다.");
  } else {
    NetworkManager::Instance()->SendChangeNickname(name);
  }
}

void NickNameChangePopup::RecvNickNameChangeResult(int32_t Result) {
  // Only 0 swaps the panels. Any other code leaves the input panel up for another try; a code
  // without its own text appears as a number, so 7 ends the message with "[7]".
  if (Result == 0) {
    SetShown(NickNameChangeObject, false);
    SetShown(ChangeCompleteObject, true);
  } else if (Result == 3) {
    ShowMessage("변경 가능한 시간이 지나지 않았습니다");
  } else {
    ShowMessage(StringUtil::Format("닉네임 변경 실패 - [{0}]", Result));
  }
}

void NickNameChangePopup::ShowMessage(const std::string& Message) {
  if (Message.empty() || !MessageText) return;
  MessageText->SetText(Message);
  // Each message takes a new serial and its timer remembers it. With message 1 at 0 s and message
  // 2 at 1.5 s, the timer firing at 2 s finds serial 2 and leaves the text; the one at 3.5 s
  // clears it.
  const uint64_t serial = ++messageSerial_;
  CoroutineEx::StartWaitThenCallback(kMessageSeconds, [self = GetHandle<NickNameChangePopup>(), serial] {
    auto* popup = self.get();
    if (popup && popup->messageSerial_ == serial) SetText(popup->MessageText, std::string());
  });
}

void NickNameChangePopup::OnClick_Close() {
  // The nickname reply finds the popup through this handle, so emptying it stops later results
  // from reaching a closed popup.
  LobbyScreens::Instance().NickNameChangePopup = {};
  UIPopupBase::OnClick_Close();
}

}  // namespace tavoril
