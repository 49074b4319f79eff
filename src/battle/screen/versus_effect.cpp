/*
 * Fills the versus panel and sets the intro going on the battle screen. Start copies the name,
 * guild and class fields into the labels once, so they must be set before it runs. It then borrows
 * the screen's camera pictures, hides the screen's own objects and triggers both animators.
 */
#include "battle/screen/versus_effect.h"

#include "battle/screen/battle_ui.h"
#include "data/tbl.h"

namespace tavoril {

namespace {

void SetText(const engine::Handle<engine::ui::Text>& text, const std::string& value) {
  if (auto* t = text.get()) t->SetText(value);
}

// A class above 0 shows its icon and number; otherwise both are hidden.
void ShowClass(const engine::Handle<engine::ui::Image>& icon, const engine::Handle<engine::ui::Text>& text,
               int32_t value) {
  if (auto* i = icon.get()) {
    i->GetObject().SetActive(value > 0);
    // A class without a table row still shows its icon object, which keeps the sprite it had.
    if (value > 0)
      if (auto row = TBL::CLASSDATA_TABLE::FindById(value)) i->SetSprite(row->ImagePath.str());
  }
  if (auto* t = text.get()) {
    t->GetObject().SetActive(value > 0);
    if (value > 0) t->SetText(std::to_string(value));
  }
}

void ShowCameraPicture(const engine::Handle<engine::ui::RawImage>& profile, const engine::Handle<engine::Camera>& camera) {
  if (auto* p = profile.get()) p->texture = camera ? camera->targetTexture : nullptr;
}

}  // namespace

void VersusEffect::Start() {
  SetText(VS_Enemy_NameText, EnemyNickName);
  SetText(VS_Enemy_GuildNameText, EnemyGuildName);
  SetText(VS_My_NameText, MyNickName);
  SetText(VS_My_GuildNameText, MyGuildName);
  ShowClass(VS_Enemy_ClassIcon, VS_Enemy_CalssValue, EnemyClassValue);
  ShowClass(VS_My_ClassIcon, VS_My_CalssValue, MyClassValue);
  BattleUI* screen = Screen.get();
  // The texts and classes are written by now, so without a screen only the camera pictures, the
  // hiding and the animations are skipped.
  if (!screen) return;
  ShowCameraPicture(EnemyProfile, screen->EnemyDozozCam);
  ShowCameraPicture(MyProfile, screen->UserDozozCam);
  if (auto* o = screen->EnemyDozoz.get()) o->SetActive(false);
  if (auto* o = screen->UserDozoz.get()) o->SetActive(false);
  if (auto* a = screen->myAni.get()) a->SetTrigger("Start");
  if (auto* a = screen->enemyAni.get()) a->SetTrigger("Start");
}

}  // namespace tavoril
