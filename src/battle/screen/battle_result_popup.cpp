/*
 * Shows the outcome of a battle in one popup with separate parts for PVP, maze and co-op. Show
 * opens the popup and calls the SetPopup overload for the info type; that resets the shared state
 * through SetCommon, fills its part, lines up the rewards and starts the queue of completed
 * quests. Quest panels then follow one another, with FixedUpdate replacing a finished panel by the
 * next. Delayed effects and reveals go through handles, as the popup or its parts may be gone by
 * the time they run. Closing the popup also leaves the battle zone.
 */
#include "battle/screen/battle_result_popup.h"

#include <cmath>
#include <type_traits>

#include "app/assets/prefab_const_data.h"
#include "app/assets/resource_manager.h"
#include "app/coroutine_ex.h"
#include "app/sound/sound_manager.h"
#include "battle/flow/battle_manager.h"
#include "battle/screen/battle_ui.h"
#include "data/string_util.h"
#include "data/tbl.h"
#include "engine/core/log.h"
#include "engine/core/world.h"
#include "engine/ui/screen.h"
#include "net/network_manager.h"
#include "scene/scene_change_manager.h"
#include "ui/popup/popup_manager.h"
#include "ui/screen/ui_manager.h"
#include "user/user_info_manager.h"

namespace tavoril {

namespace {

namespace NT = NetworkTavoril;

constexpr engine::Color kTrophyGain{0.49f, 1, 0.13f, 1};
constexpr engine::Color kTrophyLoss{1, 0.08f, 1, 1};

// Shows or hides a part given by handle, whether the handle names an object or a component on one;
// the choice is made at compile time. An empty handle is skipped, so a template may lack a part.
template <typename T>
void SetShown(const engine::Handle<T>& part, bool shown) {
  if (auto* p = part.get()) {
    if constexpr (std::is_same_v<T, engine::Object>)
      p->SetActive(shown);
    else
      p->GetObject().SetActive(shown);
  }
}

void SetText(const engine::Handle<engine::ui::Text>& text, std::string value) {
  if (auto* t = text.get()) t->SetText(std::move(value));
}

// A key without a row gives empty text, not the key itself.
std::string Description(std::string_view key) {
  auto row = TBL::STRINGTABLEDATA_TABLE::FindById(key);
  return row ? std::string(row->Description) : std::string();
}

// An id of 0 or less stands for no sound.
void PlayIfSet(int32_t soundId) {
  if (soundId > 0) SoundManager::Instance()->PlaySound(soundId);
}

// Gives null when no battle manager exists, which the helpers below turn into empty names or no
// action.
BattleManager* Battle() { return BattleManager::Exists() ? BattleManager::Instance() : nullptr; }

// The screen's own portraits give way to the popup's.
void HideScreenPortraits() {
  BattleManager* bm = Battle();
  BattleUI* ui = bm ? bm->battleUI.get() : nullptr;
  if (!ui) return;
  SetShown(ui->UserDozoz, false);
  SetShown(ui->EnemyDozoz, false);
}

// Empty when there is no battle or it has no record of the player; OtherName does the same for the
// other participant.
std::string MyName() {
  BattleManager* bm = Battle();
  const BattleUserInfo* me = bm ? bm->GetMyBattleUserInfo() : nullptr;
  return me ? me->NickName : std::string();
}

std::string OtherName() {
  BattleManager* bm = Battle();
  const BattleUserInfo* other = bm ? bm->GetAnotherBattleUserInfo() : nullptr;
  return other ? other->NickName : std::string();
}

template <typename Info>
BattleResultPopup* Show(const Info& info, engine::Object* parent) {
  // The popup is opened by its template name, and a name missing from the dictionary is logged and
  // gives null, so callers must expect no popup.
  auto path = PrefabConstData::dic.find(BattleResultPopup::kTemplate);
  if (path == PrefabConstData::dic.end()) {
    engine::log::Warn("{} is not a named template", BattleResultPopup::kTemplate);
    return nullptr;
  }
  auto* popup = UIPopupBase::ShowPopup<BattleResultPopup>(path->second, POPUP_TYPE::Normal);
  if (!popup) return nullptr;
  // The parent is set before the filling, because SetCommon resets the local position, rotation
  // and scale, which are relative to the parent.
  if (parent) popup->GetObject().SetParent(parent);
  popup->SetPopup(info);
  return popup;
}

}  // namespace

BattleResultPopup* BattleResultPopup::ShowBattleResultPopup(const BattlePVPResultInfo& info, engine::Object* parent) {
  return Show(info, parent);
}

BattleResultPopup* BattleResultPopup::ShowBattleResultPopup(const BattleMazeResultInfo& info, engine::Object* parent) {
  return Show(info, parent);
}

// A list of admitted item types: an item of another type, or one without a table row, gets no icon
// among the rewards.
bool BattleResultPopup::IsShowBattleZoneResult(int32_t itemId) {
  auto item = TBL::ITEMDATA_TABLE::FindById(itemId);
  if (!item) return false;
  switch (item->ItemType) {
    case 0:
    case 1:
    case 2:
    case 11:
    case 12:
    case 13:
    case 14:
    case 15:
    case 21:
    case 101:
    case 102:
      return true;
    default:
      return false;
  }
}

std::string BattleResultPopup::PlayTimeText(double seconds) {
  // Fractions are dropped and parts that are zero are left out: 3725.8 seconds becomes 3725, so 1
  // hour, 2 minutes and 5 seconds, while 3600 shows the hour alone. Less than a second gives empty
  // text.
  const auto whole = static_cast<int64_t>(std::floor(seconds));
  const int64_t hours = whole / 3600;
  const int64_t minutes = whole / 60 % 60;
  const int64_t secs = whole % 60;
  std::string text;
  if (hours >= 1) text = StringUtil::Format(Description("Time_Hour"), hours);
  // Each part is formatted with its own string table entry and then appended, so the unit's
  // wording comes from the table and only the order is fixed here.
  if (minutes > 0) text = StringUtil::Format("{0}{1}", text, StringUtil::Format(Description("Time_Min"), minutes));
  if (secs > 0) text = StringUtil::Format("{0}{1}", text, StringUtil::Format(Description("Time_Sec"), secs));
  return text;
}

// ---- filling

void BattleResultPopup::SetCommon(const BattleResultInfo& info) {
  engine::Transform& t = GetTransform();
  t.localPosition = {};
  t.localRotation = engine::Quat::Identity();
  t.localScale = engine::Vec3::One();
  engine::ui::RectOf(GetObject()).sizeDelta = {0, 0};
  if (auto* bg = BackGround.get())
    bg->Rect().sizeDelta = {static_cast<float>(engine::ui::Screen::Width()),
                            static_cast<float>(engine::ui::Screen::Height())};
  // Index, icons and quest queue start afresh, so a second filling does not continue after the
  // first. The icons are hidden here and come back one by one from SetRewards.
  IconIndex = 0;
  for (auto& icon : IconList) SetShown(icon, false);
  CompleteQuestInfo.clear();
  // Pushed in the map's own order, which ShowQuestCompleteInfo then takes from the front.
  for (const auto& [id, quest] : info.QuestCompleteInfoList) CompleteQuestInfo.push_back(quest);
}

void BattleResultPopup::SetRewards(const BattleResultInfo& info) {
  const int32_t heldBoxes = UserInfoManager::Instance()->GetValidCardPackCount();
  for (const UserItemInfo& item : info.itemInfoList) {
    // Rewards beyond the number of icons are not shown.
    if (IconIndex >= static_cast<int32_t>(IconList.size())) break;
    // A skipped item does not advance IconIndex, so the icons shown stay without gaps.
    if (!IsShowBattleZoneResult(item.ItemID)) continue;
    const engine::Handle<ItemIcon> slot = IconList[static_cast<size_t>(IconIndex)];
    if (auto* icon = slot.get()) {
      icon->SetIcon(item.ItemID, item.ItemCount, PivotAlignment::TopLeft, PivotAlignment::BottomLeft);
      // From four valid card packs held, a pack among the rewards is marked as one that cannot be
      // received. iconType is read after SetIcon, so that it describes this item.
      if (heldBoxes > 3 && icon->iconType == IconType::CardPack) icon->ShowDisableRecvImage();
    }
    // The reveals are staggered: the first icon appears after one step, the third after three. The
    // lambda copies the handle, so an icon that is gone by then is just passed over.
    CoroutineEx::StartWaitThenCallback(this, kRewardRevealStep * static_cast<float>(IconIndex + 1),
                                       [slot] { SetShown(slot, true); });
    ++IconIndex;
  }
}

void BattleResultPopup::SetTrophy() {
  const ItemIcon* trophy = nullptr;
  // Looks for the trophy among the icons and not in the info, so SetRewards has to run first. With
  // several trophy icons the first one counts.
  for (const auto& slot : IconList)
    if (const ItemIcon* icon = slot.get(); icon && icon->iconType == IconType::Trophy) {
      trophy = icon;
      break;
    }
  ItemIcon* shown = TrophyIcon.get();
  if (!trophy || !shown) return;
  shown->SetIcon(trophy->ID, trophy->Count, PivotAlignment::TopLeft, PivotAlignment::BottomLeft);
  shown->GetObject().SetActive(true);
  engine::ui::Text* text = shown->CountText.get();
  if (!text) return;
  const bool gain = trophy->Count > 0;
  // Works on the text that SetIcon has just written, so it must follow that call: a count of 12
  // turns "12" into "+12", while zero or less keeps its text and takes the loss colour.
  text->SetText(StringUtil::Format(gain ? "+{0}" : "{0}", text->GetText()));
  text->color = gain ? kTrophyGain : kTrophyLoss;
  // The icon hides a count of 1, but a change of one trophy is still written out.
  text->GetObject().SetActive(true);
}

void BattleResultPopup::SetPopup(const BattlePVPResultInfo& info) {
  SetCommon(info);
  // The handle stays empty when PVP has no "Versus" child; the effect is then still made, but is
  // not moved to a place.
  engine::Handle<engine::Object> versus;
  if (auto* pvp = PVP.get())
    if (engine::Object* child = pvp->Find("Versus")) versus = child->GetHandle();
  SetShown(MyWin, info.Win);
  SetShown(EnemyLose, info.Win);
  SetShown(MyLose, !info.Win);
  SetShown(EnemyWin, !info.Win);
  CreateEffectLater(info.Win ? "UI_EndFlash_01" : "UI_EndFlash_02", versus, kEffectDelay);
  PlayIfSet(info.Win ? PVP_Win_SoundID : Lose_SoundID);
  // Both choices follow the same flag: the winner's info panel slides in, and the winner's mark is
  // where the effect appears when the slide ends.
  TweenPosition* slide = (info.Win ? PVP_MyInfoImageTween : PVP_EnemyInfoImageTween).get();
  const engine::ui::Image* mark = (info.Win ? MyWin : EnemyWin).get();
  if (slide && !PVP_WinEffectPrefabName.empty())
    if (auto tweener = slide->GetTweener()) {
      engine::Handle<engine::Object> at = mark ? mark->GetObject().GetHandle() : engine::Handle<engine::Object>{};
      // The tweener may finish after the popup is gone, so the callback holds a handle to the
      // popup and not a bare this.
      tweener->OnComplete([self = GetHandle<BattleResultPopup>(), at] {
        if (self) self->CreateEffect(self->PVP_WinEffectPrefabName, at.get());
      });
    }

  HideScreenPortraits();
  // The names come from the running battle, not from info, and the guild names are blanked so that
  // no template text shows.
  SetText(MyNicName, MyName());
  SetText(EnemyNicName, OtherName());
  SetText(MyGuildName, "");
  SetText(EnemyGuildName, "");
  SetRewards(info);
  BattleManager* bm = Battle();
  const BattleUserInfo* me = bm ? bm->GetMyBattleUserInfo() : nullptr;
  const BattleUserInfo* other = bm ? bm->GetAnotherBattleUserInfo() : nullptr;
  // A participant the battle does not know counts as not having given up.
  SetShown(EnemyGiveup, other && other->BattleGiveup);
  SetShown(MyGiveup, me && me->BattleGiveup);
  SetText(PVP_PerfectCountText, std::to_string(info.PerfectCount));
  // Has to come after SetRewards, which fills the icons it searches.
  SetTrophy();
  ShowQuestCompleteInfo();
  SetShown(Maze, false);
  SetShown(COOP, false);
  SetShown(PVP, true);
}

void BattleResultPopup::SetPopup(const BattleMazeResultInfo& info) {
  SetCommon(info);
  SetShown(PVP, false);
  const NetworkManager& net = *NetworkManager::Instance();
  // The zone is taken from the network manager and not from info, so it must still be the zone of
  // the finished battle when the popup is filled.
  switch (net.BattleZoneType) {
    case NT::BattleZoneType_PVE: {
      auto maze = TBL::MAZEMAPDATA_TABLE::FindById(net.BattleMapID);
      SetText(MazeName, maze ? Description(maze->MazeName) : std::string());
      auto theme = TBL::MAZETHEMEDATA_TABLE::FindById(UserInfoManager::Instance()->MazeThemeID);
      // Without a theme row or an image name the picture already in the template stays.
      if (theme && !std::string_view(theme->BossImageSmall).empty())
        if (auto* image = BossImage.get()) image->SetSprite(std::string(theme->BossImageSmall));
      SetText(UseCardCount, StringUtil::Goods(info.UseCardCount));
      SetText(PlayTime, PlayTimeText(info.timesapn));
      SetShown(MazeWin, info.Win);
      SetShown(BossClear, info.Win);
      SetShown(MazeLose, !info.Win);
      // The effect is placed on whichever mark was just shown, the win or the loss one.
      const auto& mark = info.Win ? MazeWin : MazeLose;
      CreateEffectLater(info.Win ? "UI_WinImage_01" : "UI_LossImage_01",
                        mark ? mark->GetObject().GetHandle() : engine::Handle<engine::Object>{}, kEffectDelay);
      SetText(PVE_PerfectCountText, std::to_string(info.PerfectCount));
      SetRewards(info);
      PlayIfSet(info.Win ? PVE_Win_SoundID : Lose_SoundID);
      SetShown(Maze, true);
      SetShown(COOP, false);
      break;
    }
    case NT::BattleZoneType_Coop_Friendly:
    case NT::BattleZoneType_Coop_Matching:
      HideScreenPortraits();
      SetText(COOP_PartnerNicName, OtherName());
      SetText(COOP_MyNicName, MyName());
      SetText(COOP_PartnerGuildName, "");
      SetText(COOP_MyGuildName, "");
      SetText(COOP_RoundText, std::to_string(info.COOP_CurrentPlayRound));
      // Exactly one of the two is shown: the clear mark, or the last round mark when the co-op was
      // not cleared.
      SetShown(COOP_Clear, info.COOP_IsClear);
      SetShown(COOP_LastRound, !info.COOP_IsClear);
      SetText(COOP_PerfectCountText, std::to_string(info.PerfectCount));
      SetRewards(info);
      PlayIfSet(info.Win ? COOP_Win_SoundID : Lose_SoundID);
      SetShown(Maze, false);
      SetShown(COOP, true);
      break;
    // Another zone gets neither a maze nor a co-op filling, but its completed quests are still
    // shown below.
    default:
      break;
  }
  ShowQuestCompleteInfo();
}

// ---- effects

void BattleResultPopup::CreateEffectLater(const std::string& name, engine::Handle<engine::Object> at, float seconds) {
  // The name is copied into the lambda, because the caller's string may be gone when the wait
  // ends; popup and target are held by handle for the same reason.
  CoroutineEx::StartWaitThenCallback(this, seconds, [self = GetHandle<BattleResultPopup>(), name, at] {
    if (self) self->CreateEffect(name, at.get());
  });
}

void BattleResultPopup::CreateEffect(const std::string& name, engine::Object* at) {
  auto prefab = PrefabConstData::GetPrefab(name);
  // The effect is made as a child of the popup, so it goes away with it. An unknown prefab name
  // gives no effect and no error.
  engine::Object* effect = prefab ? ResourceManager::Instance().InstantiatePrefab(prefab, &GetObject()) : nullptr;
  if (!effect) return;
  // Placed by world position, since the target is not the effect's parent; without a target it
  // stays where it was made.
  if (at) effect->SetPosition(at->Position());
  effect->GetTransform().localScale = engine::Vec3::One();
}

// ---- quests

void BattleResultPopup::ShowQuestCompleteInfo() {
  engine::Object* parent = QuestInfo.get();
  // Only one quest panel exists at a time: while one is held, the call does nothing and the queue
  // waits.
  if (!parent || CompleteQuestInfo.empty() || CurrentShowQuestInfo) return;
  // A quest the table lacks is passed over; the next one shows in its place.
  QuestInfoData quest;
  TBL::QUESTDATA_TABLE::RowPtr row;
  // Ends with a row, or with an empty queue and no row, in which case nothing more is shown.
  while (!row && !CompleteQuestInfo.empty()) {
    quest = CompleteQuestInfo.front();
    CompleteQuestInfo.pop_front();
    row = TBL::QUESTDATA_TABLE::FindById(quest.QuestID);
    if (!row) engine::log::Warn("result popup: quest {} has no row", quest.QuestID);
  }
  if (!row) return;
  auto prefab = PrefabConstData::GetPrefab("QuestCompleteInfo");
  engine::Object* panel = prefab ? ResourceManager::Instance().InstantiatePrefab(prefab, parent) : nullptr;
  if (!panel) return;
  // From here on further calls return at the top, until FixedUpdate clears this handle.
  CurrentShowQuestInfo = panel->GetHandle();
  engine::Transform& t = panel->GetTransform();
  t.localPosition = {};
  t.localScale = engine::Vec3::One();
  t.localRotation = engine::Quat::Identity();
  engine::ui::RectOf(*panel).SetAnchoredPosition({0, 0});
  auto* info = panel->GetComponent<QuestCompleteInfo>();
  if (!info) return;
  CurrentQuestCompleteInfo = info->GetHandle<QuestCompleteInfo>();
  const int32_t required = row->QuestCount;
  const int32_t done = quest.QuestCompleteCount;
  SetText(info->QuestDesc, StringUtil::Format(Description(row->QuestInfoID), required));
  if (auto* gauge = info->QuestGauge.get()) {
    float fill = 0;
    // 3 of 5 fills the gauge to 0.6. A requirement of 0 or less would make the division
    // meaningless, so any progress then fills it completely.
    if (done > 0) fill = required > 0 ? static_cast<float>(done) / static_cast<float>(required) : 1.0f;
    gauge->SetFillAmount(fill);
  }
  SetText(info->QuestCount, StringUtil::Format("{0}/{1}", done, required));
  SetShown(info->QuestClear, done >= required);
  // Asked after the quest was taken from the queue, so an empty queue means that this panel is the
  // last one.
  info->SetLastInfo(CompleteQuestInfo.empty());
}

void BattleResultPopup::FixedUpdate() {
  QuestCompleteInfo* info = CurrentQuestCompleteInfo.get();
  engine::Object* panel = CurrentShowQuestInfo.get();
  // The last panel is never replaced and stays until the popup closes; the others go once they
  // report that they are complete.
  if (!info || !panel || info->LastInfo() || !info->IsComplete()) return;
  engine::Destroy(panel);
  // The handles have to be cleared before the next call, which returns at once while
  // CurrentShowQuestInfo is set.
  CurrentShowQuestInfo = {};
  CurrentQuestCompleteInfo = {};
  ShowQuestCompleteInfo();
}

// ---- closing

void BattleResultPopup::OnClick_Close() {
  // Leaving the battle zone is started first, then the base class closes the popup.
  OnClickClose();
  UIPopupBase::OnClick_Close();
}

void BattleResultPopup::OnClickClose() {
  // In the tutorial the lobby is loaded from here directly, and the exit request is sent in either
  // case.
  if (UIManager::Instance()->IsTutorial)
    SceneChangeManager::Instance()->LoadScene(std::string(SceneChangeManager::SceneName_Lobby));
  // The request holds its guard: while an exit awaits its reply, nothing more is sent.
  NetworkManager::Instance()->ExitBattleZone();
}

}  // namespace tavoril
