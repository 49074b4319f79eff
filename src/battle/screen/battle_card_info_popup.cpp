/*
 * Fills a popup with a slot's card and its stacked supports, and fills the rows of card effect
 * values. ShowBattleCardInfoPopup opens the popup and passes the slot to SetPopup, which grows the
 * list of rows as needed and turns on one for each support. OnDisable hides the rows again, so the
 * popup can be reused for another slot.
 */
#include "battle/screen/battle_card_info_popup.h"

#include "app/assets/prefab_const_data.h"
#include "battle/flow/cards/card.h"
#include "battle/flow/cards/slot.h"
#include "data/tbl.h"
#include "engine/ui/builders.h"
#include "ui/popup/popup_manager.h"
#include "ui/tooltip/tooltip.h"

namespace tavoril {

namespace {
std::string CardName(int32_t id) {
  // An id without a table row gives an empty name.
  auto row = TBL::CARDDATA_TABLE::FindById(id);
  return row ? StringTableText(row->CardName, row->CardName) : std::string();
}
}  // namespace

void CardSupportItem::SetItem(const CardInfo& info) {
  if (Card* face = card.get()) face->SetCard(&info, false, true);
  if (engine::ui::Text* text = name.get()) text->SetText(CardName(info.m_iCardID));
  GetObject().SetActive(true);
}

BattleCardInfoPopup* BattleCardInfoPopup::ShowBattleCardInfoPopup(Slot* cardSlot) {
  // Returns null when the template name is not registered or the popup could not be shown, so
  // callers have to check the result.
  auto it = PrefabConstData::dic.find("BattleCardInfoPopup");
  if (it == PrefabConstData::dic.end()) return nullptr;
  auto* popup = UIPopupBase::ShowPopup<BattleCardInfoPopup>(it->second, POPUP_TYPE::Normal);
  if (popup) popup->SetPopup(cardSlot);
  return popup;
}

void BattleCardInfoPopup::SetPopup(Slot* cardSlot) {
  auto& rect = engine::ui::RectOf(GetObject());
  rect.SetSize({kFullScreen, kFullScreen});
  GetTransform().localRotation = engine::Quat::Identity();
  // An empty slot stops here, after the size and rotation are set, and leaves the card face and
  // name untouched.
  if (!cardSlot || !cardSlot->m_CardInfo.IsValid()) return;
  if (Card* face = card.get()) face->SetCard(&cardSlot->m_CardInfo, false, true);
  if (engine::ui::Text* text = Name.get()) text->SetText(CardName(cardSlot->m_CardInfo.m_iCardID));
  if (!cardSlot->SupportCard || cardSlot->SupportCard->empty()) return;
  const Slot::SupportCardMap& supports = *cardSlot->SupportCard;
  engine::ui::ScrollRect* view = ScrollView.get();
  engine::Object* content = view && view->content ? &view->content->GetObject() : nullptr;
  // Rows are added and never removed: with one row and three supports two more are built, and a
  // later slot with two supports uses the first two. Without a scroll content nothing is built.
  while (content && itemList.size() < supports.size()) {
    engine::Object* row = BuildCardSupportItem(content);
    row->GetTransform().localScale = engine::Vec3::One();
    itemList.push_back(row->GetComponent<CardSupportItem>()->GetHandle<CardSupportItem>());
  }
  size_t k = 0;
  for (const auto& [id, info] : supports) {
    // The list can be shorter than the supports when there was no content to build in; the
    // supports left over are then not shown. The map's order puts the rows in ascending card id.
    if (k >= itemList.size()) break;
    if (CardSupportItem* item = itemList[k++].get()) item->SetItem(info);
  }
}

void BattleCardInfoPopup::OnDisable() {
  if (engine::ui::ScrollRect* view = ScrollView.get()) {
    view->SetNormalizedPosition({1, view->NormalizedPosition().y});
    if (engine::ui::RectTransform* content = view->content.get()) content->GetTransform().localPosition.y = 0;
  }
  // SetPopup only turns rows on, so a row left active here would still show a support of the
  // former slot.
  for (auto& item : itemList)
    if (CardSupportItem* row = item.get()) row->GetObject().SetActive(false);
}

void CardEffectItem::Awake() {
  // The level colour is set once here; SetEffectItem recolours only the grade value and the
  // background.
  if (engine::ui::Text* level = LevelEffectValue.get()) level->color = {1, 0, 0, 1};
}

void CardEffectItem::SetEffectItem(const std::string& name, const std::string& value1, const std::string& value2,
                                   bool value1CheckColor) {
  if (engine::ui::Text* text = Name.get()) text->SetText(name);
  if (engine::ui::Text* grade = GradeEffectValue.get()) {
    grade->color = value1CheckColor ? engine::Color{1, 156 / 255.0f, 0, 1} : engine::Color{1, 0, 0, 1};
    grade->SetText(value1.empty() ? "0" : value1);
  }
  engine::ui::Text* level = LevelEffectValue.get();
  engine::ui::Image* back = BackBG.get();
  if (value2.empty()) {
    if (level) level->SetText("");
    // Back to white, so that a reused row loses the tint that a filled value2 gave it.
    if (back) back->color = engine::Color::White();
  } else {
    if (level) level->SetText(value2);
    if (back) back->color = {109 / 255.0f, 196 / 255.0f, 1, 1};
  }
  GetObject().SetActive(true);
}

engine::Object* BuildCardSupportItem(engine::Object* parent) {
  engine::Object* root = engine::ui::MakePanel(parent, "CardSupportItem");
  auto* item = root->AddComponent<CardSupportItem>();
  item->card = BuildCardFace(root)->GetComponent<Card>()->GetHandle<Card>();
  item->name = engine::ui::MakeText(root, "name").GetHandle<engine::ui::Text>();
  return root;
}

}  // namespace tavoril
