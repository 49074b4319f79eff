/*
 * Shows the result of a card level-up and then sends the gains to the lobby's level gauge.
 * InstallScreens hands UIManager two functions: one opens or reuses the screen and passes the
 * result to SetCard, the other credits the gains to UserInfoManager and flies an effect to the
 * hub. SetCard fills the texts from the user's card data and the tables, then schedules each part
 * to appear in turn through ShowAfter. Gains add up in the component while the screen stays
 * active, so several level-ups in a row leave as one total when OnClickLobby closes it.
 */
#include "lobby/card_info/card_level_up_ui.h"

#include "app/assets/prefab_const_data.h"
#include "app/assets/resource_manager.h"
#include "app/tavoril_app.h"
#include "data/string_util.h"
#include "data/tbl.h"
#include "engine/core/log.h"
#include "engine/core/world.h"
#include "engine/scene/camera.h"
#include "lobby/card_info/new_card_info_popup.h"
#include "lobby/lobby_panel_holder.h"
#include "lobby/lobby_screens.h"
#include "lobby/lobby_ui_util.h"
#include "net/network_manager.h"
#include "ui/screen/ui_manager.h"
#include "ui/tooltip/tooltip.h"
#include "ui/widget/particle_movement.h"
#include "user/user_info_manager.h"

namespace tavoril {

namespace {

using namespace lobby_ui;
using TBL::E_CARDTYPE;

UserInfoManager& User() { return *UserInfoManager::Instance(); }

std::string Localized(std::string_view key) {
  const std::string text(key);
  return StringTableText(text, text);
}

// Six decimals hide the noise of float subtraction: 0.6f - 0.5f is about 0.10000002 and prints as
// "0.1". The loop cannot eat into the whole part, because it stops at the point: 100 goes from
// "100.000000" to "100." to "100".
std::string PlainReal(double value) {
  std::string text = fmt::format("{:.6f}", value);
  while (text.back() == '0') text.pop_back();
  if (text.back() == '.') text.pop_back();
  return text;
}

void OpenCardLevelUpUI(int32_t cardIndex, int32_t addEXP, int32_t addLevel, int32_t addMasteryPoint) {
  UIManager& ui = *UIManager::Instance();
  CardLevelUpUI* screen = ui.cardLevelUpUI.get();
  if (!screen) {
    auto prefab = PrefabConstData::GetPrefab(CardLevelUpUI::kTemplate);
    engine::Object* made = prefab ? ResourceManager::Instance().InstantiatePrefab(prefab) : nullptr;
    screen = made ? made->GetComponent<CardLevelUpUI>() : nullptr;
    auto* canvas = made ? made->GetComponent<engine::ui::Canvas>() : nullptr;
    // The handles in UIManager are set only after this check, so a failed build leaves them empty
    // and the next call tries again.
    if (!screen || !canvas) {
      engine::log::Error("{} made no level-up screen", CardLevelUpUI::kTemplate);
      if (made) engine::Destroy(made);
      return;
    }
    // In the tutorial only its overlay reaches the screen.
    if (ui.IsTutorial)
      if (auto* raycaster = screen->raycaster.get()) raycaster->SetEnabled(false);
    ui.cardLevelUpUI = screen->GetHandle<CardLevelUpUI>();
    ui.cardLevelUpUICanvas = engine::HandleOf(canvas);
    canvas->SetEnabled(true);
    if (auto* camera = engine::Camera::Main()) canvas->worldCamera = engine::HandleOf(camera);
  } else {
    // Activating a hidden screen runs OnEnable, which clears the sums. If the screen is still
    // active, nothing is cleared and SetCard adds to them.
    screen->GetObject().SetActive(true);
    if (auto* canvas = ui.cardLevelUpUICanvas.get()) canvas->SetEnabled(true);
  }
  ui.NowUICanvas = ui.cardLevelUpUICanvas;
  screen->SetCard(cardIndex, addEXP, addLevel, addMasteryPoint);
}

// Particle count by EXP: 99 gives 10, 100 to 199 give 20, and 200 or more give 30.
int BurstOf(int32_t exp) { return exp < 100 ? 10 : exp < 200 ? 20 : 30; }

// The gains are the player's at once, whatever becomes of the lobby meanwhile; they fly from the
// popup's level-up button to the avatar level, where the gauge counts them in.
void FlyCardLevelUpGains(int32_t addEXP, int32_t addLevel, int32_t addMasteryPoint) {
  // Level and mastery points travel with the EXP, so without positive EXP none of the three is
  // credited.
  if (addEXP <= 0) return;
  UserInfoManager& user = User();
  user.m_iEXP += addEXP;
  user.m_level += addLevel;
  user.m_iMasteryPoint += addMasteryPoint;
  // Runs when the effect lands, so it holds the amounts by value and looks the hub up again, as
  // the hub may be gone by then.
  auto arrive = [addEXP, addLevel, addMasteryPoint] {
    if (auto* hub = LobbyScreens::Instance().Hub()) hub->DozozEXPUpdateAction(addEXP, addLevel, addMasteryPoint);
  };
  UIManager& ui = *UIManager::Instance();
  auto* hub = LobbyScreens::Instance().Hub();
  engine::Object* target = hub ? hub->DozozLevel_ParticleEnd.get() : nullptr;
  auto* popup = ui.cardInfoPopup.get();
  engine::Object* from = popup ? popup->LevelupOnBtn.get() : nullptr;
  // The prefab is fetched only when both ends of the flight exist; otherwise effect stays null and
  // the fallback below runs.
  auto prefab = target && from ? PrefabConstData::GetPrefab("UI_DozozPointAction_01") : nullptr;
  engine::Object* effect = prefab ? ResourceManager::Instance().InstantiatePrefab(prefab) : nullptr;
  engine::Object* burst = effect ? effect->Find("Burst") : nullptr;
  auto* attractor = effect ? effect->GetComponent<Effects::ParticleMovement>() : nullptr;
  if (!burst || !attractor) {
    engine::log::Warn("the level-up EXP cannot fly; the gauge counts it in at once");
    if (effect) engine::Destroy(effect);
    arrive();
    return;
  }
  effect->SetPosition(from->Position());
  effect->GetTransform().localScale = engine::Vec3::One();
  if (auto* particles = burst->GetComponentInChildren<engine::anim::ParticleSystem>(true))
    if (!particles->emission.bursts.empty()) particles->emission.bursts.front().count = BurstOf(addEXP);
  // arrive is handed over here, while the fallback calls it itself and returns, so the gauge is
  // told by one path or the other and not by both.
  attractor->InitAttractorMove(target->GetHandle(), true, std::move(arrive));
}

}  // namespace

// Both functions sit in the anonymous namespace, so these two hooks are how other code gets to
// them.
void CardLevelUpUI::InstallScreens() {
  UIManager& ui = *UIManager::Instance();
  ui.setCardLevelUpUI = OpenCardLevelUpUI;
  ui.cardLevelUpAction = FlyCardLevelUpGains;
}

// Starts a new total each time the screen is activated. Two level-ups of 50 and 80 EXP without
// closing in between leave as 130.
void CardLevelUpUI::OnEnable() {
  AddEXP = AddLevel = AddMasteryPoint = 0;
  CurCardIndex = 0;
}

// Each delay counts from this call, not from the previous row. The lambda takes its values as
// parameters because those are copied into the coroutine frame; captures would live in the
// temporary lambda and dangle after the first co_await.
void CardLevelUpUI::ShowAfter(engine::Handle<engine::Object> object, float seconds) {
  StartRoutine([](engine::Handle<engine::Object> o, float s) -> engine::Routine {
    co_await engine::Seconds(s);
    SetShown(o, true);
  }(std::move(object), seconds));
}

void CardLevelUpUI::SetCard(int32_t cardIndex, int32_t addEXP, int32_t addLevel, int32_t addMasteryPoint) {
  // Reveals still pending from the previous result would otherwise show rows in the middle of the
  // new sequence.
  StopAllRoutines();
  SetShown(card, false);
  SetShown(Btn, false);
  SetShown(Effect, false);
  // Switched off first so that the object is enabled afresh even if it was already showing from
  // the last level-up.
  SetShown(Effect, true);
  float t = CardEffect ? CardEffect->main.duration : 0;
  CurCardIndex = cardIndex;
  // Added before the table lookups, so the gains still count when the early return below is taken.
  AddEXP += addEXP;
  AddLevel += addLevel;
  AddMasteryPoint += addMasteryPoint;
  ShowAfter(card, t);
  for (auto& row : ETC) SetShown(row, false);
  for (auto* row : {&Info_HP, &Info_ATTACK, &Info_DEFFENCE, &Info_ATTACKSPEED}) SetShown(*row, false);

  auto found = User().CardDataDic.find(cardIndex);
  const CardDataInfo* r = found != User().CardDataDic.end() ? found->second.get() : nullptr;
  auto row = TBL::CARDDATA_TABLE::FindById(cardIndex);
  if (!r || !row) {
    // Without the user's card or its table row there is nothing to list, but Btn must still appear
    // so the player is not left with no controls.
    ShowAfter(Btn, t + kRowDelay);
    return;
  }
  SetText(CardName, Localized(row->CardName));
  SetSprite(CardBG, r->RatingBG_Path());
  if (r->CardType == E_CARDTYPE::Character) {
    if (auto grade = TBL::CHARACTERGRADEDATA_TABLE::FindById(cardIndex + 1)) SetSprite(CardImage, grade->ImagePath);
  } else if (auto grade = TBL::SUPPORTGRADEDATA_TABLE::FindById(cardIndex + 1)) {
    SetSprite(CardImage, grade->ImagePath);
  }
  SetText(CardLevelText, StringUtil::Format("레벨 {0}", r->Level));
  SetText(LevelText, StringUtil::Format("LV {0}", r->Level));
  SetSprite(CharacterRatingIcon, r->RatingIcon_Path());

  // Stats rows are keyed by card + 100 + level, the one-star rows of the info popup. The user's
  // card data must already hold the new level: at level 5 the offsets are 105 for now and 104 for
  // old.
  auto now = TBL::STATSDATA_TABLE::FindById(cardIndex + r->Level + 100);
  auto old = TBL::STATSDATA_TABLE::FindById(cardIndex + r->Level + 99);
  if (now && old) {
    struct Gain {
      int64_t before, after;
      engine::Handle<engine::Object>* row;
      engine::Handle<engine::ui::Text>* value;
    };
    for (const Gain& g : {Gain{old->MaxHP, now->MaxHP, &Info_HP, &Info_HP_Value},
                          Gain{old->AttackDamage, now->AttackDamage, &Info_ATTACK, &Info_ATTACK_Value},
                          Gain{old->Armor, now->Armor, &Info_DEFFENCE, &Info_DEFFENCE_Value}}) {
      // A stat that did not rise takes no row and no time. 500 to 540 shows "500 +40".
      if (g.after - g.before <= 0) continue;
      SetText(*g.value, StringUtil::Format("{0} +{1}", g.before, g.after - g.before));
      // With a 1 second effect and three gains, the rows appear at 1.3, 1.6 and 1.9 seconds and
      // Btn at 2.2.
      t += kRowDelay;
      ShowAfter(*g.row, t);
    }
    const double speed = static_cast<double>(now->AttackSpeed) - static_cast<double>(old->AttackSpeed);
    if (speed > 0) {
      SetText(Info_ATTACKSPEED_Value, PlainReal(old->AttackSpeed) + " +" + PlainReal(speed));
      t += kRowDelay;
      ShowAfter(Info_ATTACKSPEED, t);
    }
  }
  // The old level's list is used because its ApplyNext holds what the step to the new level added.
  if (old && old->List) {
    size_t j = 0;
    for (int32_t id : *old->List) {
      // The slot follows the position in the list even for skipped entries, so a skipped one
      // leaves its own row hidden, yet adds no delay.
      const size_t slot = j++;
      auto entry = TBL::PLUSSTATSDATA_TABLE::FindById(id);
      if (!entry || entry->ApplyNext == "0" || slot >= ETC.size()) continue;
      if (slot < ETC_Name.size()) SetText(ETC_Name[slot], Localized(entry->CardSkillName));
      if (slot < ETC_Value.size())
        SetText(ETC_Value[slot], StringUtil::Format("{0} +{1}", entry->ApplyText, entry->ApplyNext));
      if (slot < ETC_Image.size()) SetSprite(ETC_Image[slot], entry->IconPath);
      t += kRowDelay;
      ShowAfter(ETC[slot], t);
    }
  }
  // A negative count marks a card with no further level to collect for.
  if (r->NowCardCount < 0) {
    SetText(CardCount, "MAX");
    SetFill(CardCountGauge, 1);
    SetShown(LevelUPObj, false);
  } else {
    SetText(CardCount, StringUtil::Format("{0} / {1}", r->NowCardCount, r->NextCardLevelCount));
    SetFill(CardCountGauge, r->NextCardLevelCount > 0 ? static_cast<float>(r->NowCardCount) /
                                                            static_cast<float>(r->NextCardLevelCount)
                                                      : 1.0f);
    SetShown(LevelUPObj, r->NowCardCount >= r->NextCardLevelCount);
  }
  bool again = false;
  if (r->Level < TavorilApp::Instance().GetGameConstantDataIntValue("MaxLevel"))
    if (auto upgrade = TBL::CARDUPGRADEDATA_TABLE::FindById(r->Level + row->CardRating * 100))
      if (auto item = TBL::ITEMDATA_TABLE::FindById(upgrade->ItemID)) {
        // The button needs a level below the maximum, enough of the cost item and enough copies.
        // Upgrade rows are keyed by rating * 100 + level, so rating 3 at level 4 reads row 304.
        again = User().NeedCostItemCount(static_cast<UserItemType>(item->ItemType), upgrade->UpgradeCost) &&
                r->CardCount >= upgrade->UpgradeCount;
        if (again) {
          SetText(CardLevelUpCost, StringUtil::Goods(upgrade->UpgradeCost));
          SetSprite(CostIcon, item->ImagePath);
        }
      }
  if (auto* button = LevelUpBtn.get()) button->GetObject().SetActive(again);
  ShowAfter(Btn, t + kRowDelay);
}

void CardLevelUpUI::OnClickLobby() {
  UIManager& ui = *UIManager::Instance();
  if (auto* popup = ui.cardInfoPopup.get()) popup->SetVideoPause(false);
  if (auto* canvas = ui.cardLevelUpUICanvas.get()) canvas->SetEnabled(false);
  GetObject().SetActive(false);
  if (auto* lobby = LobbyScreens::Instance().LobbyUICanvas()) ui.NowUICanvas = engine::HandleOf(lobby);
  // The sums are still intact after the deactivation above, since OnEnable clears them only at the
  // next showing.
  ui.CardLevelUpAction(AddEXP, AddLevel, AddMasteryPoint);
}

// Only sends the request; the screen changes when SetCard is called again.
void CardLevelUpUI::OnClickCardUpgrade() { NetworkManager::Instance()->SendCardUpgrade(CurCardIndex); }

}  // namespace tavoril
