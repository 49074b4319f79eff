/*
 * Shows the box of one slot and sends the player's action on it. SetPopup fills in what stays
 * fixed for the box, such as its name, contents and model, and UpdateCardPack draws what depends
 * on the slot's state; the message handlers call the latter again when that state changes. The
 * slot remains the source of state and time texts, which the popup copies. A click changes nothing
 * locally: it sends a request, and the display follows once the reply has been handled.
 */
#include "lobby/box/card_pack_popup.h"

#include "app/assets/prefab_const_data.h"
#include "app/assets/resource_manager.h"
#include "data/string_util.h"
#include "data/tbl.h"
#include "engine/core/log.h"
#include "engine/ui/screen.h"
#include "lobby/box/card_pack_texts.h"
#include "lobby/box/lobby_card_pack_slot.h"
#include "lobby/lobby_panel_holder.h"
#include "lobby/lobby_screens.h"
#include "lobby/lobby_ui_util.h"
#include "net/network_manager.h"
#include "ui/popup/popup_manager.h"
#include "user/user_info_manager.h"
#include "user/user_item_type.h"

namespace tavoril {

using lobby_ui::SetShown;
using lobby_ui::SetText;

namespace {
// Switches the object that carries a UI component; handles to plain objects go through SetShown. A
// handle that resolves to nothing is skipped.
template <typename T>
void Show(const engine::Handle<T>& element, bool shown) {
  if (auto* e = element.get()) e->GetObject().SetActive(shown);
}

std::string TextOf(const engine::Handle<engine::ui::Text>& text) {
  auto* t = text.get();
  return t ? t->GetText() : std::string();
}
}  // namespace

const std::string& CardPackPopup::TemplatePath() {
  // Static because the function returns a reference, which would dangle if it named a local
  // string.
  static const std::string fallback = "UI/CardPackPopup";
  auto it = PrefabConstData::dic.find(kTemplateName);
  return it != PrefabConstData::dic.end() ? it->second : fallback;
}

CardPackPopup* CardPackPopup::ShowCardPackPopup(LobbyCardPackSlot* slot) {
  auto* popup = UIPopupBase::ShowPopup<CardPackPopup>(TemplatePath(), POPUP_TYPE::Normal);
  if (popup) popup->SetPopup(slot);
  return popup;
}

// Looks under the path that ShowCardPackPopup opens with, so both have to use TemplatePath.
CardPackPopup* CardPackPopup::GetPopup() { return UIPopupBase::GetPopup<CardPackPopup>(TemplatePath()); }

void CardPackPopup::SetPopup(LobbyCardPackSlot* slot) {
  auto& rect = engine::ui::RectOf(GetObject());
  rect.sizeDelta = {static_cast<float>(engine::ui::Screen::Width()), static_cast<float>(engine::ui::Screen::Height())};
  GetObject().GetTransform().localRotation = engine::Quat::Identity();
  // The old model is only hidden; it stays in models_ for the next box that uses its path.
  if (auto* model = currentModel_.get()) model->SetActive(false);
  currentModel_ = {};
  curSlot = slot ? slot->GetHandle<LobbyCardPackSlot>() : engine::Handle<LobbyCardPackSlot>{};
  // Without a slot the popup holds no box, and its buttons then send nothing.
  if (!slot) return;

  if (const auto& data = slot->cardPackData) {
    SetText(GoldCount, std::to_string(data->GoldAmount));
    SetText(NormalCardCount, StringUtil::Format("X{0}", data->MaxCardAmount));
    // Switched on first, because an earlier box without guaranteed cards may have left the row
    // hidden.
    SetShown(Sector2, true);
    auto grade = [](const engine::Handle<engine::ui::Image>& image, const engine::Handle<engine::ui::Text>& count,
                    int32_t guaranteed) {
      // A guarantee of 2 shows the picture with "X2"; 0 hides both picture and count.
      Show(image, guaranteed != 0);
      Show(count, guaranteed != 0);
      SetText(count, guaranteed != 0 ? StringUtil::Format("X{0}", guaranteed) : std::string());
    };
    grade(R_Image, R_Count, data->GuaranteeCardR);
    grade(SR_Image, SR_Count, data->GuaranteeCardSR);
    grade(SSR_Image, SSR_Count, data->GuaranteeCardSSR);
    if (auto image = TBL::ITEMIMAGEDATA_TABLE::FindById(slot->info.Id)) ShowModel(std::string(image->CardPack_Popup));
    if (data->GuaranteeCardR == 0 && data->GuaranteeCardSR == 0 && data->GuaranteeCardSSR == 0)
      SetShown(Sector2, false);
  }
  if (auto name = ItemNameOf(slot->info.Id)) SetText(CardPackName, *name);
  if (auto text = ClassTextOf(slot->info.Class)) SetText(Class, *text);
  UpdateCardPack();
}

void CardPackPopup::ShowModel(const std::string& path) {
  engine::Object* model = nullptr;
  if (auto it = models_.find(path); it != models_.end()) model = it->second.get();
  // A cached handle can resolve to nothing once its object is gone; a new model is then made and
  // replaces the entry under the same path.
  if (!model) {
    model = ResourceManager::Instance().InstantiatePrefab(path, ModelAnchor.get());
    if (!model) return;
    model->GetTransform().localPosition = engine::Vec3{};
    models_[path] = model->GetHandle();
  }
  model->SetActive(true);
  currentModel_ = model->GetHandle();
}

bool CardPackPopup::AnotherSlotCountsDown() const {
  auto* hub = LobbyScreens::Instance().Hub();
  if (!hub) return false;
  for (const auto& handle : hub->LobbyCardPackSlotList) {
    const LobbyCardPackSlot* slot = handle.get();
    // Only another slot in WaitTime counts. A box that has finished, or is merely reserved, does
    // not.
    if (slot && slot != curSlot.get() && slot->CurState == CaraPackState::WaitTime) return true;
  }
  return false;
}

void CardPackPopup::UpdateCardPack() {
  LobbyCardPackSlot* slot = curSlot.get();
  if (!slot || slot->CurState == CaraPackState::None) return;
  const CaraPackState state = slot->CurState;
  // An unstarted box can be reserved only while another one counts down. With slot 0 in WaitTime
  // and this slot in NeedOpen, OpenBtn is hidden and the reservation row takes over.
  const bool reservable = state == CaraPackState::NeedOpen && AnotherSlotCountsDown();
  Show(OpenBtn, state == CaraPackState::NeedOpen && !reservable);
  Show(DirectBtn, state == CaraPackState::WaitTime);
  SetShown(TimeObj, state == CaraPackState::WaitTime);
  Show(DecText, reservable || state == CaraPackState::Reserve);
  Show(ReceiveBtn, state == CaraPackState::CompleteOpen);
  SetShown(Sector_4, reservable || state == CaraPackState::Reserve);

  switch (state) {
    case CaraPackState::NeedOpen:
      if (!reservable) {
        SetText(OpenTime, TextOf(slot->OpenTime));
      } else if (UserInfoManager::Instance()->GetUserTicketItemCount(UserItemType::SeasonPassTicket) <= 0) {
        SetShown(SeasonPassBuy, true);
        Show(Reserve, false);
        SetShown(ReserveOn, false);
      } else {
        SetShown(SeasonPassBuy, false);
        // A reserve time other than 0 means the reservation is already made, so the mark is shown
        // and the button hidden.
        const bool reserved = slot->info.reserveTime() != 0;
        Show(Reserve, !reserved);
        SetShown(ReserveOn, reserved);
      }
      break;
    case CaraPackState::WaitTime:
      SetText(TimeText, TextOf(slot->WatiTime));
      SetText(GoodsCount, TextOf(slot->NeedGoodsCount));
      // The texts were copied above so that they are right at once; the slot now gets handles to
      // both labels, so it can write to them itself.
      slot->PopUpWatiTime = TimeText;
      slot->PopUpNeedGoodsCount = GoodsCount;
      break;
    case CaraPackState::Reserve:
      SetShown(SeasonPassBuy, false);
      Show(Reserve, false);
      SetShown(ReserveOn, true);
      break;
    default:
      break;
  }
}

// Forwards to the slot's formatter, so popup and slot write a duration alike.
std::string CardPackPopup::CardPackOpenTime(int32_t seconds) { return LobbyCardPackSlot::TimeSTR(seconds); }

void CardPackPopup::SendOpen() {
  if (auto* slot = curSlot.get()) NetworkManager::Instance()->SendOpenCardPack(slot->info.SlotId);
}

// The three clicks send the same request. They differ only in the state for which UpdateCardPack
// shows their button: NeedOpen, CompleteOpen and WaitTime, in this order.
void CardPackPopup::OnClickOpen() { SendOpen(); }
void CardPackPopup::OnClickReceive() { SendOpen(); }
void CardPackPopup::OnClickDirectOpen() { SendOpen(); }

void CardPackPopup::OnClickReserveOpen() {
  if (auto* slot = curSlot.get()) NetworkManager::Instance()->SendReserveOpenCardPack(slot->info.SlotId);
}

}  // namespace tavoril
