/*
 * Implements the tooltips whose content comes from table rows and string keys. Each SetToolTip
 * looks up its data, writes the texts and then shows the tooltip through the base class. The text
 * and class kinds take the caller's pivot and show at once, while the card and monster kinds
 * ignore the alignment argument and show on the next frame.
 */
#include "ui/tooltip/tooltip_kinds.h"

#include "data/tbl.h"
#include "ui/tooltip/tooltip_manager.h"

namespace tavoril {

namespace {
// The current text serves as the fallback, so a key without a row leaves the label unchanged.
void SetKeyText(engine::ui::Text* text, const std::string& key) {
  if (text) text->SetText(StringTableText(key, text->GetText()));
}
}  // namespace

void TextTooltip::SetToolTip(const std::string& key, engine::Vec3 worldPosition, PivotAlignment alignment) {
  SetKeyText(Text.get(), key);
  tooltipPivot = alignment;
  ShowAt(worldPosition);
}

void CardTooltip::SetToolTip(int cardId, engine::Vec3 worldPosition, PivotAlignment) {
  // The icons come from the player's own cards, whereas name and description come from the card
  // table, so a card the player does not own still gets its texts.
  if (auto card = TooltipManager::FindUserCard(cardId)) {
    if (auto* grade = cardGrade.get()) {
      grade->SetSprite(card->ratingIconPath);
      grade->preserveAspect = true;
    }
    if (auto* type = cardType.get()) {
      type->GetObject().SetActive(true);
      type->SetSprite(card->classIconPath);
      type->preserveAspect = true;
    }
  }
  auto row = TBL::CARDDATA_TABLE::FindById(cardId);
  // Two cases differ here: no card row empties the label, while a row whose key has no string
  // keeps the text already shown.
  if (auto* text = cardDec.get()) text->SetText(row ? StringTableText(row->CardSkillInfo, text->GetText()) : "");
  if (auto* text = cardName.get()) text->SetText(row ? StringTableText(row->CardName, text->GetText()) : "");
  ShowNextFrameAt(worldPosition);
}

void CardClassTooltip::SetToolTip(int classId, engine::Vec3 worldPosition, PivotAlignment alignment) {
  if (auto row = TBL::CARDCLASSDATA_TABLE::FindById(classId)) {
    SetKeyText(ClassName.get(), row->ClassName);
    SetKeyText(ClassDesc.get(), row->Tooltip);
  }
  // Reached with or without a row, so an unknown class id still shows the tooltip.
  tooltipPivot = alignment;
  ShowAt(worldPosition);
}

void MonsterTooltip::SetToolTip(int monsterId, engine::Vec3 worldPosition, PivotAlignment) {
  if (auto row = TBL::MONSTERDATA_TABLE::FindById(monsterId)) {
    SetKeyText(monsterName.get(), row->MonsterName);
    SetKeyText(monsterDec.get(), row->MonsterInfo);
  }
  ShowNextFrameAt(worldPosition);
}

}  // namespace tavoril
