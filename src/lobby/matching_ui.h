#pragma once
// The full-screen overlay shown while the server seeks an opponent or a partner: the avatar's
// intro, the idle avatar with the cancel button, and the exit when matching ends, after which it
// asks the lobby to remove it.
#include <cstdint>
#include <memory>

#include "engine/anim/tween.h"
#include "engine/core/handle.h"
#include "engine/core/object.h"
#include "engine/ui/graphic.h"
#include "engine/ui/selectable.h"
#include "protocol/messages.h"

namespace tavoril {

enum class MatchingUIStep : int32_t { None = 0, Start = 1, Idle = 2, Close = 3 };

class MatchingUI final : public engine::Component {
 public:
  engine::Handle<engine::Object> DozozIntro_Object;  // with a scale tween
  std::shared_ptr<engine::anim::Tween> DozozIntroTweener;
  engine::Handle<engine::ui::Text> IntroDescText;  // with a scale tween
  std::shared_ptr<engine::anim::Tween> IntroDescTweener;
  engine::Handle<engine::Object> DozozIdle_Object;
  engine::Handle<engine::Object> DozozOut_Object;  // with a position tween
  std::shared_ptr<engine::anim::Tween> DozozCloseTweener;
  engine::Handle<engine::Object> TextOut_Object;  // with a position tween
  std::shared_ptr<engine::anim::Tween> TextCloseTweener;
  engine::Handle<engine::ui::Button> CancelButton;
  MatchingUIStep MatchingStep = MatchingUIStep::None;
  NetworkTavoril::BattleZoneType CurrentMatchingBattleZoneType = NetworkTavoril::BattleZoneType_None;
  bool OnClosePlayLobbyBGM = false;

  NetworkTavoril::BattleZoneType MatchingBattleZoneType() const { return CurrentMatchingBattleZoneType; }
  void SetMatchingBattleZoneType(NetworkTavoril::BattleZoneType type) { CurrentMatchingBattleZoneType = type; }

  // Shown: from Start again, replaying the intro. Hidden: the cancel button goes and the exit plays.
  void ShowMatchingUI(bool show);
  // None, or the step already current, changes nothing.
  void RefreshMatchingUI(MatchingUIStep step);
  void OnClickCancel();

 protected:
  void Start() override;
  void Update() override;

 private:
  // Once the exit has played: the lobby removes the overlay, the lobby music returns after a
  // cancel; once per close.
  void FinishClose();

  bool closeFinished_ = false;
};

}  // namespace tavoril
