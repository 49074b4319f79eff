#pragma once
// The small card popup of the battle: a slot's card face and name, and one row per support card
// stacked on it in a horizontal list; and the row of a card effect's grade and level values.
#include <string>
#include <vector>

#include "engine/core/handle.h"
#include "engine/core/object.h"
#include "engine/ui/graphic.h"
#include "engine/ui/scroll_rect.h"
#include "ui/popup/ui_popup_base.h"

namespace tavoril {

class Card;
class CardInfo;
class Slot;

class CardSupportItem : public engine::Component {
 public:
  engine::Handle<Card> card;
  engine::Handle<engine::ui::Text> name;

  void SetItem(const CardInfo& info);
};

class BattleCardInfoPopup : public UIPopupBase {
 public:
  static constexpr float kFullScreen = 100000;

  engine::Handle<Card> card;
  engine::Handle<engine::ui::Text> Name;
  // The template gives at least one row; the first is the pattern of more.
  std::vector<engine::Handle<CardSupportItem>> itemList;
  engine::Handle<engine::ui::ScrollRect> ScrollView;

  static BattleCardInfoPopup* ShowBattleCardInfoPopup(Slot* cardSlot);
  void SetPopup(Slot* cardSlot);

 protected:
  void OnDisable() override;
};

class CardEffectItem : public engine::Component {
 public:
  engine::Handle<engine::ui::Text> Name, GradeEffectValue, LevelEffectValue;
  engine::Handle<engine::ui::Image> BackBG;

  // An empty value1 reads "0"; an empty value2 clears the level value.
  void SetEffectItem(const std::string& name, const std::string& value1, const std::string& value2,
                     bool value1CheckColor);

 protected:
  void Awake() override;
};

}  // namespace tavoril

namespace tavoril {
// One support row as the popup's template makes it; the popup makes more the same way.
engine::Object* BuildCardSupportItem(engine::Object* parent);
}  // namespace tavoril
