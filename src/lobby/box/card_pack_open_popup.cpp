/*
 * Takes one box opening from set-up to close. SetPopup resets the screen and hands the items and
 * display cards to the card controller, together with a handle back to this screen; BoxOpenEnd
 * replaces the reveal with the summary row, and OnClickClose books the goods and returns to the
 * previous canvas. Display cards are reused from box to box, while the box model is destroyed and
 * made anew.
 */
#include "lobby/box/card_pack_open_popup.h"

#include <algorithm>

#include "app/assets/prefab_const_data.h"
#include "app/assets/resource_manager.h"
#include "app/sound/sound_manager.h"
#include "data/tbl.h"
#include "engine/anim/shake.h"
#include "engine/core/world.h"
#include "engine/ui/canvas.h"
#include "engine/ui/screen.h"
#include "lobby/box/card_pack.h"
#include "lobby/box/card_pack_box.h"
#include "lobby/display_car_pack_card.h"
#include "user/user_info_manager.h"

namespace tavoril {

void CardPackOpenPopup::MakeDisplayCards(size_t needed) {
  auto it = PrefabConstData::dic.find("DisplayCard");
  const std::string path = it != PrefabConstData::dic.end() ? it->second : "UI/DisplayCard";
  // Adds only what is missing: with 8 cards and 10 needed, two are made.
  while (cardDisplayList.size() < needed) {
    engine::Object* made = ResourceManager::Instance().InstantiatePrefab(path, DisplayObj.get());
    auto* card = made ? made->GetComponent<DisplayCarPackCard>() : nullptr;
    // Leaving here also ends the loop, which would otherwise never finish, as the list does not
    // grow on a failure.
    if (!card) return;
    cardDisplayList.push_back(card->GetHandle<DisplayCarPackCard>());
  }
}

void CardPackOpenPopup::SetPopup(int32_t CardPackID, const std::vector<UserItemInfo>& list) {
  auto& rect = engine::ui::RectOf(GetObject());
  rect.sizeDelta = {static_cast<float>(engine::ui::Screen::Width()), static_cast<float>(engine::ui::Screen::Height())};
  GetObject().GetTransform().localRotation = engine::Quat::Identity();
  GetObject().GetTransform().localScale = engine::Vec3::One();
  // A summary still running for the previous box would go on switching on cards in this one.
  StopAllRoutines();

  // A bigger box than the row holds gets a card per item.
  MakeDisplayCards(std::max(kDisplayCardCount, list.size()));

  if (auto* old = boxModel_.get()) engine::Destroy(old);
  // Cleared at once, so that BoxModel names no old model if the new box has no image row or its
  // prefab cannot be made.
  boxModel_ = {};
  CardPack* pack = cardPack.get();
  if (auto image = TBL::ITEMIMAGEDATA_TABLE::FindById(CardPackID)) {
    if (engine::Object* model = ResourceManager::Instance().InstantiatePrefab(std::string(image->CardPack), BoxAnchor.get())) {
      model->GetTransform().localPosition = engine::Vec3{};
      boxModel_ = model->GetHandle();
      if (auto* box = model->GetComponent<CardPackBox>()) box->cardPack = cardPack;
      if (pack)
        if (auto* animator = model->GetComponent<engine::anim::Animator>()) pack->BoxAnimator = engine::HandleOf(animator);
    }
  }

  if (pack) pack->GetObject().GetTransform().localPosition = engine::Vec3{};
  for (auto& card : cardDisplayList)
    if (auto* c = card.get()) c->Clear();
  if (auto* row = DisplayObj.get()) row->SetActive(false);

  count = static_cast<int32_t>(list.size());
  if (pack) {
    pack->Index = -1;
    pack->SetCardPack(list);
    pack->cardPackUI = GetHandle<CardPackOpenPopup>();
    // Assigned after MakeDisplayCards, so the controller also gets the cards just added.
    pack->cardDisplayList = cardDisplayList;
  }
  if (auto* close = CloseBtn.get()) close->GetObject().SetActive(false);
}

void CardPackOpenPopup::BoxOpenEnd() {
  if (auto* model = boxModel_.get())
    if (auto* end = cardPackEndPos.get()) engine::anim::DoMove(model, end->Position(), kBoxMoveSeconds);
  // Hidden one by one before the row appears, so that ShowSummary can bring them in singly.
  for (auto& card : cardDisplayList)
    if (auto* c = card.get()) c->GetObject().SetActive(false);
  if (auto* row = DisplayObj.get()) row->SetActive(true);
  StartRoutine(ShowSummary());
  if (auto* close = CloseBtn.get()) close->GetObject().SetActive(true);
}

engine::Routine CardPackOpenPopup::ShowSummary() {
  // Both bounds matter: 3 items light up 3 of the 8 cards, and 10 items stop at the last card if
  // fewer could be made.
  for (int32_t i = 0; i < count && static_cast<size_t>(i) < cardDisplayList.size(); ++i) {
    if (auto* card = cardDisplayList[static_cast<size_t>(i)].get()) card->GetObject().SetActive(true);
    SoundManager::Instance()->PlaySound(kDisplaySound);
    // Card i appears about i times 0.3 seconds after the start, so the third comes at 0.6.
    co_await engine::Seconds(kDisplayInterval);
  }
}

void CardPackOpenPopup::OnClickClose() {
  // Gone at once, so a second press cannot add the goods again during the fade.
  if (auto* close = CloseBtn.get()) close->GetObject().SetActive(false);
  UserInfoManager& user = *UserInfoManager::Instance();
  for (auto& handle : cardDisplayList) {
    const DisplayCarPackCard* card = handle.get();
    if (!card || !card->itemData || !card->isGoods) continue;
    const int32_t type = card->itemData->ItemType;
    // Of the goods, only item types 1 and 2 are added here.
    if (type == 1 || type == 2) user.AddUserItem(card->itemData->ItemID, static_cast<int32_t>(card->cardCount));
  }
  UIManager& ui = *UIManager::Instance();
  // The displays are refreshed after the amounts have changed, so they show the new totals.
  ui.UpdateUserData();
  ui.UpdateLobbyCard();
  ui.UIChange({}, [] {
    UIManager& manager = *UIManager::Instance();
    if (auto* canvas = manager.CardPackOpenCanvas.get()) {
      canvas->SetEnabled(false);
      canvas->GetObject().SetActive(false);
    }
    // PrevUICnavas must still name the screen that was shown before the box, as that canvas is the
    // one switched on below.
    manager.NowUICanvas = manager.PrevUICnavas;
    if (auto* canvas = manager.NowUICanvas.get()) {
      canvas->SetEnabled(true);
      canvas->GetObject().SetActive(true);
    }
  });
}

}  // namespace tavoril
