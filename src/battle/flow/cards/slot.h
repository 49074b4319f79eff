#pragma once
// A hand, production or board slot of the battle screen: what the screen sets when it makes the
// slots, and the card it holds.
#include <cstdint>
#include <map>
#include <memory>
#include <optional>

#include "engine/anim/animation_curve.h"
#include "engine/anim/audio_source.h"
#include "engine/anim/tween.h"
#include "engine/core/handle.h"
#include "engine/core/object.h"
#include "engine/core/routine.h"
#include "engine/ui/canvas.h"
#include "engine/ui/graphic.h"
#include "engine/ui/pointer.h"
#include "user/card_info.h"

namespace tavoril {

class Card;

// The side of a board slot.
enum class WorldSlotType : int32_t { None = 0, Enemy = 1, Alliance = 2, Mine = 3 };

// The highlight of a board slot; None makes the next fixed step set the images again.
enum class SlotState : int32_t { None = 0, Normal = 1, Enable = 2, Disable = 3, Pointer = 4 };
enum class SlotEffectType : int32_t { Move = 0, Init = 1, Combine = 2, AddSupport = 3, Reset = 4, Monster = 5, BossMonster = 6 };

class Slot : public engine::Component,
             public engine::ui::IPointerDownHandler,
             public engine::ui::IPointerUpHandler,
             public engine::ui::IPointerClickHandler,
             public engine::ui::IBeginDragHandler,
             public engine::ui::IDragHandler,
             public engine::ui::IEndDragHandler,
             public engine::ui::IPointerEnterHandler,
             public engine::ui::IPointerExitHandler {
 public:
  using SupportCardMap = std::map<int32_t, CardInfo>;
  static constexpr float kTooltipPressSeconds = 0.1f;

  int32_t SlotIndex = 0;  // hand slot number or cell index
  int32_t lineIndex = 0;  // board line, selecting the screen's effect pivot
  bool IsBattleSlot = false;
  WorldSlotType BattleSlotType = WorldSlotType::None;
  CardInfo m_CardInfo;
  // The support cards stacked on the card, one per card id; none once dropped.
  std::optional<SupportCardMap> SupportCard;

  bool IsEnemyBattleSlot() const { return BattleSlotType == WorldSlotType::Enemy; }
  bool IsMyBattleSlot() const { return BattleSlotType == WorldSlotType::Mine; }
  bool IsAllianceBattleSlot() const { return BattleSlotType == WorldSlotType::Alliance; }

  // The face, the drop and the highlights.
  engine::anim::AnimationCurve DropCard;  // easing of a card's drop onto a board slot
  float dropSpeed = 0.2f;
  engine::Handle<Card> card;
  bool IsDragging = false;
  engine::Handle<engine::ui::Image> SlotEnableImage, SlotDisableImage, SlotPointerImage;
  engine::Handle<engine::ui::RectTransform> rectTransformCanvas;
  engine::Handle<engine::ui::Canvas> canvas;
  engine::Handle<engine::ui::RectTransform> rectTransform;
  engine::Handle<engine::anim::AudioSource> audio;  // its clip plays when the hand placeholder comes by
  engine::Handle<engine::ui::RectTransform> rectTransformWorldCanvas;
  int32_t index = -1;  // the hand position at the start of a drag
  engine::Handle<engine::Object> DeckSlotCombineEffect, SupportEffectObject, CombineEnableEffectObject;
  bool IsSlotPressed = false;
  float SlotPressedTime = 0;
  SlotState CurSlotState = SlotState::None;
  bool IsInPointer = false;
  bool IsCardDrop = false;

  // The card; the support cards go with the old one.
  void SetCardInfo(int32_t id, int32_t grade, int32_t level, TBL::E_CARDTYPE type);
  void ResetCardInfo();
  void SetSlotWaiting();
  void SetSlotDeck();
  void RefreshCard(bool production);
  void RefreshBuff();
  void AddSupportCard(const CardInfo* supportCard);
  void SetSlotEffect(SlotEffectType type, Slot* source);
  void StopCardEtcEffect();
  void RefreshSlotState(SlotState state);
  void ShowCardInfoTooltip(bool show);
  void ResetPointerEffect();
  void ResetSlotPressedInfo();
  // A hand slot back at the hand position it had when its drag began.
  void ReleaseCard();
  // Puts the face back under the slot once more than `time` of frame time has passed.
  engine::Routine Stay(float time);

  // The card phase's animations of the face, for the draw's sequence to join: a drawn card from
  // the screen's start anchor through the screen point (x, y) into the slot, one that did not fit
  // lost at that point, and a hand face holding still while the hand makes room.
  std::shared_ptr<engine::anim::Sequence> CreateCard(float x, float y);
  std::shared_ptr<engine::anim::Sequence> LostCard(float x, float y, bool bonus);
  std::shared_ptr<engine::anim::Sequence> StayPos();

  // Pointer handlers.
  void OnPointerDown(engine::ui::PointerEventData& data) override;
  void OnPointerUp(engine::ui::PointerEventData& data) override;
  void OnPointerClick(engine::ui::PointerEventData&) override {}
  void OnBeginDrag(engine::ui::PointerEventData& data) override;
  void OnDrag(engine::ui::PointerEventData& data) override;
  void OnEndDrag(engine::ui::PointerEventData& data) override;
  void OnPointerEnter(engine::ui::PointerEventData& data) override;
  void OnPointerExit(engine::ui::PointerEventData& data) override;

 protected:
  void Awake() override;
  void OnDisable() override;
  void FixedUpdate() override;

 private:
  void UpdateSlotState();
  void UpdateGlows();
  void PlayDropEffect(SlotEffectType type);
  void PlayStackEffect(SlotEffectType type, Slot& source);
};

}  // namespace tavoril
