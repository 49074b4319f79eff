#pragma once
// The lobby hub on the lobby canvas: five pages reached by swiping or by the menu tabs, the top
// bar with its counters and red dots, the box slots, the battle button with the matching slide
// and its wait overlay, the mode panel and the buttons that open the feature screens. Its
// references come from the "UI/LobbyUI" template.
#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "engine/anim/tween.h"
#include "engine/core/handle.h"
#include "engine/core/routine.h"
#include "engine/ui/graphic.h"
#include "engine/ui/pointer.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/scroll_rect.h"
#include "engine/ui/selectable.h"
#include "protocol/messages.h"
#include "ui/screen/panel_holder.h"

namespace tavoril {

class BattleZoneCreatePopup;
class LobbyCardPackSlot;
class RedDot;
class TweenGroup;

enum class RedDotContentsType : int32_t { None = 0, All = 1, Quest = 2, Mail = 3, Hamburger = 4, Card = 5 };

class LobbyPanelHolder final : public PanelHolder,
                               public engine::ui::IDragHandler,
                               public engine::ui::IEndDragHandler,
                               public engine::ui::IBeginDragHandler {
 public:
  static constexpr int kPageCount = 5;
  // The slide of the matching panels, each way.
  static constexpr float kMatchingSlideSeconds = 0.35f;
  // A pointer movement beyond this at the end of a drag flicks to the next page.
  static constexpr float kFlickDelta = 14;

  // Pages.
  float scrollbar = 0;  // the strip's position, 0 to 1
  engine::Handle<engine::ui::ScrollRect> scrollRect;
  engine::Handle<engine::ui::Slider> tabSlider;
  std::vector<engine::Handle<engine::ui::RectTransform>> panels;
  std::vector<engine::Handle<engine::ui::Button>> rectList;
  std::vector<engine::Handle<engine::Object>> checkMark;
  std::vector<engine::Handle<TweenGroup>> tweenGroups;
  engine::Handle<engine::ui::Image> TouchBlock;
  engine::Handle<engine::Object> PVPBtn;
  engine::Handle<engine::Object> MazeBtn;
  engine::Handle<engine::Object> CharacterPos;

  // Mode panel.
  engine::Handle<engine::Object> ModeUI;
  engine::Handle<engine::ui::Button> MazeModeButton;
  engine::Handle<engine::ui::Text> Maze_InfoText;
  engine::Handle<engine::Object> Maze_Block;
  engine::Handle<engine::ui::Button> CoopModeButton;
  engine::Handle<engine::ui::Text> COOP_InfoText;
  engine::Handle<engine::Object> COOP_Block;

  // Matching.
  engine::Handle<engine::Object> LobbyEtcEffectObject;
  engine::Handle<engine::ui::RectTransform> MatchingEffectPanel_Top1;
  engine::Handle<engine::ui::RectTransform> MatchingEffectPanel_Top2;
  engine::Handle<engine::ui::RectTransform> MatchingEffectPanel_Bottom1;
  engine::Handle<engine::ui::RectTransform> MatchingEffectPanel_Bottom2;
  float MoveDistance_Top = 0;
  float MoveDistance_Bottom = 0;

  std::vector<engine::Handle<LobbyCardPackSlot>> LobbyCardPackSlotList;
  std::vector<engine::Handle<RedDot>> RedDotList;

  // Top bar.
  engine::Handle<engine::ui::Text> NickNameText;
  engine::Handle<engine::ui::Image> characterIcon;
  engine::Handle<engine::ui::Image> characterIconBG;
  engine::Handle<engine::ui::Text> cashText;
  engine::Handle<engine::ui::Text> goldText;
  engine::Handle<engine::ui::Text> trophyText;
  engine::Handle<engine::ui::Text> royalPassText;
  engine::Handle<engine::ui::Image> royalPassGauge;
  engine::Handle<engine::ui::Image> seasonPassIcon;
  engine::Handle<engine::Object> seasonPassGoldRecevieObj;
  engine::Handle<engine::Object> seasonPassRewardRecevieObj;
  engine::Handle<engine::Object> DozozPassCheck;
  engine::Handle<engine::Object> DozozPassNotice;
  engine::Handle<engine::ui::Text> levelText;
  engine::Handle<engine::ui::Image> levelFrame;
  engine::Handle<engine::ui::Image> levelGauge;
  engine::Handle<engine::ui::Text> expText;
  engine::Handle<engine::ui::Text> classText;
  engine::Handle<engine::ui::Image> classIcon;
  engine::Handle<engine::ui::Image> classGuage;
  engine::Handle<engine::ui::Image> questIcon;
  engine::Handle<engine::ui::Image> questGauge;
  engine::Handle<engine::Object> Gold_ParticleEnd;
  engine::Handle<engine::Object> Cash_ParticleEnd;
  engine::Handle<engine::Object> DozozLevel_ParticleEnd;
  engine::Handle<engine::Object> Trophy_ParticleEnd;
  engine::Handle<engine::Object> Stamp_ParticleEnd;

  // State.
  std::array<float, kPageCount> Pos{};
  float gap = 0.25f;
  float easing = 0.5f;
  float targetPos = 0;
  float curPos = 0;
  bool isDrag = false;
  int targetIndex = 0;
  int curIndex = 0;
  int selectIndex = 0;
  engine::Handle<engine::Object> MatchingWaitObject;
  engine::Handle<BattleZoneCreatePopup> MatchingPopup;
  bool IsMatchingEffectInitialize = false;
  bool IsEnableMatchingEffect = false;
  bool IsShowMatchingEffect = false;

  // The deck page's release resets when it is left (the emoticon tab's by a tab click); set by the
  // deck page.
  std::function<void()> resetDeckPageRelease;
  std::function<void()> resetDeckPageEmoticon;

  // Lobby loaded.
  void SetHolder() override;

  // Pages.
  void OnClick(int index);
  void OnToggle(int index);
  void SetLobbyMenuToggle(int MenuIndex);
  float SetPos();
  void OnBeginDrag(engine::ui::PointerEventData& data) override;
  void OnDrag(engine::ui::PointerEventData& data) override;
  void OnEndDrag(engine::ui::PointerEventData& data) override;

  // Battle entry and modes.
  void OnClickPVPBattle();
  void OnClickMode();
  void OnClickCloseMode();
  void RefreshMode();
  void OnClickMazeBattle();
  void OnClickCooperation();
  void OnClickFriendly();
  void OnClickQuest();
  void OnClickMail();
  void OnClickProfile();
  void OnClickClassProgress();
  void OnClickSeasonPass();
#ifdef TAVORIL_DEVELOPMENT
  void OnClickTestTutorial();
  void OnClickMazeTestEnter(int32_t mazeId);
  void OnClickShowFrameLog();
#endif
  void LoginTest() {}

  // Matching.
  void StartMatchingEffect(NetworkTavoril::BattleZoneType MatchingBattleZoneType);
  void StopMatchingEffect();
  void ShowMatchingWaitUI(NetworkTavoril::BattleZoneType type);
  void CloseMatchingWaitUI();
  void DestroyMatchingWaitObject();
  // The matching message popup; kept while it exists.
  void MatchingWatitingMSG(const std::string& title, const std::string& msg, const std::string& btnText1);
  void OnCloseMatchingPopup();

  // Top bar.
  void UpdateUserInfo();
  void SetPreferCard();
  void UpdateLobbyClassInfoUI();
  void SeasonPassUpdate();
  void RedDotUpdate(RedDotContentsType ContentsType);
  void GoldUpdateAction(int32_t addGold, int32_t nowGold, std::function<void()> endAction = {});
  void CashUpdateAction(int32_t addCash, int32_t nowCash, std::function<void()> endAction = {});
  void TrophyUpdateAction(int32_t addTrophy, int32_t nowTrophy, std::function<void()> endAction = {});
  void StampUpdateAction(int32_t addStamp, int32_t nowPass, std::function<void()> endAction = {});
  // The gains are already the player's: the level gauge counts up from the values before them.
  void DozozEXPUpdateAction(int32_t addExp, int32_t AddLevel, int32_t AddMasteryPoint,
                            std::function<void()> endAction = {});
  engine::Routine UpdateCountAction(float duration, int64_t startCount, int64_t addCount,
                                    engine::Handle<engine::ui::Text> text, bool goods,
                                    std::function<void()> endAction);
  engine::Routine UpdateExpAction(float duration, int32_t addEXP, int32_t addLevel,
                                  engine::Handle<engine::ui::Text> text,
                                  engine::Handle<engine::ui::Image> fillGauge,
                                  std::function<void()> endAction);

 protected:
  void Start() override;
  void Update() override;
  void OnDestroy() override;

 private:
  struct PageMove {
    float t = 0;
    float from = 0;
    float to = 0;
    float duration = 0;
  };
  struct MatchingPanel {
    engine::Handle<engine::ui::RectTransform> rect;
    engine::Vec2 origin;
  };

  engine::Routine LayoutRoutine();
  void StepPageMove();
  bool IsLobbyCanvasEnabled() const;
  void ContinueBattleEntry();
  void InitializeMatchingEffect();
  void CompleteMatchingSequences();
  // One panel's move on the sequence: from `startY` by `delta` over `seconds`.
  void PlayMatchingEffect(engine::anim::Sequence& sequence, MatchingPanel& panel, float startY, float delta,
                          float seconds);
  void OpenWithBoxCheck(std::function<void()> open);
  void SetScrollEnabled(bool enabled);

  std::optional<PageMove> move_;
  std::array<MatchingPanel, 4> matchingPanels_{};
  std::shared_ptr<engine::anim::Sequence> StartMatchingEffectSequence;
  std::shared_ptr<engine::anim::Sequence> StopMatchingEffectSequence;
  float lastDragDeltaX_ = 0;
};

}  // namespace tavoril
