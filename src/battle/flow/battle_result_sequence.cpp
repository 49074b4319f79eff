// The end of the battle: the end banner, the outcome on the avatars and stones, the player's
// progress, the analytics event and the result popup. Without a battle screen the banner, the
// avatars and the popup are left out; the player's state and the analytics still follow.
#include <algorithm>
#include <memory>

#include "app/services/analytics_event_manager.h"
#include "battle/field/stones/soul_stone_object.h"
#include "battle/flow/battle_manager.h"
#include "battle/flow/round_scoring.h"
#include "battle/screen/battle_result_info.h"
#include "battle/screen/battle_ui.h"
#include "data/tbl.h"
#include "engine/core/log.h"
#include "net/network_manager.h"
#include "protocol/messages.h"
#include "ui/screen/ui_manager.h"
#include "user/user_info_manager.h"

namespace tavoril {

namespace {

namespace NT = NetworkTavoril;

constexpr int32_t kTrophyItemType = 21;

// The outcome on the avatars and the platform characters; the other side shows the opposite
// against a player, the same beside a partner, and nothing in a maze.
void ShowBattleOutcome(BattleManager& bm, bool win, bool againstPlayer) {
  const NT::BattleZoneType zone = NetworkManager::Instance()->BattleZoneType;
  // In a lost battle against a player the other side gets Game_Win; in a won co-op battle both
  // sides get Game_Win; in a maze this is false and the other side is left alone.
  const bool other = againstPlayer || IsCoopBattleZone(zone);
  const bool otherWins = againstPlayer ? !win : win;
  if (BattleUI* ui = bm.battleUI.get()) {
    if (ui->myAni) ui->myAni->SetTrigger(win ? "Game_Win" : "Game_lose");
    if (other && ui->enemyAni) ui->enemyAni->SetTrigger(otherWins ? "Game_Win" : "Game_lose");
  }
  // The stones stand outside the screen check, so their platform characters play the outcome even
  // without a battle screen.
  if (bm.MySoulStoneObject) bm.MySoulStoneObject->PlayPlatformCharacterBattleResult(win);
  if (other && bm.EnemySoulStoneObject) bm.EnemySoulStoneObject->PlayPlatformCharacterBattleResult(otherWins);
}

// The reward list in order; returns the trophy change, the count of the last trophy item.
int32_t FillRewards(BattleResultInfo& record,
                    const flatbuffers::Vector<flatbuffers::Offset<NT::ItemInfo>>* items) {
  int32_t trophy = 0;
  if (!items) return trophy;
  for (const auto* item : *items) {
    if (!item) continue;
    record.itemInfoList.emplace_back(item->ItemID(), item->ItemCount());
    // An item without a table row is still listed as a reward; it just cannot count as a trophy.
    auto row = TBL::ITEMDATA_TABLE::FindById(item->ItemID());
    if (row && row->ItemType == kTrophyItemType) trophy = item->ItemCount();
  }
  return trophy;
}

// A missing list leaves the record's quests as they are, while an empty one clears them.
void FillQuests(BattleResultInfo& record,
                const flatbuffers::Vector<flatbuffers::Offset<NT::QuestInfo>>* quests) {
  if (!quests) return;
  record.QuestCompleteInfoList.clear();
  for (const auto* quest : *quests) {
    if (!quest) continue;
    // Entries are keyed by NID, and a repeated one updates the count alone. With NID 7 at count 1
    // and then at count 3, one entry remains, with count 3 and the slot and state of the first.
    auto [at, added] = record.QuestCompleteInfoList.try_emplace(
        quest->NID(), QuestInfoData{quest->NSlot(), quest->NID(), quest->EState(), quest->NCompleteCount()});
    if (!added) at->second.QuestCompleteCount = quest->NCompleteCount();
  }
}

// The four counters read from the manager are the ones SetUp sets to zero, so they cover this
// battle alone.
void SendBattleAnalytics(const BattleManager& bm, bool win, int32_t trophy) {
  const NetworkManager& net = *NetworkManager::Instance();
  const UserInfoManager& user = *UserInfoManager::Instance();
  AE_BattleResultInfo info;
  info.ClassLevel = user.m_iClass;
  info.DozozLevel = user.m_level;
  info.MapID = net.BattleMapID;
  info.BattleType = net.BattleZoneType;
  info.LastRound = bm.m_iBattleRound;
  info.IsWin = win;
  info.CardCreateCount = bm.CardCreateCount;
  info.CardDestroyCount = bm.CardDestroyCount;
  info.SoulChargeCount = bm.SoulChargeCount;
  info.SoulGiveCount = bm.SoulGiveCount;
  info.ChangeTrophy = trophy;
  info.UsedAuto = bm.UsedAutoBattle;
  auto own = std::find_if(net.BattleGameUserInfos.begin(), net.BattleGameUserInfos.end(),
                          [&](const BattleGameUserInfo& u) { return u.UserUAID == net.AccountUID; });
  // If the account is not among the participants, the event goes out with an empty deck list.
  if (own != net.BattleGameUserInfos.end())
    for (const UserDeckCardInfo& card : own->CardDeckList)
      info.DeckCardInfos.emplace_back(card.CardID, card.CardLevel);
  AnalyticsEventManager::Instance()->SendAE_BattleResult(&info);
}

// The popup under the screen's safe area; nothing without a screen.
engine::Handle<engine::Object> ShowResultPopup(BattleManager& bm, std::shared_ptr<BattleResultInfo> record,
                                               int32_t perfectCount) {
  // Set ahead of the screen check, so the record is complete whether or not a popup follows.
  record->PerfectCount = perfectCount;
  BattleUI* ui = bm.battleUI.get();
  if (!ui) return {};
  ui->CloseDozozMenuUI();
  ui->StopBurningTimeEffect();
  return ui->ShowBattleResultPopup(std::move(record), ui->UICanvaseSafeArea.get());
}

// Goes through the button's own click handler, and just while auto play is on, so a player who was
// not using it sees no click.
void StopAutoPlay(BattleManager& bm) {
  if (bm.battleUI && bm.battleUI->Auto) bm.battleUI->OnClickAutoButton();
}

}  // namespace

// One flag serves both kinds of result: after a maze or co-op result a PVP result is refused too,
// and the other way round.
bool BattleManager::TakeBattleResult() {
  if (BattleResultTaken) {
    engine::log::Info("a second battle result: ignored");
    return false;
  }
  // Set before the caller starts its routine, so a second result arriving while the end effect
  // still plays is refused as well.
  BattleResultTaken = true;
  return true;
}

void BattleManager::RecvBattleZoneBattleResult(MessageView<NT::S2C_Battle_Zone_Battle_Result> message) {
  if (!TakeBattleResult()) return;
  StopAutoPlay(*this);
  StartRoutine(ProcessPVEBattleZoneResult(std::move(message)));
}

void BattleManager::RecvBattleZonePVPBattleResult(MessageView<NT::S2C_Battle_Zone_PVPBattle_Result> message) {
  if (!TakeBattleResult()) return;
  StopAutoPlay(*this);
  StartRoutine(ProcessPVPBattleZoneResult(std::move(message)));
}

// The view is a by-value parameter, so the coroutine frame owns it across the wait; a reference
// parameter could outlive what it refers to.
engine::Routine BattleManager::ProcessPVEBattleZoneResult(
    MessageView<NT::S2C_Battle_Zone_Battle_Result> message) {
  // Without a screen there is nothing to wait for and the routine runs straight on.
  if (battleUI) co_await battleUI->PlayBattleEndEffect();
  const NT::S2C_Battle_Zone_Battle_Result& m = *message;
  UIManager::Instance()->SetPrevGameType(PlayGameType::MAZE);
  const bool win = m.BattleWin();
  ShowBattleOutcome(*this, win, false);

  auto record = std::make_shared<BattleMazeResultInfo>();
  record->Win = win;
  const int32_t trophy = FillRewards(*record, m.RewardItems());
  record->timesapn = m.TotalPlayTime();
  record->UseCardCount = m.TotalUseCardCount();
  const NT::BattleZoneType zone = NetworkManager::Instance()->BattleZoneType;
  UserInfoManager& user = *UserInfoManager::Instance();
  if (zone == NT::BattleZoneType_PVE) {
    auto& cleared = user.MazeClearList;
    // A maze already in the list is not added a second time.
    if (std::find(cleared.begin(), cleared.end(), m.NClearedMazeID()) == cleared.end())
      cleared.push_back(m.NClearedMazeID());
  } else if (IsCoopBattleZone(zone)) {
    record->COOP_IsClear = win;
    // The round shown is the manager's own count, while the player's co-op progress takes the
    // highest round named by the message.
    record->COOP_CurrentPlayRound = m_iBattleRound;
    user.UpdateCooperationClearedRound(m.NMaxCoopRound());
  }
  SendBattleAnalytics(*this, win, trophy);
  // Quests have to be filled in before the next call, which moves the record away.
  FillQuests(*record, m.StChangedQuestInfoList());
  ShowResultPopup(*this, std::move(record), m.NPerfectCount());
}

engine::Routine BattleManager::ProcessPVPBattleZoneResult(
    MessageView<NT::S2C_Battle_Zone_PVPBattle_Result> message) {
  if (battleUI) co_await battleUI->PlayBattleEndEffect();
  const NT::S2C_Battle_Zone_PVPBattle_Result& m = *message;
  UIManager::Instance()->SetPrevGameType(PlayGameType::PVP);
  // The check for None matters when no team has won: a client whose own team is also None would
  // otherwise match and count as the winner. With Red as the winning team, Red clients win and
  // Blue ones lose.
  const bool win =
      m.WinTeam() != NT::BattleTeamType_None && m.WinTeam() == NetworkManager::Instance()->BattleTeamType;
  ShowBattleOutcome(*this, win, true);

  auto record = std::make_shared<BattlePVPResultInfo>();
  record->Win = win;
  const int32_t trophy = FillRewards(*record, m.RewardItems());
  SendBattleAnalytics(*this, win, trophy);
  FillQuests(*record, m.StChangedQuestInfoList());
  // Unlike the maze and co-op routine, this one keeps the popup's handle; it is empty when there
  // is no screen.
  resultPopup = ShowResultPopup(*this, std::move(record), m.NPerfectCount());
}

}  // namespace tavoril
