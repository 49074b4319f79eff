/*
 * Runs the overlay's screens and the covered switches between them, and routes the back key. The
 * three start-up calls bind the canvas and create the loading and download screens hidden. Screen
 * changes are routines built on CoveredSwitch or CapturedSwitch, which take turns through one
 * shared queue so that two of them do not drive the covers at once. The gauge keeps its last drawn
 * value in PrevProgressValue, and the reward and card-pack screens record the canvas they cover in
 * PrevUICnavas. The lobby's part is reached through optional callbacks.
 */
#include "ui/screen/ui_manager.h"

#include <fmt/format.h>

#include <algorithm>
#include <cmath>

#include "app/assets/prefab_const_data.h"
#include "app/assets/resource_manager.h"
#include "engine/core/log.h"
#include "engine/core/math.h"
#include "engine/core/world.h"
#include "engine/scene/templates.h"
#include "engine/ui/event_system.h"
#include "ui/popup/common_popup.h"
#include "ui/screen/download_ui.h"
#include "ui/popup/popup_manager.h"
#include "ui/popup/reward_ui.h"

namespace tavoril {

namespace {
// A null component is ignored, so callers can pass a handle's get() directly.
void SetShown(engine::Component* c, bool shown) {
  if (c) c->GetObject().SetActive(shown);
}
}  // namespace

// Joins the back of the queue with a weak reference to its own token. Sharing ownership of the
// queue keeps it alive if the manager goes first.
UIManager::TransitionTurn::TransitionTurn(UIManager& manager)
    : token_(std::make_shared<int>(0)), queue_(manager.transitions_) {
  queue_->push_back(token_);
}

// The token is dropped before the sweep, so this turn's own entry counts as expired and goes too,
// even from the middle of the queue.
UIManager::TransitionTurn::~TransitionTurn() {
  token_.reset();
  std::erase_if(*queue_, [](const std::weak_ptr<int>& t) { return t.expired(); });
}

// Expired entries at the front are dropped first. With A, B and C queued, B's turn comes once A's
// token is gone; if B is destroyed while waiting, C follows A.
bool UIManager::TransitionTurn::IsTurn() const {
  while (!queue_->empty() && queue_->front().expired()) queue_->pop_front();
  return !queue_->empty() && queue_->front().lock() == token_;
}

// The condition captures the turn itself, which must therefore stay in place until the wait ends;
// CoveredSwitch and CapturedSwitch hold it as a local of the waiting routine.
engine::WaitAwaiter UIManager::TransitionTurn::Wait() {
  return engine::Until([this] { return IsTurn(); });
}

void UIManager::InitManager() {
  CheckCanvas();
  auto& popups = PopupManager::Instance();
  // Holds a handle rather than `this`, so the popup manager gets null instead of a dangling
  // pointer once this manager is gone.
  popups.NowUICanvas = [self = GetHandle<UIManager>()] { return self ? self->NowUICanvas.get() : nullptr; };
  popups.Init_PopupManager(Ticker_TF.get(), SystemPopup_TF.get());
}

// Can be called repeatedly: the effect is looked up or added only while dissolveEffect is empty,
// and one already on the cover is reused.
void UIManager::CheckCanvas() {
  if (!UIOverlay::CheckCanvas(&GetObject())) return;
  if (auto* cover = dissolveCover.get(); cover && !dissolveEffect) {
    auto* effect = cover->GetObject().GetComponent<engine::ui::DissolveEffect>();
    if (!effect) effect = cover->GetObject().AddComponent<engine::ui::DissolveEffect>();
    dissolveEffect = effect->GetHandle<engine::ui::DissolveEffect>();
  }
}

void UIManager::LoadingUI_Init() {
  CheckCanvas();
  if (LoadingUI) return;
  engine::Object* screen = ResourceManager::Instance().InstantiatePrefab("UI/LoadingUI");
  if (!screen) return;
  if (auto* anchor = LoadingUI_TF.get()) screen->SetParent(anchor, false);
  screen->SetActive(false);
  LoadingUI = screen->GetHandle();
  // These paths must match the child names in BuildLoadingUI. The gauge methods skip an empty
  // handle without a message, so a renamed child would show only as a gauge that stands still.
  ProgressBar = engine::HandleOf(SystemDef::Find<engine::ui::Image>(screen, "BG/Guage_obj/Guage/Bar"));
  LoadingGuageText = engine::HandleOf(SystemDef::Find<engine::ui::Text>(screen, "BG/Guage_obj/Guage/Text"));
  LoadingUIBlackBG = engine::HandleOf(SystemDef::Find<engine::ui::Image>(screen, "BlackBG"));
  BG = engine::HandleOf(SystemDef::Find<engine::ui::Image>(screen, "BG"));
}

void UIManager::DownloadUI_Init() {
  CheckCanvas();
  if (downloadUI) return;
  engine::Object* screen = ResourceManager::Instance().InstantiatePrefab("UI/DownloadUI");
  if (!screen) return;
  auto* download = screen->GetComponent<DownloadUI>();
  // A screen without the component is destroyed, so none is left behind unmanaged, and a later
  // call can try again.
  if (!download) {
    engine::log::Error("UI/DownloadUI carries no DownloadUI");
    engine::Destroy(screen);
    return;
  }
  if (auto* canvas = UnderCanvas.get())
    if (engine::Object* safeArea = canvas->GetObject().Find("Panel/SafeArea")) screen->SetParent(safeArea, false);
  screen->SetActive(false);
  downloadUI = engine::HandleOf(download);
}

// Afterwards the back key no longer tries the lobby screens; with no popup to close, it asks about
// quitting, as on the login screen.
void UIManager::Clear() {
  if (lobbyClear) lobbyClear();
  currentUI = CurrentUIType::Login;
}

void UIManager::UpdateUserData() {
  if (currentUI != CurrentUIType::Lobby) return;
  if (lobbyUserDataRefresh) lobbyUserDataRefresh();
  if (lobbyMasteryIconRefresh) lobbyMasteryIconRefresh();
}

void UIManager::SetCardLevelUpUI(int32_t cardIndex, int32_t addEXP, int32_t addLevel, int32_t addMasteryPoint) {
  if (setCardLevelUpUI)
    setCardLevelUpUI(cardIndex, addEXP, addLevel, addMasteryPoint);
  else
    engine::log::Warn("the card level-up screen is not installed");
}

void UIManager::CardLevelUpAction(int32_t addEXP, int32_t addLevel, int32_t addMasteryPoint) {
  if (addEXP > 0 && cardLevelUpAction) cardLevelUpAction(addEXP, addLevel, addMasteryPoint);
}

void UIManager::UpdateLobbyCard() {
  if (currentUI == CurrentUIType::Lobby && lobbyDeckCardRefresh) lobbyDeckCardRefresh();
}

void UIManager::DeleteLobbyUI() {
  if (deleteLobbyUI) deleteLobbyUI();
}

void UIManager::OnLobbyLoadComplete() {
  if (lobbyLoadComplete) lobbyLoadComplete();
}

void UIManager::LobbyItemRewardAction() {
  if (lobbyItemRewardAction) lobbyItemRewardAction();
}

void UIManager::SetServerMSG(const std::string& msg) {
  auto* text = ServerMSG.get();
  if (!text) return;
  // Switched off and on again so that a message arriving while another is shown enables the object
  // afresh.
  text->GetObject().SetActive(false);
  text->SetText(msg);
  text->GetObject().SetActive(true);
}

void UIManager::SetPopup() { SetShown(PopupBG.get(), true); }
void UIManager::ClosePopup() { SetShown(PopupBG.get(), false); }

bool UIManager::IsGuageActive() const {
  auto* screen = LoadingUI.get();
  return screen && screen->ActiveInHierarchy();
}

void UIManager::SetLoadingUIActive(bool active) {
  if (auto* screen = LoadingUI.get()) screen->SetActive(active);
}

// ---- loading gauge

bool UIManager::SetPrepareProgressStep(float target) {
  // The step starts from what the bar shows, and its target never lies below that: at 0.4, a
  // target of 0.3 becomes 0.4 and the result is false, as there is nothing to animate.
  StartProgressValue = GetProgress();
  TargetProgressValue = std::max(target, StartProgressValue);
  return StartProgressValue < TargetProgressValue;
}

// `t` is the finished part of the current step: from 0.2 to 0.6, 0.5 gives 0.4. With no step to
// make, the value is the last one shown and nothing is redrawn.
void UIManager::SetLoadingProgress(float t) {
  if (!IsGuageActive()) return;
  float value = StartProgressValue < TargetProgressValue
                    ? engine::mathf::Lerp(StartProgressValue, TargetProgressValue, t)
                    : PrevProgressValue;
  // Redraws only after a rise of at least 0.01, so this method does not move the gauge back or
  // rebuild the text for tiny changes.
  if (value >= PrevProgressValue + 0.01f) ProgressValueDisplay(value);
}

float UIManager::GetProgress() const {
  auto* bar = ProgressBar.get();
  return bar ? bar->FillAmount() : 0.0f;
}

// Takes a lower value as well, which is how the gauge is reset. The percentage is rounded down:
// 0.999 shows 99%.
void UIManager::ProgressValueDisplay(float value) {
  PrevProgressValue = value;
  if (auto* bar = ProgressBar.get()) bar->SetFillAmount(value);
  if (auto* text = LoadingGuageText.get())
    text->SetText(fmt::format("{}%", static_cast<int>(std::floor(value * 100.0f))));
}

// ---- download offer

void UIManager::OfferDownload(bool needDownload, int64_t sizeOfBytes, std::function<void()> action) {
  if (!needDownload) {
    if (action) action();
    return;
  }
  CommonPopup::ShowCommonPopup(
      "새로운 데이터 발견",
      fmt::format(fmt::runtime(" 다운로드 받을 파일 {0}가 있습니다\n 다운 받으시겠습니까?"), SystemDef::ToMbStr(sizeOfBytes, 2)),
      "진행", std::move(action), POPUP_TYPE::Common);
}

// ---- covers

engine::Routine UIManager::proc_TopBlackFade(float fadeTime, float from, float to) {
  // Copied before the first wait, because the manager may be gone after it; the loop uses only
  // this local and the parameters.
  auto cover = TopBlack;
  if (auto* image = cover.get()) {
    image->GetObject().SetActive(true);
    image->color = engine::Color{0, 0, 0, from};
  }
  float elapsed = 0;
  while (true) {
    co_await engine::NextFrame();
    elapsed += engine::Time().deltaTime;
    // The last frame sets `to` exactly instead of overshooting, and a fadeTime of 0 never reaches
    // the division. Fading 0 to 1 over 0.3 s, the alpha is 0.5 after 0.15 s.
    bool done = elapsed >= fadeTime;
    if (auto* image = cover.get()) image->color.a = done ? to : engine::mathf::Lerp(from, to, elapsed / fadeTime);
    if (done) co_return;
  }
}

// Works like proc_TopBlackFade, with the effect's factor in place of the alpha, but hides its
// cover itself at the end.
engine::Routine UIManager::DissolveImage(float fadeTime, float from, float to) {
  auto cover = dissolveEffect;
  if (auto* effect = cover.get()) {
    effect->GetObject().SetActive(true);
    effect->effectFactor = from;
  }
  SetShown(BG.get(), false);
  float elapsed = 0;
  while (true) {
    co_await engine::NextFrame();
    elapsed += engine::Time().deltaTime;
    bool done = elapsed >= fadeTime;
    if (auto* effect = cover.get())
      effect->effectFactor = done ? to : engine::mathf::Lerp(from, to, elapsed / fadeTime);
    if (done) break;
  }
  SetShown(cover.get(), false);
}

engine::Routine UIManager::Capture() {
  // Waits for the frame to finish, so that what beforeCapture changed is in the picture.
  co_await engine::EndOfFrame();
  auto* effect = dissolveEffect.get();
  if (!effect) co_return;
  if (auto* image = effect->TargetImage()) {
    // Headless, the screenshot is a named stand-in texture.
    image->SetSprite("ScreenCapture");
    image->preserveAspect = true;
    SetShown(image, true);
  }
  // The value from which CapturedSwitch's dissolve then starts.
  effect->effectFactor = 0;
}

// ---- transitions

void UIManager::UIChange(std::function<void()> action1, std::function<void()> action2,
                         std::function<void()> action3) {
  // action1 runs before the fade, in full view; action2 runs while the screen is black; action3
  // runs once the cover is hidden.
  StartRoutine(CoveredSwitch(0.3f, std::move(action1), std::move(action2), std::move(action3)));
}

void UIManager::UIChangeEffect(std::function<void()> action1, std::function<void()> action2) {
  // Nothing runs before the capture: action1 runs with the capture in place, action2 after the
  // dissolve.
  StartRoutine(CapturedSwitch({}, std::move(action1), std::move(action2)));
}

// Transitions may run on the scene changer's or the login scene's host and outlive this manager,
// so each step checks that it is still there.
engine::Routine UIManager::CoveredSwitch(float fadeTime, std::function<void()> before,
                                         std::function<void()> underCover, std::function<void()> after) {
  auto self = GetHandle<UIManager>();
  // Being a local, the turn is given back on every exit, early returns included; otherwise later
  // transitions would wait for ever.
  TransitionTurn turn(*this);
  if (!turn.IsTurn()) co_await turn.Wait();
  if (!self) co_return;
  if (before) before();
  co_await proc_TopBlackFade(fadeTime, 0, 1);
  if (!self) co_return;
  if (underCover) underCover();
  co_await proc_TopBlackFade(fadeTime, 1, 0);
  if (!self) co_return;
  // The fade leaves the cover active at alpha 0, so it is switched off here, before `after` runs.
  SetShown(TopBlack.get(), false);
  if (after) after();
}

engine::Routine UIManager::CapturedSwitch(std::function<void()> beforeCapture, std::function<void()> underCapture,
                                          std::function<void()> after) {
  // The lambdas that SceneLoadingUIBattleIn passes hold a bare `this`; checking this handle after
  // each wait keeps them from running once the manager is gone.
  auto self = GetHandle<UIManager>();
  TransitionTurn turn(*this);
  if (!turn.IsTurn()) co_await turn.Wait();
  if (!self) co_return;
  if (beforeCapture) beforeCapture();
  co_await Capture();
  if (!self) co_return;
  if (underCapture) underCapture();
  co_await DissolveImage(1, 0, 1);
  if (!self) co_return;
  if (after) after();
}

engine::Routine UIManager::SceneLoadingUI() {
  return CoveredSwitch(1, {}, [this] {
    SetLoadingUIActive(true);
    SetShown(BG.get(), true);
    SetShown(LoadingUIBlackBG.get(), true);
    // Reset while the screen is black; otherwise SetLoadingProgress would draw nothing until the
    // value passed the one left by the previous load.
    ProgressValueDisplay(0);
  });
}

engine::Routine UIManager::SceneLoadingUIFadeOut() {
  return CoveredSwitch(1, {}, [this] { SetLoadingUIActive(false); });
}

engine::Routine UIManager::SceneLoadingUIBattleIn() {
  // A black cover still up would hide the loading screen in the capture, so it goes first.
  return CapturedSwitch([this] { SetShown(TopBlack.get(), false); },
                        [this] {
                          // The gauge and the tip hang under BG and go with it, so the dissolving
                          // capture uncovers the battle rather than the loading screen.
                          SetShown(BG.get(), false);
                          SetShown(LoadingUIBlackBG.get(), false);
                        },
                        [this] { SetLoadingUIActive(false); });
}

engine::Routine UIManager::CompleteDownload() {
  return CoveredSwitch(1, {}, [this] { SetShown(downloadUI.get(), false); });
}

// ---- back key

void UIManager::LateUpdate() {
  if (BackKeyWentDown()) OnEscapeKeyDown();
}

bool UIManager::BackKeyWentDown() const { return engine::ui::Input::GetKeyDown(engine::ui::KeyCode::Escape); }

void UIManager::SetRewardUI(int32_t itemId, int64_t count, std::function<void()> action) {
  // Made once and kept; if the object has been destroyed, the handle is empty and the next call
  // builds it again.
  if (!rewardUI) {
    engine::Object* made =
        ResourceManager::Instance().InstantiatePrefab(PrefabConstData::GetPrefab("RewardUI"));
    auto* screen = made ? made->GetComponent<RewardUI>() : nullptr;
    auto* canvas = screen ? screen->GetObject().GetComponent<engine::ui::Canvas>() : nullptr;
    if (!screen || !canvas) {
      engine::log::Error("RewardUI template is missing or carries no RewardUI on a canvas");
      return;
    }
    rewardUI = engine::HandleOf(screen);
    rewardUICanvas = engine::HandleOf(canvas);
    SetBackKeyScreen(BackKeyScreen::Reward, &screen->GetObject(), [this] {
      if (auto* r = rewardUI.get()) r->OnClickClose();
    });
  }
  rewardUICanvas->GetObject().SetActive(true);
  rewardUICanvas->SetEnabled(true);
  // Shown again over itself (the goods of one reply), it keeps the canvas it returns to, and its
  // one close runs the earlier goods' action too.
  const bool again = NowUICanvas.get() == rewardUICanvas.get();
  // Taken out before SetRewardItem gets the new action. Rewards with actions A, B and C shown in a
  // row end with one action that runs A, B, then C. On a fresh showing, whatever CloseAction still
  // holds is ignored.
  std::function<void()> earlier = again ? std::move(rewardUI->CloseAction) : nullptr;
  if (earlier && action)
    action = [earlier = std::move(earlier), later = std::move(action)] {
      earlier();
      later();
    };
  else if (earlier)
    action = std::move(earlier);
  rewardUI->SetRewardItem(itemId, count, std::move(action));
  // Going on would make PrevUICnavas the reward canvas itself, and closing would return to the
  // screen just closed.
  if (again) return;
  PrevUICnavas = NowUICanvas;
  NowUICanvas = rewardUICanvas;
}

void UIManager::SetCardPackOpenUI(int32_t cardpackID, const std::vector<UserItemInfo>& list) {
  if (!cardPackOpenPopup) {
    auto it = PrefabConstData::dic.find("CardPackOpenPopup");
    const std::string path = it != PrefabConstData::dic.end() ? it->second : "UI/CardPackOpenPopup";
    engine::Object* made = ResourceManager::Instance().InstantiatePrefab(path);
    auto* screen = made ? made->GetComponent<CardPackOpenScreen>() : nullptr;
    auto* canvas = screen ? screen->GetObject().GetComponent<engine::ui::Canvas>() : nullptr;
    if (!screen || !canvas) {
      engine::log::Error("{} template is missing or carries no opening screen on a canvas", path);
      return;
    }
    cardPackOpenPopup = engine::HandleOf(screen);
    CardPackOpenCanvas = engine::HandleOf(canvas);
  }
  CardPackOpenCanvas->GetObject().SetActive(true);
  CardPackOpenCanvas->SetEnabled(true);
  cardPackOpenPopup->SetPopup(cardpackID, list);
  // Shown again over itself, it keeps the canvas it returns to.
  if (NowUICanvas.get() == CardPackOpenCanvas.get()) return;
  // Unlike SetRewardUI, which leaves the canvas below enabled, this takes it off the screen.
  if (auto* current = NowUICanvas.get()) current->SetEnabled(false);
  PrevUICnavas = NowUICanvas;
  NowUICanvas = CardPackOpenCanvas;
}

void UIManager::SetBackKeyScreen(BackKeyScreen which, engine::Object* screen, std::function<void()> onBack) {
  // One slot per enumerator: registering again replaces the earlier screen and handler, and a null
  // screen makes OnEscapeKeyDown skip the slot.
  auto& entry = backKeyScreens_[static_cast<size_t>(which)];
  entry.screen = screen ? screen->GetHandle() : engine::Handle<engine::Object>{};
  entry.onBack = std::move(onBack);
}

// One press does at most one thing: it closes the last popup, or else, in the lobby, goes to the
// first active registered screen in enumerator order. With Maze and Reward both up, Maze's handler
// runs. The quit question comes only when none is active.
void UIManager::OnEscapeKeyDown() {
  if (PopupManager::Instance().CloseLastPopup()) return;
  switch (currentUI) {
    case CurrentUIType::Lobby:
      for (auto& entry : backKeyScreens_) {
        auto* screen = entry.screen.get();
        if (!screen || !screen->ActiveInHierarchy()) continue;
        // An active screen without a handler still uses up the press, so the quit question does
        // not open over it.
        if (entry.onBack) entry.onBack();
        return;
      }
      AskQuit();
      return;
    case CurrentUIType::Login:
      AskQuit();
      return;
    // In Battle and None the key does nothing beyond closing popups.
    default:
      return;
  }
}

void UIManager::AskQuit() {
  // "아니오" only closes; a real cancel action also makes the back key on this popup mean "no".
  CommonPopup::ShowCommonPopup(
      "종료", "게임을 종료합니다.", "예", "아니오", [] { engine::World::Current().Quit(); }, [] {});
}

}  // namespace tavoril
