#pragma once
// The battle screen as the battle drives it: the slot lists and anchors it reads, the banners it
// plays and asks about, the gauges, timers, markers and menus it refreshes. The screen itself
// implements it; it has no per-frame work of its own (the battle manager keeps it and calls it).
//
// Banners: a Play... (or Start...Round) shows one; its IsPlay... holds while it shows; the battle
// calls its Check... once per fixed step meanwhile, which hides it once its tweens and its close
// delay are over. A versus intro then sends the load-complete request.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "data/tbl.h"
#include "engine/anim/animator.h"
#include "engine/core/handle.h"
#include "engine/core/object.h"
#include "engine/core/routine.h"
#include "engine/ui/canvas.h"
#include "engine/ui/graphic.h"

namespace tavoril {

struct BattleResultInfo;
class Card;
class CardInfo;
class SkillChecker;
class Slot;

enum class RoundResultType : int32_t { None = 0, Perfect = 1, Victory = 2, Defeat = 3 };
enum class TimerGaugeType : int32_t { Normal = 0, Warning = 1 };

class BattleUI : public engine::Component {
 public:
  // Slots and markers.
  std::vector<engine::Handle<Slot>> UISlotList;            // the ten hand slots, SlotIndex 0 to 9
  std::vector<engine::Handle<Slot>> UIWorldSlotList;       // one board slot per cell, by cell index
  std::vector<engine::Handle<Slot>> UIProductionSlotList;  // drawn cards that did not fit
  engine::Handle<engine::Object> UIWorldSlotPanel;
  std::vector<engine::Handle<SkillChecker>> SkillCheckerList;  // one per board cell, in board order
  int32_t TotalWorldSlotCount = 0;
  int32_t MyWorldSlotCount = 0;  // cells on one player's side
  TBL::BATTLEMAPCOMMONDATA_TABLE::RowPtr BattleMapCommonDataTB;

  // Objects, texts and anchors.
  engine::Handle<engine::Object> EnemyDozoz, UserDozoz, TouchBlock;
  engine::Handle<engine::ui::Text> EnemyCardCountText, RoundText;
  engine::Handle<engine::Object> start, wait_, waitEnd, bonusWait;  // the card draw animation's anchors
  engine::Handle<engine::ui::Canvas> UICanvas;
  engine::Handle<engine::Object> UICanvaseSafeArea;  // parent of overlays: tutorial, result popup
  std::vector<std::string> CardEffectNameList;       // pooled effects; 0 to 5 serve the slots
  std::vector<engine::Handle<engine::Object>> EffectPosPivotList;  // one per board line

  bool IsShowTimer = false;
  bool UseEmoticon = false;
  bool m_bWantSkip = false;
  bool Auto = false;

  // The avatars' animators: "Create", "Delete" and the round and game result triggers.
  engine::Handle<engine::anim::Animator> myAni, enemyAni;

  // Banners.
  virtual bool IsPlayVersusEffect_PVP() const = 0;
  virtual bool IsPlayVersusEffect_PVE() const = 0;
  virtual bool IsPlayVersusEffect_COOP() const = 0;
  virtual bool IsPlayNormalRoundEffect() const = 0;
  virtual bool IsPlayBattleRoundEffect() const = 0;
  virtual bool IsPlayRoundFightEffect() const = 0;
  virtual bool IsPlayBattleRoundResultEffect() const = 0;
  virtual void CheckVersusEffect_PVP() = 0;
  virtual void CheckVersusEffect_PVE() = 0;
  virtual void CheckVersusEffect_COOP() = 0;
  virtual void CheckNormalRoundEffect() = 0;
  virtual void CheckBattleRoundEffect() = 0;
  virtual void CheckRoundFightEffect() = 0;
  virtual void CheckBattleRoundResultEffect() = 0;
  // Nothing while that intro already plays.
  virtual void PlayVersusEffect_PVP(const std::string& myName, const std::string& myGuildName, int32_t myClass,
                                    const std::string& enemyName, const std::string& enemyGuildName,
                                    int32_t enemyClass) = 0;
  virtual void PlayVersusEffect_COOP(const std::string& myName, const std::string& myGuildName, int32_t myClass,
                                     const std::string& partnerName, const std::string& partnerGuildName,
                                     int32_t partnerClass) = 0;
  virtual void PlayVersusEffect_PVE() = 0;
  virtual void StartNormalRound() = 0;
  virtual void StartBattleRound() = 0;
  virtual void PlayBurningTimeEffect() = 0;
  virtual void StopBurningTimeEffect() = 0;
  // Also lets go of a dragged card and clears the board previews.
  virtual void PlayRoundFightEffect() = 0;
  virtual void PlayBattleRoundResultEffect(RoundResultType result) = 0;
  // Runs until the battle-end banner has ended.
  virtual engine::Routine PlayBattleEndEffect() = 0;

  // Timers.
  virtual void ShowRoundLimitTimeCountDown() = 0;
  virtual void CloseRoundLimitTimeCountDown() = 0;
  // Two digits; redrawn only when the value changed.
  virtual void RefreshBattleTimeText(int32_t seconds) = 0;
  virtual void ShowTimer(bool show) = 0;
  virtual void RefreshTimer(float setupTime, float passedTime, float timeStep) = 0;
  virtual void SetSkipButtonInfo(bool wantSkip) = 0;
  virtual void RefreshTimerGaugeType(TimerGaugeType type) = 0;
  // Once the phase's draw animation is complete: flips the want-skip flag and sends it.
  virtual void SetToggleCardSetupTimerSkip() = 0;
  virtual void RefreshPlayTimeScale(bool reset) = 0;

  // Rounds.
  virtual void RefreshRoundTypeIcon(int32_t roundType) = 0;
  virtual void RefreshRoundType(int32_t round, int32_t maxRound) = 0;
  virtual void RefreshRoundReward_Gold(int32_t gold) = 0;
  virtual void GoldActon(int32_t gold) = 0;
  virtual void RefreshBattleSlotSize(int32_t mapId) = 0;

  // Gauges.
  virtual void InitializeMyEnergy(const std::string& nickname, int32_t level, int32_t energy, int32_t maxEnergy) = 0;
  virtual void InitializeEnemyEnergy(const std::string& nickname, int32_t level, int32_t energy,
                                     int32_t maxEnergy) = 0;
  // Nothing when the maximum is 0 or less.
  virtual void UpdateMyEnergy(int32_t change, int32_t maxEnergy) = 0;
  virtual void UpdateEnemyEnergy(int32_t change, int32_t maxEnergy) = 0;
  virtual void RefreshMySoulPoint(int32_t change, bool fromUser) = 0;
  virtual void RefreshEnemySoulPoint(int32_t change, bool fromUser) = 0;
  virtual void RefreshMySoulPointFixedValue(int32_t value) = 0;
  virtual void RefreshEnemySoulPointFixedValue(int32_t value) = 0;
  virtual void RefreshSoulChargeArrange() = 0;
  virtual void RefreshEnemySoulChargeArrange() = 0;
  virtual void RefreshBattleArrange() = 0;
  virtual void RefreshEnemyBattleArrange() = 0;

  // Cards.
  // The player's board slots that hold a card.
  virtual int32_t GetArrangement() const = 0;
  // A Character card while the player's occupied board slots and hand Character cards number
  // fewer than 2.
  virtual bool IsLastCharacterCard(const CardInfo& card) const = 0;
  // The next card face of the screen's pool of effect cards, in turn.
  virtual engine::Handle<Card> GetEffectCard() = 0;
  virtual void ClearUsedUtilCard() = 0;
  // A card id of 0 or less is ignored.
  virtual void AddUsedUtilCard(int32_t cardId) = 0;

  // Cell markers; cells in the server's numbering (mirrored for the North side).
  virtual void SetSkillChecker(const std::vector<int32_t>& cells, bool timed) = 0;
  virtual void SetSkillChecker(const std::vector<int32_t>& cells, float r, float g, float b, float a, bool timed) = 0;
  virtual void SetAttackRangeChecker(const std::vector<int32_t>& cells) = 0;
  virtual void RemoveSkillChecker() = 0;
  virtual void RemoveAttackRangeChecker() = 0;

  // Tooltip, automatic play, emoticons, menus.
  virtual void ShowCardInfoTooltip(int32_t cardId, int32_t grade, const std::vector<int32_t>& supportCardIds,
                                   float verticalPosition) = 0;
  virtual bool IsShowCardInfoTooltip() const = 0;
  virtual void CloseCardInfoTooltip() = 0;
  virtual void OnClickAutoButton() = 0;
  virtual void ResetAutoProcess() = 0;
  virtual void SetAutoButtonActive(bool on) = 0;
  virtual void PlayEmoticon(int32_t emoticonId, bool isMine) = 0;
  // Once per fixed step.
  virtual void ProcessEmoticonPlay() = 0;
  virtual void CloseDozozMenuUI() = 0;
  virtual void OnClickMySoulPointBubble() = 0;

  // Shows the battle's result popup under `parent`, filled from the record, which is the popup's
  // from then on; empty when there is no popup to show.
  virtual engine::Handle<engine::Object> ShowBattleResultPopup(std::shared_ptr<BattleResultInfo> info,
                                                               engine::Object* parent) = 0;
};

}  // namespace tavoril
