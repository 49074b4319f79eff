/*
 * Drives the avatar's animator and the box model in its hands. StartCardPack and SetCardPack both
 * go through Carry, which picks the model for a hub slot, shows it and fires the given trigger;
 * ReleaseCardPack undoes this. The animator's OnCardPack flag is the shared record of carrying,
 * read when a search ends and when the face is touched. Drags go on to the hub.
 */
#include "lobby/lobby_character.h"

#include "app/assets/resource_manager.h"
#include "app/sound/sound_manager.h"
#include "data/tbl.h"
#include "engine/core/log.h"
#include "lobby/box/lobby_card_pack_slot.h"
#include "lobby/lobby_panel_holder.h"
#include "lobby/lobby_screens.h"

namespace tavoril {

void LobbyCharacter::Start() {
  if (!animator) animator = engine::HandleOf(GetObject().GetComponent<engine::anim::Animator>());
  LobbyScreens::Instance().lobbyCharacter = GetHandle<LobbyCharacter>();
}

// Switching the avatar on with a box in hand sets the flag and trigger again, so it takes up the
// carrying pose.
void LobbyCharacter::OnEnable() {
  if (CardPackObj && activeGetBag) {
    if (auto* a = animator.get()) a->SetBool("OnCardPack", true);
    Trigger("Bag_Stand");
  }
}

LobbyPanelHolder* LobbyCharacter::Hub() const { return LobbyScreens::Instance().Hub(); }

void LobbyCharacter::Trigger(const char* name) {
  if (auto* a = animator.get()) a->SetTrigger(name);
}

bool LobbyCharacter::Carrying() const {
  auto* a = animator.get();
  return a && a->GetBool("OnCardPack");
}

// Fails for a slot outside the hub's list, a box with id 0 or a box without an image row.
bool LobbyCharacter::ChooseModel(int32_t slot) {
  auto* hub = Hub();
  if (slot == -1 || !hub || slot < 0 || static_cast<size_t>(slot) >= hub->LobbyCardPackSlotList.size())
    return false;
  auto* box = hub->LobbyCardPackSlotList[static_cast<size_t>(slot)].get();
  if (!box || box->info.Id == 0) return false;
  auto image = TBL::ITEMIMAGEDATA_TABLE::FindById(box->info.Id);
  if (!image) return false;
  const std::string path(image->CardPack_Lobby);
  // An entry whose handle is empty falls through, and the model is made again under the same path.
  if (auto it = models_.find(path); it != models_.end() && it->second) {
    CardPackObj = it->second;
    return true;
  }
  engine::Object* model = ResourceManager::Instance().InstantiatePrefab(path, CardPackBoxDummy.get());
  if (!model) return false;
  model->GetTransform().localPosition = engine::Vec3{};
  models_[path] = model->GetHandle();
  CardPackObj = model->GetHandle();
  return true;
}

void LobbyCharacter::Carry(int32_t slot, const char* trigger) {
  // Taken before ChooseModel, which overwrites CardPackObj on success. If it fails, the model
  // already in hand stays and is shown for the new slot; with no model at all the pose is
  // released.
  const engine::Handle<engine::Object> before = CardPackObj;
  ChooseModel(slot);
  // The avatar holds one box: a model it no longer carries is put away.
  if (auto* previous = before.get(); previous && previous != CardPackObj.get()) previous->SetActive(false);
  if (!CardPackObj) {
    ReleaseCardPack();
    return;
  }
  slotIndex = slot;
  if (auto* a = animator.get()) a->SetBool("OnCardPack", true);
  Trigger(trigger);
  CardPackObj->SetActive(true);
  activeGetBag = true;
}

void LobbyCharacter::StartCardPack(int32_t slot) { Carry(slot, "Bag_Stand"); }

void LobbyCharacter::SetCardPack(int32_t slot, bool changeCardPack) {
  Carry(slot, changeCardPack ? "Bag_Get02" : "Bag_Get");
}

void LobbyCharacter::ReleaseCardPack() {
  if (auto* a = animator.get()) a->SetBool("OnCardPack", false);
  Trigger("Bag_Release");
  if (auto* model = CardPackObj.get()) model->SetActive(false);
  CardPackObj = {};
  activeGetBag = false;
}

void LobbyCharacter::SetMatchingAnimation(bool IsStartMatching) {
  if (!animator) return;
  // When the search ends, the carrying flag decides between the box pose and empty hands.
  if (IsStartMatching)
    Trigger("Search");
  else
    Trigger(Carrying() ? "Bag_Stand" : "Bag_Release");
}

void LobbyCharacter::OnClickFace() {
  // Neither a drag nor a carried box may be interrupted by the face animation.
  if (isDrag || Carrying()) return;
  Trigger("Face");
  if (FaceTouchSoundID > 0) SoundManager::Instance()->PlaySound(FaceTouchSoundID);
}

void LobbyCharacter::OnBeginDrag(engine::ui::PointerEventData& data) {
  isDrag = true;
  if (auto* hub = Hub()) hub->OnBeginDrag(data);
}

void LobbyCharacter::OnDrag(engine::ui::PointerEventData& data) {
  if (auto* hub = Hub()) hub->OnDrag(data);
}

void LobbyCharacter::OnEndDrag(engine::ui::PointerEventData& data) {
  isDrag = false;
  if (auto* hub = Hub()) hub->OnEndDrag(data);
}

}  // namespace tavoril
