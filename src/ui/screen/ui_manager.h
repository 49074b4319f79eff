#pragma once
// The one screen manager: the overlay canvas (fade and dissolve covers, server notice, the anchors
// of tickers, system popups and the loading screen), the loading and download screens, the
// current screen canvas, screen transitions and the back key. It survives scene changes.
#include <array>
#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "app/csingleton_mono.h"
#include "app/patch/patch_header.h"
#include "app/system_def.h"
#include "engine/core/handle.h"
#include "engine/core/routine.h"
#include "engine/ui/canvas.h"
#include "engine/ui/dissolve_effect.h"
#include "engine/ui/graphic.h"
#include "engine/ui/rect_transform.h"
#include "ui/screen/panel_holder.h"
#include "ui/screen/ui_overlay.h"

namespace tavoril {

class CardLevelUpUI;
class DownloadUI;
class NewCardInfoPopup;
class RewardUI;
struct UserItemInfo;

// The card-pack opening screen as the screen manager fills it; the lobby implements it.
class CardPackOpenScreen : public engine::Component {
 public:
  virtual void SetPopup(int32_t cardPackID, const std::vector<UserItemInfo>& list) = 0;
};

enum class CurrentUIType : int32_t { None = 0, Login = 1, Lobby = 2, Battle = 3 };
enum class PlayGameType : int32_t { None = 0, PVP = 1, MAZE = 2 };

// The overlay's fields (UnderCanvas, TopBlack, the anchors, ...) are the manager's own.
class UIManager final : public CSingletonMono<UIManager>, public UIOverlay {
 public:
  static constexpr std::string_view kTitle = "UIManager";

  // The lobby screens that the back key closes, in the order it tries them.
  enum class BackKeyScreen { ModeUI, Maze, Reward, ClassProgress, SeasonPass, Cooperation };
  static constexpr size_t kBackKeyScreenCount = 6;

  // Start-up, in this order.
  void InitManager();
  void LoadingUI_Init();
  void DownloadUI_Init();
  void CheckCanvas();

  void Clear() override;

  void SetServerMSG(const std::string& msg);
  void SetPopup();
  void ClosePopup();
  bool IsGuageActive() const;
  void ClearLog() {}

  // Transitions of the scene changer and the login scene, run on the caller's host.
  engine::Routine SceneLoadingUI();
  engine::Routine SceneLoadingUIFadeOut();
  engine::Routine SceneLoadingUIBattleIn();
  engine::Routine CompleteDownload();

  // Loading gauge.
  bool SetPrepareProgressStep(float target);
  void SetLoadingProgress(float t);
  float GetProgress() const;
  void ProgressValueDisplay(float value);

  // Offers the download of a patch result; runs the action at once when there is nothing to
  // download.
  void OnDownloadUI(const Need_DownloadPatch_Result& result, std::function<void()> action) {
    OfferDownload(result.NeedDownload(), result.GetPatchListSizeOfBytes(), std::move(action));
  }
  void OfferDownload(bool needDownload, int64_t sizeOfBytes, std::function<void()> action);

  // Screen switches under the black cover (0.3 s each way) or under a frozen capture dissolved
  // over 1 s. A switch asked for while another runs waits for it.
  void UIChange(std::function<void()> action1, std::function<void()> action2 = {},
                std::function<void()> action3 = {});
  void UIChangeEffect(std::function<void()> action1, std::function<void()> action2 = {});

  void OnEscapeKeyDown();
  // A lobby screen registers itself with the handler the back key runs while it is shown.
  void SetBackKeyScreen(BackKeyScreen which, engine::Object* screen, std::function<void()> onBack);

  CurrentUIType CurrentUI() const { return currentUI; }
  void SetCurrentUI(CurrentUIType type) { currentUI = type; }
  PlayGameType PrevGameType() const { return prevGameType; }
  void SetPrevGameType(PlayGameType type) { prevGameType = type; }
  int QuestNoticeCount() const { return questNoticeCount_; }
  void SetQuestNoticeCount(int count) { questNoticeCount_ = count; }

  // Screen state.
  CurrentUIType currentUI = CurrentUIType::None;
  PlayGameType prevGameType = PlayGameType::None;
  bool IsTutorial = false;
  bool SeasonPassReward = false;
  bool SeasonPassGold = false;
  int SendItemIndex = 0;

  // The screen-edge glow of the battle, registered by itself; on while cards are set up.
  engine::Handle<engine::Object> lineGlow;

  // The dissolve effect of the overlay's dissolve cover.
  engine::Handle<engine::ui::DissolveEffect> dissolveEffect;

  // Loading screen.
  engine::Handle<engine::Object> LoadingUI;
  engine::Handle<engine::ui::Image> ProgressBar;
  engine::Handle<engine::ui::Text> LoadingGuageText;
  engine::Handle<engine::ui::Image> LoadingUIBlackBG;
  engine::Handle<engine::ui::Image> BG;
  float PrevProgressValue = 0;
  float StartProgressValue = 0;
  float TargetProgressValue = 0;

  engine::Handle<DownloadUI> downloadUI;

  // The canvas on which listed popups open, and the one to return to.
  engine::Handle<engine::ui::Canvas> NowUICanvas;
  engine::Handle<engine::ui::Canvas> PrevUICnavas;

  // The single-reward screen, made on first use.
  engine::Handle<engine::ui::Canvas> rewardUICanvas;
  engine::Handle<RewardUI> rewardUI;
  // Shows one reward over the current canvas, which closing it makes current again. Asked again
  // while it is up, it shows the new reward and its close runs both actions, the earlier first.
  void SetRewardUI(int32_t itemId, int64_t count, std::function<void()> action);

  // The card-pack opening screen, made on first use: filled, then made current over the canvas
  // it disables (the object stays active), which its close makes current again.
  engine::Handle<engine::ui::Canvas> CardPackOpenCanvas;
  engine::Handle<CardPackOpenScreen> cardPackOpenPopup;
  void SetCardPackOpenUI(int32_t cardpackID, const std::vector<UserItemInfo>& list);

  // The lobby's refreshes, set by the lobby while it exists: its goods display and mastery icon,
  // and its deck page. Each runs only while the lobby is the current screen.
  std::function<void()> lobbyUserDataRefresh;
  std::function<void()> lobbyDeckCardRefresh;
  std::function<void()> lobbyMasteryIconRefresh;
  void UpdateUserData();
  void UpdateLobbyCard();

  // The deck page's card info popup while it is open, and the card level-up result screen, made on
  // first use; the lobby sets the two operations that open the screen and fly its gains.
  engine::Handle<NewCardInfoPopup> cardInfoPopup;
  engine::Handle<CardLevelUpUI> cardLevelUpUI;
  engine::Handle<engine::ui::Canvas> cardLevelUpUICanvas;
  std::function<void(int32_t cardIndex, int32_t addEXP, int32_t addLevel, int32_t addMasteryPoint)>
      setCardLevelUpUI;
  std::function<void(int32_t addEXP, int32_t addLevel, int32_t addMasteryPoint)> cardLevelUpAction;
  void SetCardLevelUpUI(int32_t cardIndex, int32_t addEXP, int32_t addLevel, int32_t addMasteryPoint);
  // Nothing for an EXP of 0 or less.
  void CardLevelUpAction(int32_t addEXP, int32_t addLevel, int32_t addMasteryPoint);

  // The lobby's part in scene changes, set by the lobby while it exists: taking its screen down
  // when the lobby is left, its start once the lobby scene has loaded, and the pending reward
  // animation shown after the loading screen has gone. An empty one does nothing.
  std::function<void()> deleteLobbyUI;
  std::function<void()> lobbyLoadComplete;
  std::function<void()> lobbyItemRewardAction;
  // The lobby's part of the reboot's clear: the goods kept through a battle go with the session.
  std::function<void()> lobbyClear;
  void DeleteLobbyUI();
  void OnLobbyLoadComplete();
  void LobbyItemRewardAction();
  engine::Handle<PanelHolder> LobbyUIPanelHolder;

 protected:
  void LateUpdate() override;

 private:
  struct BackKeyEntry {
    engine::Handle<engine::Object> screen;
    std::function<void()> onBack;
  };

  // Transitions queue up: each waits until the ones started before it have ended.
  class TransitionTurn {
   public:
    explicit TransitionTurn(UIManager& manager);
    ~TransitionTurn();
    TransitionTurn(const TransitionTurn&) = delete;
    TransitionTurn& operator=(const TransitionTurn&) = delete;
    bool IsTurn() const;
    engine::WaitAwaiter Wait();

   private:
    std::shared_ptr<int> token_;
    std::shared_ptr<std::deque<std::weak_ptr<int>>> queue_;
  };

  // Waits its turn, runs `before`, fades to black, runs `underCover`, fades back, hides the
  // cover and runs `after`.
  engine::Routine CoveredSwitch(float fadeTime, std::function<void()> before, std::function<void()> underCover,
                                std::function<void()> after = {});
  // Waits its turn, runs `beforeCapture`, freezes the screen, runs `underCapture`, dissolves the
  // capture over 1 s and runs `after`.
  engine::Routine CapturedSwitch(std::function<void()> beforeCapture, std::function<void()> underCapture,
                                 std::function<void()> after);
  engine::Routine proc_TopBlackFade(float fadeTime, float from, float to);
  engine::Routine DissolveImage(float fadeTime, float from, float to);
  engine::Routine Capture();
  void SetLoadingUIActive(bool active);
  void AskQuit();
  bool BackKeyWentDown() const;

  int questNoticeCount_ = 0;
  std::array<BackKeyEntry, kBackKeyScreenCount> backKeyScreens_;
  std::shared_ptr<std::deque<std::weak_ptr<int>>> transitions_ = std::make_shared<std::deque<std::weak_ptr<int>>>();
};

}  // namespace tavoril
