/*
 * Fills and drives the card info popup: picture, video, copies gauge, level-up button and stats
 * for one LobbyCard. ShowCardInfoPopup opens it and SetPopup stores the card and calls Refresh,
 * which reads the card data and tables and passes a stats row id to SetInfoData. Refresh also sets
 * the cost and reward that FixedUpdate then alternates on the level-up button. The video prepares
 * on its own time, so a pause requested early is kept in NeedVideoPause until OnVideoPrepared.
 * Upgrade and preferred-card clicks only send network requests.
 */
#include "lobby/card_info/new_card_info_popup.h"

#include <fmt/format.h>

#include <algorithm>
#include <cmath>

#include "app/assets/asset_bundle_manager.h"
#include "app/assets/asset_path_data.h"
#include "app/coroutine_ex.h"
#include "app/tavoril_app.h"
#include "data/string_util.h"
#include "data/tbl.h"
#include "engine/core/world.h"
#include "engine/ui/screen.h"
#include "lobby/deck/lobby_card.h"
#include "lobby/deck/lobby_deck_info.h"
#include "lobby/lobby_ui_util.h"
#include "net/network_manager.h"
#include "ui/popup/popup_manager.h"
#include "ui/screen/ui_manager.h"
#include "ui/tooltip/tooltip.h"
#include "ui/widget/item_icon.h"
#include "user/user_info_manager.h"

namespace tavoril {

namespace {

using namespace lobby_ui;
using TBL::E_CARDTYPE;

constexpr const char* kTemplatePath = "UI/NewCardInfoPopup";

UserInfoManager& User() { return *UserInfoManager::Instance(); }

std::string Localized(std::string_view key) {
  const std::string text(key);
  return StringTableText(text, text);
}

// Switches the whole object, so anything parented under the image goes with it.
void ShowImage(const engine::Handle<engine::ui::Image>& image, bool shown) {
  if (auto* i = image.get()) i->GetObject().SetActive(shown);
}

int32_t MaxLevel() { return TavorilApp::Instance().GetGameConstantDataIntValue("MaxLevel"); }

// "{0:0.0#}": one or two decimals.
std::string OneOrTwoDecimals(double value) {
  std::string text = fmt::format("{:.2f}", value);
  // Drops at most one zero, so one decimal always remains: 1.25 stays "1.25", 1.50 becomes "1.5"
  // and 2.00 becomes "2.0".
  if (text.back() == '0') text.pop_back();
  return text;
}

// A real as the plain number it is: no trailing zeros, no point for a whole number.
std::string PlainNumber(double value) {
  // 150 goes from "150.000000" to "150." to "150"; the loop stops at the point, so zeros of the
  // whole part survive.
  std::string text = fmt::format("{:.6f}", value);
  while (text.back() == '0') text.pop_back();
  if (text.back() == '.') text.pop_back();
  return text;
}

// A smaller value means a faster unit, and each limit belongs to the faster side: 0.3f is Fast,
// 0.5f is Normal, anything above is Slow.
std::string MoveSpeedKey(float speed) {
  if (speed <= 0.3f) return "MoveSpeed_Fast";
  if (speed <= 0.5f) return "MoveSpeed_Normal";
  return "MoveSpeed_Slow";
}

}  // namespace

// Binds a row by the names of its children. A missing child or component leaves that handle empty
// instead of failing the whole row.
CardInfoStatusIcon CardInfoStatusIcon::Of(engine::Object& row) {
  CardInfoStatusIcon icon;
  icon.obj = row.GetHandle();
  auto text = [&](const char* name) {
    engine::Object* o = row.Find(name);
    auto* t = o ? o->GetComponent<engine::ui::Text>() : nullptr;
    return t ? t->GetHandle<engine::ui::Text>() : engine::Handle<engine::ui::Text>{};
  };
  icon.Name = text("name");
  icon.Value = text("value");
  icon.NextValue = text("nextValue");
  if (engine::Object* o = row.Find("icon"))
    if (auto* image = o->GetComponent<engine::ui::Image>()) icon.icon = image->GetHandle<engine::ui::Image>();
  return icon;
}

NewCardInfoPopup* NewCardInfoPopup::ShowCardInfoPopup(LobbyCard* lobbyCard) {
  auto* popup = UIPopupBase::ShowPopup<NewCardInfoPopup>(kTemplatePath, POPUP_TYPE::Normal);
  if (popup) popup->SetPopup(lobbyCard);
  return popup;
}

void NewCardInfoPopup::Awake() {
  UIPopupBase::Awake();
  skillStatusIcon.clear();
  if (engine::Object* skill = Skill.get())
    if (engine::Object* list = skill->Find("SkillList"))
      for (engine::Object* row : list->Children()) skillStatusIcon.push_back(CardInfoStatusIcon::Of(*row));
  // The callback holds a handle, not a bare pointer, and puts the work off to the next update. The
  // popup may be gone by then, so the handle is resolved again before use.
  if (auto* player = Video.get())
    player->prepareCompleted = [self = GetHandle<NewCardInfoPopup>()] {
      CoroutineEx::StartNextUpdateCallback(self.get(), [self] {
        if (auto* p = self.get()) p->OnVideoPrepared();
      });
    };
  LevelupOnBtnUpdateTime = 0;
}

void NewCardInfoPopup::OnDestroy() {
  // The player's callback is dropped before the base class tears the popup down.
  if (auto* player = Video.get()) player->prepareCompleted = nullptr;
  UIPopupBase::OnDestroy();
}

// Applies a pause that SetVideoPause could not carry out while the clip was still preparing. The
// cover goes away in either case, so a paused clip is visible too.
void NewCardInfoPopup::OnVideoPrepared() {
  if (NeedVideoPause)
    if (auto* player = Video.get()) player->Pause();
  ShowImage(cover, false);
}

void NewCardInfoPopup::SetPopup(LobbyCard* lobbyCard) {
  if (auto* rect = GetObject().GetComponent<engine::ui::RectTransform>()) {
    // Stretches the popup to the current screen size in pixels and clears any rotation on it.
    rect->SetSize({static_cast<float>(engine::ui::Screen::Width()), static_cast<float>(engine::ui::Screen::Height())});
    GetObject().GetTransform().localRotation = engine::Quat::Identity();
  }
  CurlobbyCard = lobbyCard ? lobbyCard->GetHandle<LobbyCard>() : engine::Handle<LobbyCard>{};
  // Cleared before Refresh starts the new clip, or a pause left from an earlier card would stop it
  // as soon as it is prepared.
  NeedVideoPause = false;
  star = 1;
  if (auto* use = UseBtn.get()) {
    // The popup can be set up more than once; without this, one click would run OnClickUse once
    // per setup.
    use->onClick.RemoveAllListeners();
    use->onClick.AddListener([self = GetHandle<NewCardInfoPopup>()] {
      if (auto* p = self.get()) p->OnClickUse();
    });
  }
  Refresh(true);
}

// Rebuilds everything from the card's current data. Pass false to update after a change without
// restarting the video. The level-up state is reset first, so a popup without a card keeps no old
// cost or reward.
void NewCardInfoPopup::Refresh(bool bInitializeVideo) {
  ShowLevelupGoldInfo = true;
  LevelupRewardPoint = 0;
  LevelupOnBtnUpdateTime = 0;
  LevelupGoldCost = 0;
  LobbyCard* cell = CurlobbyCard.get();
  const CardDataInfo* r = cell ? cell->CardData.get() : nullptr;
  if (!r) return;
  auto* player = Video.get();
  // The texture is made once, at the size of the image it is shown in, and kept for later clips.
  if (player && !player->targetTexture && bInitializeVideo)
    if (auto* image = videoImage.get()) {
      const auto size = image->Rect().GetRect();
      player->targetTexture = std::make_shared<engine::video::RenderTexture>(
          engine::video::RenderTexture{static_cast<int>(size.width), static_cast<int>(size.height), 16, 2});
    }
  const bool notOwned = cell->IsNonHaveCard;
  // An id of 0 means there is no card to describe, and only the use button below is updated.
  if (r->CardID != 0) {
    auto row = TBL::CARDDATA_TABLE::FindById(r->CardID);
    auto frame = TBL::CARDRATINGFRAMEDATA_TABLE::FindById(r->CardRating);
    const bool character = r->CardType == E_CARDTYPE::Character;
    if (row) {
      SetText(CharacterName, Localized(row->CardName));
      SetText(Battle_Dec, Localized(row->CardSkillInfo));
    }
    // Only an owned character can be the preferred card, so both marks are hidden for anything
    // else; otherwise exactly one of them shows.
    if (!character || notOwned) {
      ShowImage(RepresentOn, false);
      ShowImage(RepresentOff, false);
    } else {
      const bool preferred = r->CardID == User().PreferCardID;
      ShowImage(RepresentOn, preferred);
      ShowImage(RepresentOff, !preferred);
    }
    if (bInitializeVideo && player && row) {
      auto& assets = AssetBundles::AssetBundleManager::Instance().Core();
      // The clip's address is the patch server, the platform name and the lower-cased asset path,
      // joined by slashes.
      const std::string path = ToLowerAscii(
          assets.GetFullPathWithExt_By_PathKey(std::string(row->VideoPath), engine::assets::AssetKind::Video));
      const auto platform = TavorilApp::GetRuntimePlatformName_ToLower().value_or("");
      player->url = TavorilApp::Instance().Patch_server_uri() + "/" + platform + "/" + path;
      player->Play();
    }
    SetSprite(CardGradeIcon, r->RatingIcon_Path());
    SetSprite(Card_GradeBG, r->RatingBG_Path());
    if (character) {
      // Grade rows are keyed by card id + 1, so card 1000 reads row 1001.
      if (auto grade = TBL::CHARACTERGRADEDATA_TABLE::FindById(r->CardID + 1))
        SetSprite(Card_Image, grade->ImagePathDeck);
    } else if (auto grade = TBL::SUPPORTGRADEDATA_TABLE::FindById(r->CardID + 1)) {
      SetSprite(Card_Image, grade->ImagePathDeck);
    }
    if (frame) {
      SetSprite(Card_Frame, frame->CardRatingFrame);
      SetSprite(Card_RatingFrame, character ? frame->RatingTypeFrame : frame->SupportRatingTypeFrame);
    }
    if (auto* icon = Card_ClassType.get())
      icon->SetCardClassIcon(r->CardClassType, PivotAlignment::TopLeft, PivotAlignment::BottomLeft, false);

    SetText(LevelText, StringUtil::Format("LV {0}", r->Level));
    SetText(GaugeCount, StringUtil::Format("{0}/{1}", r->NowCardCount, r->NextCardLevelCount));
    // 3 of 10 copies gives 0.3, and 12 of 10 is held at 1. With copies in hand but a needed count
    // of 0 the gauge is full, which also avoids dividing by zero.
    float fill = 0;
    if (r->NowCardCount != 0) {
      fill = r->NextCardLevelCount != 0 ? std::clamp(static_cast<float>(r->NowCardCount) /
                                                         static_cast<float>(r->NextCardLevelCount),
                                                     0.0f, 1.0f)
                                        : 1.0f;
    } else if (notOwned) {
      SetText(GaugeCount, "미획득");
    }
    SetFill(GaugeImage, fill);

    if (notOwned) {
      SetShown(MAXGauge, false);
      SetShown(LevelupOnBtn, false);
      SetShown(LevelupOffBtn, false);
    } else if (r->Level < MaxLevel()) {
      SetShown(MAXGauge, false);
      // Upgrade rows are keyed by rating * 100 + level: rating 2 at level 7 reads row 207.
      auto upgrade = TBL::CARDUPGRADEDATA_TABLE::FindById(r->Level + r->CardRating * 100);
      auto item = upgrade ? TBL::ITEMDATA_TABLE::FindById(upgrade->ItemID) : nullptr;
      // A full gauge stands for enough copies here, so the button lights only with both the copies
      // and the cost item in hand.
      if (upgrade && item &&
          User().NeedCostItemCount(static_cast<UserItemType>(item->ItemType), upgrade->UpgradeCost) && fill >= 1) {
        LevelupGoldCost = upgrade->UpgradeCost;
        LevelupRewardPoint = upgrade->Exp;
        // Must come before RefreshLevelupOnButton, which does nothing while the button object is
        // inactive.
        RefreshLevelupButton(true, "");
        RefreshLevelupOnButton(true, LevelupGoldCost);
      } else {
        // The dimmed button still shows the price, or nothing when no upgrade row exists.
        RefreshLevelupButton(false, upgrade ? std::to_string(upgrade->UpgradeCost) : std::string());
      }
    }
    if (!notOwned && r->Level >= MaxLevel()) {
      SetShown(MAXGauge, true);
      RefreshLevelupButton(false, "MAX");
    }
    // Stats rows are keyed by card id + star * 100 + level: card 1000 with 2 stars at level 7
    // reads 1207 and compares it with 1208. A next id of 0 tells SetInfoData that there is no
    // further level.
    const int32_t id = r->CardID + star * 100 + r->Level;
    SetInfoData(id, r->Level < kNoNextLevelFrom ? id + 1 : 0, star);
  }
  // Offered only for an owned card that is not already in the deck.
  if (auto* use = UseBtn.get()) use->GetObject().SetActive(!cell->IsDeck && !notOwned);
}

void NewCardInfoPopup::RefreshLevelupButton(bool EnableLevelup, const std::string& ValueText) {
  SetShown(LevelupOnBtn, EnableLevelup);
  SetShown(LevelupOffBtn, !EnableLevelup);
  if (EnableLevelup) {
    // The reward icon follows the user's own level, not the card's.
    if (auto level = TBL::SHURILEVELDATA_TABLE::FindById(User().m_level)) SetSprite(LevelupRewardIcon, level->ImagePath);
  } else {
    SetText(LevelupOffValueText, ValueText);
  }
}

void NewCardInfoPopup::RefreshLevelupOnButton(bool ShowGoldInfo, int32_t Value) {
  auto* button = LevelupOnBtn.get();
  if (!button || !button->ActiveSelf()) return;
  // The caption follows the member while the icons and the number follow the argument, so callers
  // must pass a ShowGoldInfo equal to ShowLevelupGoldInfo.
  SetText(LevelupOnText, ShowLevelupGoldInfo ? "레벨업" : "보상");
  SetShown(LevelupGoldIcon, ShowGoldInfo);
  ShowImage(LevelupRewardIcon, !ShowGoldInfo);
  SetText(LevelupOnValueText, ShowGoldInfo ? StringUtil::Format("<color=#ffffff>{0}</color>", Value)
                                           : StringUtil::Format("<color=#ffe400>+{0}</color>", Value));
}

// Swaps the lit button between cost and reward every kAlternationSeconds. Time is counted only
// while the button is really visible, and Refresh restarts the cycle with the cost.
void NewCardInfoPopup::FixedUpdate() {
  auto* button = LevelupOnBtn.get();
  if (!button || !button->ActiveInHierarchy()) return;
  LevelupOnBtnUpdateTime += engine::Time().fixedDeltaTime;
  if (LevelupOnBtnUpdateTime < kAlternationSeconds) return;
  ShowLevelupGoldInfo = !ShowLevelupGoldInfo;
  RefreshLevelupOnButton(ShowLevelupGoldInfo, ShowLevelupGoldInfo ? LevelupGoldCost : LevelupRewardPoint);
  LevelupOnBtnUpdateTime = 0;
}

// Entries sit two to a line of 85 with 15 to spare: 3 entries take 2 lines, 185 high, and none
// gives 15.
void NewCardInfoPopup::SetSkillListHeight(size_t count) {
  if (auto* bg = SkillInfoBG.get())
    bg->SetSize({bg->GetRect().width, static_cast<float>((count + 1) / 2 * 85 + 15)});
}

// The caller must keep row below skillStatusIcon.size(), as the index is not checked here. An
// ApplyNext of "0" means no gain at the next level and leaves that text empty.
void NewCardInfoPopup::FillStatusRow(size_t row, int32_t plusStatsId) {
  auto entry = TBL::PLUSSTATSDATA_TABLE::FindById(plusStatsId);
  if (!entry) return;
  CardInfoStatusIcon& icon = skillStatusIcon[row];
  SetText(icon.Name, Localized(entry->CardSkillName));
  SetText(icon.Value, std::string(entry->ApplyText));
  SetText(icon.NextValue, entry->ApplyNext == "0" ? std::string() : StringUtil::Format("+{0}", entry->ApplyNext));
  SetSprite(icon.icon, entry->IconPath);
  SetShown(icon.obj, true);
}

// Shows the stats row id for starCount stars, with the gains towards nextId beside the values. A
// card that is not a character has no stat panel, only the list of its effects.
void NewCardInfoPopup::SetInfoData(int32_t id, int32_t nextId, int starCount) {
  const bool five = starCount == 5;
  // Five stars have a picture of their own; fewer light that many of the single stars.
  SetShown(AllStars, five);
  SetShown(Star, !five);
  if (!five)
    for (size_t i = 0; i < Stars.size(); ++i) ShowImage(Stars[i], static_cast<int>(i) < starCount);
  auto s = TBL::STATSDATA_TABLE::FindById(id);
  LobbyCard* cell = CurlobbyCard.get();
  const bool character = cell && cell->CardData && cell->CardData->CardType == E_CARDTYPE::Character;
  std::vector<int32_t> list;
  if (s && s->List) list.assign(s->List->begin(), s->List->end());
  if (!character) {
    SetShown(Info, false);
    SetShown(Skill, true);
    SetSkillListHeight(list.size());
    // All rows are hidden first, because a shorter list would otherwise leave rows of the previous
    // one showing.
    for (auto& icon : skillStatusIcon) SetShown(icon.obj, false);
    for (size_t j = 0; j < list.size() && j < skillStatusIcon.size(); ++j) FillStatusRow(j, list[j]);
    return;
  }
  SetShown(Info, true);
  // These stay 0 when there is no next level or its row is missing, and a difference of 0 prints
  // as empty text.
  int64_t dHP = 0, dAttack = 0, dArmor = 0;
  double dSpeed = 0;
  if (nextId > 0 && s)
    if (auto t = TBL::STATSDATA_TABLE::FindById(nextId)) {
      dHP = t->MaxHP - s->MaxHP;
      dAttack = t->AttackDamage - s->AttackDamage;
      dArmor = t->Armor - s->Armor;
      dSpeed = static_cast<double>(t->AttackSpeed) - static_cast<double>(s->AttackSpeed);
    }
  if (!s) {
    for (auto* text : {&Info_HP, &Info_SP, &Info_ATTACK, &Info_DEFFENCE, &Info_ATTACK_SPEED, &Info_SKILL_DEFFENCE,
                       &Info_CRITICAL, &Info_ATTACK_RANGE, &Info_CRITICAL_CHANCE})
      SetText(*text, "...");
    return;
  }
  auto gain = [](int64_t d) { return d != 0 ? StringUtil::Format("+{0}", d) : std::string(); };
  SetText(Info_HP, std::to_string(s->MaxHP));
  SetText(Info_SP, StringUtil::Format("{0}/{1}", s->StartSp, s->MaxSp));
  SetText(Info_ATTACK, std::to_string(s->AttackDamage));
  SetText(Info_DEFFENCE, std::to_string(s->Armor));
  SetText(Info_ATTACK_SPEED, OneOrTwoDecimals(s->AttackSpeed) + "s");
  SetText(Info_SKILL_DEFFENCE, std::to_string(s->SkillArmor));
  // The table holds a factor: 1.5 shows as "+150%".
  SetText(Info_CRITICAL, fmt::format("+{}%", PlainNumber(static_cast<double>(s->CriticalDamage) * 100)));
  SetText(Info_ATTACK_RANGE, StringUtil::Format("{0}칸", s->Range));
  SetText(Info_CRITICAL_CHANCE, StringUtil::Format("+{0}%", s->CriticalStrikeChance));
  SetText(Info_MOVE_SPEED, Localized(MoveSpeedKey(s->MoveSpeed)));
  SetText(Info_NextHP, gain(dHP));
  SetText(Info_NextATTACK, gain(dAttack));
  SetText(Info_NextDEFFENCE, gain(dArmor));
  SetText(Info_NextATTACK_SPEED, dSpeed != 0 ? fmt::format("+{}s", OneOrTwoDecimals(dSpeed)) : std::string());
  if (list.empty()) {
    SetShown(Skill, false);
    return;
  }
  SetShown(Skill, true);
  SetSkillListHeight(list.size());
  for (size_t i = 0; i < skillStatusIcon.size(); ++i) {
    if (i < list.size())
      FillStatusRow(i, list[i]);
    else
      SetShown(skillStatusIcon[i].obj, false);
  }
}

// Previews the stats at another star count, going from 1 to 5 and back to 1. Each step moves the
// stats id by 100; nothing is sent and the card itself does not change.
void NewCardInfoPopup::OnClickStarUP() {
  star = star >= 5 ? 1 : star + 1;
  LobbyCard* cell = CurlobbyCard.get();
  const CardDataInfo* r = cell ? cell->CardData.get() : nullptr;
  if (!r) return;
  const int32_t id = r->CardID + star * 100 + r->Level;
  SetInfoData(id, r->Level < kNoNextLevelFrom ? id + 1 : 0, star);
}

// Only sends the request; the popup shows the new level once Refresh runs on updated card data.
void NewCardInfoPopup::OnClickCardUpgrade() {
  if (auto* cell = CurlobbyCard.get(); cell && cell->CardData)
    NetworkManager::Instance()->SendCardUpgrade(cell->CardData->CardID);
}

void NewCardInfoPopup::OnClickPreferCard() {
  if (auto* cell = CurlobbyCard.get(); cell && cell->CardData)
    NetworkManager::Instance()->SendUserPreferCardID(cell->CardData->CardID);
}

void NewCardInfoPopup::OnClickUse() {
  // The card is handed to the deck page before closing, while the popup still holds its handle.
  if (auto* page = LobbyDeckInfo::Current()) page->OnClickUseCard(CurlobbyCard.get());
  OnClickClose();
}

void NewCardInfoPopup::OnClickClose() {
  StopAllRoutines();
  // Puts the cover back, so a reopened popup hides the old picture until its next clip is
  // prepared.
  ShowImage(cover, true);
  // Clears the manager's handle only if it still points to this popup, so that closing an old one
  // does not unhook a newer one.
  if (UIManager::IsInstancing() && UIManager::Instance()->cardInfoPopup.get() == this)
    UIManager::Instance()->cardInfoPopup = {};
  OnClick_Close();
}

// Pauses only a playing clip and resumes only a paused one. A clip still preparing may be neither,
// so the wish is also stored for OnVideoPrepared. The level-up screen calls this with false when
// it closes.
void NewCardInfoPopup::SetVideoPause(bool Pause) {
  if (auto* player = Video.get()) {
    if (player->IsPlaying() && Pause)
      player->Pause();
    else if (player->IsPaused() && !Pause)
      player->Play();
  }
  NeedVideoPause = Pause;
}

}  // namespace tavoril
