/*
 * Chooses the maze or the bot battle when the overlay starts, and gives the step scripts guided
 * drags they can await. DragCard and DeleteDrag share a pattern: GateInput shuts every slot to the
 * pointer except those named, finger and highlights show the way, and a loop run once a frame ends
 * when a watched slot's card id changes. Slots are found by list and index through SlotOf and held
 * as handles across frames, since they may be destroyed while a routine waits.
 */
#include "tutorial/tutorial_battle_ui.h"

#include "battle/flow/battle_manager.h"
#include "battle/flow/cards/card.h"
#include "battle/flow/cards/card_drag_manager.h"
#include "battle/flow/cards/trash_can.h"
#include "engine/core/log.h"
#include "engine/core/world.h"
#include "engine/ui/rect_transform.h"
#include "user/user_info_manager.h"

namespace tavoril {

namespace eui = engine::ui;

namespace {

// The images that take the pointer for a slot: its card's rating frame and its own image, which
// in this screen lies under the card.
void SetTakesPointer(Slot& slot, bool takes) {
  if (Card* face = slot.card.get())
    if (auto* rating = face->CardRating.get()) rating->raycastTarget = takes;
  if (auto* image = slot.GetObject().GetComponent<eui::Image>()) image->raycastTarget = takes;
}

engine::Vec2 ScreenCentre(engine::Object& target) {
  const eui::RectTransform& rect = eui::RectOf(target);
  return eui::LocalPointToScreenPoint(rect, rect.GetRect().Center());
}

}  // namespace

void TutorialBattleUI::Start() {
  // The screen must be found before StartMaze, which gives up without one, and before SlotOf can
  // return a slot.
  if (auto* manager = engine::World::Current().FindObjectOfType<BattleManager>()) battleui = manager->battleUI;
  // A set MazeEnd bit selects the bot battle; with no user info manager the maze runs.
  botBattle_ =
      UserInfoManager::IsInstancing() && UserInfoManager::Instance()->CheckTutorial(TutorialID::MazeEnd);
  if (botBattle_) {
    // The bot battle: the overlay only gives its hints.
    Show(DozozBox, false);
    StartRoutine(PVP());
    return;
  }
  StartMaze();
}

void TutorialBattleUI::OnTutorialSkilPopup() {
  if (auto* panel = SkipPopup.get()) panel->SetActive(!panel->ActiveSelf());
}

// Null without a screen or for an index outside the chosen list, so callers must test the result.
Slot* TutorialBattleUI::SlotOf(bool isBattle, int32_t index) const {
  BattleUI* screen = battleui.get();
  if (!screen) return nullptr;
  const auto& list = isBattle ? screen->UIWorldSlotList : screen->UISlotList;
  if (index < 0 || static_cast<size_t>(index) >= list.size()) return nullptr;
  return list[static_cast<size_t>(index)].get();
}

// Shuts all hand and board slots, then opens the named ones; two nulls therefore shut everything.
// Opening first would be undone by the sweep. Only slots are touched, so buttons and the trash can
// keep their input.
void TutorialBattleUI::GateInput(Slot* source, Slot* destination) {
  if (BattleUI* screen = battleui.get())
    for (const auto* list : {&screen->UISlotList, &screen->UIWorldSlotList})
      for (const auto& handle : *list)
        if (Slot* slot = handle.get()) SetTakesPointer(*slot, false);
  for (Slot* named : {source, destination})
    if (named) SetTakesPointer(*named, true);
}

void TutorialBattleUI::LayHighlightOnSlot(eui::Image& highlight, Slot& slot) {
  engine::Object* target = &slot.GetObject();
  // In the hand the card's face is marked, if there is one; on the board, the slot itself.
  if (!slot.IsBattleSlot)
    if (Card* face = slot.card.get()) target = &face->GetObject();
  LayHighlightOver(highlight, *target);
}

// As a child of the target the highlight moves with it. It comes from an earlier parent, so
// position, rotation and scale are all reset. On the stretched rect the size delta adds to the
// target's size: 100 by 140 becomes 102 by 142.
void TutorialBattleUI::LayHighlightOver(eui::Image& highlight, engine::Object& target) {
  engine::Object& h = highlight.GetObject();
  h.SetParent(&target, false);
  eui::RectTransform& rect = eui::RectOf(h);
  rect.Stretch();
  rect.sizeDelta = engine::Vec2{2, 2};
  rect.SetAnchoredPosition({});
  h.GetTransform().localPosition = engine::Vec3{};
  h.GetTransform().localRotation = engine::Quat::Identity();
  h.GetTransform().localScale = engine::Vec3::One();
  h.SetActive(true);
}

// Without a safe area the overlay's own parent serves as the frame; with neither, the result is
// {0, 0}.
engine::Vec2 TutorialBattleUI::SafeAreaPoint(engine::Object& target) const {
  engine::Object* area = nullptr;
  if (BattleUI* screen = battleui.get()) area = screen->UICanvaseSafeArea.get();
  if (!area) area = GetObject().Parent();
  engine::Vec2 local{};
  if (area) eui::ScreenPointToLocalPointInRectangle(eui::RectOf(*area), ScreenCentre(target), local);
  return local;
}

void TutorialBattleUI::ShowDragFinger(engine::Object& from, engine::Object& to) {
  if (auto* move = targetMove.get()) {
    const engine::Vec2 start = SafeAreaPoint(from), end = SafeAreaPoint(to);
    move->To = {start.x, start.y, 0};
    move->From = {end.x, end.y, 0};
  }
  Show(FingerTargetAndDrag, true);
}

bool TutorialBattleUI::Dragging() {
  CardDragManager* drag = CardDragManager::Instance();
  return drag && drag->CurSlot;
}

// Returns once either slot's card id has changed or a slot is destroyed. When a 1009000 lands on a
// 1009000 the target's id stays the same, so it is the source that ends the loop. An abandoned
// drag changes neither id, and the guides come back.
engine::Routine TutorialBattleUI::DragCard(bool isBattleSelect, int32_t Select, bool isBattleTarget, int32_t Target) {
  Slot* source = SlotOf(isBattleSelect, Select);
  Slot* destination = SlotOf(isBattleTarget, Target);
  if (!source || !destination) {
    engine::log::Warn("tutorial: no slot for the drag {} {} -> {} {}", isBattleSelect, Select, isBattleTarget, Target);
    co_return;
  }
  GateInput(source, destination);
  const engine::Handle<Slot> from = source->GetHandle<Slot>(), to = destination->GetHandle<Slot>();
  const int32_t fromCard = source->m_CardInfo.m_iCardID, toCard = destination->m_CardInfo.m_iCardID;
  if (auto* sub = UITargetTingImage_sub.get()) LayHighlightOnSlot(*sub, *destination);
  const auto unchanged = [&] {
    return from && to && from->m_CardInfo.m_iCardID == fromCard && to->m_CardInfo.m_iCardID == toCard;
  };
  while (unchanged()) {
    if (Dragging()) {
      Show(UITargetTingImage, false);
      Show(FingerTargetAndDrag, false);
    } else if (FingerTargetAndDrag && !FingerTargetAndDrag->ActiveSelf()) {
      // Reached only while the finger is off, that is at the start and after an abandoned drag, so
      // the guides are not laid anew each frame.
      ShowDragFinger(from->GetObject(), to->GetObject());
      if (auto* main = UITargetTingImage.get()) LayHighlightOnSlot(*main, *from);
    }
    co_await engine::NextFrame();
  }
  // The next guided drag lays its guides only if it finds the finger off.
  Show(FingerTargetAndDrag, false);
  GateInput(nullptr, nullptr);
  if (BattleUI* screen = battleui.get()) screen->RefreshBattleArrange();
}

// Like DragCard, but the goal is the trash can, which is no slot: only the source is opened and
// watched, and a change of its card id counts as the delete.
engine::Routine TutorialBattleUI::DeleteDrag(bool isBattleSelect, int32_t Select) {
  Slot* source = SlotOf(isBattleSelect, Select);
  CardDragManager* drag = CardDragManager::Instance();
  TrashCan* trash = drag ? drag->TrashCan.get() : nullptr;
  if (!source || !trash) {
    engine::log::Warn("tutorial: no slot or trash can for the delete {} {}", isBattleSelect, Select);
    co_return;
  }
  GateInput(source, nullptr);
  const engine::Handle<Slot> from = source->GetHandle<Slot>();
  const engine::Handle<TrashCan> can = trash->GetHandle<TrashCan>();
  const int32_t fromCard = source->m_CardInfo.m_iCardID;
  bool wasDragging = false;
  while (from && from->m_CardInfo.m_iCardID == fromCard) {
    const bool dragging = Dragging();
    // Only on the frame a drag begins does the highlight move from the card to the can; if the
    // drag is abandoned, the branch below lays it on the card again.
    if (dragging && !wasDragging) {
      if (auto* main = UITargetTingImage.get(); main && can) PlaceOver(main->GetObject(), can->GetObject(), GetObject());
    }
    if (dragging) {
      Show(FingerTargetAndDrag, false);
    } else if (FingerTargetAndDrag && !FingerTargetAndDrag->ActiveSelf() && can) {
      ShowDragFinger(from->GetObject(), can->GetObject());
      if (auto* main = UITargetTingImage.get()) LayHighlightOnSlot(*main, *from);
    }
    wasDragging = dragging;
    co_await engine::NextFrame();
  }
  Show(FingerTargetAndDrag, false);
  Show(UITargetTingImage, false);
  if (can) can->SoulEffect();
}

}  // namespace tavoril
