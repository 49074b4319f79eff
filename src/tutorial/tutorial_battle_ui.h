#pragma once
// The tutorial's overlay on the battle screen ("TutorialBattleUI"): the kit's speech, fingers and
// highlights, plus the guided drag of a card (an animated finger from the card to where it must
// go, with every other card locked) and the guided delete onto the trash can.
#include <cstdint>
#include <memory>
#include <string_view>
#include <vector>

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

  // ---- The maze tutorial: three scripted rounds against one monster ----
  // Starts the step after the current one.
  void NextStep();
  engine::Routine Step_1();
  engine::Routine Step_2();
  engine::Routine Step_3();
  // Each draw deals its fixed cards into the hand with the draw animation, which it returns.
  std::shared_ptr<engine::anim::Sequence> CardDraw_1();
  std::shared_ptr<engine::anim::Sequence> CardDraw_2();
  std::shared_ptr<engine::anim::Sequence> CardDraw_3();
  std::shared_ptr<engine::anim::Sequence> CardDraw_4();
  // One character on a board cell; the player's takes the support cards attached to `cardSlot`.
  void CreateCharacter(int32_t positionIndex, int32_t CharacterBattleID, int32_t cardID, int32_t Grade, int32_t Level,
                       bool IsMonster, Slot* cardSlot);
  // The highlight over `target`, as its child, one unit larger each way.
  void LayHighlightOver(engine::ui::Image& highlight, engine::Object& target);
  // The skip panel's confirmation.
  void OnClickTutorialSkip();
  struct Fighter {
    int32_t cell, battleId, cardId, grade;
  };
  // Kept though nothing starts them.
  engine::Routine Step_4();
  engine::Routine Step_5();
  engine::Routine Step_6();
  engine::Routine Step_7();
  engine::Routine CheckSoulPoint();

 protected:
  void Start() override;

 private:
  bool botBattle_ = false;  // decided at the start: the bot battle, else the maze
  engine::Vec2 SafeAreaPoint(engine::Object& target) const;
  void ShowDragFinger(engine::Object& from, engine::Object& to);
  static bool Dragging();

  // The maze tutorial's parts.
  void StartMaze();
  // The round's monsters, then the player's characters from their cells.
  void PlaceFighters(int32_t round);
  engine::Routine Fight(int32_t round);
  // Plain functions, not routines: what a routine keeps across its waits stays simple.
  bool StartFight();
  void SetNextOnComplete(const std::shared_ptr<engine::anim::Sequence>& draw);
  void ArmCardCreateButton();
  void EndRound(bool clearUsedUtilCards);
  void ShowMonsterFaces(int32_t round);
  void HideGuides();
  // Speaks "Tutorial_Info" and the number in four digits, then waits for the tap that continues.
  engine::Routine Say(int32_t number);
  struct Dealt {
    int32_t handSlot, cardId;
    TBL::E_CARDTYPE type;
    float k;  // the draw's start point: a quarter of the wait line per unit
  };
  std::shared_ptr<engine::anim::Sequence> Deal(std::initializer_list<Dealt> cards, bool refreshHand);
};

}  // namespace tavoril
