/*
 * Carries a card from pick-up to drop. SelectCard draws a slot's card on the floating face,
 * MoveCard follows the pointer and opens a gap in the hand, PointingCard and TrashCanPointing note
 * what lies under it, and DragEnd turns all this into plain values for DecideDrop. Carry then acts
 * on CurSlot and PointingSlot, as a request to the server or, for most actions in the tutorial, by
 * changing the slots here. Slots with a request sent wait in awaitingAnswer_ for
 * ShowUnansweredCards. ConnectBattle puts these functions into the battle's hooks and OnDestroy
 * takes them out.
 */
#include "battle/flow/cards/card_drag_manager.h"

#include <fmt/format.h>

#include "app/sound/sound_manager.h"
#include "app/tavoril_app.h"
#include "battle/field/grid/grid_manager.h"
#include "battle/flow/battle_manager.h"
#include "battle/flow/battle_tutorial.h"
#include "battle/flow/camera_shake.h"
#include "battle/flow/cards/card.h"
#include "battle/flow/cards/card_phase_hooks.h"
#include "battle/flow/cards/slot.h"
#include "battle/flow/cards/trash_can.h"
#include "battle/flow/game_manager.h"
#include "battle/screen/battle_ui.h"
#include "engine/core/world.h"
#include "engine/scene/camera.h"
#include "engine/ui/builders.h"
#include "net/network_manager.h"
#include "ui/popup/popup_manager.h"
#include "ui/screen/ui_manager.h"
#include "user/user_info_manager.h"

namespace tavoril {

namespace {

namespace NT = NetworkTavoril;
namespace ui = engine::ui;
using TBL::E_CARDTYPE;

constexpr int32_t kSoundSelect = 100004, kSoundDelete = 100001;
constexpr int32_t kDeleteSoulPerGrade = 18;
constexpr float kCellHeight = 270;
constexpr float kCellWidths[] = {270, 240, 210, 195, 177, 147, 126, 109, 99};  // for 2 to 10 cells

BattleUI* Screen() { return BattleManager::Exists() ? BattleManager::Instance()->battleUI.get() : nullptr; }

bool Tutorial() { return UIManager::Instance()->IsTutorial; }

NT::CardSlotType TypeOf(const Slot& slot) { return slot.IsBattleSlot ? NT::CardSlotType_Battle : NT::CardSlotType_Deck; }

void ShowFace(Slot& slot, bool on) {
  if (Card* face = slot.card.get()) face->GetObject().SetActive(on);
}

float WorldX(const engine::Object& o) { return o.Position().x; }

}  // namespace

CardDragManager* CardDragManager::Instance() { return live_.get(); }

void CardDragManager::Awake() {
  // Every board slot asks for the manager at each fixed step: it is kept, not searched for.
  live_ = GetHandle<CardDragManager>();
  // The floating face is found by its child name, the one BuildCardDragManager gives it. Its
  // rectangle is kept for the overlap tests in OnEnter and HandAt.
  if (engine::Object* face = GetObject().Find("Card")) {
    if (auto* c = face->GetComponent<Card>()) card = c->GetHandle<Card>();
    rectTransform = ui::RectOf(*face).GetHandle<ui::RectTransform>();
  }
  if (auto* a = GetObject().GetComponent<engine::anim::AudioSource>()) audio = a->GetHandle<engine::anim::AudioSource>();
  if (engine::Object* buffs = GetObject().Find("Card/BuffList"))
    for (auto* image : buffs->GetComponentsInChildren<ui::Image>(true)) buffList.push_back(image->GetHandle<ui::Image>());
  OnCardPosReset();
  ConnectBattle();
}

// Covers a battle manager that did not exist yet at Awake. When it did, this only sets the same
// functions again.
void CardDragManager::Start() { ConnectBattle(); }

void CardDragManager::ConnectBattle() {
  if (!BattleManager::Exists()) return;
  auto& hooks = BattleManager::Instance()->hooks;
  // The hooks ask for Instance() at each call instead of holding a pointer to this manager, and do
  // nothing when none is live.
  hooks.OnCardPosReset = [] {
    if (auto* m = Instance()) m->OnCardPosReset();
  };
  hooks.ReleaseDragCard = [] {
    if (auto* m = Instance()) m->ReleaseCard(false);
  };
  hooks.ShowUnansweredCards = [] {
    if (auto* m = Instance()) m->ShowUnansweredCards();
  };
  hooks.StaySlotAnimation = [](Slot& slot) -> std::shared_ptr<engine::anim::Tween> { return slot.StayPos(); };
  hooks.DrawSlotAnimation = [](Slot& slot, engine::Vec2 point, bool bonus,
                               bool lost) -> std::shared_ptr<engine::anim::Tween> {
    if (lost) return slot.LostCard(point.x, point.y, bonus);
    return slot.CreateCard(point.x, point.y);
  };
  // The answers to this manager's requests play its clips and put a card back where its drag
  // kept room for it.
  hooks.CardSound = [] { return Instance() ? Instance()->cardSound : nullptr; };
  hooks.CardCombineSound = [] { return Instance() ? Instance()->CardCombineSound : nullptr; };
  hooks.ReturnHandSlot = [](Slot& slot) {
    CardDragManager* m = Instance();
    if (!m) return;
    ui::GridLayoutGroup* grid = m->gridLayoutGroup.get();
    // A sibling index counts within one parent, so it is applied only to a slot that is already in
    // the grid. The index serves once: -10 afterwards means that no place is kept.
    if (m->NullCardIndexCheckReturn >= 0 && grid && slot.GetObject().Parent() == &grid->GetObject())
      slot.GetObject().SetSiblingIndex(m->NullCardIndexCheckReturn);
    m->NullCardIndexCheckReturn = -10;
  };
  hooks.TrashCanSoulEffect = [] {
    if (CardDragManager* m = Instance())
      if (tavoril::TrashCan* can = m->TrashCan.get()) can->SoulEffect();
  };
  // The battle's own rules, unless a test has put its own in.
  if (!CardPhaseHooks::CheckArrangement)
    CardPhaseHooks::CheckArrangement = [] { return !BattleManager::Exists() || BattleManager::Instance()->CheckArrangement(); };
  if (!CardPhaseHooks::AddBattleUserSoulPoint)
    CardPhaseHooks::AddBattleUserSoulPoint = [](int32_t uaid, int32_t points, bool fromUser) {
      if (BattleManager::Exists()) BattleManager::Instance()->AddBattleUserSoulPoint(uaid, points, fromUser);
    };
  if (!CardPhaseHooks::PlayCameraShake)
    CardPhaseHooks::PlayCameraShake = [](int32_t mode) {
      if (BattleManager::Exists()) BattleManager::Instance()->PlayCameraShake(static_cast<ShakeModeType>(mode));
    };
}

void CardDragManager::OnDestroy() {
  // Cleared only while it still names this manager, so that one which woke later stays registered.
  if (live_.get() == this) live_.reset();
  if (!BattleManager::Exists()) return;
  auto& hooks = BattleManager::Instance()->hooks;
  hooks.OnCardPosReset = nullptr;
  hooks.ReleaseDragCard = nullptr;
  hooks.ShowUnansweredCards = nullptr;
  hooks.StaySlotAnimation = nullptr;
  hooks.DrawSlotAnimation = nullptr;
  hooks.CardSound = hooks.CardCombineSound = nullptr;
  hooks.ReturnHandSlot = nullptr;
  hooks.TrashCanSoulEffect = nullptr;
  CardPhaseHooks::CheckArrangement = nullptr;
  CardPhaseHooks::AddBattleUserSoulPoint = nullptr;
  CardPhaseHooks::PlayCameraShake = nullptr;
}

// Closes the gap in the hand. The placeholder leaves the grid before UpdateCard counts the
// children, or it would still take up a cell. A NullCardIndex of -10 tells OnEnter that there was
// no gap before, so the next one opens without a sound.
void CardDragManager::OnCardPosReset() {
  if (ui::Image* placeholder = nullCard.get()) {
    if (engine::Object* parking = waitingTransform.get()) placeholder->GetObject().SetParent(parking);
    placeholder->GetObject().SetActive(false);
  }
  NullCardIndex = -10;
  UpdateCard();
}

void CardDragManager::UpdateCard() {
  list.clear();
  ui::GridLayoutGroup* grid = gridLayoutGroup.get();
  if (!grid) return;
  const std::vector<engine::Object*> children = grid->GetObject().Children();
  for (engine::Object* child : children)
    if (auto* slot = child->GetComponent<Slot>()) list.push_back(slot->GetHandle<Slot>());
  // This counts every child of the grid, the placeholder too while it is parented there, whereas
  // list holds only the children with a Slot.
  const auto c = static_cast<int32_t>(children.size());
  // Eight children take kCellWidths[6], which is 126. With fewer than two the size stays as it
  // was. The table has nine widths, so kMaxHandCards must not go above 10.
  if (c >= 2 && c <= kMaxHandCards) grid->cellSize = {kCellWidths[c - 2], kCellHeight};
  if (ui::Text* count = CardCountText.get()) count->SetText(fmt::format("{}/{}", c, kMaxHandCards));
}

int32_t CardDragManager::Index(const Slot* slot) const {
  for (size_t i = 0; i < list.size(); ++i)
    if (list[i].get() == slot) return static_cast<int32_t>(i);
  return -1;
}

const engine::Camera* CardDragManager::ScreenCamera() const {
  auto* game = GameManager::Existing();
  ui::Canvas* canvas = game ? game->UICanvas.get() : nullptr;
  return canvas ? canvas->worldCamera.get() : nullptr;
}

bool CardDragManager::InHandGrid(engine::Vec2 p) const {
  ui::RectTransform* grid = gridRectTransform.get();
  return grid && ui::RectangleContainsScreenPoint(*grid, p, ScreenCamera());
}

bool CardDragManager::InBattlefield(engine::Vec2 p) const {
  auto* game = GameManager::Existing();
  ui::Canvas* field = game ? game->UIWorldCanvas.get() : nullptr;
  // The board's canvas is tested through the main camera, while the hand grid is tested through
  // the camera of the UI canvas.
  return field && ui::RectangleContainsScreenPoint(ui::RectOf(field->GetObject()), p, engine::Camera::Main());
}

void CardDragManager::MoveCard(engine::Vec2 p) {
  // The face shrinks to 0.8 over the board and goes back to full size as soon as the pointer
  // leaves it.
  if (Card* face = card.get())
    face->GetObject().GetTransform().localScale = InBattlefield(p) ? engine::Vec3{0.8f, 0.8f, 1} : engine::Vec3::One();
  auto* game = GameManager::Existing();
  if (ui::Canvas* canvas = game ? game->UICanvas.get() : nullptr) {
    engine::Vec2 local;
    // The screen point becomes a local point of the UI canvas and then a world position. A local z
    // of 0 keeps the card in the plane of the canvas.
    if (ui::ScreenPointToLocalPointInRectangle(ui::RectOf(canvas->GetObject()), p, ScreenCamera(), local))
      GetObject().SetPosition(canvas->GetObject().TransformPoint({local.x, local.y, 0}));
  }
  if (InHandGrid(p)) {
    OnEnter(p);
  } else {
    OnCardPosReset();
    // Set after the reset, which writes -10. With -1 the next gap in the hand counts as a move, so
    // coming back into the hand plays the sound.
    NullCardIndex = -1;
  }
}

void CardDragManager::OnEnter(engine::Vec2 p) {
  ui::Image* placeholder = nullCard.get();
  ui::GridLayoutGroup* grid = gridLayoutGroup.get();
  if (!placeholder || !grid) return;
  engine::Object& holder = placeholder->GetObject();
  // The placeholder joins the grid hidden and is shown only once a place is found. ReleaseCard
  // takes nothing but an active placeholder as a place to drop, so the early returns below leave
  // no such place.
  holder.SetParent(&grid->GetObject());
  holder.SetActive(false);
  Slot* dragged = CurSlot.get();
  if (list.size() > 9 || !dragged) return;

  const ui::Canvas* canvas = grid->GetObject().GetComponentInParent<ui::Canvas>();
  const float cardX = card ? WorldX(card->GetObject()) : WorldX(GetObject());
  const ui::Rect cardRect = rectTransform ? ui::PixelAdjustRect(*rectTransform, canvas) : ui::Rect{};
  auto overlaps = [&](Slot& s) { return ui::PixelAdjustRect(ui::RectOf(s.GetObject()), canvas).Overlaps(cardRect); };
  int32_t k = 0;
  // A card from the board goes in front when it is left of the first slot, otherwise behind the
  // last slot it overlaps that lies to its left. With slots at 100, 200 and 300 and the card at
  // 250 over the last two, j is 1 and the gap opens at 2. With no overlap j stays 0 and the gap
  // opens at 1.
  if (dragged->IsBattleSlot) {
    if (!list.empty() && !(WorldX(list[0]->GetObject()) > cardX)) {
      size_t j = 0;
      for (size_t i = 0; i < list.size(); ++i)
        if (overlaps(*list[i]) && WorldX(list[i]->GetObject()) < cardX) j = i;
      k = static_cast<int32_t>(j) + 1;
    }
  } else {
    if (list.empty()) return;
    if (WorldX(list[0]->GetObject()) > cardX) {
      // No gap opens in front of a first slot that holds the same card, and the placeholder stays
      // hidden.
      if (list[0]->m_CardInfo.IsSameCard(&CurCardInfo)) return;
      k = 0;
    } else {
      size_t j = 0;
      for (size_t i = 0; i < list.size(); ++i) {
        if (!overlaps(*list[i])) continue;
        // An overlapped slot that is under the pointer and holds the same card ends the search, so
        // the gap opens right behind it, even if slots further on overlap too.
        if (ui::RectangleContainsScreenPoint(ui::RectOf(list[i]->GetObject()), p, ScreenCamera()) &&
            list[i]->m_CardInfo.IsSameCard(&CurCardInfo)) {
          j = i;
          break;
        }
        if (WorldX(list[i]->GetObject()) < cardX) j = i;
      }
      k = static_cast<int32_t>(j) + 1;
    }
  }
  holder.SetSiblingIndex(k);
  holder.SetActive(true);
  UpdateCard();

  const int32_t at = holder.SiblingIndex();
  // The sound marks a gap that moved. The first gap after a reset and a gap that stays at its
  // index are silent.
  if (NullCardIndex == -10 || NullCardIndex == at) {
    NullCardIndex = at;
    return;
  }
  NullCardIndex = at;
  const auto n = static_cast<int32_t>(list.size());
  // The sound comes from the slot now at the gap's index or, with the gap at the end, from the
  // last one: with three slots, both index 2 and index 3 use list[2]. An empty hand gives no slot
  // and no sound.
  Slot* beside = at < n ? list[at].get() : at - 1 < n && at >= 1 ? list[at - 1].get() : nullptr;
  if (beside)
    if (auto* source = beside->audio.get()) SoundManager::Instance()->PlayUISound(source->Clip());
}

void CardDragManager::SelectCard(Slot* slot) {
  // A drag that is still open is ended first, while CurSlot still names its slot. Otherwise that
  // card would not be put back.
  if (CurSlot) ReleaseCard(false);
  CurSlot = slot ? slot->GetHandle<Slot>() : engine::Handle<Slot>{};
  if (!slot) return;
  const CardInfo& info = slot->m_CardInfo;
  if (info.m_eCardType == E_CARDTYPE::Trap)
    if (auto grade = TBL::TRAPGRADEDATA_TABLE::FindById(info.GradeDataID()))
      if (grade->TrapActionList && !grade->TrapActionList->empty())
        if (auto action = TBL::ACTIONDATA_TABLE::FindById((*grade->TrapActionList)[0]))
          SetTrapChecker(action->TargetRangeType);
  if (info.m_iCardID == -1) {
    HideFloatingCard();
    return;
  }
  // The drag works on its own CardInfo, built from the id, grade, level and type, so the floating
  // face and the attack range do not read the slot's card again.
  CurCardInfo.SetInfo(info.m_iCardID, info.m_iCardGrade, info.m_iCardLevel, info.m_eCardType);
  if (Card* face = card.get()) {
    face->GetObject().SetActive(true);
    face->SetCard(&CurCardInfo, false, true);
  }
  // SetCard does not touch the buff icons, so they are copied separately from the slot's own face.
  SetBuff(*slot);
  SoundManager::Instance()->PlaySound(kSoundSelect);
}

// Icon i takes over the sprite and visibility of icon i on the slot's face, without a second look
// at the support cards. The shorter of the two lists sets the end, and an icon missing on the
// slot's face counts as hidden.
void CardDragManager::SetBuff(const Slot& slot) {
  Card* face = slot.card.get();
  if (!face) return;
  for (size_t i = 0; i < buffList.size() && i < face->BuffIconList.size(); ++i) {
    ui::Image* mine = buffList[i].get();
    ui::Image* theirs = face->BuffIconList[i].get();
    if (!mine) continue;
    const bool shown = theirs && theirs->GetObject().ActiveSelf();
    if (shown) mine->SetSprite(theirs->sprite);
    mine->GetObject().SetActive(shown);
  }
}

// Ends the drag without an action. With reset set, only a board face is shown again and a hand
// slot is not moved here. Without it, a hand slot also goes back into the hand. Both ways clear
// the slots, the floating face, the trash can and the gap.
void CardDragManager::ReleaseCard(bool reset) {
  Slot* slot = CurSlot.get();
  if (reset) {
    if (slot && slot->IsBattleSlot) ShowFace(*slot, true);
  } else if (slot) {
    const CardInfo& info = slot->m_CardInfo;
    if (info.IsValid() && (info.m_eCardType == E_CARDTYPE::Trap || info.m_eCardType == E_CARDTYPE::Character))
      DisplayCheckerRemove();
    if (slot->IsBattleSlot) {
      ShowFace(*slot, true);
    } else {
      ui::Image* placeholder = nullCard.get();
      ui::GridLayoutGroup* grid = gridLayoutGroup.get();
      if (placeholder && grid && placeholder->GetObject().ActiveSelf() &&
          placeholder->GetObject().Parent() == &grid->GetObject()) {
        // The index is read before the slot joins the grid, as a new child could shift it. The
        // slot then takes the place of the gap, and the placeholder leaves in OnCardPosReset
        // below.
        const int at = placeholder->GetObject().SiblingIndex();
        slot->GetObject().SetParent(&grid->GetObject());
        slot->GetObject().SetSiblingIndex(at);
      } else {
        slot->ReleaseCard();
      }
      slot->index = -1;
    }
  }
  CurSlot = {};
  PointingSlot = {};
  HideFloatingCard();
  PointingTrashCan = {};
  // Runs after the slot is back in the grid, so that the rebuilt list and the cell width take it
  // into account.
  OnCardPosReset();
  m_bPlayCardDestroyEffect = false;
}

void CardDragManager::HideFloatingCard() {
  if (Card* face = card.get()) face->GetObject().SetActive(false);
}

void CardDragManager::SetTrapChecker(TBL::E_TARGETRANGETYPE type) { CheckIndexList = TrapRangeOffsets(type); }

void CardDragManager::DisplayTrapChecker(int32_t posIndex) {
  const GridManager* grid = GridManager::Instance();
  const int32_t columns = grid->Columns(), rows = grid->Rows();
  if (columns <= 0 || rows <= 0) return;
  // Positions run row by row: with 8 columns, index 19 is column 3 of row 2.
  nowPos = {static_cast<float>(posIndex % columns), static_cast<float>(posIndex / columns)};
  std::vector<int32_t> cells = TrapPreviewCells(posIndex, CheckIndexList, columns, rows);
  if (cells.empty()) return;
  if (BattleUI* screen = Screen()) screen->SetSkillChecker(cells, 0, 0, 1, 1, false);
}

void CardDragManager::DisplayCharacterAttackRangeChecker(int32_t PositionIndex) {
  Slot* slot = CurSlot.get();
  if (!slot || !slot->m_CardInfo.IsValid() || slot->m_CardInfo.m_eCardType != E_CARDTYPE::Character) return;
  GridManager* grid = GridManager::Instance();
  const int32_t rows = grid->Rows(), columns = grid->Columns();
  if (rows <= 0 || columns <= 0) return;
  const int32_t r = grid->GetRow(PositionIndex), c = grid->GetColumn(PositionIndex);
  const int32_t a = CurCardInfo.m_iAttackRange;
  auto clamp = [](int32_t v, int32_t last) { return v < 0 ? 0 : v > last ? last : v; };
  // The card's own cell goes in first and the loop skips it, so it is not listed twice.
  std::vector<int32_t> cells{PositionIndex};
  // The range is a square cut off at the edges of the grid. A range of 1 at row 0, column 0 covers
  // rows 0 to 1 and columns 0 to 1, which is four cells on a grid of at least two by two.
  for (int32_t row = clamp(r - a, rows - 1); row <= clamp(r + a, rows - 1); ++row)
    for (int32_t column = clamp(c - a, columns - 1); column <= clamp(c + a, columns - 1); ++column) {
      if (row == r && column == c) continue;
      const int32_t cell = grid->GetGridIndex(row, column);
      if (cell != -1) cells.push_back(cell);
    }
  if (BattleUI* screen = Screen()) screen->SetAttackRangeChecker(cells);
}

void CardDragManager::DisplayCheckerRemove() {
  BattleUI* screen = Screen();
  if (!screen) return;
  screen->RemoveSkillChecker();
  screen->RemoveAttackRangeChecker();
}

void CardDragManager::PointingCard(Slot* slot) {
  PointingSlot = slot ? slot->GetHandle<Slot>() : engine::Handle<Slot>{};
  if (!slot) return;
  const E_CARDTYPE type = CurCardInfo.m_eCardType;
  const bool placement = type == E_CARDTYPE::Trap || type == E_CARDTYPE::Util;
  Slot* dragged = CurSlot.get();
  // An enemy board slot is a target only for a trap or util card, and a card from the board may
  // point at a hand slot only when that slot holds a character. In other cases the target is
  // cleared, so DragEnd passes none on.
  if ((slot->IsEnemyBattleSlot() && !placement) ||
      (dragged && dragged->IsBattleSlot && !slot->IsBattleSlot && slot->m_CardInfo.m_eCardType != E_CARDTYPE::Character))
    PointingSlot = {};
}

void CardDragManager::TrashCanPointing(tavoril::TrashCan* trashCan) {
  PointingTrashCan = trashCan ? trashCan->GetHandle<tavoril::TrashCan>() : engine::Handle<tavoril::TrashCan>{};
  if (trashCan && !PointingTrashCanTransform) PointingTrashCanTransform = trashCan->GetObject().GetHandle();
}

DropRules CardDragManager::Rules() const {
  DropRules rules;
  rules.maxGrade = TavorilApp::Instance().GetGameConstantDataIntValue("MAX_CARD_GRADE");
  // Without the hook there is no limit to ask about, so room is assumed. Without a battle the
  // count of characters below is likewise taken as 0.
  rules.roomForCharacter = !CardPhaseHooks::CheckArrangement || CardPhaseHooks::CheckArrangement();
  const auto zone = NetworkManager::Instance()->BattleZoneType;
  rules.coop = zone == NT::BattleZoneType_Coop_Friendly || zone == NT::BattleZoneType_Coop_Matching;
  rules.coopCharacterCount = BattleManager::Exists() ? BattleManager::Instance()->CoopModeCharacterBatchCount : 0;
  rules.tutorial = Tutorial();
  rules.destroyEffectPlaying = m_bPlayCardDestroyEffect;
  return rules;
}

DropSlot CardDragManager::DropSlotOf(const Slot& slot) const {
  DropSlot d;
  d.IsBattleSlot = slot.IsBattleSlot;
  d.BattleSlotType = slot.BattleSlotType;
  d.SlotIndex = slot.SlotIndex;
  d.card = slot.m_CardInfo;
  // Judged against CurSlot, so CurSlot has to be set before this is called. SwapCard and Combine
  // see to that through Aim.
  d.isSource = &slot == CurSlot.get();
  return d;
}

DropHand CardDragManager::HandAt(engine::Vec2 p) const {
  DropHand hand;
  hand.NullCardIndex = NullCardIndex;
  if (engine::Object* parking = waitingTransform.get())
    for (engine::Object* child : parking->Children())
      if (auto* slot = child->GetComponent<Slot>()) {
        // Only the first slot under the parking object counts. DragEnd walks the same children in
        // the same order, so a Parked target leads back to this slot.
        hand.parked = DropSlotOf(*slot);
        break;
      }
  ui::RectTransform* grid = gridRectTransform.get();
  hand.pointerInGrid = InHandGrid(p);
  // In the grid's space: the floating face with its corner at the manager, each slot at its place.
  engine::Vec2 pointer;
  // When the pointer cannot be brought into the grid's space, no slot of the hand counts as being
  // under it.
  const bool pointerKnown = grid && ui::ScreenPointToLocalPointInRectangle(*grid, p, ScreenCamera(), pointer);
  ui::Rect cardRect;
  if (grid) {
    engine::Vec3 at = grid->GetObject().InverseTransformPoint(GetObject().Position());
    const ui::Rect size = rectTransform ? rectTransform->GetRect() : ui::Rect{};
    cardRect = {at.x, at.y, size.width, size.height};
  }
  for (const auto& handle : list) {
    Slot* slot = handle.get();
    if (!slot) {
      hand.list.emplace_back();  // keeps the positions of the list
      continue;
    }
    DropHandSlot entry;
    entry.slot = DropSlotOf(*slot);
    const engine::Vec3 local = slot->GetObject().GetTransform().localPosition;
    const ui::Rect own = ui::RectOf(slot->GetObject()).GetRect();
    const ui::Rect rect{local.x, local.y, own.width, own.height};
    entry.overlapsCard = rect.Overlaps(cardRect);
    entry.containsPointer = pointerKnown && rect.Contains(pointer);
    hand.list.push_back(entry);
  }
  return hand;
}

bool CardDragManager::CheckHaveCharacterCard() const {
  BattleUI* screen = Screen();
  const int32_t a = screen ? screen->GetArrangement() : 0;
  Slot* dragged = CurSlot.get();
  // An arrangement of 1 is enough only when the dragged card comes from the hand, because a card
  // dragged off the board may be the very one counted. Failing that, a character in the hand has
  // to be found.
  if (a > 1 || (a == 1 && dragged && !dragged->IsBattleSlot)) return true;
  for (const auto& slot : list)
    if (slot && slot->m_CardInfo.IsValid() && slot->m_CardInfo.m_eCardType == E_CARDTYPE::Character) return true;
  return false;
}

void CardDragManager::DragEnd(engine::Vec2 p) {
  Slot* dragged = CurSlot.get();
  if (!dragged) return;
  DropSource source;
  source.slot = DropSlotOf(*dragged);
  if (auto row = TBL::CARDDATA_TABLE::FindById(dragged->m_CardInfo.m_iCardID)) {
    source.hasCardRow = true;
    source.supportType = row->SupportType;
  }
  std::optional<DropSlot> target;
  if (Slot* pointed = PointingSlot.get()) target = DropSlotOf(*pointed);
  DropTrash trash;
  trash.pointed = PointingTrashCan.get() != nullptr;
  if (trash.pointed) {
    BattleUI* screen = Screen();
    trash.lastCharacterCard = screen && screen->IsLastCharacterCard(dragged->m_CardInfo);
    trash.haveCharacterCard = CheckHaveCharacterCard();
  }
  const DropHand hand = HandAt(p);
  // The decision gets plain values instead of the slots themselves. The slots change only in
  // Carry.
  const DropAction action = DecideDrop(source, target, trash, hand, Rules());

  Slot* to = PointingSlot.get();
  // handListIndex counts in hand.list, which HandAt built entry for entry from list. It fits only
  // as long as list is not rebuilt between the two.
  if (action.target == DropTargetKind::HandList) to = list[action.handListIndex].get();
  if (action.target == DropTargetKind::Parked && waitingTransform)
    for (engine::Object* child : waitingTransform->Children())
      if (auto* slot = child->GetComponent<Slot>()) {
        to = slot;
        // Kept for the moment the parked slot returns to the hand: the ReturnHandSlot hook uses
        // it, or Swap in the tutorial.
        NullCardIndexCheckReturn = action.NullCardIndexCheckReturn;
        break;
      }
  Carry(action, to);
}

void CardDragManager::ShowTicker(const DropAction& action) const {
  if (action.ticker.empty()) return;
  std::string text = action.ticker;
  if (action.tickerIsKey) {
    auto row = TBL::STRINGTABLEDATA_TABLE::FindById(action.ticker);
    // A key without a row gives an empty text, and then no ticker is shown.
    text = row ? row->Description.str() : std::string();
  }
  if (!text.empty()) PopupManager::Instance().ShowTicker(text);
}

void CardDragManager::Carry(const DropAction& action, Slot* target) {
  // The actions below read CurSlot and PointingSlot instead of taking parameters, so the target of
  // the decision has to replace the slot that was pointed at.
  PointingSlot = target ? target->GetHandle<Slot>() : engine::Handle<Slot>{};
  switch (action.kind) {
    case DropKind::Release:
    case DropKind::ReleaseReset:
      ReleaseCard(action.kind == DropKind::ReleaseReset);
      ShowTicker(action);
      return;
    case DropKind::Swap:
      return Swap();
    case DropKind::SupportCombine:
      return SupportCombineCurrent();
    case DropKind::Combine:
      return CombineCurrent();
    case DropKind::SetTrap:
      return Place(true);
    case DropKind::SetUtilCard:
      return Place(false);
    case DropKind::Delete:
      m_bPlayCardDestroyEffect = true;
      return SendToServerCardDelete();
  }
}

// Must run before EndSend or any other step that clears CurSlot, or the slot is not remembered.
void CardDragManager::AwaitAnswer() {
  if (CurSlot) awaitingAnswer_.push_back(CurSlot);
}

void CardDragManager::ShowUnansweredCards() {
  // The list is taken out first, so that a slot added during the loop waits for the next call. The
  // clear is needed because a vector that was moved from has no defined contents.
  std::vector<engine::Handle<Slot>> waiting = std::move(awaitingAnswer_);
  awaitingAnswer_.clear();
  bool handChanged = false;
  for (const auto& handle : waiting) {
    Slot* slot = handle.get();
    // An answered request has redrawn its slots already; an emptied slot has nothing to show.
    if (!slot || slot == CurSlot.get() || !slot->m_CardInfo.IsValid()) continue;
    if (!slot->IsBattleSlot) {
      engine::Object* parking = waitingTransform.get();
      // A hand slot that has already left the parking object has found its place, so only those
      // still parked are shown again.
      if (!parking || slot->GetObject().Parent() != parking) continue;
      slot->index = -1;
      handChanged = true;
    }
    slot->RefreshCard(false);
  }
  if (handChanged) UpdateCard();
}

// Ends the drag after a request. The gap and the list of the hand are left as they are here,
// whereas EndLocal resets them too, since a change made locally has no answer to wait for.
void CardDragManager::EndSend() {
  HideFloatingCard();
  CurSlot = {};
  PointingSlot = {};
}

void CardDragManager::EndLocal() {
  EndSend();
  OnCardPosReset();
}

namespace {
void Park(Slot& slot) {
  if (!slot.IsBattleSlot) slot.SetSlotWaiting();
}
// Combining and placing hide a board face as soon as the request is out. Swapping, adding a
// support card and deleting use Park, which leaves a board slot as it is.
void ParkOrHide(Slot& slot) {
  if (slot.IsBattleSlot)
    ShowFace(slot, false);
  else
    slot.SetSlotWaiting();
}
}  // namespace

void CardDragManager::Swap() {
  Slot* source = CurSlot.get();
  Slot* target = PointingSlot.get();
  if (!source || !target) return ReleaseCard(false);
  if (Tutorial()) {
    Park(*source);
    // The slots stay where they are and only their cards change places, so both have to be
    // redrawn.
    std::swap(source->m_CardInfo, target->m_CardInfo);
    source->RefreshCard(false);
    target->RefreshCard(false);
    if (source->IsBattleSlot && target->IsBattleSlot) {
      target->SetSlotEffect(SlotEffectType::Move, nullptr);
    } else if (source->IsBattleSlot) {
      // A card from the board has gone into a hand slot, which takes the index that DragEnd kept
      // for it. The index is then used up.
      if (NullCardIndexCheckReturn >= 0) target->GetObject().SetSiblingIndex(NullCardIndexCheckReturn);
      NullCardIndexCheckReturn = -10;
    } else if (target->IsBattleSlot) {
      target->SetSlotEffect(SlotEffectType::Init, nullptr);
      ShowFace(*target, false);
    }
    EndLocal();
    return;
  }
  // The target goes before the source. When the send fails there is no answer to wait for, so the
  // card goes back at once.
  if (!NetworkManager::Instance()->SendBattleZoneCardSwap(TypeOf(*target), target->SlotIndex, TypeOf(*source),
                                                          source->SlotIndex))
    return ReleaseCard(false);
  AwaitAnswer();
  Park(*source);
  EndSend();
}

void CardDragManager::SupportCombineCurrent() {
  Slot* source = CurSlot.get();
  Slot* target = PointingSlot.get();
  if (!source || !target || !source->m_CardInfo.IsValid()) return;
  if (Tutorial()) {
    Park(*source);
    // The effect and the added card both read the source, so its card is cleared only after them.
    target->SetSlotEffect(SlotEffectType::AddSupport, source);
    target->AddSupportCard(&source->m_CardInfo);
    source->ResetCardInfo();
    target->RefreshCard(false);
    EndLocal();
    return;
  }
  NetworkManager::Instance()->SendBattleZoneCardAddSupport(TypeOf(*target), target->SlotIndex, TypeOf(*source),
                                                           source->SlotIndex);
  AwaitAnswer();
  Park(*source);
  EndSend();
}

void CardDragManager::CombineCurrent() {
  Slot* source = CurSlot.get();
  Slot* target = PointingSlot.get();
  if (!source || !target || !source->m_CardInfo.IsValid()) return;
  if (Tutorial()) {
    const IBattleTutorial* tutorial = IBattleTutorial::Live();
    // When the tutorial does not allow combining yet, both slots are redrawn with the cards they
    // had and the drag ends.
    if (UserInfoManager::Instance()->CheckTutorial(TutorialID::MazeEnd) || (tutorial && tutorial->CombineAllowed())) {
      Park(*source);
      target->SetSlotEffect(SlotEffectType::Combine, source);
      CardInfo& t = target->m_CardInfo;
      // Only the grade rises, for example from 2 to 3. Id, level and type stay those of the
      // target.
      t.SetInfo(t.m_iCardID, t.m_iCardGrade + 1, t.m_iCardLevel, t.m_eCardType);
      if (source->SupportCard) {
        if (!target->SupportCard) target->SupportCard.emplace();
        for (const auto& [id, support] : *source->SupportCard) {
          // For a support card that both have, the higher grade stays: a 3 from the source
          // replaces a 2, while an equal or higher one on the target is kept.
          auto held = target->SupportCard->find(id);
          if (held == target->SupportCard->end() || held->second.m_iCardGrade < support.m_iCardGrade)
            (*target->SupportCard)[id] = support;
        }
      }
      source->ResetCardInfo();
    } else {
      source->RefreshCard(false);
    }
    target->RefreshCard(false);
    EndLocal();
    return;
  }
  NetworkManager::Instance()->SendBattleZoneCardCombine(TypeOf(*target), target->SlotIndex, TypeOf(*source),
                                                        source->SlotIndex);
  AwaitAnswer();
  ParkOrHide(*source);
  EndSend();
}

void CardDragManager::Place(bool trap) {
  Slot* source = CurSlot.get();
  Slot* target = PointingSlot.get();
  if (!source || !target || !source->m_CardInfo.IsValid()) return;
  // Sent in the tutorial too: placements are always the server's.
  NetworkManager& net = *NetworkManager::Instance();
  // The target is named by its index alone, without a slot type as in the swap and combine
  // requests.
  if (trap)
    net.SendBattleZonePlacementTrap(TypeOf(*source), source->SlotIndex, target->SlotIndex);
  else
    net.SendBattleZonePlacementUtil(TypeOf(*source), source->SlotIndex, target->SlotIndex);
  AwaitAnswer();
  ParkOrHide(*source);
  EndSend();
}

// Sets up the two slots for callers that name them directly instead of dragging. With either one
// null it changes nothing and the caller does no more.
bool CardDragManager::Aim(Slot* curSlot, Slot* pointSlot) {
  if (!curSlot || !pointSlot) return false;
  CurSlot = curSlot->GetHandle<Slot>();
  PointingSlot = pointSlot->GetHandle<Slot>();
  return true;
}

void CardDragManager::SwapCard(Slot* curSlot, Slot* pointSlot) {
  if (Aim(curSlot, pointSlot)) Carry(DecideSwap(DropSlotOf(*curSlot), DropSlotOf(*pointSlot), Rules()), pointSlot);
}

void CardDragManager::SupportCombine(Slot* curSlot, Slot* pointSlot) {
  if (Aim(curSlot, pointSlot)) SupportCombineCurrent();
}

void CardDragManager::Combine(Slot* curSlot, Slot* pointSlot) {
  if (!Aim(curSlot, pointSlot) || !curSlot->m_CardInfo.IsValid()) return;
  Carry(DecideCombine(DropSlotOf(*curSlot), DropSlotOf(*pointSlot), Rules()), pointSlot);
}

void CardDragManager::SetTrap(Slot* curSlot, Slot* pointSlot) {
  if (Aim(curSlot, pointSlot)) Place(true);
}

void CardDragManager::RemoveCard() {
  // Without another character to fall back on, or with a deletion already marked as playing, the
  // card goes back instead.
  if (!CheckHaveCharacterCard() || m_bPlayCardDestroyEffect) return ReleaseCard(false);
  m_bPlayCardDestroyEffect = true;
  SendToServerCardDelete();
}

void CardDragManager::SendToServerCardDelete() {
  m_bPlayCardDestroyEffect = false;
  Slot* source = CurSlot.get();
  if (!source) return;
  if (Tutorial()) {
    Park(*source);
    HideFloatingCard();
    PointingTrashCan = {};
    if (tavoril::TrashCan* can = TrashCan.get()) can->SoulEffect();
    if (BattleUI* screen = Screen())
      if (auto* avatar = screen->myAni.get()) avatar->SetTrigger("Delete");
    SoundManager::Instance()->PlaySound(kSoundDelete);
    // The points are the grade times 18, so a grade 3 card gives 54. They have to be worked out
    // before ResetCardInfo clears the card.
    if (CardPhaseHooks::AddBattleUserSoulPoint)
      CardPhaseHooks::AddBattleUserSoulPoint(UserInfoManager::Instance()->AccountUID,
                                             source->m_CardInfo.m_iCardGrade * kDeleteSoulPerGrade, false);
    source->ResetCardInfo();
    CurSlot = {};
    return;
  }
  NetworkManager::Instance()->SendBattleZoneCardDelete(TypeOf(*source), source->SlotIndex);
  AwaitAnswer();
  Park(*source);
  CurSlot = {};
  HideFloatingCard();
  PointingTrashCan = {};
}

// Empty slots are passed over in both lists. The extra card effects are stopped only on the board
// slots, and only when bIsBattlePlay is set.
void CardDragManager::ResetCardUIEffect(bool bIsBattlePlay) {
  BattleUI* screen = Screen();
  if (!screen) return;
  for (auto& handle : screen->UISlotList)
    if (Slot* slot = handle.get(); slot && slot->m_CardInfo.IsValid()) slot->ResetSlotPressedInfo();
  for (auto& handle : screen->UIWorldSlotList)
    if (Slot* slot = handle.get(); slot && slot->m_CardInfo.IsValid()) {
      slot->ResetSlotPressedInfo();
      if (bIsBattlePlay) slot->StopCardEtcEffect();
    }
}

engine::Object* BuildCardDragManager(engine::Object* parent) {
  engine::Object* root = ui::MakePanel(parent, "CardDragManager");
  BuildCardFace(root, "Card")->SetActive(false);
  root->AddComponent<engine::anim::AudioSource>();
  // Added after the face and the audio source, because its Awake looks for both.
  root->AddComponent<CardDragManager>();
  // The dragged face lies under the pointer, so its images must not catch it, or the slots and the
  // trash can below would not be pointed at.
  for (auto* image : root->Find("Card")->GetComponentsInChildren<ui::Image>(true)) image->raycastTarget = false;
  return root;
}

}  // namespace tavoril
