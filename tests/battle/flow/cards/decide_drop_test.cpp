// The drop rules, from what the drag manager sees at the drop to the one thing the drop does.
#include "battle/flow/cards/decide_drop.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace tavoril {
namespace {

using TBL::E_CARDTYPE;
using TBL::E_SUPPORTTYPE;
// Checks the drop decision as a plain function of values, with no screen, world or tables behind
// it. Small builders make the cards, slots and rules, and a table of cases passes them to
// DecideDrop and compares the whole resulting action. Combining and the trap preview's cells are
// also tested directly through DecideCombine and TrapPreviewCells.
constexpr int32_t kMaxGrade = 5;

// The level is fixed at 1. Slots built without a card get a default CardInfo instead, which stands
// for an empty slot.
CardInfo CardOf(int32_t id, int32_t grade, E_CARDTYPE type = E_CARDTYPE::Character) {
  CardInfo c;
  c.m_iCardID = id;
  c.m_iCardGrade = grade;
  c.m_iCardLevel = 1;
  c.m_eCardType = type;
  return c;
}
DropSlot Hand(int32_t index, CardInfo card = {}) { return {false, WorldSlotType::None, index, card, false}; }
// The side is not worked out from the cell, so a case on a partner's or an enemy's slot has to
// name it, as those for cells 26 and 33 do.
DropSlot Board(int32_t cell, CardInfo card = {}, WorldSlotType side = WorldSlotType::Mine) {
  return {true, side, cell, card, false};
}
// The slot is taken by value, so marking it as the source leaves the caller's slot alone. The
// support type is passed separately from the card: a support card built with CardOf still needs
// its type given here.
DropSource From(DropSlot slot, E_SUPPORTTYPE support = E_SUPPORTTYPE::None) {
  slot.isSource = true;
  return {slot, support, true};
}
// The two flags are independent: a hand slot can be overlapped by the dragged card without lying
// under the pointer.
DropHandSlot Shown(DropSlot slot, bool overlaps = false, bool pointer = false) { return {slot, overlaps, pointer}; }

// An empty target means that no slot is pointed at. The cases fill the fields by position, so
// their order here must match the table below.
struct Case {
  const char* what;
  DropSource source;
  std::optional<DropSlot> target;
  DropTrash trash;
  DropHand hand;
  DropRules rules;
  DropAction expected;
};

// Actions that touch no other slot, such as a release or a delete, must pass None, because the
// default is the pointed slot.
DropAction Act(DropKind kind, DropTargetKind target = DropTargetKind::Pointed) {
  DropAction a;
  a.kind = kind;
  a.target = target;
  return a;
}
// A refusal is an action whose kind stays at its default and which carries only a message. The
// message is a string table key unless `key` is false, as for the co-op text, which is already
// complete with its count.
DropAction Refused(std::string ticker, bool key = true) {
  DropAction a;
  a.ticker = std::move(ticker);
  a.tickerIsKey = key;
  return a;
}
// The index counts within the hand list given to the decision, so a combine found by overlap names
// its partner without a pointed slot.
DropAction InHand(DropKind kind, int32_t index) {
  DropAction a = Act(kind, DropTargetKind::HandList);
  a.handListIndex = index;
  return a;
}
// Each call returns a new value, so a case can change one rule, such as the room for characters,
// without affecting the others.
DropRules Rules() {
  DropRules r;
  r.maxGrade = kMaxGrade;
  return r;
}

// The ids run from 100 to 109, so none can combine with the dragged card 7. Ten cards make the
// hand full.
std::vector<DropHandSlot> TenCharacters() {
  std::vector<DropHandSlot> list;
  for (int i = 0; i < 10; ++i) list.push_back(Shown(Hand(i, CardOf(100 + i, 1))));
  return list;
}

// Neighbouring rows differ in one thing to pin down a limit. A grade 3 upgrade is refused on a
// grade 2 character but accepted on grade 3. Two identical overlapped cards give the first one
// even if the pointer is on the second, while three give the one under the pointer, or a plain
// release if there is none. A full board stops a character from entering an empty slot, but not
// from swapping with an occupied one.
TEST(DecideDrop, EachDropDoesItsOneThing) {
  const CardInfo knight = CardOf(7, 2), knight3 = CardOf(7, 3), archer = CardOf(8, 1);
  const CardInfo upgrade3 = CardOf(30, 3, E_CARDTYPE::Support), buff = CardOf(31, 1, E_CARDTYPE::Support);
  const CardInfo trap = CardOf(40, 1, E_CARDTYPE::Trap);
  DropRules full = Rules();
  full.roomForCharacter = false;
  DropRules coopFull = full;
  coopFull.coop = true;
  coopFull.coopCharacterCount = 2;
  DropRules tutorial = Rules();
  tutorial.tutorial = true;
  DropHand placeholder;
  placeholder.NullCardIndex = 2;
  placeholder.list = {Shown(Hand(0, archer)), Shown(Hand(1, archer))};
  placeholder.parked = Hand(5);
  DropAction back = Act(DropKind::Swap, DropTargetKind::Parked);
  back.NullCardIndexCheckReturn = 2;
  DropAction delete54 = Act(DropKind::Delete, DropTargetKind::None);
  delete54.tutorialSoulPoints = 54;
  const DropTrash trashed{true, false, true};

  const Case cases[] = {
      {"board card over a full hand, on a hand character: back onto its board slot",
       From(Board(3, knight)), Hand(4, archer), {}, {true, TenCharacters(), -10, Hand(9)}, Rules(),
       Act(DropKind::ReleaseReset, DropTargetKind::None)},
      {"board card over a full hand, nothing pointed", From(Board(3, knight)), std::nullopt, {},
       {true, TenCharacters(), -10, Hand(9)}, Rules(), Act(DropKind::Release, DropTargetKind::None)},
      {"board card at the placeholder goes back into a parked hand slot", From(Board(3, knight)), std::nullopt, {},
       placeholder, Rules(), back},
      {"hand card left of the same first card combines with it", From(Hand(2, knight)), std::nullopt, {},
       {true, {Shown(Hand(0, knight), true), Shown(Hand(1, archer), true)}, -10, {}}, Rules(),
       InHand(DropKind::Combine, 0)},
      {"three identical overlaps: the one under the pointer", From(Hand(4, knight)), std::nullopt, {},
       {true, {Shown(Hand(0, knight), true), Shown(Hand(1, knight), true, true), Shown(Hand(2, knight), true)}, 1, {}},
       Rules(), InHand(DropKind::Combine, 1)},
      {"two identical overlaps: the first, wherever the pointer is", From(Hand(4, knight)), std::nullopt, {},
       {true, {Shown(Hand(0, knight), true), Shown(Hand(1, knight), true, true)}, 1, {}}, Rules(),
       InHand(DropKind::Combine, 0)},
      {"three identical overlaps, none under the pointer: the pointed slot stays", From(Hand(4, knight)),
       std::nullopt, {},
       {true, {Shown(Hand(0, knight), true), Shown(Hand(1, knight), true), Shown(Hand(2, knight), true)}, 1, {}},
       Rules(), Act(DropKind::Release, DropTargetKind::None)},
      {"grade-3 upgrade on a grade-2 character", From(Hand(0, upgrade3), E_SUPPORTTYPE::CharacterUpgrade),
       Board(5, knight), {}, {}, Rules(), Refused("Ingame_Error0005")},
      {"grade-3 upgrade on a grade-3 character", From(Hand(0, upgrade3), E_SUPPORTTYPE::CharacterUpgrade),
       Board(5, knight3), {}, {}, Rules(), Act(DropKind::SupportCombine)},
      {"upgrade on an empty board slot", From(Hand(0, upgrade3), E_SUPPORTTYPE::CharacterUpgrade), Board(5), {}, {},
       Rules(), Refused("Ingame_Error0003")},
      {"buff on any board card", From(Hand(0, buff), E_SUPPORTTYPE::Buff), Board(5, knight3), {}, {}, Rules(),
       Act(DropKind::SupportCombine)},
      {"hand character on an empty own slot, no room", From(Hand(0, knight)), Board(5), {}, {}, full,
       Refused("Ingame_Error0002")},
      {"the same in co-op", From(Hand(0, knight)), Board(5), {}, {}, coopFull,
       Refused("현재 캐릭터는 <color=#E77027>2</color>개 이상 배치할 수 없습니다.", false)},
      {"no room still lets a character swap with an occupied slot", From(Hand(0, knight)), Board(5, archer), {}, {},
       full, Act(DropKind::Swap)},
      {"board same card, same grade combines", From(Board(3, knight)), Board(6, knight), {}, {}, Rules(),
       Act(DropKind::Combine)},
      {"board same card, other grade swaps", From(Board(3, knight)), Board(6, knight3), {}, {}, Rules(),
       Act(DropKind::Swap)},
      {"board card onto a partner's slot", From(Board(3, knight)), Board(26, {}, WorldSlotType::Alliance), {}, {},
       Rules(), Act(DropKind::ReleaseReset, DropTargetKind::None)},
      {"the same card at the top grade swaps", From(Board(3, CardOf(7, 5))), Board(6, CardOf(7, 5)), {}, {}, Rules(),
       Act(DropKind::Swap)},
      {"trap on an enemy slot", From(Hand(1, trap)), Board(33, {}, WorldSlotType::Enemy), {}, {}, Rules(),
       Act(DropKind::SetTrap)},
      {"the last character at the trash", From(Board(3, knight)), std::nullopt, {true, true, false}, {}, Rules(),
       Act(DropKind::Release, DropTargetKind::None)},
      {"a support card at the trash with no character anywhere", From(Hand(0, buff)), std::nullopt,
       {true, false, false}, {}, Rules(), Act(DropKind::Release, DropTargetKind::None)},
      {"delete", From(Hand(0, buff)), std::nullopt, trashed, {}, Rules(), Act(DropKind::Delete, DropTargetKind::None)},
      {"tutorial delete of grade 3 gives 54", From(Hand(0, knight3)), std::nullopt, trashed, {}, tutorial, delete54},
      {"hand character dropped on another hand card", From(Hand(0, knight)), Hand(1, archer), {}, {}, Rules(),
       Act(DropKind::Release, DropTargetKind::None)},
  };
  for (const Case& c : cases) {
    // The case's description is added to a failure message, since every row shares the one check
    // below.
    SCOPED_TRACE(c.what);
    // Whole actions are compared, so a stray message, index or soul point value fails a case even
    // when the kind is right.
    EXPECT_EQ(DecideDrop(c.source, c.target, c.trash, c.hand, c.rules), c.expected);
  }
}

TEST(DecideDrop, CombineBeyondTheTopGradeIsRefusedWithATicker) {
  // Two cards of grade 5 are already at the top, so calling the combine rule directly gives a
  // refusal. DecideDrop swaps such a pair on the board instead, as the table above shows.
  EXPECT_EQ(DecideCombine(Hand(0, CardOf(7, 5)), Hand(1, CardOf(7, 5)), Rules()), Refused("Ingame_Error0005"));
  // Grade 4 is the highest that still combines, because the result then just reaches 5.
  EXPECT_EQ(DecideCombine(Hand(0, CardOf(7, 4)), Hand(1, CardOf(7, 4)), Rules()).kind, DropKind::Combine);
}

// Cells are numbered row * 5 + column, so neighbouring numbers can lie in different rows. A cross
// on cell 4, the right end of row 0, keeps 3 to its left and 9 above it, but must not take 5,
// which starts the next row. The laser has no preview, so its list is empty.
TEST(DecideDrop, TrapPreviewsStayOnTheBoard) {
  struct Preview {
    TBL::E_TARGETRANGETYPE type;
    int32_t cell;
    std::vector<int32_t> cells;
  };
  using T = TBL::E_TARGETRANGETYPE;
  for (const auto& [type, cell, expected] : std::initializer_list<Preview>{
           {T::DoubleEightSquare, 0, {0, 1, 2, 5, 6, 7, 10, 11, 12}},
           {T::Cross, 4, {4, 3, 9}},
           {T::EightSquare, 39, {39, 38, 33, 34}},
           {T::TargetUpperLeftSquare, 7, {7, 6, 11, 12}},
           {T::Me, 20, {20}},
           {T::Laser, 12, {}},
       }) {
    SCOPED_TRACE(static_cast<int>(type));
    std::vector<int32_t> cells = TrapPreviewCells(cell, TrapRangeOffsets(type), 5, 8);
    std::vector<int32_t> sorted = cells, want = expected;
    // Both lists are sorted, so the order of the neighbours is free. The unsorted list is kept for
    // the check on its first cell.
    std::ranges::sort(sorted);
    std::ranges::sort(want);
    EXPECT_EQ(sorted, want);
    // An empty list is compared as -1 on both sides, so front() is never called on an empty
    // vector.
    EXPECT_EQ(cells.empty() ? -1 : cells.front(), expected.empty() ? -1 : cell);  // the cell itself first
  }
}

}  // namespace
}  // namespace tavoril
