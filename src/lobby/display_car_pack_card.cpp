#include "lobby/display_car_pack_card.h"

#include "engine/ui/builders.h"
#include "engine/ui/selectable.h"
#include "engine/scene/templates.h"
#include "ui/popup/reward_popup.h"

namespace tavoril {

void DisplayCarPackCard::SetCard(int32_t itemId, int64_t count) {
  ItemID = itemId;
  ItemCount = count;
  if (auto* text = ItemText.get()) text->SetText(RewardPopup::ItemLine(itemId, count));
}

namespace {
// "RewardUI": a canvas of its own with the display card and a close button.
engine::Object* BuildRewardUI(engine::Object* parent) {
  auto& canvas = engine::ui::MakeCanvas(parent, "RewardUI", 10);
  engine::Object* root = &canvas.GetObject();
  auto* reward = root->AddComponent<RewardUI>();
  engine::Object* cardNode = engine::ui::MakePanel(root, "DisplayCard");
  auto* card = cardNode->AddComponent<DisplayCarPackCard>();
  card->ItemText = engine::HandleOf(&engine::ui::MakeText(cardNode, "Text"));
  reward->DisplayCard = engine::HandleOf<RewardDisplayCard>(card);
  auto& close = engine::ui::MakeButton(root, "CloseButton", "Button_Close");
  close.onClick.AddListener([h = engine::HandleOf(reward)] {
    if (auto* r = h.get()) r->OnClickClose();
  });
  return root;
}
REGISTER_TEMPLATE("RewardUI", BuildRewardUI);
}  // namespace

}  // namespace tavoril
