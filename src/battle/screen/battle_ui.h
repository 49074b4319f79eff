#pragma once
// The battle screen as the battle drives it: the slot lists and anchors it reads, the banners it
// plays and asks about, the gauges, timers, markers and menus it refreshes. It has no per-frame
// work of its own (the battle manager keeps it and calls it). The operations are virtual so that a
// test can stand a recording screen in its place.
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
#include "engine/anim/tween.h"
#include "engine/assets/pack.h"
#include "engine/core/handle.h"
#include "engine/core/object.h"
#include "engine/core/routine.h"
#include "engine/scene/camera.h"
#include "engine/ui/canvas.h"
#include "engine/ui/graphic.h"
#include "engine/ui/raw_image.h"
#include "engine/ui/selectable.h"

namespace tavoril {

struct BattleResultInfo;
class AttackRangeChecker;
class Card;
class CardInfo;
class EmoticonAni;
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
  std::vector<engine::Handle<tavoril::SkillChecker>> SkillCheckerList;  // one per board cell, in display order
  std::vector<engine::Handle<tavoril::AttackRangeChecker>> AttackRangeCheckerList;  // likewise
  engine::Handle<engine::Object> SkillCheckerPanel, AttackRangeCheckerPanel;  // the markers' grids
  std::string SkillChecker, AttackRangeChecker;  // templates of one marker
  int32_t TotalWorldSlotCount = 0;
  int32_t MyWorldSlotCount = 0;  // cells on one player's side
  TBL::BATTLEMAPCOMMONDATA_TABLE::RowPtr BattleMapCommonDataTB;
  // Effect cards the slots borrow in turn; none in the simulator's scene.
  std::string tempcard;  // template of one effect card
  std::vector<engine::Handle<Card>> CardEffectList;
  int32_t effectIndex = 0;
  std::vector<std::string> CardEffectPreLoadList;  // effect assets pooled at set-up

  // Found under the canvas by the set-up.
  engine::Handle<engine::ui::Image> roundBg;

  // The avatars: each camera draws into a render texture that its portraits show.
  engine::Handle<engine::Camera> UserDozozCam, EnemyDozozCam;
  engine::Handle<engine::ui::RawImage> StartUIUserDozoz, StartUIEnemyDozoz;
  engine::Handle<engine::ui::Image> DozozMenuBG;

  // Parent of every intro, banner, countdown and the tooltip.
  engine::Handle<engine::Object> BattleEtcEffectObject;
  engine::Handle<engine::Object> CardInfoTooltipObject;  // made on first use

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

  // Banners: the live instances (under BattleEtcEffectObject), what holds them back.
  engine::Handle<engine::Object> NormalRoundEffectObject, BattleRoundEffectObject, VersusEffectObject_PVE,
      VersusEffectObject_PVP, VersusEffectObject_COOP, RoundFightEffectObject;
  engine::Handle<engine::Object> RoundLimitCountDownObject, BattleRoundResultEffectObject, BattleEndEffectObject,
      BurningTimeEffectObject;

  virtual bool IsPlayVersusEffect_PVP() const;
  virtual bool IsPlayVersusEffect_PVE() const;
  virtual bool IsPlayVersusEffect_COOP() const;
  virtual bool IsPlayNormalRoundEffect() const;
  virtual bool IsPlayBattleRoundEffect() const;
  virtual bool IsPlayRoundFightEffect() const;
  virtual bool IsPlayBattleRoundResultEffect() const;
  virtual void CheckVersusEffect_PVP();
  virtual void CheckVersusEffect_PVE();
  virtual void CheckVersusEffect_COOP();
  virtual void CheckNormalRoundEffect();
  virtual void CheckBattleRoundEffect();
  virtual void CheckRoundFightEffect();
  virtual void CheckBattleRoundResultEffect();
  // Nothing while that intro already plays.
  virtual void PlayVersusEffect_PVP(const std::string& myName, const std::string& myGuildName,
                                    int32_t myClass, const std::string& enemyName,
                                    const std::string& enemyGuildName, int32_t enemyClass);
  virtual void PlayVersusEffect_COOP(const std::string& myName, const std::string& myGuildName,
                                     int32_t myClass, const std::string& partnerName,
                                     const std::string& partnerGuildName, int32_t partnerClass);
  virtual void PlayVersusEffect_PVE();
  virtual void StartNormalRound();
  virtual void StartBattleRound();
  virtual void PlayBurningTimeEffect();
  virtual void StopBurningTimeEffect();
  // Also lets go of a dragged card and clears the board previews.
  virtual void PlayRoundFightEffect();
  virtual void PlayBattleRoundResultEffect(RoundResultType result);
  // Runs until the battle-end banner has ended.
  virtual engine::Routine PlayBattleEndEffect();

  // Timers.
  engine::Handle<engine::Object> Timer, TimeNormalIcon, TimeWarningIcon, TimerEffectIcon;
  engine::Handle<engine::ui::Image> TimerGauge;
  engine::Handle<engine::ui::Text> TimeIconText, BattleTimeText;
  engine::Handle<engine::ui::Button> TimerSkipButton;
  int32_t PrevCountDownSecond = 0;
  TimerGaugeType CurrentTimerGaugeType = TimerGaugeType::Normal;
  int32_t PrevBattleTime = -1;
  // Battle speed: chosen, highest, and the button that cycles it.
  float m_fPlayTimeScale = 1;
  float m_fMaxPlayTimeScale = 1.5f;
  engine::Handle<engine::ui::Button> PlayTimeScaleButton;
  engine::Handle<engine::ui::Text> TimeScaleButtonText;
  engine::Handle<engine::ui::Image> TimeScaleButtonOn, TimeScaleButtonEffect;

  virtual void ShowRoundLimitTimeCountDown();
  virtual void CloseRoundLimitTimeCountDown();
  // Two digits; redrawn only when the value changed.
  virtual void RefreshBattleTimeText(int32_t seconds);
  virtual void ShowTimer(bool show);
  virtual void RefreshTimer(float setupTime, float passedTime, float timeStep);
  virtual void SetSkipButtonInfo(bool wantSkip);
  virtual void RefreshTimerGaugeType(TimerGaugeType type);
  // Once the phase's draw animation is complete: flips the want-skip flag and sends it.
  virtual void SetToggleCardSetupTimerSkip();
  virtual void RefreshPlayTimeScale(bool reset);

  // Rounds.
  engine::Handle<engine::ui::Image> RoundType, CurrentRoundTypeIcon, RoundReward, PVE_BossRoundInfo;
  std::vector<engine::Handle<engine::ui::Image>> NextRoundTypeImages;
  engine::Handle<engine::ui::Text> RoundReward_GoldText;
  int32_t PrevRoundReward_Gold = 0;

  void ShowRoundType(bool visible);
  void ShowRoundReward(bool visible);
  void ShowPVEBossRoundInfo(bool visible, int32_t bossRound);
  virtual void RefreshRoundTypeIcon(int32_t roundType);
  virtual void RefreshRoundType(int32_t round, int32_t maxRound);
  virtual void RefreshRoundReward_Gold(int32_t gold);
  virtual void GoldActon(int32_t gold);
  virtual void RefreshBattleSlotSize(int32_t mapId);

  // Gauges. The Prev values are what the gauge shows once its running animation has ended.
  engine::Handle<engine::ui::Text> MyEnergyText, EnemyNickNameText, EnemyLevelText, EnemyEnergyText;
  engine::Handle<engine::ui::Image> MyEnergyGauge, MyEnergyGauge_Effect, EnemyLevelIcon, EnemyEnergyGauge,
      EnemyEnergyGauge_Effect;
  int32_t PrevMyEnergyValue = 0, PrevEnemyEnergyValue = 0;
  bool IsInitializeMyUserInfo = false, IsInitializeEnemyUserInfo = false;
  engine::Handle<engine::ui::Image> MySoulPointGauge, EnemySoulPointGauge;
  engine::Handle<engine::ui::Text> MySoulPointInfoText, MySoulPointChangeEffectText, EnemySoulPointInfoText,
      EnemySoulPointChangeEffectText;
  int32_t PrevMySoulPointValue = 0, PrevEnemySoulPointValue = 0;
  engine::Handle<engine::ui::Image> CardCreateOn;
  engine::Handle<engine::ui::Button> SoulPointButton;
  engine::Handle<engine::ui::Image> SoulPointButtonOn;
  engine::Handle<engine::ui::Text> SoulPointButtonText;
  engine::Handle<engine::Object> EnemyInfoWindow;
  std::shared_ptr<engine::anim::Sequence> MySoulGaugeSequence, EnemySoulGaugeSequence;
  std::shared_ptr<engine::anim::Sequence> MyEnergyUpdateSequence, EnemyEnergyUpdateSequence;
  engine::RoutineHandle MyEnergyTextUpdateRoutine, EnemyEnergyTextUpdateRoutine;
  // Arrangement lamps (with the co-op locks) and soul-charge lamps, one group a side.
  engine::Handle<engine::Object> BattleArrangeObject, EnemyBattleArrangeObject, SoulChargeArrangeObject,
      EnemySoulChargeArrangeObject;
  std::vector<engine::Handle<engine::ui::Image>> MyBattleArrangeLocks, MyBattleArrangeOns, EnemyBattleArrangeLocks,
      EnemyBattleArrangeOns, MySoulChargeArrangeOns, EnemySoulChargeArrangeOns;
  // Restarted by animation events.
  engine::Handle<engine::Object> SoulPointHitEffect, PartnerSoulPointHitEffect, DozozDamageHitEffect_1,
      DozozDamageHitEffect_2, EnemyDozozDamageHitEffect_1, EnemyDozozDamageHitEffect_2, DozozSoulStoneHitEffect,
      EnemyDozozSoulStoneHitEffect;
  // The used utility cards' strip and its entry template, loaded on first use.
  engine::Handle<engine::Object> UsedUtilCardObject;
  std::shared_ptr<engine::assets::Asset> UsedUtilCardTemplate;

  void InitializeMyUserInfo(const std::string& nickname, int32_t level);
  void InitializeEnemyUserInfo(const std::string& nickname, int32_t level);
  void AddSoulPoint(int32_t addValue) { RefreshMySoulPoint(addValue, false); }
  int32_t GetEnemyArrangement() const;
  void SoulPointEffect();
  void PartnerSoulPointEffect();
  void EnemyHitEffect_1();
  void EnemyHitEffect_2();
  void DozozHitEffect_1();
  void DozozHitEffect_2();
  void PlayDozozSoulStoneHitEffect();
  void PlayEnemyDozozSoulStoneHitEffect();
  void PlaySound(int32_t soundId);

  virtual void InitializeMyEnergy(const std::string& nickname, int32_t level, int32_t energy,
                                  int32_t maxEnergy);
  virtual void InitializeEnemyEnergy(const std::string& nickname, int32_t level, int32_t energy,
                                     int32_t maxEnergy);
  // Nothing when the maximum is 0 or less.
  virtual void UpdateMyEnergy(int32_t change, int32_t maxEnergy);
  virtual void UpdateEnemyEnergy(int32_t change, int32_t maxEnergy);
  virtual void RefreshMySoulPoint(int32_t change, bool fromUser);
  virtual void RefreshEnemySoulPoint(int32_t change, bool fromUser);
  virtual void RefreshMySoulPointFixedValue(int32_t value);
  virtual void RefreshEnemySoulPointFixedValue(int32_t value);
  virtual void RefreshSoulChargeArrange();
  virtual void RefreshEnemySoulChargeArrange();
  virtual void RefreshBattleArrange();
  virtual void RefreshEnemyBattleArrange();

  // Cards.
  // The player's board slots that hold a card.
  virtual int32_t GetArrangement() const;
  // A Character card while the player's occupied board slots and hand Character cards number
  // fewer than 2.
  virtual bool IsLastCharacterCard(const CardInfo& card) const;
  // The next card face of the screen's pool of effect cards, in turn.
  virtual engine::Handle<Card> GetEffectCard();
  virtual void ClearUsedUtilCard();
  // A card id of 0 or less is ignored.
  virtual void AddUsedUtilCard(int32_t cardId);

  // Empties every cell and hand slot.
  virtual void ResetCard();
  virtual void ResetSlotPointerEffect();

  // Cell markers; cells in the server's numbering (mirrored for the North side).
  virtual void SetSkillChecker(const std::vector<int32_t>& cells, bool timed);
  virtual void SetSkillChecker(const std::vector<int32_t>& cells, float r, float g, float b, float a,
                               bool timed);
  virtual void SetAttackRangeChecker(const std::vector<int32_t>& cells);
  virtual void RemoveSkillChecker();
  virtual void RemoveAttackRangeChecker();

  // Buttons: give up, auto, speed, skip, card create, the avatar menu and the debug row.
  engine::Handle<engine::ui::Button> GiveupButton, AutoButton, ShadowBtn, FPSBtn, CameraRotBtn;
  engine::Handle<engine::ui::Image> AutoButtonImage, AutoButtonImage_ON, AutoEnableEffect;
  engine::Handle<engine::ui::Text> ShadowBtnText, FPSBtnText, CameraRotBtnText;
  engine::Handle<engine::Object> MyMenu;

  void OnClickExit();
  void ProcessBattleGiveup();
  void OnClickPlayTimeScaleButton();
  void OnClickTimerSkipButton();
  void RequestCardCreate();
  void OnClickMyPortrait();
  void OnClickMyMenu_CardCreateButton() { RequestCardCreate(); }
  void OnClickFPS() {}
  void SetFPS(int32_t /*fps*/) {}
  void OnClickShadow();
  void OnClickCameraPos();
  void DisplayCameraRotX();
  void OnClickConsole();
  // Opens the developer console; set by the developer tools, which only a development build has.
  static inline void (*openConsole)() = nullptr;
  bool IsAutoPlay() const { return Auto; }
  bool WantSkip() const { return m_bWantSkip; }
  float PlayTimeScale() const { return m_fPlayTimeScale; }

  // Tooltip, automatic play, emoticons, menus.
  virtual void ShowCardInfoTooltip(int32_t cardId, int32_t grade, const std::vector<int32_t>& supportCardIds,
                                   float verticalPosition);
  virtual bool IsShowCardInfoTooltip() const;
  virtual void CloseCardInfoTooltip();
  virtual void OnClickAutoButton();
  virtual void ResetAutoProcess();
  virtual void SetAutoButtonActive(bool on);
  virtual void PlayEmoticon(int32_t emoticonId, bool isMine);
  // Once per fixed step.
  virtual void ProcessEmoticonPlay();
  // The side's emoticon is shown and not yet finished.
  bool IsMyEmoticonPlay() const;
  bool IsUserEmoticonPlay() const;
  bool IsExistMyEmoticonPlayObject() const;
  // Where each side's emoticon shows, its bubble, and the one now shown.
  engine::Handle<engine::Object> MyEmoticonPositionObject, UserEmoticonPositionObject;
  engine::Handle<engine::ui::Image> MyEmoticonBG, UserEmoticonBG;
  engine::Handle<engine::Object> MyEmoticonPlayObject, UserEmoticonPlayObject;
  engine::Handle<EmoticonAni> MyEmoticonPlayAni, UserEmoticonPlayAni;
  virtual void CloseDozozMenuUI();
  virtual void OnClickMySoulPointBubble();

  // The emoticon menu beside the avatar's, closed at set-up.
  engine::Handle<engine::Object> EmoticonMenu;

  // Shows the battle's result popup under `parent`, filled from the record, which is the popup's
  // from then on; empty when there is no popup to show.
  virtual engine::Handle<engine::Object> ShowBattleResultPopup(std::shared_ptr<BattleResultInfo> info,
                                                               engine::Object* parent);

 protected:
  static constexpr int kExecutionOrder = -200;
  void Awake() override;
  // The set-up: registers with the battle manager, then the portraits, the hand and production
  // slots, the buttons found under the canvas and the parts that depend on the battle's zone.
  void Start() override;

 private:
  void SetUpPortraits();
  void CreateHandSlots(engine::Object& panel);
  void FindButtons(engine::ui::Canvas& canvas);
  void ArrangeZoneParts();
  void PreloadCardEffects();
  void ClearBoard();
  void CreateEffectCards();
  void CreateCells();
  void CreateMarkers();
  void LayOutGrids();
  // A marker index for each cell index of the server's numbering; none for a list the board
  // cannot hold.
  std::vector<int32_t> MarkerIndices(const std::vector<int32_t>& cells) const;
  // Banners whose tweens are done and whose close is waiting out its delay.
  std::vector<engine::Handle<engine::Object>> closingBanners_;
  void CheckBanner(engine::Handle<engine::Object>& banner, void (BattleUI::*close)());
  void CloseVersusEffect_PVP();
  void CloseVersusEffect_COOP();
  void CloseVersusEffect_PVE();
  void CloseRoundFightEffect();
  void CloseNormalRoundEffect();
  void CloseBattleRoundEffect();
};

}  // namespace tavoril
