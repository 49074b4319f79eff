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
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "battle/field/battle_field_host.h"
#include "battle/field/fight/battle_trap.h"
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
#include "protocol/received_message.h"

namespace NetworkTavoril {
struct BattleCardInfo;
struct S2C_Battle_Zone_Card_Swap;
struct S2C_Battle_Zone_Card_AddSupport;
struct S2C_Battle_Zone_Card_Combine;
struct S2C_Battle_Zone_Card_Delete;
struct S2C_Battle_Zone_Card_Create;
struct S2C_Battle_Zone_Card_Changed;
struct S2C_Battle_Zone_Placement_BattleTrap;
struct S2C_Battle_Zone_Create_BattleTrap;
struct S2C_Battle_Zone_Placement_UtilCard;
struct S2C_Battle_Zone_Update_SoulPoint;
struct S2C_Battle_Zone_Round_Result;
struct S2C_Battle_Zone_Battle_Result;
struct S2C_Battle_Zone_PVPBattle_Result;
struct S2C_Battle_Zone_Giveup;
struct S2C_Battle_Zone_RewardBattleRound;
struct S2C_Battle_Zone_Error_Notify;
}  // namespace NetworkTavoril

namespace tavoril {

class BattleCharacter;
class BattleUI;
class CameraShake;
class ManagedPrefab;
class Slot;
class SoulStoneObject;
enum class RoundResultType : int32_t;
enum class ShakeModeType : int32_t;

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
    std::function<void()> OnCardPosReset;       // the dragged cards back in place
    // The drag manager's clips played on the manager's audio source; none plays without one.
    std::function<std::shared_ptr<engine::anim::AudioClip>()> CardSound, CardCombineSound;
    // A hand slot that an answer filled takes the place in the hand grid that the drag kept open
    // for it, if one was kept; the drag then forgets it.
    std::function<void(Slot& slot)> ReturnHandSlot;
    std::function<void()> TrashCanSoulEffect;
    // A used utility's effect flies to the player's soul stone when it has a mover and the stone
    // stands: false otherwise. On arrival it calls `arrived` and the stone shows its hit effect.
    std::function<bool(ManagedPrefab& effect, std::function<void()> arrived)> FlyToSoulStone;
    std::function<void()> ReleaseDragCard;
    // The cards a request without an answer keeps out of sight shown again (a state change).
    std::function<void()> ShowUnansweredCards;
    std::function<void(BattleCharacter&, const TBL::BUFFDATA& buff)> TakeBuff;
    // The buffs of a placed character's support cards.
    std::function<void(BattleCharacter&)> SetApplySupportCard;
    std::function<void(NetworkTavoril::BattleResultType)> PlayBattelRoundResultEffect;
    // The card faces of the card phase: a slot redrawn from its card, a board slot showing a
    // created monster's card (face hidden), a revealed monster card's effect.
    std::function<void(Slot& slot, bool production)> RefreshCard;
    std::function<void(Slot& slot)> ShowMonsterCard;
    std::function<void(Slot& slot, bool bossMonster)> PlayMonsterSlotEffect;
    // The soul stones: the enemy stone's platform character hidden for the boss, the own stone's
    // charges shown after a re-entry.
    std::function<void()> HideEnemyPlatformCharacter;
    std::function<void(int32_t charges)> UpdateMySoulStoneCharge;
    // The slot animations joined into the draw's sequence: a hand slot holding still, and a drawn
    // card's create (or, when it did not fit, lost) animation towards its screen point.
    std::function<std::shared_ptr<engine::anim::Tween>(Slot& slot)> StaySlotAnimation;
    std::function<std::shared_ptr<engine::anim::Tween>(Slot& slot, engine::Vec2 point, bool bonus, bool lost)>
        DrawSlotAnimation;
    // Draws a pooled effect's particles to `target` and calls `landed` once they are there; false
    // when the effect carries no particle movement.
    std::function<bool(ManagedPrefab& effect, engine::Object& target, std::function<void()> landed)>
        AttractSoulAttack;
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

  // The card phase's answers: the server's slot contents are written whatever the result; only
  // the effects, sounds and counters wait for a success.
  void RecvCardSwap(const NetworkTavoril::S2C_Battle_Zone_Card_Swap& m);
  void RecvCardAddSupport(const NetworkTavoril::S2C_Battle_Zone_Card_AddSupport& m);
  void RecvCardCombine(const NetworkTavoril::S2C_Battle_Zone_Card_Combine& m);
  void RecvCardDelete(const NetworkTavoril::S2C_Battle_Zone_Card_Delete& m);
  void RefreshCardDeckSlotInfo(Slot* slot, const NetworkTavoril::BattleCardInfo* battleCardInfo);
  void RefreshCardSlotInfo(Slot* slot, const NetworkTavoril::BattleCardInfo* battleCardInfo);
  // A card handed out during the phase, into an empty hand slot with its animation.
  void CreateCard(int32_t slotIndex, int32_t cardId, int32_t cardGrade, int32_t cardLevel);
  void OnRecvCardCreateResult(const NetworkTavoril::S2C_Battle_Zone_Card_Create& m);
  // The co-op partner's board.
  void OnRecvBattleZoneCardChanged(const NetworkTavoril::S2C_Battle_Zone_Card_Changed& m);
  // One record per trap id.
  void AddBattleTrap(int32_t trapId, int32_t tableId, int32_t grade, int32_t level, int32_t cell,
                     NetworkTavoril::BattleTeamType team, NetworkTavoril::BattleLocationType userSide);
  void CreateTrap(BattleTrap& trap, NetworkTavoril::BattleLocationType userSide);
  void BattleTrapChangeState(int32_t trapId, NetworkTavoril::BattleTrapStateType state) override;
  void DeleteAllBattleTrap();
  void RecvBattleZonePlacementBattleTrap(const NetworkTavoril::S2C_Battle_Zone_Placement_BattleTrap& m);
  void RecvBattleZoneCreateBattleTrap(const NetworkTavoril::S2C_Battle_Zone_Create_BattleTrap& m);
  void RecvBattleZonePlacementUtilResult(const NetworkTavoril::S2C_Battle_Zone_Placement_UtilCard& m);
  // Whether one more character may go on the board.
  bool CheckArrangement() const;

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
  BattleCharacter* GetCharacter(int32_t charId) const override { return FindCharacter(charId); }
  void RecvEnterCharacter(const NetworkTavoril::S2C_Battle_Zone_Enter_Character& message);
  void RecvCreateCharacter(const NetworkTavoril::S2C_Battle_Zone_Create_Character& message);
  // Reveals the created monsters' cards one by one.
  engine::Routine MonsterCardCreateEffect(std::vector<int32_t> slotIndexes);
  void ApplyUserMasterySkillToCharacterStat(BattleCharacter* character);
  // The character's own summon effect, else its table's, at its position; none without either.
  void PlaySummonEffect(BattleCharacter& character);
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
  // The scene's GameManager keeps the parent of the overhead bars; a test may set its own.
  engine::Object* HUDRoot() const override;
  int32_t GetCurrentRoundSoulPointPerPawn() const override;
  void AddTeamDeathCount(bool enemySide) override { enemySide ? AddBlueTeamDeathCount() : AddRedTeamDeathCount(); }
  AttackCheckType CheckAttackEnable(const BattleCharacter& attacker, const BattleCharacter& target) const override;
  BattleCharacter* FindNearEnemyCharacter(const BattleCharacter* character) const override;
  int32_t GetLiveEnemyCharacterCount(const BattleCharacter* character) const override;
  engine::RandomStream& BattleRandom() override { return m_BattleRandom; }
  void PrintHUDText(const std::string& text, HUDTextStyle style, engine::Vec3 worldPoint) override;
  int32_t TeamDeathCount(bool enemySide) const override { return enemySide ? m_iBlueTeamDeathCount : m_iRedTeamDeathCount; }
  int32_t TeamGenderCount(bool redTeam, bool women) const override {
    return redTeam ? (women ? RedTeamWomanCharacterCount : RedTeamManCharacterCount)
                   : (women ? BlueTeamWomanCharacterCount : BlueTeamManCharacterCount);
  }
  std::optional<std::vector<int32_t>> OwnMasterySkills() const override;
  SoulStoneObject* SoulStone(bool mine) const override;
  std::string SoulPointFlightEffect() const override { return SoulPointEffectName; }
  std::string SoulPointLandingEffect() const override { return SoulPointHitEffectName; }
  int32_t BattleRound() const override { return m_iBattleRound; }
  bool IsBattleRoundNow() const override { return IsCurrentBattleRound(); }
  bool CoopBatchCountBelowMax() const override { return CoopModeCharacterBatchCount < MaxArrangement; }
  void RaiseCoopBatchCount() override { IncreaseCoopModeCharacterBatchCount(); }
  void CountRoundGold(int32_t gold) override;
  void RunAfter(float seconds, std::function<void()> action) override;
  void SetSoulStone(SoulStoneObject& stone, bool enemy) override;
  BattleCharacter* CreateSceneryCharacter(int32_t cardId, int32_t grade, int32_t level) override;
  std::optional<int32_t> AnotherBattleUserUAID() override;
  std::vector<BattleCharacter*> GetBattleCharacterList() const override;
  void SetSkillChecker(const std::vector<int32_t>& cells, bool timed) override;

  // Fields, per battle.
  std::vector<BattleUserInfo> m_BattleUserInfo;
  BattleGameState m_eCurrentBattleState = NetworkTavoril::BattleGameState_None;
  bool RecvBattleEndCommand = false;
  std::vector<engine::Handle<BattleCharacter>> m_listCharacterInfo;
  std::deque<std::unique_ptr<BattleStateCommandInfo>> m_ConQueueBattleStateCommandPacket;
  BattleCommandQueue m_ConQueueBattleCommandPacket;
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
  std::vector<BattleTrap> m_BattleTrapInfoList;
  int32_t WaitTime = 15;
  engine::Handle<engine::Object> hudRoot;

  // Soul points, charges and gifts.
  engine::Handle<SoulStoneObject> MySoulStoneObject, EnemySoulStoneObject;
  void AddBattleUserSoulPoint(int32_t uaid, int32_t added, bool fromUser) override;
  void RecvBattleZoneUpdateSoulPoint(const NetworkTavoril::S2C_Battle_Zone_Update_SoulPoint& message);
  void UpdateSoulPoint(BattleUserInfo& user, int32_t finalSoulPoint, int32_t finalCharged, int32_t giverUAID);
  // Asked before the soul charge request; a refusal shows why in a ticker.
  bool IsEnableSoulCharge();
  bool IsEnableSoulGive();

  // Round results: the server's, with their sequence, and the client-run round's decision.
  void RecvBattleZoneRoundResult(const NetworkTavoril::S2C_Battle_Zone_Round_Result& message);
  engine::Routine ResultEffect(NetworkTavoril::BattleResultType result, bool battleRound, int32_t myDamage,
                               int32_t myCharges, int32_t enemyDamage, int32_t enemyCharges, bool soulReset);
  engine::Routine ResultDozozAttackEffect(NetworkTavoril::BattleResultType result, bool battleRound, int32_t myDamage,
                                          int32_t myCharges, int32_t enemyDamage, int32_t enemyCharges);
  void ResultAni(NetworkTavoril::BattleResultType result, bool battleRound, bool soulReset, int32_t myCharges,
                 int32_t enemyCharges);
  void RefreshBattleUserSoulPointUI(bool soulReset);
  NetworkTavoril::BattleResultType CheckBattleRoundResult() const;
  // (red, blue): live characters that are not enemies, and live enemies.
  std::pair<int32_t, int32_t> GetLiveCharacterCount() const;
  int32_t GetMyLiveCharacterCount() const;
  RoundResultType PlayBattelRoundResultEffect(NetworkTavoril::BattleResultType result);
  void PlayPerfectWinEffect();

  // The end of the battle: the maze and co-op result, and the player-against-player one.
  void RecvBattleZoneBattleResult(MessageView<NetworkTavoril::S2C_Battle_Zone_Battle_Result> message);
  void RecvBattleZonePVPBattleResult(MessageView<NetworkTavoril::S2C_Battle_Zone_PVPBattle_Result> message);
  engine::Routine ProcessPVEBattleZoneResult(MessageView<NetworkTavoril::S2C_Battle_Zone_Battle_Result> message);
  engine::Routine ProcessPVPBattleZoneResult(MessageView<NetworkTavoril::S2C_Battle_Zone_PVPBattle_Result> message);
  engine::Handle<engine::Object> resultPopup;  // the player-against-player result popup once shown
  bool BattleResultTaken = false;  // a battle has one result: a repeated one is ignored

  void RecvBattleZoneGiveup(const NetworkTavoril::S2C_Battle_Zone_Giveup& message);
  void RecvBattleZoneRoundReward(const NetworkTavoril::S2C_Battle_Zone_RewardBattleRound& message);
  void RecvBattleZoneErrorNotify(const NetworkTavoril::S2C_Battle_Zone_Error_Notify&) {}

  engine::Handle<CameraShake> CameraShaker;
  void PlayCameraShake(ShakeModeType mode);

  // The client-run round: one fixed step of it in Play, the traps' steps, and the teleports and
  // jumps handled once at the round's start.
  void ProcessPVEBattleAI();
  // That step up to the round's result: the traps, the hold after them, the teleports and jumps,
  // every character's AI. None while there is no round to step (or it is held after the traps).
  std::optional<NetworkTavoril::BattleResultType> StepLocalRound();
  void ProcessBattleTrap(float timeStep);
  void ProcessBattleCharacterTeleport();
  void ProcessBattleCharacterJump();
  // The cell a teleport or jump lands on, forward towards the other side; -1 when none is free.
  int32_t GetBattleCharacterTeleportCellIndex(const BattleCharacter* character) const;
  void AddRedTeamDeathCount() { ++m_iRedTeamDeathCount; }
  void AddBlueTeamDeathCount() { ++m_iBlueTeamDeathCount; }
  // The seed the fight's random stream takes at set-up; unset, one is drawn from the
  // process-wide source.
  std::optional<uint64_t> BattleRandomSeed;
  engine::RandomStream m_BattleRandom;

 protected:
  // The path finder asks this battle about the characters on its cells: a walker's can be passed.
  void ConnectGridOccupants();
  void Awake() override;
  // The battle's set-up, once the battle scene has loaded; then what was held for it.
  void Start() override;
  void OnDestroy() override;
  void FixedUpdate() override;

 private:
  void SetUp();
  // False, and logged, when this battle's result has already come.
  bool TakeBattleResult();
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
  void FinishRoundCommands();
  void ResetRoundOnce();
  void StepPlay(float step);
  void StepWait(float step);
  void SetLineGlow(bool visible);
  void PlayDrawAnimation(const RandomBattleCard& cards);
  void DrawCardEffectDone();
  // The slot a (slot type, index) pair of an answer names, or null.
  Slot* AnswerSlot(NetworkTavoril::CardSlotType type, int32_t index) const;
  void RefreshArrangeLamps();
  void PlayOnAudio(const std::function<std::shared_ptr<engine::anim::AudioClip>()>& clip);
  void ApplyBattleCommand(const BattleCommandInfo& command, BattleCharacter* character, float delay);
  // One entry of the enter or create message on the field; none when it was not created.
  BattleCharacter* PlaceCharacter(const NetworkTavoril::CharacterInfo& entry, int32_t cell, bool monsterIsEnemy);
  void ShowExistingCharacters(bool summon);
  void TakeTableBuffs(BattleCharacter& character, std::span<const int32_t> buffs);
  Slot* WorldSlot(int32_t index) const;
  // The steps of a round result's soul attacks.
  void ShowVictoryOverLoser(const std::vector<engine::Handle<BattleCharacter>>& live, int32_t loss, int32_t maxEnergy);
  engine::Routine FlySoulAttacks(std::vector<engine::Handle<BattleCharacter>> live, int32_t part, bool lost,
                                 int32_t maxEnergy);
  // True when an effect went out (the next one waits a little); without one the share lands at once.
  bool LaunchSoulAttack(BattleCharacter* from, SoulStoneObject* target, int32_t share,
                        const std::function<void(int32_t)>& land);
  engine::Routine StrikeWithWinnersStone(bool lost, int32_t part, int32_t maxEnergy);
  uint64_t playStarts_ = 0;  // bumped by every state change: a pending round start goes stale
  static void Call(const std::function<void()>& f) {
    if (f) f();
  }
};

}  // namespace tavoril
