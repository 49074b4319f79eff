#pragma once
// The popup that ends every battle: the player-against-player panel, the maze panel or the co-op
// panel, with the rewards revealed one by one, then the changed quests one panel at a time.
// Closing it leaves the battle zone.
#include <cstdint>
#include <deque>
#include <string>
#include <vector>

#include "battle/screen/battle_result_info.h"
#include "battle/screen/quest_complete_info.h"
#include "engine/core/handle.h"
#include "engine/ui/graphic.h"
#include "ui/popup/ui_popup_base.h"
#include "ui/tween/tween_position.h"
#include "ui/widget/item_icon.h"

namespace tavoril {

class BattleResultPopup final : public UIPopupBase {
 public:
  static constexpr const char* kTemplate = "BattleResultPopup";
  static constexpr float kRewardRevealStep = 0.3f;
  static constexpr float kEffectDelay = 0.1f;

  engine::Handle<engine::ui::Image> BackGround;
  engine::Handle<engine::Object> QuestInfo;
  engine::Handle<engine::Object> CurrentShowQuestInfo;
  engine::Handle<QuestCompleteInfo> CurrentQuestCompleteInfo;
  std::vector<engine::Handle<ItemIcon>> IconList;

  engine::Handle<engine::Object> Maze;
  engine::Handle<engine::ui::Text> MazeName, UseCardCount, PlayTime;
  engine::Handle<engine::ui::Image> MazeWin, MazeLose;
  engine::Handle<engine::Object> BossClear;
  engine::Handle<engine::ui::Image> BossImage;

  engine::Handle<engine::Object> PVP;  // with a child "Versus"
  engine::Handle<engine::ui::Image> MyDozoz, EnemyDozoz;
  engine::Handle<engine::ui::Image> EnemyWin, EnemyLose, MyWin, MyLose;
  engine::Handle<engine::ui::Text> EnemyNicName, EnemyGuildName, MyNicName, MyGuildName;
  engine::Handle<ItemIcon> TrophyIcon;
  engine::Handle<engine::ui::Image> EnemyGiveup, MyGiveup;

  engine::Handle<engine::Object> COOP;
  engine::Handle<engine::ui::Image> COOP_MyDozoz, COOP_PartnerDozoz;
  engine::Handle<engine::ui::Text> COOP_PartnerNicName, COOP_PartnerGuildName, COOP_MyNicName, COOP_MyGuildName;
  engine::Handle<engine::ui::Text> COOP_RoundText;
  engine::Handle<engine::ui::Image> COOP_Clear, COOP_LastRound;

  std::deque<QuestInfoData> CompleteQuestInfo;
  int32_t IconIndex = 0;
  int32_t PVE_Win_SoundID = 0;
  int32_t PVP_Win_SoundID = 0;
  int32_t COOP_Win_SoundID = 0;
  int32_t Lose_SoundID = 0;
  engine::Handle<engine::ui::Text> PVP_PerfectCountText, PVE_PerfectCountText, COOP_PerfectCountText;
  engine::Handle<TweenPosition> PVP_MyInfoImageTween, PVP_EnemyInfoImageTween;
  std::string PVP_WinEffectPrefabName;

  // Shown as a Normal popup, put under `parent` when one is given, and filled; null when the
  // template gave no popup.
  static BattleResultPopup* ShowBattleResultPopup(const BattlePVPResultInfo& info, engine::Object* parent);
  static BattleResultPopup* ShowBattleResultPopup(const BattleMazeResultInfo& info, engine::Object* parent);

  void SetPopup(const BattlePVPResultInfo& info);
  void SetPopup(const BattleMazeResultInfo& info);
  // Rewards of these item types are shown; any other type, or an item without a row, is not.
  static bool IsShowBattleZoneResult(int32_t itemId);
  // Shows the next queued quest, unless one is shown already.
  void ShowQuestCompleteInfo();
  void OnClick_Close() override;

  // The hours, minutes and seconds parts of a play time, each only when above 0.
  static std::string PlayTimeText(double seconds);

 protected:
  // Advances the quest queue.
  void FixedUpdate() override;

 private:
  void SetCommon(const BattleResultInfo& info);
  void SetRewards(const BattleResultInfo& info);
  void SetTrophy();
  // A template made `seconds` from now at the world position of `at`, scale one.
  void CreateEffectLater(const std::string& name, engine::Handle<engine::Object> at, float seconds);
  void CreateEffect(const std::string& name, engine::Object* at);
  void OnClickClose();
};

}  // namespace tavoril
