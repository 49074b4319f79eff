/*
 * Runs one card slot, on the board or in the hand, holding the card's data and driving the face
 * that shows it. Data changes first, through SetCardInfo, AddSupportCard or ResetCardInfo, and
 * RefreshCard then brings the face into line and puts a filled hand slot into the grid. Board
 * effects borrow cards and prefabs from pools, while the draw and loss animations are handed to
 * the caller as sequences. FixedUpdate reads the dragged card from CardDragManager, so cell states
 * and glows follow a drag without being notified. Delayed callbacks hold handles, since their
 * objects may be gone by then.
 */
#include "battle/flow/cards/slot.h"

#include "app/coroutine_ex.h"
#include "app/pool/managed_prefab.h"
#include "app/pool/object_pool_manager.h"
#include "app/sound/sound_manager.h"
#include "battle/flow/battle_manager.h"
#include "battle/flow/cards/card.h"
#include "battle/flow/cards/card_drag_manager.h"
#include "battle/flow/cards/card_phase_hooks.h"
#include "battle/flow/game_manager.h"
#include "battle/screen/battle_ui.h"
#include "engine/core/world.h"
#include "engine/scene/camera.h"
#include "engine/ui/ui_tweens.h"
#include "ui/screen/ui_manager.h"

namespace tavoril {

namespace {

using TBL::E_CARDTYPE;

constexpr int32_t kSoundCombine = 100002, kSoundMove = 100005, kSoundSupport = 100006;
constexpr int32_t kShakeAddSupport = 1;
constexpr float kDropDepth = -4;
constexpr float kStackWait = 0.1f;
constexpr float kHandCombineSeconds = 0.6f;

// Null without a battle or while it has no screen, so callers have to test the result.
BattleUI* Screen() { return BattleManager::Exists() ? BattleManager::Instance()->battleUI.get() : nullptr; }

void PlaySound(int32_t id) { SoundManager::Instance()->PlaySound(id); }

void SetShown(engine::Object* o, bool on) {
  // UpdateGlows comes here at each fixed step, so an unchanged state is filtered out before
  // SetActive.
  if (o && o->ActiveSelf() != on) o->SetActive(on);
}

// The pooled effect of that entry of the screen's list, at a world position.
void PlaceEffect(size_t entry, engine::Vec3 position) {
  BattleUI* ui = Screen();
  if (!ui || entry >= ui->CardEffectNameList.size()) return;
  ManagedPrefab* effect = ObjectPoolManager::Instance()->GetEffectObj(ui->CardEffectNameList[entry], 0);
  if (!effect) return;
  effect->GetObject().SetPosition(position);
  // A pooled effect may come back with the scale of its last use, such as the enlarged one
  // LostCard sets.
  effect->GetObject().GetTransform().localScale = engine::Vec3::One();
}

// Points into the dragged slot's own data, so it is for immediate use and not for keeping. Null
// when no card is being dragged.
const CardInfo* DraggedCard() {
  CardDragManager* manager = CardDragManager::Instance();
  Slot* dragged = manager ? manager->CurSlot.get() : nullptr;
  return dragged ? &dragged->m_CardInfo : nullptr;
}

}  // namespace

void Slot::Awake() {
  rectTransform = engine::ui::RectOf(GetObject()).GetHandle<engine::ui::RectTransform>();
  RefreshCard(false);
  // Without a GameManager the canvas handles stay empty, and the tooltip falls back to the raw
  // screen point.
  if (auto* game = engine::World::Current().FindObjectOfType<GameManager>()) {
    canvas = game->UICanvas;
    if (auto* c = game->UICanvas.get()) rectTransformCanvas = engine::ui::RectOf(c->GetObject()).GetHandle<engine::ui::RectTransform>();
    if (auto* c = game->UIWorldCanvas.get())
      rectTransformWorldCanvas = engine::ui::RectOf(c->GetObject()).GetHandle<engine::ui::RectTransform>();
  }
  RefreshSlotState(SlotState::Normal);
}

void Slot::OnDisable() { StopCardEtcEffect(); }

void Slot::SetCardInfo(int32_t id, int32_t grade, int32_t level, TBL::E_CARDTYPE type) {
  m_CardInfo.SetInfo(id, grade, level, type);
  // Support cards belong to the card they were laid on, so a new card starts with none; supports
  // that should stay have to be added again after this call.
  SupportCard.reset();
}

void Slot::ResetCardInfo() {
  m_CardInfo.Reset();
  SupportCard.reset();
  // An emptied hand slot leaves the grid so that the remaining cards close up; a board slot keeps
  // its place.
  if (!IsBattleSlot) SetSlotWaiting();
  StopCardEtcEffect();
}

void Slot::SetSlotWaiting() {
  CardDragManager* manager = CardDragManager::Instance();
  engine::Object* parking = manager ? manager->waitingTransform.get() : nullptr;
  if (!parking) return;
  GetObject().SetParent(parking);
  GetObject().GetTransform().localPosition = {};
}

void Slot::SetSlotDeck() {
  CardDragManager* manager = CardDragManager::Instance();
  auto* grid = manager ? manager->gridLayoutGroup.get() : nullptr;
  // A slot already in the grid keeps its position. Without this test each refresh would move its
  // card to the end of the hand.
  if (!grid || GetObject().Parent() == &grid->GetObject()) return;
  GetObject().SetParent(&grid->GetObject());
  GetObject().SetAsLastSibling();
}

void Slot::RefreshCard(bool production) {
  Card* face = card.get();
  // A production refresh updates the face alone: the slot is not moved into the grid, and an empty
  // card does not hide the face.
  if (production) {
    if (face) {
      face->SetCard(&m_CardInfo, false, true);
      face->RefreshBuff(*this);
    }
    return;
  }
  if (IsBattleSlot) {
    // An empty board slot stays in place and only hides its face.
    if (!m_CardInfo.IsValid()) {
      if (face) face->GetObject().SetActive(false);
      return;
    }
    if (face) {
      face->SetCard(&m_CardInfo, true, true);
      face->RefreshBuff(*this);
    }
    return;
  }
  // An empty hand slot is left as it is; parking it is ResetCardInfo's work.
  if (!m_CardInfo.IsValid()) return;
  SetSlotDeck();
  if (face) {
    face->SetCard(&m_CardInfo, false, true);
    face->RefreshBuff(*this);
  }
}

void Slot::RefreshBuff() {
  if (Card* face = card.get()) face->RefreshBuff(*this);
}

void Slot::AddSupportCard(const CardInfo* supportCard) {
  if (!supportCard || !supportCard->IsValid()) return;
  // The entry is built from these four values alone, so nothing else held by the passed card is
  // taken over.
  CardInfo copy(supportCard->m_iCardID, supportCard->m_iCardGrade, supportCard->m_iCardLevel, supportCard->m_eCardType);
  if (!SupportCard) SupportCard.emplace();
  auto it = SupportCard->find(copy.m_iCardID);
  // One entry is kept per card id, and the highest grade wins: with grade 2 held, grade 3 replaces
  // it, while grade 1 or another grade 2 changes nothing.
  if (it == SupportCard->end())
    SupportCard->emplace(copy.m_iCardID, copy);
  else if (it->second.m_iCardGrade < copy.m_iCardGrade)
    it->second = copy;
}

void Slot::SetSlotEffect(SlotEffectType type, Slot* source) {
  // In the hand only combining has an effect; the other types are ignored there.
  if (!IsBattleSlot) {
    if (type != SlotEffectType::Combine) return;
    PlaySound(kSoundCombine);
    SetShown(DeckSlotCombineEffect.get(), true);
    engine::Handle<engine::Object> effect = DeckSlotCombineEffect;
    CoroutineEx::StartWaitThenCallback(this, kHandCombineSeconds, [effect] { SetShown(effect.get(), false); });
    return;
  }
  switch (type) {
    case SlotEffectType::Move:
      PlaceEffect(1, GetObject().Position());
      PlaySound(kSoundMove);
      break;
    case SlotEffectType::Init:
    case SlotEffectType::Monster:
    case SlotEffectType::BossMonster:
      PlayDropEffect(type);
      break;
    case SlotEffectType::Combine:
    case SlotEffectType::AddSupport:
      // The raised card shows the source's face, so without a source there is nothing to play.
      if (source) PlayStackEffect(type, *source);
      break;
    default:
      break;
  }
}

namespace {

// An effect card of the screen's pool over the slot, under its line's pivot, at depth -4.
Card* RaiseEffectCard(Slot& slot, const CardInfo& info, const Slot& buffs, bool boardFace) {
  // Returns null when the screen or an effect card is missing. Callers must then run their ending
  // themselves, because no tween will do it.
  BattleUI* ui = Screen();
  Card* effect = ui ? ui->GetEffectCard().get() : nullptr;
  if (!effect) return nullptr;
  effect->SetCard(&info, boardFace, true);
  effect->RefreshBuff(buffs);
  engine::Object& o = effect->GetObject();
  o.SetPosition(slot.GetObject().Position());
  // A negative line becomes a huge unsigned value, fails the range test below and leaves the card
  // under its present parent.
  const auto line = static_cast<size_t>(slot.lineIndex);
  if (line < ui->EffectPosPivotList.size())
    if (engine::Object* pivot = ui->EffectPosPivotList[line].get()) o.SetParent(pivot, true);
  o.SetActive(true);
  // Local depth counts from the parent, so it has to be set after the pivot has been attached.
  o.GetTransform().localPosition.z = kDropDepth;
  return effect;
}

// Brings the raised card from its depth of -4 down to 0. Despite its name, dropSpeed is a
// duration, so a larger value makes a slower fall. An empty curve leaves the tween's default ease.
std::shared_ptr<engine::anim::Tweener> DropTween(Card& effect, const Slot& slot) {
  auto tween = engine::ui::DoAnchorPos3DZ(&engine::ui::RectOf(effect.GetObject()), 0, slot.dropSpeed);
  if (!slot.DropCard.Empty()) tween->SetEase(slot.DropCard);
  return tween;
}

}  // namespace

void Slot::PlayDropEffect(SlotEffectType type) {
  // Keeps UpdateGlows from lighting the support glow during the fall; landing clears it.
  IsCardDrop = true;
  const size_t entry = type == SlotEffectType::Monster ? 4 : type == SlotEffectType::BossMonster ? 5 : 0;
  Card* raised = RaiseEffectCard(*this, m_CardInfo, *this, true);
  engine::Handle<Slot> self = GetHandle<Slot>();
  engine::Handle<Card> effect = raised ? raised->GetHandle<Card>() : engine::Handle<Card>{};
  // The one ending for both paths below: it puts the effect card away even if the slot is gone,
  // and then touches the slot only if it still lives.
  auto land = [self, effect, entry] {
    if (Card* e = effect.get()) e->GetObject().SetActive(false);
    Slot* s = self.get();
    if (!s) return;
    if (Card* face = s->card.get()) face->GetObject().SetActive(true);
    PlaySound(kSoundMove);
    PlaceEffect(entry, s->GetObject().Position());
    s->IsCardDrop = false;
  };
  // Without an effect card the card still lands when the drop would have ended.
  if (!raised) {
    CoroutineEx::StartWaitThenCallback(this, dropSpeed, land);
    return;
  }
  // Hidden while the raised copy falls, or the card would be seen twice; landing shows it again.
  if (Card* face = card.get()) face->GetObject().SetActive(false);
  DropTween(*raised, *this)->OnComplete(land);
}

void Slot::PlayStackEffect(SlotEffectType type, Slot& source) {
  // Shown with the hand look and the source's buffs, because it stands for the card being laid on
  // this one.
  Card* raised = RaiseEffectCard(*this, source.m_CardInfo, source, false);
  // Read now because the source slot may be emptied or refilled before the fall ends.
  const int32_t sourceId = source.m_CardInfo.m_iCardID;
  engine::Handle<Slot> self = GetHandle<Slot>();
  engine::Handle<Card> effect = raised ? raised->GetHandle<Card>() : engine::Handle<Card>{};
  auto end = [self, effect, type, sourceId] {
    if (Card* e = effect.get()) e->GetObject().SetActive(false);
    Slot* s = self.get();
    if (!s) return;
    if (type == SlotEffectType::Combine) {
      PlaySound(kSoundCombine);
      PlaceEffect(2, s->GetObject().Position());
    } else {
      PlaySound(kSoundSupport);
      auto& names = BattleManager::Instance()->m_SupportEffectName;
      // A support card without an entry of its own still gets the sound and the shake, only no
      // effect.
      if (auto it = names.find(sourceId); it != names.end())
        if (ManagedPrefab* fx = ObjectPoolManager::Instance()->GetEffectObj(it->second, 0)) {
          fx->GetObject().SetPosition(s->GetObject().Position());
          fx->GetObject().GetTransform().localScale = engine::Vec3::One();
        }
    }
    // Combining shakes the camera too, whatever the constant's name suggests.
    if (CardPhaseHooks::PlayCameraShake) CardPhaseHooks::PlayCameraShake(kShakeAddSupport);
  };
  if (!raised) {
    // With no card to watch, the result is shown at once, unlike a drop, which still waits out its
    // duration.
    end();
    return;
  }
  auto sequence = engine::anim::NewSequence();
  // The ending comes after the fall plus a short rest: a dropSpeed of 0.3 gives 0.3 + 0.1 = 0.4 s.
  sequence->Append(DropTween(*raised, *this)).AppendInterval(kStackWait).AppendCallback(end);
}

void Slot::StopCardEtcEffect() {
  SetShown(SupportEffectObject.get(), false);
  SetShown(CombineEnableEffectObject.get(), false);
  if (CombineEnableEffectObject && card) card->SetEnableCombineEffect(false);
}

void Slot::RefreshSlotState(SlotState state) {
  if (!IsBattleSlot || state == CurSlotState) return;
  CurSlotState = state;
  // None records that the state is unknown and leaves the images alone. As it differs from the
  // real states, the next call with one of those applies its images again.
  if (state == SlotState::None) return;
  // Each image belongs to one state, so Normal switches all three off.
  auto set = [](engine::ui::Image* image, bool on) {
    if (image) SetShown(&image->GetObject(), on);
  };
  set(SlotEnableImage.get(), state == SlotState::Enable);
  set(SlotDisableImage.get(), state == SlotState::Disable);
  set(SlotPointerImage.get(), state == SlotState::Pointer);
}

void Slot::ShowCardInfoTooltip(bool show) {
  // Clearing the press on opening as well stops FixedUpdate from counting on and asking for the
  // tooltip at each step.
  ResetSlotPressedInfo();
  BattleUI* ui = Screen();
  if (!ui) return;
  if (!show) {
    if (ui->IsShowCardInfoTooltip()) ui->CloseCardInfoTooltip();
    return;
  }
  if (ui->IsShowCardInfoTooltip()) return;
  std::vector<int32_t> supportIds;
  if (SupportCard)
    for (const auto& [id, support] : *SupportCard) supportIds.push_back(id);
  // The slot lies in the world and the tooltip on the screen's canvas, so the position goes from
  // world to screen to canvas. Only the height is passed on.
  const engine::Vec2 screenPoint = engine::ui::WorldToScreenPoint(engine::Camera::Main(), GetObject().Position());
  engine::Vec2 local;
  if (auto* screenRect = rectTransformCanvas.get()) {
    const engine::ui::Canvas* c = canvas.get();
    engine::ui::ScreenPointToLocalPointInRectangle(*screenRect, screenPoint, c ? c->worldCamera.get() : nullptr, local);
  } else {
    local = screenPoint;
  }
  ui->ShowCardInfoTooltip(m_CardInfo.m_iCardID, m_CardInfo.m_iCardGrade, supportIds, local.y);
}

void Slot::ResetPointerEffect() {
  if (!IsBattleSlot) return;
  IsInPointer = false;
  // Forces the next UpdateSlotState to set the images again, even if the wanted state is the one
  // shown before the pointer came.
  CurSlotState = SlotState::None;
  const CardInfo* dragged = DraggedCard();
  // Traps and characters are the cards with a range preview on the board. A dragged card implies a
  // live manager, so Instance() needs no test here.
  if (dragged && (dragged->m_eCardType == E_CARDTYPE::Trap || dragged->m_eCardType == E_CARDTYPE::Character))
    CardDragManager::Instance()->DisplayCheckerRemove();
}

void Slot::ResetSlotPressedInfo() {
  IsSlotPressed = false;
  SlotPressedTime = 0;
}

void Slot::ReleaseCard() {
  if (IsBattleSlot) return;
  // An index of -1 means that no place in the hand is remembered. Otherwise the slot returns to
  // that place among the grid's children, and the index is then forgotten so that a second call
  // moves nothing.
  if (index != -1) {
    CardDragManager* manager = CardDragManager::Instance();
    if (auto* grid = manager ? manager->gridLayoutGroup.get() : nullptr) {
      GetObject().SetParent(&grid->GetObject());
      GetObject().SetSiblingIndex(index);
    }
  }
  index = -1;
}

engine::Routine Slot::Stay(float time) {
  float seen = 0;
  // The comparison includes equality, so even a time of 0 waits for at least one frame.
  while (seen <= time) {
    co_await engine::NextFrame();
    seen += engine::Time().deltaTime;
  }
  Card* face = card.get();
  if (!face) co_return;
  face->GetObject().SetParent(&GetObject(), true);
  // Read once after the wait: the face glides to where the slot is now and does not follow later
  // moves.
  engine::Vec3 target = GetObject().Position();
  engine::Handle<engine::Object> faceObject = face->GetObject().GetHandle();
  auto move = engine::anim::To<engine::Vec3>(
      [faceObject] { return faceObject ? faceObject->Position() : engine::Vec3{}; },
      [faceObject](engine::Vec3 p) {
        if (faceObject) faceObject->SetPosition(p);
      },
      target, 0.5f);
  move->SetTarget(&face->GetObject());
}

namespace {

constexpr int32_t kSoundCreate = 100017, kSoundLost = 100001;
constexpr float kCenterScale = 1.2f;

// Both accessors test the handle at each step, so the tween does no harm if the object is
// destroyed on the way.
std::shared_ptr<engine::anim::Tweener> MoveTo(engine::Object& o, engine::Vec3 end, float duration) {
  engine::Handle<engine::Object> h = o.GetHandle();
  auto t = engine::anim::To<engine::Vec3>([h] { return h ? h->Position() : engine::Vec3{}; },
                                          [h](engine::Vec3 p) {
                                            if (h) h->SetPosition(p);
                                          },
                                          end, duration);
  t->SetTarget(&o);
  return t;
}

// Works in the parent's space, so the end point stays right even if the parent moves during the
// flight.
std::shared_ptr<engine::anim::Tweener> LocalMoveTo(engine::Object& o, engine::Vec3 end, float duration) {
  engine::Handle<engine::Object> h = o.GetHandle();
  auto t = engine::anim::To<engine::Vec3>([h] { return h ? h->GetTransform().localPosition : engine::Vec3{}; },
                                          [h](engine::Vec3 p) {
                                            if (h) h->GetTransform().localPosition = p;
                                          },
                                          end, duration);
  t->SetTarget(&o);
  return t;
}

std::shared_ptr<engine::anim::Tweener> ScaleTo(engine::Object& o, float end, float duration) {
  engine::Handle<engine::Object> h = o.GetHandle();
  auto t = engine::anim::To<engine::Vec3>([h] { return h ? h->GetTransform().localScale : engine::Vec3::One(); },
                                          [h](engine::Vec3 s) {
                                            if (h) h->GetTransform().localScale = s;
                                          },
                                          engine::Vec3{end, end, end}, duration);
  t->SetTarget(&o);
  return t;
}

// The screen point on the plane of the battle screen's canvas, seen by the current screen's camera.
engine::Vec3 CanvasPoint(float x, float y) {
  BattleUI* ui = Screen();
  engine::ui::Canvas* canvas = ui ? ui->UICanvas.get() : nullptr;
  if (!canvas) return {x, y, 0};
  engine::ui::Canvas* now = UIManager::Instance()->NowUICanvas.get();
  engine::Vec3 world{x, y, 0};
  engine::ui::ScreenPointToWorldPointInRectangle(engine::ui::RectOf(canvas->GetObject()), {x, y},
                                                 now ? now->worldCamera.get() : nullptr, world);
  return world;
}

engine::Vec3 StartAnchor() {
  BattleUI* ui = Screen();
  engine::Object* start = ui ? ui->start.get() : nullptr;
  return start ? start->Position() : engine::Vec3{};
}

// T1, T2 and T3 are the move to the centre, the wait there and the move to the hand. T4 takes the
// place of T2 when a card is lost.
struct DrawTimes {
  float T1, T2, T3, T4;
};
// Reads the manager directly, so the animations that use these times need a running battle.
DrawTimes Times() {
  const BattleManager& m = *BattleManager::Instance();
  return {m.cardCreateMoveCenterTime, m.cardCreateCenterWaitTime, m.cardCreateMoveDeckTime, m.cardLostCenterWaitTime};
}

}  // namespace

// Flies the face from the start anchor to the given screen point and on into its slot. Without a
// face the sequence is empty, so a caller can still chain it.
std::shared_ptr<engine::anim::Sequence> Slot::CreateCard(float x, float y) {
  auto sequence = engine::anim::NewSequence();
  Card* face = card.get();
  if (!face) return sequence;
  engine::Object& o = face->GetObject();
  // Hidden at once, so that the card does not show in its slot before the sequence begins.
  o.SetActive(false);
  const DrawTimes t = Times();
  const engine::Vec3 target = CanvasPoint(x, y);
  engine::Handle<engine::Object> h = o.GetHandle();
  // The starting pose is set when the sequence plays, not when it is built, so it also holds for a
  // sequence started later.
  sequence->AppendCallback([h] {
    if (!h) return;
    h->SetPosition(StartAnchor());
    h->GetTransform().localScale = engine::Vec3::One();
    h->SetActive(true);
    PlaySound(kSoundCreate);
  });
  sequence->Append(MoveTo(o, target, t.T1)).Join(ScaleTo(o, kCenterScale, t.T1));
  sequence->AppendInterval(t.T2);
  // Local zero is the slot's own position, so the face lands in the slot even if the grid has
  // shifted it meanwhile.
  sequence->Append(LocalMoveTo(o, {}, t.T3)).Join(ScaleTo(o, 1, t.T3));
  return sequence;
}

std::shared_ptr<engine::anim::Sequence> Slot::LostCard(float x, float y, bool) {
  auto sequence = engine::anim::NewSequence();
  Card* face = card.get();
  if (!face) return sequence;
  engine::Object& o = face->GetObject();
  o.SetActive(false);
  o.SetPosition(StartAnchor());
  const DrawTimes t = Times();
  const engine::Vec3 target = CanvasPoint(x, y);
  engine::Handle<engine::Object> h = o.GetHandle();
  // Used twice: to begin the flight, and after the loss to bring the face back to normal scale and
  // visibility.
  auto backAtStart = [h] {
    if (!h) return;
    h->SetPosition(StartAnchor());
    h->SetActive(true);
    h->GetTransform().localScale = engine::Vec3::One();
  };
  sequence->AppendCallback(backAtStart);
  sequence->Append(MoveTo(o, target, t.T1)).Join(ScaleTo(o, kCenterScale, t.T1));
  sequence->AppendInterval(t.T4);
  sequence->AppendCallback([h, backAtStart] {
    if (!h) return;
    BattleUI* ui = Screen();
    // Entry 3 needs a list of at least four names; a shorter one skips the effect but not the
    // sound.
    if (ui && ui->CardEffectNameList.size() > 3)
      if (ManagedPrefab* fx = ObjectPoolManager::Instance()->GetEffectObj(ui->CardEffectNameList[3], 0)) {
        fx->GetObject().SetPosition(h->Position());
        fx->GetObject().GetTransform().localScale = {kCenterScale, kCenterScale, kCenterScale};
      }
    PlaySound(kSoundLost);
    // Must follow the effect, which is placed where the face is at that moment.
    backAtStart();
    // Overrides the anchor position just set, so the face rests in its slot again, ready for the
    // next card.
    h->GetTransform().localPosition = {};
  });
  return sequence;
}

// Keeps a card already in the hand visually still while a new one is drawn, then slides it to its
// slot's new place. Hanging the face under the slot's grandparent frees it from the grid's shifts.
std::shared_ptr<engine::anim::Sequence> Slot::StayPos() {
  auto sequence = engine::anim::NewSequence();
  Card* face = card.get();
  engine::Object* grandparent = GetObject().Parent() ? GetObject().Parent()->Parent() : nullptr;
  if (!face || !grandparent) return sequence;
  face->GetObject().SetParent(grandparent, true);
  const DrawTimes t = Times();
  engine::Handle<engine::Object> faceObject = face->GetObject().GetHandle();
  engine::Handle<Slot> self = GetHandle<Slot>();
  // The wait and the glide together last as long as CreateCard's flight. With T1 = 0.3, T2 = 0.4
  // and T3 = 0.2, the wait is 0.5 and the glide 0.4, together 0.9 s.
  sequence->AppendInterval(t.T1 + t.T2 * 0.5f);
  sequence->AppendCallback([faceObject, self, t] {
    Slot* s = self.get();
    if (!faceObject || !s) return;
    faceObject->SetParent(&s->GetObject(), true);
    // This tween is not part of the sequence, which therefore completes while the face is still
    // gliding.
    MoveTo(*faceObject, s->GetObject().Position(), t.T2 * 0.5f + t.T3);
  });
  return sequence;
}

void Slot::FixedUpdate() {
  if (IsSlotPressed) {
    SlotPressedTime += engine::Time().fixedDeltaTime;
    if (SlotPressedTime >= kTooltipPressSeconds) ShowCardInfoTooltip(true);
  }
  UpdateSlotState();
  UpdateGlows();
}

void Slot::UpdateSlotState() {
  if (!IsBattleSlot) return;
  SlotState wanted = SlotState::Normal;
  // The pointer's state wins over what the dragged card would ask for.
  if (IsInPointer) {
    wanted = SlotState::Pointer;
  } else if (const CardInfo* dragged = DraggedCard()) {
    switch (dragged->m_eCardType) {
      case E_CARDTYPE::Character:
        wanted = IsEnemyBattleSlot() ? SlotState::Disable : SlotState::Enable;
        break;
      case E_CARDTYPE::Support:
        // Support cards go onto cards and not onto cells, so the cells are dimmed and the combine
        // glow can mark the fitting targets.
        wanted = SlotState::Disable;
        break;
      case E_CARDTYPE::Monster:
        wanted = SlotState::Normal;
        break;
      case E_CARDTYPE::Trap:
      case E_CARDTYPE::Util:
        wanted = SlotState::Enable;
        break;
    }
  }
  if (wanted != CurSlotState) RefreshSlotState(wanted);
}

void Slot::UpdateGlows() {
  if (engine::Object* glow = CombineEnableEffectObject.get()) {
    const CardInfo* dragged = DraggedCard();
    // The glow marks cards the dragged one can combine with, leaving out the dragged slot itself
    // and the enemy's cells.
    const bool lit = m_CardInfo.IsValid() && !IsDragging && dragged && dragged->IsValid() &&
                     dragged->IsEnableCombine(&m_CardInfo) && !IsEnemyBattleSlot();
    SetShown(glow, lit);
    if (Card* face = card.get()) face->SetEnableCombineEffect(lit);
  }
  if (engine::Object* glow = SupportEffectObject.get()) {
    bool lit = IsBattleSlot && m_CardInfo.IsValid() && !IsDragging && !IsCardDrop && SupportCard &&
               !SupportCard->empty();
    // A lone grade upgrade does not light the support glow; with a second support card beside it,
    // the glow comes on.
    if (lit && SupportCard->size() == 1 &&
        SupportCard->begin()->second.GetSupportType() == TBL::E_SUPPORTTYPE::CharacterUpgrade)
      lit = false;
    SetShown(glow, lit);
  }
}

void Slot::OnPointerDown(engine::ui::PointerEventData&) {
  // Empty slots never start the press timer, so they open no tooltip.
  if (!m_CardInfo.IsValid()) return;
  IsSlotPressed = true;
  SlotPressedTime = 0;
}

// Runs for short presses too: the timer is cleared even when no tooltip has opened yet.
void Slot::OnPointerUp(engine::ui::PointerEventData&) { ShowCardInfoTooltip(false); }

}  // namespace tavoril
