#pragma once
// The reward list popup (scene template "RewardPopup"): one line "name : count" per item.
#include <cstdint>
#include <string>

#include "engine/ui/graphic.h"
#include "ui/popup/popup_manager.h"

namespace tavoril {

class RewardPopup final : public UIPopupBase {
 public:
  static constexpr const char* kTemplate = "RewardPopup";

  engine::Handle<engine::ui::Text> text;

  // Items: any list of records with ItemID and ItemCount (the player's item records).
  template <typename ItemList>
  static RewardPopup* ShowRewardPopup(const ItemList* items) {
    auto* popup = UIPopupBase::ShowPopup<RewardPopup>(kTemplate, POPUP_TYPE::Normal);
    if (popup) popup->SetPopup(items);
    return popup;
  }

  template <typename ItemList>
  void SetPopup(const ItemList* items) {
    FitScreen();
    std::string all;
    if (items)
      for (const auto& item : *items)
        all = all + ItemLine(item.ItemID, static_cast<int64_t>(item.ItemCount)) + "\n";
    if (auto* t = text.get()) t->SetText(all);
  }

  // "name : count", the name by the item's type (a card's from the string table).
  static std::string ItemLine(int32_t itemId, int64_t count);

 private:
  void FitScreen();
};

}  // namespace tavoril
