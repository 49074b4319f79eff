/*
 * Sets up and serves the battle scene's shared UI. Start finds the HUD roots under the canvas and
 * fills the pool of floating texts, which GetPrintHUDText then hands out in rotation. Callers
 * reach the manager through one handle, which Awake and Instance set and OnDestroy clears. The
 * remaining methods turn world points into canvas points, put saved cards back into their slots
 * and step through the camera presets.
 */
#include "battle/flow/game_manager.h"

#include "app/app_root.h"
#include "app/assets/prefab_const_data.h"
#include "app/assets/resource_manager.h"
#include "app/tavoril_app.h"
#include "battle/flow/cards/slot.h"
#include "battle/screen/hud_text.h"
#include "engine/core/world.h"
#include "engine/scene/camera.h"
#include "engine/ui/rect_transform.h"
#include "user/user_info_manager.h"

namespace tavoril {

namespace {
engine::Handle<GameManager> live;
}  // namespace

GameManager* GameManager::Instance() {
  if (GameManager* m = live.get(); m && !m->IsDestroying()) return m;
  auto& world = engine::World::Current();
  GameManager* found = world.FindObjectOfType<GameManager>();
  if (!found) found = engine::Object::Create("GameManager")->AddComponent<GameManager>();
  live = engine::HandleOf(found);
  return found;
}

GameManager* GameManager::Existing() {
  GameManager* m = live.get();
  return m && !m->IsDestroying() ? m : nullptr;
}

void GameManager::Awake() { live = GetHandle<GameManager>(); }

void GameManager::OnDestroy() {
  // Only the manager the handle points at clears it, so destroying another one leaves the current
  // one reachable.
  if (live.get() == this) live.reset();
}

void GameManager::Start() {
  // The battle simulator's scene is opened straight, without the start-up that loads the tables.
  if (const engine::Scene* scene = GetObject().GetScene(); scene && scene->Name() == kSimulateBattleScene) {
    AppRoot::Create_Instance_ForEditor();
    TavorilApp::Instance().TableLoad();
  }
  if (UICanvas) {
    if (auto* hud = UICanvas->GetObject().Find("Panel/SafeArea/HUD_root")) HUD_root = hud->GetHandle();
    if (auto* texts = UICanvas->GetObject().Find("Panel/SafeArea/HUD_Test_root")) HUD_Text_root = texts->GetHandle();
  }
  if (UserInfoManager::IsInstancing())
    TavorilApp::Instance().SetFrameRate(UserInfoManager::Instance()->GetUserGameOptionInfo().Game_FixedFrame);
  // A battle scene without the floating-text template still fights, without floating texts.
  if (!PrefabConstData::dic.contains("HUD_TEXT")) return;
  const auto prefab = PrefabConstData::GetPrefab("HUD_TEXT");
  // Copies that fail or carry no HUD_Text are skipped, so the pool may hold fewer than
  // kHudTextCount texts.
  for (int i = 0; i < kHudTextCount && prefab; ++i) {
    engine::Object* copy = ResourceManager::Instance().InstantiatePrefab(prefab, HUD_Text_root.get());
    if (!copy) continue;
    copy->GetTransform().localScale = engine::Vec3::One();
    copy->GetTransform().localRotation = engine::Quat::Identity();
    if (auto* text = copy->GetComponent<HUD_Text>()) HUD_Texts.push_back(text->GetHandle<HUD_Text>());
  }
}

HUD_Text* GameManager::GetPrintHUDText() {
  if (HUD_Texts.empty()) return nullptr;
  // The index moves before it is used and wraps at the pool's real size: with 30 texts the calls
  // give 1, 2, up to 29, then 0.
  if (++Hud_poolIndex >= static_cast<int32_t>(HUD_Texts.size())) Hud_poolIndex = 0;
  return HUD_Texts[Hud_poolIndex].get();
}

engine::Vec2 GameManager::UICansvasPos(engine::Vec3 worldPosition) const {
  engine::Vec2 screen = engine::ui::WorldToScreenPoint(engine::Camera::Main(), worldPosition);
  engine::Vec2 local;
  if (!UICanvas) return local;
  // The main camera projects the point to the screen, but the canvas's own camera takes it from
  // there into the rectangle.
  engine::ui::ScreenPointToLocalPointInRectangle(engine::ui::RectOf(UICanvas->GetObject()), screen,
                                                 UICanvas->worldCamera.get(), local);
  return local;
}

void GameManager::ResetCharacterCardInfo() {
  for (auto* list : {&MyResetDataList, &PartnerResetDataList}) {
    if (list->empty()) continue;
    for (auto& entry : *list)
      if (Slot* slot = entry.CardSlot.get()) {
        const CardInfo& c = entry.m_CardInfo;
        // Written straight into the slot's card info, because SetCardInfo would also drop the
        // support cards stacked on it.
        slot->m_CardInfo.SetInfo(c.m_iCardID, c.m_iCardGrade, c.m_iCardLevel, c.m_eCardType);
        slot->RefreshCard(false);
      }
    // Emptied so that each saved card is restored once; entries whose slot has gone are dropped
    // with the rest.
    list->clear();
  }
}

void GameManager::OnClickCameraChangePos() {
  if (CameraPosList.empty()) return;
  // With three presets the clicks give 1, 2, 0. The index advances even when there is no main
  // camera to move.
  if (++nowCameraPos >= static_cast<int32_t>(CameraPosList.size())) nowCameraPos = 0;
  if (auto* camera = engine::Camera::Main()) {
    camera->GetObject().SetPosition(CameraPosList[nowCameraPos].Pos);
    camera->GetObject().SetRotation(engine::Quat::Euler(CameraPosList[nowCameraPos].Rot));
  }
}

}  // namespace tavoril
