// The battle overlay's three hints in the battle against the bot; the agent's script starts the
// last two at the start of rounds 2 and 3.
#include "battle/flow/battle_manager.h"
#include "battle/flow/battle_user_info.h"
#include "engine/core/log.h"
#include "tutorial/tutorial_battle_ui.h"

namespace tavoril {

namespace {

constexpr float kPollInterval = 0.2f;

void SwitchBattleOn() {
  if (BattleManager::Exists()) BattleManager::Instance()->SetEnabled(true);
}

}  // namespace

engine::Routine TutorialBattleUI::PVP() {
  const auto intro = [this] {
    BattleUI* screen = battleui.get();
    return screen && screen->IsPlayVersusEffect_PVP();
  };
  co_await engine::Until(intro);
  while (intro()) co_await engine::Seconds(kPollInterval);
  while (battleui && battleui->TouchBlock && battleui->TouchBlock->ActiveSelf())
    co_await engine::Seconds(kPollInterval);
  co_await TouchCheckTweener(Speak("Tutorial_Info0020"));
  EmptyText();
  Show(UITargetTingImage, false);
  Show(DozozBox, false);
}

engine::Routine TutorialBattleUI::PVPSoulPoint() {
  Speak("Tutorial_Info0021");
  BattleUI* screen = battleui.get();
  engine::ui::Button* button = screen ? screen->SoulPointButton.get() : nullptr;
  engine::ui::Image* highlight = UITargetBtnImage.get();
  engine::ui::Canvas* canvas = screen ? screen->UICanvas.get() : nullptr;
  if (!button || !highlight || !canvas) {
    // Without the button there is nothing to wait for: the battle goes on.
    engine::log::Warn("tutorial: no soul-charge button to point at");
    SwitchBattleOn();
    Show(DozozBox, false);
    co_return;
  }
  // Captures only the overlay, which outlives its routines: the press is looked up when it runs.
  co_await PressControl(*highlight, button->GetObject(), canvas->GetObject(), [this] {
    SwitchBattleOn();
    if (BattleUI* shown = battleui.get())
      if (engine::ui::Button* pressed = shown->SoulPointButton.get()) InvokeClick(pressed->GetObject());
    if (!BattleManager::Exists()) return;
    if (const BattleUserInfo* me = BattleManager::Instance()->GetMyBattleUserInfo())
      engine::log::Info("bot battle: soul charge, {} charged, {} soul points left", me->ChargedSoulPoint,
                        me->SoulPoint);
  });
  Show(DozozBox, false);
}

engine::Routine TutorialBattleUI::PVP3Round() {
  co_await TouchCheckTweener(Speak("Tutorial_Info0016"));
  EmptyText();
  Show(UITargetTingImage, false);
  Show(DozozBox, false);
}

}  // namespace tavoril
