/*
 * Shows the notice of a new season over the lobby and leads back to it. ShowSeasonOpenPopup builds
 * the notice, fills it and takes over as the current canvas, with the lobby's canvas disabled;
 * OnClickLobby undoes this through a screen change.
 */
#include "lobby/season_pass/season_open_popup.h"

#include <string>

#include "app/assets/prefab_const_data.h"
#include "app/assets/resource_manager.h"
#include "data/tbl.h"
#include "engine/core/log.h"
#include "engine/core/world.h"
#include "engine/scene/camera.h"
#include "lobby/lobby_ui_util.h"
#include "ui/screen/ui_manager.h"

namespace tavoril {

namespace {

// Does nothing if the icon is gone or the class has no row, so the icon keeps its earlier look.
void ShowClass(const engine::Handle<ClassIcon>& icon, int32_t classId) {
  auto row = TBL::CLASSDATA_TABLE::FindById(classId);
  if (auto* i = icon.get(); i && row) i->SetClassIcon(row->ImagePath.str(), row->EffectBack.str(), row->StarCount);
}

}  // namespace

SeasonOpenPopup* SeasonOpenPopup::ShowSeasonOpenPopup(const SeasonOpenData& data) {
  auto prefab = PrefabConstData::GetPrefab(kTemplate);
  engine::Object* made = prefab ? ResourceManager::Instance().InstantiatePrefab(prefab) : nullptr;
  auto* canvas = made ? made->GetComponent<engine::ui::Canvas>() : nullptr;
  auto* popup = made ? made->GetComponentInChildren<SeasonOpenPopup>(true) : nullptr;
  // The canvas must be on the prefab's root, while the popup may sit below it. If either is
  // missing, the instance is destroyed and the caller gets null.
  if (!canvas || !popup) {
    engine::log::Error("{} made no canvas with its notice", kTemplate);
    if (made) engine::Destroy(made);
    return nullptr;
  }
  made->SetActive(true);
  canvas->SetEnabled(true);
  if (auto* camera = engine::Camera::Main()) canvas->worldCamera = engine::HandleOf(camera);
  popup->SetSeasonOpenPopup(data.join, data.PrevClassID, data.PrevTrophy, data.NowClassID, data.NowTroph);
  UIManager::Instance()->NowUICanvas = engine::HandleOf(canvas);
  if (auto* lobby = LobbyScreens::Instance().LobbyUICanvas()) lobby->SetEnabled(false);
  return popup;
}

void SeasonOpenPopup::SetSeasonOpenPopup(bool join, int32_t prevClass, int32_t prevTrophy, int32_t nowClass,
                                         int32_t nowTrophy) {
  lobby_ui::SetShown(NonSeasonInfo, !join);
  lobby_ui::SetShown(SeasonInfo, join);
  // Without a season joined there is nothing to compare, so the class and trophy arguments go
  // unused.
  if (!join) return;
  ShowClass(PrevSeason, prevClass);
  lobby_ui::SetText(PrevSeasonTrophy, std::to_string(prevTrophy));
  ShowClass(NowSeason, nowClass);
  lobby_ui::SetText(NowSeasonTrophy, std::to_string(nowTrophy));
}

void SeasonOpenPopup::OnClickLobby() {
  // Both callbacks may outlive the popup, so they hold a handle. The first brings up the lobby and
  // hides the notice; the second destroys it.
  auto self = GetObject().GetHandle();
  UIManager::Instance()->UIChangeEffect(
      [self] {
        LobbyScreens::Instance().SetLobbyUI();
        if (auto* o = self.get()) o->SetActive(false);
      },
      [self] {
        if (auto* o = self.get()) engine::Destroy(o);
      });
}

}  // namespace tavoril
