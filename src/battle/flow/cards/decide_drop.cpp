/*
 * Turns a drop into one DropAction by rule alone: the inputs are snapshots, and no slot or screen
 * is touched here. DecideDrop first settles which slot is meant, then takes one of three paths:
 * trash can, card from the board, or card from the hand. Each path ends in a release or in an
 * operation, and DecideSwap, DecideCombine and DecideDelete hold the refusals that depend on the
 * rules. The target comes back as a kind and an index, so the caller has to map it to its own
 * slots. The trap range functions at the end are separate from the drop and share no state with
 * it.
 */
#include "battle/flow/cards/decide_drop.h"

#include <fmt/format.h>

namespace tavoril {

namespace {

using TBL::E_CARDTYPE;

constexpr int32_t kHandSlots = 10;

// The target stays None, so DecideDrop's final rewrite to HandList leaves a release alone.
DropAction Release(std::string ticker = {}, bool reset = false) {
  DropAction a;
  a.kind = reset ? DropKind::ReleaseReset : DropKind::Release;
  a.ticker = std::move(ticker);
  return a;
}

DropAction Pointed(DropKind kind) {
  DropAction a;
  a.kind = kind;
  a.target = DropTargetKind::Pointed;
  return a;
}

// The target's card takes the dragged one: the same card below the top grade.
bool Combinable(const CardInfo& target, const CardInfo& dragged, int32_t maxGrade) {
  // Only the target's grade is tested: with a top grade of 5, a target of grade 5 fails here and
  // the caller goes on to its next rule instead of refusing with a ticker.
  return target.IsSameCard(&dragged) && target.m_iCardGrade < maxGrade;
}

// A support card that raises a character's grade applies to a character of its own grade.
bool UpgradeApplies(const DropSource& source, const CardInfo& target, int32_t maxGrade) {
  const CardInfo& s = source.slot.card;
  // With a top grade of 5, a grade 3 upgrade fits a grade 3 character, but not a grade 4 one, and
  // grade 5 on grade 5 fails.
  return source.supportType == TBL::E_SUPPORTTYPE::CharacterUpgrade && s.m_iCardGrade == target.m_iCardGrade &&
         target.m_eCardType == E_CARDTYPE::Character && s.m_iCardGrade < maxGrade && target.m_iCardGrade < maxGrade;
}

DropAction OnTrash(const DropSource& source, const DropTrash& trash, const DropRules& rules) {
  if (trash.lastCharacterCard) return Release();
  return DecideDelete(source.slot, trash, rules);
}

// A board card back to the hand, into the first parked hand slot at the placeholder.
std::optional<DropAction> BackToHand(const DropSource& source, const DropHand& hand, const DropRules& rules) {
  // Both -10 and -1 mean no landing place. Nine shown cards leave room for one more, ten do not.
  // An empty result lets FromBoard fall back to a release.
  if (hand.NullCardIndex < 0 || static_cast<int32_t>(hand.list.size()) > kHandSlots - 1 || !hand.parked)
    return std::nullopt;
  DropAction a = DecideSwap(source.slot, *hand.parked, rules);
  if (a.kind != DropKind::Swap) return a;
  // The pointer is over no board slot here, so the Pointed target set by DecideSwap has to be
  // replaced.
  a.target = DropTargetKind::Parked;
  a.NullCardIndexCheckReturn = hand.NullCardIndex;
  return a;
}

DropAction FromBoard(const DropSource& source, const std::optional<DropSlot>& target, const DropHand& hand,
                     const DropRules& rules) {
  if (!target || !target->IsBattleSlot) {
    if (auto back = BackToHand(source, hand, rules)) return *back;
    // Over a hand slot the release also resets the board card's face; over nothing it is a plain
    // release.
    return Release({}, target.has_value());
  }
  if (target->isSource || !target->IsMine()) return Release({}, true);
  // Combining is tried first because the swap would accept the same pair; a matching card already
  // at the top grade is swapped.
  if (Combinable(target->card, source.slot.card, rules.maxGrade)) return DecideCombine(source.slot, *target, rules);
  return DecideSwap(source.slot, *target, rules);
}

DropAction SupportFromHand(const DropSource& source, const DropSlot& target, const DropRules& rules) {
  const CardInfo& card = source.slot.card;
  if (target.IsBattleSlot) {
    if (!target.card.IsValid()) return Release("Ingame_Error0003");
    // Support types other than CharacterUpgrade apply to the occupied cell whatever the grades; an
    // upgrade has to pass UpgradeApplies, or it ends in the ticker below.
    if (source.hasCardRow && source.supportType != TBL::E_SUPPORTTYPE::CharacterUpgrade)
      return Pointed(DropKind::SupportCombine);
    if (source.hasCardRow && UpgradeApplies(source, target.card, rules.maxGrade))
      return Pointed(DropKind::SupportCombine);
    return Release("Ingame_Error0005");
  }
  // In the hand a support card can only combine with its like or upgrade a character; other pairs
  // are released without a ticker.
  if (Combinable(target.card, card, rules.maxGrade)) return DecideCombine(source.slot, target, rules);
  if (source.hasCardRow && UpgradeApplies(source, target.card, rules.maxGrade)) return Pointed(DropKind::SupportCombine);
  return Release();
}

DropAction FromHand(const DropSource& source, const std::optional<DropSlot>& target, const DropRules& rules) {
  if (!target) return Release();
  const CardInfo& card = source.slot.card;
  switch (card.m_eCardType) {
    case E_CARDTYPE::Support:
      return SupportFromHand(source, *target, rules);
    case E_CARDTYPE::Character:
    case E_CARDTYPE::Monster:
      // Only the id is compared, so grades may differ. Two hand cards of one id that cannot
      // combine change places, while different ids swap only onto the board.
      if (target->card.m_iCardID == card.m_iCardID) {
        if (target->IsBattleSlot && !target->IsMine()) return Release();
        if (Combinable(target->card, card, rules.maxGrade)) return DecideCombine(source.slot, *target, rules);
        return DecideSwap(source.slot, *target, rules);
      }
      return target->IsBattleSlot ? DecideSwap(source.slot, *target, rules) : Release();
    case E_CARDTYPE::Trap:
    case E_CARDTYPE::Util:
      if (target->IsBattleSlot)
        return Pointed(card.m_eCardType == E_CARDTYPE::Trap ? DropKind::SetTrap : DropKind::SetUtilCard);
      if (Combinable(target->card, card, rules.maxGrade)) return DecideCombine(source.slot, *target, rules);
      return Release();
  }
  return Release();
}

}  // namespace

DropAction DecideSwap(const DropSlot& source, const DropSlot& target, const DropRules& rules) {
  // Only a move from the hand to an empty cell of the player's own raises the number of cards
  // there. Swapping with an occupied cell or moving within the board keeps it, so the room is not
  // asked about.
  if (!source.IsBattleSlot && target.IsBattleSlot && target.IsMine() && !target.card.IsValid() &&
      !rules.roomForCharacter) {
    if (!rules.coop) return Release("Ingame_Error0002");
    DropAction a = Release(fmt::format("현재 캐릭터는 <color=#E77027>{}</color>개 이상 배치할 수 없습니다.",
                                       rules.coopCharacterCount));
    // The text is finished, with the limit already filled in, so it must not be looked up in the
    // string table.
    a.tickerIsKey = false;
    return a;
  }
  return Pointed(DropKind::Swap);
}

DropAction DecideCombine(const DropSlot& source, const DropSlot& target, const DropRules& rules) {
  // The dragged card's grade is tested here as well, since Combinable looks at the target's alone.
  if (source.card.m_iCardGrade >= rules.maxGrade || target.card.m_iCardGrade >= rules.maxGrade)
    return Release("Ingame_Error0005");
  return Pointed(DropKind::Combine);
}

DropAction DecideDelete(const DropSlot& source, const DropTrash& trash, const DropRules& rules) {
  if (!trash.haveCharacterCard || rules.destroyEffectPlaying) return Release();
  DropAction a;
  a.kind = DropKind::Delete;
  // A grade 2 card gives 2 * 18 = 36 points.
  if (rules.tutorial) a.tutorialSoulPoints = source.card.m_iCardGrade * 18;
  return a;
}

DropAction DecideDrop(const DropSource& source, const std::optional<DropSlot>& pointed, const DropTrash& trash,
                      const DropHand& hand, const DropRules& rules) {
  // Dropped in the hand over the same card: of one or two such cards the first takes it, of more
  // the one under the pointer.
  std::optional<DropSlot> target = pointed;
  // Stays -1 while the pointed slot remains the target.
  int32_t handListIndex = -1;
  if (hand.pointerInGrid) {
    std::vector<int32_t> candidates;
    for (size_t i = 0; i < hand.list.size(); ++i)
      if (hand.list[i].overlapsCard && hand.list[i].slot.card.IsSameCard(&source.slot.card))
        candidates.push_back(static_cast<int32_t>(i));
    if (candidates.size() == 1 || candidates.size() == 2) {
      handListIndex = candidates[0];
    } else {
      // Also reached with no candidates, where the loop does nothing. With three or more and none
      // under the pointer, the pointed slot stands.
      for (int32_t i : candidates)
        if (hand.list[i].containsPointer) {
          handListIndex = i;
          break;
        }
    }
    if (handListIndex >= 0) target = hand.list[handListIndex].slot;
  }

  DropAction a;
  // The trash can wins over a slot found above.
  if (trash.pointed)
    a = OnTrash(source, trash, rules);
  else if (source.slot.IsBattleSlot)
    a = FromBoard(source, target, hand, rules);
  else
    a = FromHand(source, target, rules);
  // The decisions above know only a pointed slot; this tells the caller that it came from the hand
  // list. Releases, deletes and parked targets pass unchanged.
  if (a.target == DropTargetKind::Pointed && handListIndex >= 0) {
    a.target = DropTargetKind::HandList;
    a.handListIndex = handListIndex;
  }
  return a;
}

std::vector<engine::Vec2> TrapRangeOffsets(TBL::E_TARGETRANGETYPE type) {
  using T = TBL::E_TARGETRANGETYPE;
  static const std::vector<engine::Vec2> kEight{{0, 0}, {-1, 0}, {-1, -1}, {0, -1}, {1, -1},
                                                {1, 0}, {1, 1},  {0, 1},   {-1, 1}};
  switch (type) {
    case T::TargetOne:
    case T::Cross:
      return {{0, 0}, {-1, 0}, {0, -1}, {1, 0}, {0, 1}};
    case T::EightSquare:
      return kEight;
    case T::Me:
      return {{0, 0}};
    // The nine cells of the inner square plus the sixteen around them make a 5 x 5 block.
    case T::DoubleEightSquare: {
      std::vector<engine::Vec2> out = kEight;
      for (engine::Vec2 v : std::initializer_list<engine::Vec2>{{-2, 0}, {-2, -1}, {-2, -2}, {-1, -2}, {0, -2}, {1, -2},
                                                                {2, -2}, {2, -1},  {2, 0},   {2, 1},   {2, 2},  {1, 2},
                                                                {0, 2},  {-1, 2},  {-2, 2},  {-2, 1}})
        out.push_back(v);
      return out;
    }
    case T::TargetUpperLeftSquare:
      return {{0, 0}, {-1, 0}, {-1, 1}, {0, 1}};
    default:
      return {};
  }
}

std::vector<int32_t> TrapPreviewCells(int32_t posIndex, const std::vector<engine::Vec2>& offsets, int32_t columns,
                                      int32_t rows) {
  std::vector<int32_t> cells;
  if (columns <= 0 || rows <= 0 || posIndex < 0) return cells;
  // Cells are numbered row by row: with 6 columns, cell 8 is column 2, row 1.
  const int32_t column = posIndex % columns, row = posIndex / columns;
  for (engine::Vec2 o : offsets) {
    const int32_t dx = static_cast<int32_t>(o.x), dy = static_cast<int32_t>(o.y);
    // Column and row are tested apart so that a range cannot wrap: with 6 columns, cell 6 with
    // offset -1 would otherwise mark cell 5, at the far end of the row before.
    if (column + dx < 0 || column + dx > columns - 1 || row + dy < 0 || row + dy > rows - 1) continue;
    // With 6 columns, cell 8 and offset (1, -1) give 8 + 1 - 6 = 3, which is column 3, row 0.
    cells.push_back(posIndex + dx + columns * dy);
  }
  return cells;
}

}  // namespace tavoril
