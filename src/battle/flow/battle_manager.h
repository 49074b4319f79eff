#pragma once
// The battle scene's manager: it takes the server's (or the tutorial's) state changes one per
// fixed step, runs the card-setup timer in Wait, the round clock and the replay (or the client-run
// round) in Play, and releases the round once in RoundEnd. It also carries the battle's shared
// state that the field and the board read by name.
#include <cstdint>
#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <span>
#include <string>
#include <vector>

#include "battle/field/battle_field_host.h"
#include "battle/flow/battle_command_info.h"
#include "battle/flow/battle_state_command_info.h"
#include "battle/flow/battle_user_info.h"
#include "data/tbl.h"
#include "engine/anim/audio_source.h"
#include "engine/anim/tween.h"
#include "engine/core/handle.h"
#include "engine/core/object.h"
#include "engine/core/routine.h"
#include "protocol/enums_generated.h"
#include "protocol/messages.h"

namespace tavoril {

class BattleCharacter;
class BattleUI;
class Slot;

enum class BattleRoundType : int32_t { Normal = 0, Hard = 1, Boss = 2 };

class BattleManager : public engine::Component, public IBattleFieldHost {
 public:
  using BattleGameState = NetworkTavoril::BattleGameState;

  // The live manager of the loaded scenes, else a new one on an object "BattleManager" of the
  // active scene; it goes with its scene.
  static BattleManager* Instance();
  static bool Exists();

  // What later parts of the battle fill in (the client-run rounds, the traps, the drag manager,
  // buffs, the card faces and slot writes, the soul stones); unset ones do nothing.
  struct Hooks {
    std::function<void()> ProcessPVEBattle;     // one step of the client-run round
    std::function<void()> ResetBattleTraps;     // reset every trap; the list is cleared here
    std::function<void()> OnCardPosReset;       // the dragged cards back in place
    std::function<void()> ReleaseDragCard;
    std::function<void(BattleCharacter&, const TBL::BUFFDATA& buff)> TakeBuff;
    // The buffs of a placed character's support cards.
    std::function<void(BattleCharacter&)> SetApplySupportCard;
    // The replayed buff command, with the command's delay; the buff rules take it.
    std::function<void(BattleCharacter&, const BattleCommandInfo&, float delay)> ApplyCombatCommand;
    std::function<void(NetworkTavoril::BattleResultType)> PlayBattelRoundResultEffect;
    std::function<void(int32_t trapId, NetworkTavoril::BattleTrapStateType)> BattleTrapChangeState;
    // The card faces and the slot writes of the card phase: a slot redrawn from its card, a board
    // slot showing a created monster's card (face hidden), a revealed monster card's effect, and
    // the re-entry's writes of a hand slot (put back under the hand grid) and of a board slot.
    std::function<void(Slot& slot, bool production)> RefreshCard;
    std::function<void(Slot& slot)> ShowMonsterCard;
    std::function<void(Slot& slot, bool bossMonster)> PlayMonsterSlotEffect;
    std::function<void(Slot& slot, const NetworkTavoril::BattleCardInfo& card)> RefreshCardDeckSlotInfo;
    std::function<void(Slot& slot, const NetworkTavoril::BattleCardInfo& card)> RefreshCardSlotInfo;
    // The soul stones: the enemy stone's platform character hidden for the boss, the own stone's
    // charges shown after a re-entry.
    std::function<void()> HideEnemyPlatformCharacter;
    std::function<void(int32_t charges)> UpdateMySoulStoneCharge;
    // The slot animations joined into the draw's sequence: a hand slot holding still, and a drawn
    // card's create (or, when it did not fit, lost) animation towards its screen point.
    std::function<std::shared_ptr<engine::anim::Tween>(Slot& slot)> StaySlotAnimation;
    std::function<std::shared_ptr<engine::anim::Tween>(Slot& slot, engine::Vec2 point, bool bonus, bool lost)>
        DrawSlotAnimation;
  };
  Hooks hooks;

  // State changes and battle commands.
  void AddBattleStateCommandInfo(std::unique_ptr<BattleStateCommandInfo> info);
  void AddBattleCommandPacket(BattleCommand kind, float playTime, std::optional<ReceivedMessage> message);
  void ProcessBattleStateCommand();
  // The replay of the queued battle commands, once per fixed step in Play.
  void ProcessBattleCommandPacket();
  // The first character of the field with that id, alive or not.
  BattleCharacter* FindCharacter(int32_t charId) const;

  int32_t GetCurrnetRound() const { return m_iBattleRound; }
  bool IsLastRound() const { return m_iBattleRound >= m_iMaxBattleRound; }
  bool IsCurrentBattleRound() const;
  void IncreaseCoopModeCharacterBatchCount();
  void SetApplyBurningBuff();

  // A character's death, as the server's command or the local combat rules report it; the
  // simulator overrides it.
  void CharacterDie(int32_t charId, int32_t positionIndex, bool suicideBombing, int32_t soulPoint,
                    int32_t uaid) override;

  // Participants; each look-up gives the first match in list order.
  BattleUserInfo* GetBattleUserInfo(int32_t uaid);
  BattleUserInfo* GetMyBattleUserInfo();
  // The first other participant; none in a maze.
  BattleUserInfo* GetAnotherBattleUserInfo();
  int32_t GetMyEmoticonCount();
  // 0 outside the list.
  int32_t GetMyEmoticonID(int32_t index);
  void InitializeMyBattleUserInfo();
  void InitializeEnemyBattleUserInfo();
  void SetBattleZoneCharacterGenderInfo(const NetworkTavoril::S2C_Battle_Zone_Character_GenderInfo& message);
  void SetBattleZoneCharacterGenderInfo(int32_t redMen, int32_t redWomen, int32_t blueMen, int32_t blueWomen);

  // Characters. A new character from the tables, hidden when a monster and not yet placed; none
  // when a row, its template or its pool is missing or the id is taken.
  BattleCharacter* CreateCharacter(int32_t charId, int32_t cardId, int32_t grade, int32_t level);
  BattleCharacter* GetCharacter(int32_t charId) const { return FindCharacter(charId); }
  void RecvEnterCharacter(const NetworkTavoril::S2C_Battle_Zone_Enter_Character& message);
  void RecvCreateCharacter(const NetworkTavoril::S2C_Battle_Zone_Create_Character& message);
  // Reveals the created monsters' cards one by one.
  engine::Routine MonsterCardCreateEffect(std::vector<int32_t> slotIndexes);
  void ApplyUserMasterySkillToCharacterStat(BattleCharacter* character);
  void ReleaseAllCharacter();
  // The re-entry's restore of the slots, the soul points and the state.
  void RecvRoundInfo(const NetworkTavoril::S2C_Battle_Zone_Round_Info& message);
  void RecvBattleZoneUserEnter(const NetworkTavoril::S2C_Battle_Zone_User_Enter& message);
  void RecvBattleZoneUserExit(const NetworkTavoril::S2C_Battle_Zone_User_Exit& message);
  void RecvBattleZoneLoadComplete(const NetworkTavoril::S2C_Battle_Zone_Load_Complete& message);
  // Seconds between two monster cards shown.
  static constexpr float kMonsterRevealInterval = 0.3f;

  bool Shadow() const { return shadow; }
  void SetShadow(bool on);

  // IBattleFieldHost.
  bool IsEnablePVEAIProcess() const override { return m_bEnablePVEAIProcess; }
  engine::Object* HUDRoot() const override { return hudRoot.get(); }
  int32_t GetCurrentRoundSoulPointPerPawn() const override;
  void AddTeamDeathCount(bool enemySide) override { ++(enemySide ? m_iBlueTeamDeathCount : m_iRedTeamDeathCount); }
  bool CheckAttackEnable(const BattleCharacter& attacker, const BattleCharacter& target) const override;

  // Fields, per battle.
  std::vector<BattleUserInfo> m_BattleUserInfo;
  BattleGameState m_eCurrentBattleState = NetworkTavoril::BattleGameState_None;
  bool RecvBattleEndCommand = false;
  std::vector<engine::Handle<BattleCharacter>> m_listCharacterInfo;
  std::deque<std::unique_ptr<BattleStateCommandInfo>> m_ConQueueBattleStateCommandPacket;
  std::deque<BattleCommandInfo> m_ConQueueBattleCommandPacket;
  std::map<int32_t, std::string> m_SupportEffectName;
  std::map<int32_t, std::string> m_UtilEffectName;
  int32_t CardSetupTime = 0;
  float PassedCardSetupTime = 0;
  int32_t MaxArrangement = 0;
  std::shared_ptr<engine::anim::AudioClip> StartSound;
  engine::Handle<engine::anim::AudioSource> audio;
  int32_t m_iBattleRound = 0;
  int32_t m_iMaxBattleRound = 0;
  BattleRoundType m_eCurrentRoundType = BattleRoundType::Normal;
  int32_t SPGaugePoint = 0;
  bool m_bRecvRandomCardDeck = false;
  bool m_bDrawCardEffectComplete = false;
  engine::Handle<BattleUI> battleUI;
  float fBattlePlayTime = 0;
  bool m_bResetBattleRound = false;
  bool shadow = true;
  float BattleRoundLimitTime = 0;
  bool ShowRoundLimitTimeCountdown = false;
  bool m_bEnablePVEAIProcessRoundEnd = true;
  bool m_bEnablePVEAIProcess = false;
  int32_t m_iRedTeamDeathCount = 0;
  bool m_bCompletePostBattleProcess = false;
  int32_t m_iBlueTeamDeathCount = 0;
  int32_t RedTeamManCharacterCount = 0, RedTeamWomanCharacterCount = 0;
  int32_t BlueTeamManCharacterCount = 0, BlueTeamWomanCharacterCount = 0;
  std::string SoulPointEffectName, SoulPointHitEffectName, SoulAttackEffectName, SoulAttackHitEffectName,
      BattleRoundSoulAttackEffectName, CardReloadEffectName;
  TBL::BATTLEROUNDRESULTDATA_TABLE::RowPtr CurrentBattleRoundResultDataTB;
  bool CompleteAutoProcess = false;
  bool m_bPrevProcessBattleTrap = false;
  float m_fPrevProcessBattleTrapDelayTime = 0;
  float cardCreateMoveCenterTime = 0.085f;
  float cardCreateCenterWaitTime = 0.85f;
  float cardLostCenterWaitTime = 0.4f;
  float cardCreateMoveDeckTime = 0.085f;
  bool IsEnterBurningTimeState = false;
  int32_t EnterBurningTime = 0;
  int32_t CoopModeCharacterBatchCount = 0;
  int32_t CardCreateCount = 0, CardDestroyCount = 0, SoulChargeCount = 0, SoulGiveCount = 0;
  bool UsedAutoBattle = false;
  std::vector<engine::Handle<Slot>> array;
  int32_t WaitTime = 15;
  engine::Handle<engine::Object> hudRoot;

 protected:
  void Awake() override;
  // The battle's set-up, once the battle scene has loaded.
  void Start() override;
  void OnDestroy() override;
  void FixedUpdate() override;

 private:
  void InitRoundLimits(NetworkTavoril::BattleZoneType zone);
  void ShowAvatarsOrTouchBlock(bool reEnter);
  void InitData();
  void InitMap();
  void InitTutorial();
  engine::Routine VersusAction();
  void ApplyWait(const BattleStateCommandInfo& info, bool fresh);
  void ApplyPlay(const BattleStateCommandInfo& info, bool fresh);
  void TakeRound(int32_t round);
  void DecideRoundType();
  // True when a banner took this step.
  bool AdvanceBanners();
  void ResetRoundOnce();
  void StepPlay(float step);
  void StepWait(float step);
  void SetLineGlow(bool visible);
  void PlayDrawAnimation(const RandomBattleCard& cards);
  void DrawCardEffectDone();
  void ApplyBattleCommand(const BattleCommandInfo& command, BattleCharacter* character, float delay);
  // One entry of the enter or create message on the field; none when it was not created.
  BattleCharacter* PlaceCharacter(const NetworkTavoril::CharacterInfo& entry, int32_t cell, bool monsterIsEnemy);
  void ShowExistingCharacters(bool summon);
  void PlaySummonEffect(BattleCharacter& character);
  void TakeTableBuffs(BattleCharacter& character, std::span<const int32_t> buffs);
  Slot* WorldSlot(int32_t index) const;
  uint64_t playStarts_ = 0;  // bumped by every state change: a pending round start goes stale
  static void Call(const std::function<void()>& f) {
    if (f) f();
  }
};

}  // namespace tavoril
