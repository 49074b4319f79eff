/*
 * Types an introduction, keeps the confirm button in step with the length of the entered name, and
 * sends that name once. Text flows from the input field through InputText to the button, then
 * through OnClickCreateNickname to the network. The reply comes back as CreateCompleteNickName,
 * which loads the tutorial battle, or as CreateFail. SendPacket links these steps: it is set on
 * sending and cleared when the failure message calls back.
 */
#include "lobby/profile/create_nickname_popup.h"

#include <flatbuffers/util.h>

#include "engine/anim/text_tween.h"
#include "engine/ui/event_system.h"
#include "engine/ui/screen.h"
#include "engine/ui/ui_tweens.h"
#include "lobby/box/card_pack_texts.h"
#include "lobby/lobby_ui_util.h"
#include "net/network_manager.h"
#include "protocol/nickname.h"
#include "scene/scene_change_manager.h"
#include "ui/popup/popup_manager.h"
#include "ui/popup/system_popup.h"
#include "ui/screen/ui_manager.h"
#include "user/user_info_manager.h"

namespace tavoril {

namespace NT = NetworkTavoril;

CreateNicknamePopup* CreateNicknamePopup::ShowCreateNicknamePopup() {
  auto* popup = UIPopupBase::ShowPopup<CreateNicknamePopup>(lobby_ui::TemplatePath(kTemplateName),
                                                            POPUP_TYPE::Normal);
  if (popup) popup->SetPopup();
  return popup;
}

bool CreateNicknamePopup::CheckNickNameLength(std::string_view text) {
  // FromUTF8 stops at a terminator, which a std::string keeps after its bytes.
  const std::string terminated(text);
  const char* at = terminated.c_str();
  const char* const end = at + terminated.size();
  int weight = 0;
  // Decodes one character per pass; a malformed sequence gives a negative code and ends the check.
  // "abc" weighs 3 and fails, three Hangul syllables weigh 6 and pass, eight weigh 16 and still
  // pass, nine weigh 18 and fail.
  while (at < end) {
    const int code = flatbuffers::FromUTF8(&at);
    if (code < 0 || at > end) return false;
    weight += code < 0x80 ? 1 : code < 0x10000 ? 2 : 4;
  }
  return weight >= 4 && weight <= 16;
}

void CreateNicknamePopup::SetPopup() {
  auto& rect = engine::ui::RectOf(GetObject());
  rect.sizeDelta = {static_cast<float>(engine::ui::Screen::Width()), static_cast<float>(engine::ui::Screen::Height())};
  GetObject().GetTransform().localRotation = engine::Quat::Identity();
  lobby_ui::SetShown(obj, true);
}

void CreateNicknamePopup::Start() {
  if (auto* text = dec.get()) {
    text->SetText(std::string());
    const std::string introduction = TableText(kIntroduction);
    const auto units = static_cast<float>(NicknameFromUtf8(introduction).size());
    // The duration follows from the length: 45 units at 15 a second take 3 seconds. The label is
    // held by handle, so a step of the tween after the label is gone does nothing.
    typing_ = engine::anim::DoText(
        [label = text->GetHandle<engine::ui::Text>()](const std::string& shown) {
          if (auto* t = label.get()) t->SetText(shown);
        },
        introduction, units / kTypingSpeed);
    typing_->SetEase(engine::anim::Ease::Linear);
    StartRoutine(SkipTypingOnPress());
  }
  // Sets the button's first state, before any edit has called InputText; an empty field weighs 0
  // and disables it.
  InputText(input ? input->GetText() : std::string());
}

// The first press finishes the typing; the press after it has ended stops the watch.
engine::Routine CreateNicknamePopup::SkipTypingOnPress() {
  while (true) {
    // Waiting at the top gives every pass its own frame, so the press that completes the typing is
    // not read again as the one that ends the watch.
    co_await engine::NextFrame();
    if (!engine::ui::Input::PointerDownThisFrame()) continue;
    if (typing_ && typing_->IsActive()) {
      typing_->Complete();
      continue;
    }
    break;
  }
  typing_.reset();
}

void CreateNicknamePopup::InputText(const std::string& text) {
  if (auto* button = btn.get()) button->interactable = CheckNickNameLength(text);
}

void CreateNicknamePopup::OnClickCreateNickname() {
  const std::string name = input ? input->GetText() : std::string();
  NetworkManager& net = *NetworkManager::Instance();
  if (name.empty() || SendPacket ||
      !net.IsEnableSendPacket(NT::MAIN_COMMAND_USER, NT::SUB_CMD_USER_C2S_USER_NICKNAME_CHANGE))
    return;
  // Set before sending, so a second tap returns early while the reply is pending.
  SendPacket = true;
  net.SendChangeNickname(name);
}

// SendPacket stays set here, so no further name goes out while the battle scene loads.
void CreateNicknamePopup::CreateCompleteNickName() {
  UserInfoManager::Instance()->SetTutorialStep(TutorialID::CreateNicName);
  UIManager::Instance()->IsTutorial = true;
  SceneChangeManager::Instance()->LoadScene(std::string(SceneChangeManager::SceneName_Battle), "MazeMap_01");
}

void CreateNicknamePopup::CreateFail() {
  SystemPopup::ShowPopup("닉네임 생성에 실패했습니다. 다른 이름으로 진행 하세요",
                         [self = GetHandle<CreateNicknamePopup>()] {
                           if (auto* popup = self.get()) popup->SendPacket = false;
                         });
}

}  // namespace tavoril
