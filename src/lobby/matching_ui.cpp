/*
 * Runs the matching overlay as a small state machine of Start, Idle and Close. RefreshMatchingUI
 * does the work of entering a step and keeps the tweens it set going; Update polls them each frame
 * and moves on when they have stopped. ShowMatchingUI opens and closes the overlay from outside,
 * while the cancel button just sends a request and leaves the step as it is. Once the exit has
 * played, FinishClose hands the overlay back to the lobby.
 */
#include "lobby/matching_ui.h"

#include "app/sound/lobby_bgm_sound.h"
#include "app/sound/ui_panel_bgm_sound.h"
#include "engine/core/world.h"
#include "lobby/lobby_screens.h"
#include "lobby/lobby_ui_util.h"
#include "net/network_manager.h"
#include "ui/tween/tween.h"

namespace tavoril {

namespace {

using lobby_ui::SetShown;

// The running animation of the object's tween component of kind T, if any.
template <typename T>
std::shared_ptr<engine::anim::Tween> TweenerOf(engine::Object* object) {
  // Null for a missing object or tween, which Playing then reads as finished.
  auto* tween = object ? object->GetComponent<T>() : nullptr;
  return tween ? tween->GetTweener() : nullptr;
}

// A part that is missing, hidden or without a tween counts as done, so that it can't hold the
// overlay in its step forever.
bool Playing(engine::Object* object, const std::shared_ptr<engine::anim::Tween>& tweener) {
  return object && object->ActiveSelf() && tweener && tweener->IsPlaying();
}

// Shown anew, so that its tween starts over even when it was showing.
void Replay(engine::Object* object) {
  object->SetActive(false);
  object->SetActive(true);
}

}  // namespace

// Does nothing when ShowMatchingUI has already entered the Start step, since a repeated step is
// ignored; the intro isn't replayed twice.
void MatchingUI::Start() { RefreshMatchingUI(MatchingUIStep::Start); }

void MatchingUI::ShowMatchingUI(bool show) {
  if (show) {
    GetObject().SetActive(true);
    // Forgetting the old step first lets the overlay restart even while it is in Start; otherwise
    // the refresh would be dropped as a repeat.
    MatchingStep = MatchingUIStep::None;
    RefreshMatchingUI(MatchingUIStep::Start);
    return;
  }
  // Hidden here because the Close step itself leaves the button alone. A second hide while closing
  // finds the step unchanged and doesn't restart the exit.
  if (auto* button = CancelButton.get()) button->GetObject().SetActive(false);
  RefreshMatchingUI(MatchingUIStep::Close);
}

void MatchingUI::RefreshMatchingUI(MatchingUIStep step) {
  if (step == MatchingUIStep::None || step == MatchingStep) return;
  MatchingStep = step;
  engine::Object* caption = IntroDescText ? &IntroDescText->GetObject() : nullptr;
  switch (step) {
    case MatchingUIStep::Start:
      if (auto* intro = DozozIntro_Object.get()) {
        Replay(intro);
        // Asked for after the replay, so that Update watches the run that has just begun.
        DozozIntroTweener = TweenerOf<Tween>(intro);
      }
      if (caption) {
        Replay(caption);
        IntroDescTweener = TweenerOf<Tween>(caption);
      }
      SetShown(DozozIdle_Object, false);
      SetShown(DozozOut_Object, false);
      SetShown(TextOut_Object, false);
      if (auto* button = CancelButton.get()) button->GetObject().SetActive(false);
      break;
    case MatchingUIStep::Idle:
      // The caption is left showing: Idle swaps the avatar and adds the button, and the text goes
      // when the overlay closes.
      SetShown(DozozIntro_Object, false);
      SetShown(DozozIdle_Object, true);
      if (auto* button = CancelButton.get()) button->GetObject().SetActive(true);
      break;
    case MatchingUIStep::Close:
      // Armed again at each close, so that an overlay that is reused finishes its next exit as
      // well.
      closeFinished_ = false;
      SetShown(DozozIdle_Object, false);
      if (caption) caption->SetActive(false);
      if (auto* out = DozozOut_Object.get()) {
        out->SetActive(true);
        DozozCloseTweener = TweenerOf<Tween>(out);
      }
      if (auto* out = TextOut_Object.get()) {
        out->SetActive(true);
        TextCloseTweener = TweenerOf<Tween>(out);
      }
      break;
    case MatchingUIStep::None:
      break;
  }
}

void MatchingUI::Update() {
  switch (MatchingStep) {
    case MatchingUIStep::Start: {
      // Cleared on each frame of the intro, so a cancel from an earlier search doesn't bring the
      // lobby music back after this one. The flag set by a press during Idle survives until
      // FinishClose.
      OnClosePlayLobbyBGM = false;
      engine::Object* caption = IntroDescText ? &IntroDescText->GetObject() : nullptr;
      if (Playing(DozozIntro_Object.get(), DozozIntroTweener) || Playing(caption, IntroDescTweener)) return;
      RefreshMatchingUI(MatchingUIStep::Idle);
      break;
    }
    case MatchingUIStep::Close:
      if (Playing(DozozOut_Object.get(), DozozCloseTweener) || Playing(TextOut_Object.get(), TextCloseTweener))
        return;
      // The step stays Close after the exit, so Update may come here again; the flag keeps the
      // removal from being asked for twice.
      if (!closeFinished_) FinishClose();
      break;
    default:
      break;
  }
}

void MatchingUI::FinishClose() {
  closeFinished_ = true;
  LobbyScreens::Instance().DestroyMatchingWaitObject(CurrentMatchingBattleZoneType);
  if (OnClosePlayLobbyBGM) {
    auto* panelMusic = GetObject().GetComponent<UIPanelBGMSound>();
    // The lobby music is restarted just where this overlay has music of its own, that is an ID
    // above zero.
    if (panelMusic && panelMusic->UIPanel_BGMSoundID > 0)
      if (auto* lobbyMusic = engine::World::Current().FindObjectOfType<LobbyBGMSound>())
        lobbyMusic->PlayLobbyBGMSound();
  }
  // Left standing (outside the lobby, or a zone the lobby does not remove): out of sight.
  if (!GetObject().IsDestroying()) GetObject().SetActive(false);
}

void MatchingUI::OnClickCancel() {
  // Remembers that the player cancelled; the overlay itself stays up until ShowMatchingUI(false)
  // is called.
  OnClosePlayLobbyBGM = true;
  // The request holds its guard: a second press before the reply sends nothing.
  NetworkManager::Instance()->SendBattleMatchingExit();
}

}  // namespace tavoril
