/*
 * Fills the reward display and, on closing, hands the screen back to the previous canvas before
 * running the stored action.
 */
#include "ui/popup/reward_ui.h"

#include "ui/screen/ui_manager.h"

namespace tavoril {

// The callback replaces any earlier one, even when there is no display card.
void RewardUI::SetRewardItem(int32_t itemId, int64_t count, std::function<void()> callback) {
  if (auto* card = DisplayCard.get()) card->SetCard(itemId, count);
  CloseAction = std::move(callback);
}

void RewardUI::OnClickClose() {
  auto* manager = UIManager::Instance();
  if (auto* canvas = manager->rewardUICanvas.get()) {
    canvas->SetEnabled(false);
    canvas->GetObject().SetActive(false);
  }
  manager->NowUICanvas = manager->PrevUICnavas;
  if (auto* canvas = manager->NowUICanvas.get()) {
    canvas->SetEnabled(true);
    canvas->GetObject().SetActive(true);
  }
  // The action may open the next reward, which sets a new CloseAction.
  auto action = std::move(CloseAction);
  // Cleared before the call, because clearing afterwards would wipe a CloseAction set by the
  // action itself.
  CloseAction = nullptr;
  if (action) action();
}

}  // namespace tavoril
