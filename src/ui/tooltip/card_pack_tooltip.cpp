/*
 * Fills the card pack tooltip from one table row and shows it. Each part starts hidden and comes
 * back only if its amount in the row is not zero, and the number of absent grades then decides the
 * grid layout, the filler cell and the bar.
 */
#include "ui/tooltip/card_pack_tooltip.h"

#include <fmt/format.h>

#include "data/tbl.h"
#include "ui/tooltip/tooltip_manager.h"

namespace tavoril {

namespace {
void SetShown(const engine::Handle<engine::Object>& object, bool shown) {
  if (auto* o = object.get()) o->SetActive(shown);
}
void SetText(const engine::Handle<engine::ui::Text>& text, std::string value) {
  if (auto* t = text.get()) t->SetText(std::move(value));
}
}  // namespace

void CardPackTooltip::SetToolTip(int itemId, engine::Vec3 worldPosition, PivotAlignment alignment) {
  // The same tooltip serves one pack after another, so parts of the previous pack must go before
  // the new row is read.
  for (auto* part : {&Card_r, &Card_sr, &Card_ssr, &Gold, &TotalCard, &EmptyCard}) SetShown(*part, false);
  tooltipPivot = alignment;
  // Rows are keyed by item id plus the player's class: item 500 for class 2 reads row 502. Without
  // user info the class is 0, and the item id itself is the key.
  if (auto row = TBL::CARDPACKDATA_TABLE::FindById(itemId + TooltipManager::UserClass())) {
    if (row->GoldAmount != 0) {
      SetShown(Gold, true);
      SetText(Gold_Text, fmt::format("{}", row->GoldAmount));
    }
    if (row->MaxCardAmount != 0) {
      SetShown(TotalCard, true);
      SetText(TotalCard_Text, fmt::format("X{}", row->MaxCardAmount));
    }
    struct Guarantee {
      int count;
      engine::Handle<engine::Object>& object;
      engine::Handle<engine::ui::Text>& text;
    };
    int zero = 0;
    for (const Guarantee& g : {Guarantee{row->GuaranteeCardSSR, Card_ssr, Card_ssr_Text},
                               Guarantee{row->GuaranteeCardR, Card_r, Card_r_Text},
                               Guarantee{row->GuaranteeCardSR, Card_sr, Card_sr_Text}}) {
      if (g.count == 0) {
        ++zero;
        continue;
      }
      SetShown(g.object, true);
      SetText(g.text, fmt::format("X{}", g.count));
    }
    auto* layout = grid.get();
    // One absent grade is enough for the flexible grid, but the bar goes only when all three are
    // absent. Counts of 1, 0 and 2 give zero = 1, so the bar stays; 0, 0 and 0 give 3 and hide it.
    if (zero > 0) {
      if (layout) layout->constraint = engine::ui::GridLayoutGroup::Constraint::Flexible;
      SetShown(EmptyCard, false);
      SetShown(bar, zero < 3);
    } else {
      if (layout) {
        layout->constraint = engine::ui::GridLayoutGroup::Constraint::FixedRowCount;
        layout->constraintCount = 2;
      }
      // With all three grades present, the filler cell joins them in the two-row grid.
      SetShown(EmptyCard, true);
      SetShown(bar, true);
    }
  }
  ShowAt(worldPosition);
}

}  // namespace tavoril
