#pragma once
// The card phase's drag and drop: a floating face follows the dragged card, a placeholder opens in
// the hand where it would land, the board previews a trap's or a character's range, and a drop
// becomes at most one request (swap, add support, combine, delete, trap or utility placement).
// The server's answer rewrites the slots; until then the dragged card stays out of sight. In the
// tutorial, which has no server, swaps, support, combines and deletes apply to the slots at once.
#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

#include "battle/flow/cards/decide_drop.h"
#include "engine/anim/audio_source.h"
#include "engine/core/handle.h"
#include "engine/core/math.h"
#include "engine/core/object.h"
#include "engine/ui/graphic.h"
#include "engine/ui/layout_group.h"
#include "engine/ui/rect_transform.h"
#include "user/card_info.h"

namespace tavoril {

class Card;
class Slot;
class TrashCan;

class CardDragManager : public engine::Component {
 public:
  static constexpr int32_t kMaxHandCards = 10;

  // The scene's drag manager, or null.
  static CardDragManager* Instance();

  engine::Handle<Card> card;  // the floating face
  engine::Handle<Slot> CurSlot;
  engine::Handle<Slot> PointingSlot;
  engine::Handle<tavoril::TrashCan> PointingTrashCan;
  engine::Handle<engine::Object> PointingTrashCanTransform;
  CardInfo CurCardInfo;
  engine::Handle<engine::anim::AudioSource> audio;
  std::shared_ptr<engine::anim::AudioClip> SupportSound, CardCombineSound, cardSound, cardMove, cardSelect;
  std::vector<engine::Handle<Slot>> list;  // the shown hand slots, in display order
  engine::Handle<engine::ui::GridLayoutGroup> gridLayoutGroup;
  engine::Handle<engine::ui::RectTransform> gridRectTransform;
  engine::Handle<engine::Object> waitingTransform;
  engine::Handle<engine::Object> productionCardSlot;
  engine::Handle<engine::ui::Image> nullCard;  // the placeholder
  engine::Handle<engine::ui::Text> CardCountText;
  engine::Handle<tavoril::TrashCan> TrashCan;
  engine::Handle<engine::ui::RectTransform> rectTransform;  // the floating face's
  int32_t NullCardIndex = -10;  // -10: no placeholder; -1: the pointer is outside the hand
  int32_t NullCardIndexCheckReturn = -10;
  bool m_bPlayCardDestroyEffect = false;
  std::vector<engine::Handle<engine::ui::Image>> buffList;
  std::vector<engine::Vec2> CheckIndexList;  // the dragged trap's range: (column, row) offsets
  engine::Vec2 nowPos;

  bool PlayCardDestoryEffect() const { return m_bPlayCardDestroyEffect; }
  void SetPlayCardDestoryEffect(bool on) { m_bPlayCardDestroyEffect = on; }

  void OnCardPosReset();
  void UpdateCard();
  void AddCard() {}
  int32_t Index(const Slot* slot) const;
  void OnEnter(engine::Vec2 screenPoint);
  void SelectCard(Slot* slot);
  void ReleaseCard(bool reset);
  void SetBuff(const Slot& slot);
  void SetTrapChecker(TBL::E_TARGETRANGETYPE type);
  void DisplayTrapChecker(int32_t posIndex);
  void DisplayCharacterAttackRangeChecker(int32_t PositionIndex);
  void DisplayCheckerRemove();
  void PointingCard(Slot* slot);
  void TrashCanPointing(tavoril::TrashCan* trashCan);
  void DragEnd(engine::Vec2 screenPoint);

  // The drops, as the automatic setup and the tutorial call them.
  void SwapCard(Slot* curSlot, Slot* pointSlot);
  void SupportCombine(Slot* curSlot, Slot* pointSlot);
  void Combine(Slot* curSlot, Slot* pointSlot);
  void SetTrap(Slot* curSlot, Slot* pointSlot);

  bool CheckHaveCharacterCard() const;
  void RemoveCard();
  void SendToServerCardDelete();
  void ResetCardUIEffect(bool bIsBattlePlay);
  // At a change of the battle's state: the cards still kept out of sight for a request that had
  // no answer go back to where they are shown, so a lost answer hides no card for good.
  void ShowUnansweredCards();

  // Whether the point lies in the hand grid and the battlefield, through their canvases' cameras.
  bool InHandGrid(engine::Vec2 screenPoint) const;
  bool InBattlefield(engine::Vec2 screenPoint) const;
  // Moves the floating face to the pointer and opens or closes the placeholder.
  void MoveCard(engine::Vec2 screenPoint);

 protected:
  void Awake() override;
  void Start() override;
  void OnDestroy() override;

 private:
  static inline engine::Handle<CardDragManager> live_;
  std::vector<engine::Handle<Slot>> awaitingAnswer_;
  void ConnectBattle();
  DropRules Rules() const;
  DropSlot DropSlotOf(const Slot& slot) const;
  DropHand HandAt(engine::Vec2 screenPoint) const;
  void Carry(const DropAction& action, Slot* target);
  void Swap();
  void SupportCombineCurrent();
  void CombineCurrent();
  // A trap or a utility placement.
  void Place(bool trap);
  // The public drops' source and target; false when either is missing.
  bool Aim(Slot* curSlot, Slot* pointSlot);
  void ShowTicker(const DropAction& action) const;
  // A request for the dragged card went: the card waits out of sight for its answer.
  void AwaitAnswer();
  // A request went: the drag is over, the answer will put the slots right.
  void EndSend();
  // Applied here, as in the tutorial.
  void EndLocal();
  void HideFloatingCard();
  const engine::Camera* ScreenCamera() const;
};

// "UI/CardDragManager": the floating face, the hand grid, the parking places, the placeholder, the
// hand count and the trash can, wired to a drag manager on the returned object.
engine::Object* BuildCardDragManager(engine::Object* parent);

}  // namespace tavoril
