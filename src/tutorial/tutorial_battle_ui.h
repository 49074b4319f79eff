#pragma once
// The tutorial's overlay on the battle screen ("TutorialBattleUI"): the kit's speech, fingers and
// highlights, plus the guided drag of a card (an animated finger from the card to where it must
// go, with every other card locked) and the guided delete onto the trash can.
#include <cstdint>

#include "battle/flow/cards/slot.h"
#include "battle/screen/battle_ui.h"
#include "engine/core/handle.h"
#include "engine/core/object.h"
#include "engine/core/routine.h"
#include "engine/ui/graphic.h"
#include "tutorial/tutorial_overlay.h"
#include "ui/tween/tween_position.h"

namespace tavoril {

enum class eTutorialMaze : int32_t { None = 0, Step_1 = 1, Step_2 = 2, Step_3 = 3, Step_4 = 4, Step_5 = 5 };

class TutorialBattleUI : public TutorialOverlay {
 public:
  engine::Handle<engine::Object> FingerTargetAndDrag;  // showing it plays `targetMove`
  engine::Handle<TweenPosition> targetMove;             // `To` the start, `From` the end
  engine::Handle<engine::ui::Image> UITargetTingImage_sub;  // on a guided drag's destination
  engine::Handle<engine::ui::Image> UITargetBtnImage;       // with the button bound to OnClickActon
  engine::Handle<engine::Object> SkipPopup;
  engine::Handle<engine::Object> ResultPopup;
  eTutorialMaze curTutorialStep = eTutorialMaze::None;
  // The tutorial lets the player combine cards now.
  bool Combine = false;
  engine::Handle<BattleUI> battleui;
  bool Next = false;  // the awaited card draw has finished

  // The skip button: shows the confirmation panel when hidden, hides it when shown.
  void OnTutorialSkilPopup();

  // Board slots (true: `BattleUI.UIWorldSlotList`) or hand slots (false: `BattleUI.UISlotList`).
  Slot* SlotOf(bool isBattle, int32_t index) const;
  // Ends once either slot holds another card than when it began.
  engine::Routine DragCard(bool isBattleSelect, int32_t Select, bool isBattleTarget, int32_t Target);
  // Ends once the card has left its slot (the trash can took it).
  engine::Routine DeleteDrag(bool isBattleSelect, int32_t Select);

  // Only the named slots' cards take pointers: none when both are null.
  void GateInput(Slot* source, Slot* destination);
  // The highlight over a card or a board slot, as its child.
  void LayHighlightOnSlot(engine::ui::Image& highlight, Slot& slot);

  // The bot battle's spoken hints (bot_battle_hints.cpp): after the versus intro; the soul charge
  // at round 2, with the battle held until the player has pressed it; the soul attack at round 3.
  engine::Routine PVP();
  engine::Routine PVPSoulPoint();
  engine::Routine PVP3Round();

 protected:
  void Start() override;

 private:
  engine::Vec2 SafeAreaPoint(engine::Object& target) const;
  void ShowDragFinger(engine::Object& from, engine::Object& to);
  static bool Dragging();
};

}  // namespace tavoril
