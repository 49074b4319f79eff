/*
 * Fills one history row from a record: SetRecord hides the result backgrounds, lets the battle
 * type choose between the opponent panel and the maze panel, then writes the parts common to all
 * types. Texts and pictures come from the data tables by id, and a missing row gives an empty text
 * or picture instead of an error. SetOpponent and SetMaze set opposite visibility on the same
 * widgets, so a row can be filled again with another type.
 */
#include "lobby/battle_record_item.h"

#include <algorithm>
#include <chrono>

#include "data/string_util.h"
#include "data/tbl.h"
#include "lobby/battle_record_ui.h"
#include "lobby/lobby_screens.h"
#include "lobby/lobby_ui_util.h"

namespace tavoril {

namespace {

using namespace lobby_ui;

void SetImageShown(const engine::Handle<engine::ui::Image>& image, bool shown) {
  if (auto* i = image.get()) i->GetObject().SetActive(shown);
}

std::string Description(std::string_view key) {
  auto row = TBL::STRINGTABLEDATA_TABLE::FindById(key);
  return row ? std::string(row->Description) : std::string();
}

std::string Formatted(std::string_view key, int64_t value) { return StringUtil::Format(Description(key), value); }

// The level's frame; a level the table lacks shows none.
void SetLevelIcon(const engine::Handle<engine::ui::Image>& icon, int32_t level) {
  auto row = TBL::SHURILEVELDATA_TABLE::FindById(level);
  SetSprite(icon, row ? std::string_view(row->ImagePath) : std::string_view());
}

// The preferred character's battle picture; none without its grade row.
void SetCharacterImage(const engine::Handle<engine::ui::Image>& image, int32_t characterId) {
  // The grade row's id is the character id plus one: 1006000 looks up 1006001.
  auto row = TBL::CHARACTERGRADEDATA_TABLE::FindById(characterId + 1);
  SetSprite(image, row ? std::string_view(row->ImagePathBattle) : std::string_view());
}

// Slot i shows card i with its level (0 beyond the level list); slots beyond the deck are hidden.
void SetDeck(const std::vector<engine::Handle<ItemIcon>>& slots, const std::vector<int32_t>& cards,
             const std::vector<int32_t>& levels) {
  for (size_t i = 0; i < slots.size(); ++i) {
    ItemIcon* slot = slots[i].get();
    if (!slot) continue;
    slot->GetObject().SetActive(i < cards.size());
    // The slot was switched off just above; leaving here also keeps cards[i] within range.
    if (i >= cards.size()) continue;
    slot->SetRecordCardIcon(cards[i], i < levels.size() ? levels[i] : 0, PivotAlignment::TopLeft,
                            PivotAlignment::BottomRight);
  }
}

}  // namespace

// Shows at most two units, and minutes never beside days. 93784 seconds are 1 day, 2 hours and 3
// minutes, shown as day and hour; 7380 gives 2 hours 3 minutes; 86520 gives the day alone, its 2
// minutes dropped.
std::string BattleRecordItem::TimeSTR(int64_t seconds) {
  seconds = std::max<int64_t>(seconds, 0);
  if (seconds < 60) return Formatted("Time_Sec", seconds);
  const int64_t days = seconds / 86400;
  const int64_t hours = seconds / 3600 % 24;
  const int64_t minutes = seconds / 60 % 60;
  std::string text;
  int parts = 0;
  if (days > 0) {
    text = Formatted("Time_Day", days);
    parts = 1;
  }
  if (hours > 0) {
    if (!text.empty()) text.append(" ");
    text.append(Formatted("Time_Hour", hours));
    ++parts;
  }
  // With days ruled out, parts is 0 or 1 here: minutes stand alone or follow the hours. From 60
  // seconds up at least one unit is above zero, so the text is never left without a part.
  if (minutes > 0 && days == 0) {
    if (parts == 0)
      text = Formatted("Time_Min", minutes);
    else if (parts == 1)
      text.append(" ").append(Formatted("Time_Min", minutes));
  }
  return text;
}

void BattleRecordItem::SetRecord(const BattleRecordInfoData& data) {
  // The row works on its own copy, which the steps below change when they fill in a default
  // character.
  RecordData = data;
  SetShown(UserInfo, true);
  // Hidden first, because the cases below only switch backgrounds on; a row that showed a win
  // before would otherwise keep that background under a loss.
  for (auto* background : {&WinBG, &LossBG, &CoopBG, &CoopBackBG}) SetShown(*background, false);
  bool result = false;
  switch (RecordData.battleType) {
    case BattleType::PVP:
      SetOpponent("대전");
      SetShown(EnemyCoopBG, false);
      SetShown(EnemyBaseBG, true);
      result = true;
      break;
    case BattleType::Cooperation:
      SetOpponent("협동전");
      SetShown(EnemyCoopBG, true);
      SetShown(EnemyBaseBG, false);
      SetShown(CoopBG, true);
      SetShown(CoopBackBG, true);
      // A cooperation battle shows no win or loss, so the text of an earlier record is cleared and
      // result stays false.
      SetText(BattleResult, "");
      break;
    case BattleType::Maze:
      SetMaze();
      result = true;
      break;
    // An unknown type leaves the opponent and maze panels as they were; only the common parts are
    // written.
    case BattleType::None:
      break;
  }
  if (result) {
    SetShown(RecordData.UserWin ? WinBG : LossBG, true);
    SetText(BattleResult, RecordData.UserWin ? "승리" : "패배");
  }
  SetText(PerfectRecordText, StringUtil::Format("X{0}", RecordData.PerfectRecordCount));
  SetText(Round, StringUtil::Format("{0} 라운드", RecordData.Round));
  const auto now = SystemDef::LocalNow().value;
  // Negative when the record's time lies ahead of the local clock; TimeSTR raises that to 0.
  const int64_t ago = std::chrono::duration_cast<std::chrono::seconds>(now - RecordData.time.value).count();
  SetText(BattleTime, StringUtil::Format("{0}{1}", TimeSTR(ago), " 전"));

  SetLevelIcon(UserLevelIcon, RecordData.UserLevel);
  SetText(UserLevel, std::to_string(RecordData.UserLevel));
  SetText(UserNicName, RecordData.UserName);
  // Id 0 means no preferred character, and the default one's picture is shown instead.
  if (RecordData.UserCharacterID == 0) RecordData.UserCharacterID = kDefaultCharacterID;
  SetCharacterImage(UserCharacterImage, RecordData.UserCharacterID);
  SetText(UserTrophy, std::to_string(RecordData.UserTrophy));
  SetText(UserAddTrophy, std::to_string(RecordData.UserRewardTrophy));
  SetDeck(UserIconList, RecordData.UserDeckCardIDList, RecordData.UserDeckCardLevelList);
}

void BattleRecordItem::SetOpponent(const std::string& mode) {
  SetShown(EnemyUserInfo, true);
  SetShown(MazeInfo, false);
  SetText(BattleTypeText, mode);
  if (RecordData.EnemyCharacterID == 0) RecordData.EnemyCharacterID = kDefaultCharacterID;
  SetCharacterImage(EnemyCharacterImage, RecordData.EnemyCharacterID);
  SetImageShown(EnemyCharacterImage, true);
  SetImageShown(MonsterImage, false);
  SetLevelIcon(EnemyLevelIcon, RecordData.EnemyLevel);
  SetText(EnemyUserLevel, std::to_string(RecordData.EnemyLevel));
  SetText(EnemyUserNicName, RecordData.EnemyName);
  SetText(EnemyUserTrophy, std::to_string(RecordData.EnemyTrophy));
  SetDeck(EnemyIconList, RecordData.EnemyDeckCardIDList, RecordData.EnemyDeckCardLevelList);
}

void BattleRecordItem::SetMaze() {
  SetShown(EnemyUserInfo, false);
  SetShown(MazeInfo, true);
  SetText(BattleTypeText, "메이즈");
  auto maze = TBL::MAZEMAPDATA_TABLE::FindById(RecordData.MazeID);
  SetText(MazeLevel, maze ? StringUtil::Format("LV{0}", maze->Lv) : std::string());
  SetText(MazeName, maze ? Description(maze->MazeName) : std::string());
  // The theme's id is the maze id less its level: a maze 2005 of level 5 belongs to theme 2000.
  // Without a maze row there is no level to subtract, so no theme is looked up.
  auto theme = maze ? TBL::MAZETHEMEDATA_TABLE::FindById(RecordData.MazeID - maze->Lv) : nullptr;
  SetSprite(MonsterImage, theme ? std::string_view(theme->BossImageSmall) : std::string_view());
  SetImageShown(MonsterImage, true);
  SetImageShown(EnemyCharacterImage, false);
  SetShown(EnemyCoopBG, false);
  SetShown(EnemyBaseBG, true);
  SetSprite(MazeDifficulty, maze ? std::string_view(maze->MazeLevelImage) : std::string_view());
  // Both the maze row and its monster list may be absent; the count is then 0 and every slot is
  // hidden.
  const size_t monsters = maze && maze->MazeMobID_End ? maze->MazeMobID_End->size() : 0;
  for (size_t i = 0; i < EnemyIconList.size(); ++i) {
    ItemIcon* slot = EnemyIconList[i].get();
    if (!slot) continue;
    slot->GetObject().SetActive(i < monsters);
    // An index below the count implies that the row and its list exist, so the dereference needs
    // no further check.
    if (i < monsters)
      slot->SetMonsterIcon((*maze->MazeMobID_End)[i], PivotAlignment::TopLeft, PivotAlignment::BottomRight, false);
  }
}

void BattleRecordItem::OnClickReport() {
  // The click is passed on to the history screen, and does nothing when that screen is not there.
  if (auto* screen = LobbyScreens::Instance().battleRecordUI.get()) screen->OnClickReport();
}

}  // namespace tavoril
