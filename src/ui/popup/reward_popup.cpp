/*
 * Builds the text lines of the reward popup and fits its root to the screen. SetPopup calls
 * FitScreen first, then ItemLine once per item.
 */
#include "ui/popup/reward_popup.h"

#include <fmt/format.h>

#include "data/tbl.h"
#include "engine/ui/builders.h"
#include "engine/ui/screen.h"

namespace tavoril {

namespace {
// An unknown id or an unlisted type gives an empty name, so the line still appears, as " : 5" for
// a count of 5.
std::string NameOf(int32_t itemId) {
  auto item = TBL::ITEMDATA_TABLE::FindById(itemId);
  if (!item) return {};
  switch (item->ItemType) {
    case 1:
      return "Gold";
    case 2:
      return "Cash";
    case 11:
      return "QuestPoint";
    case 12:
      return "HonorPoint";
    case 13:
      return "RoyalPassPoint";
    case 14:
      return "MasteryPoint";
    case 15:
      return "EXP";
    case 21:
      return "Trophy";
    // The item id is also the card's id, and CardName is the id of its string.
    case 101: {
      auto card = TBL::CARDDATA_TABLE::FindById(itemId);
      if (!card) return {};
      auto text = TBL::STRINGTABLEDATA_TABLE::FindById(card->CardName);
      return text ? text->Description : std::string{};
    }
    default:
      return {};
  }
}

}  // namespace

// An item of type 1 with count 500 gives "Gold : 500".
std::string RewardPopup::ItemLine(int32_t itemId, int64_t count) {
  return fmt::format("{} : {}", NameOf(itemId), count);
}

// Runs at each SetPopup, so a reused popup takes the current screen size.
void RewardPopup::FitScreen() {
  auto& rt = engine::ui::RectOf(GetObject());
  rt.sizeDelta = {static_cast<float>(engine::ui::Screen::Width()),
                  static_cast<float>(engine::ui::Screen::Height())};
  GetObject().GetTransform().localRotation = engine::Quat::Identity();
}

}  // namespace tavoril
