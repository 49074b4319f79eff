/*
 * Runs the lobby's strip of pages, its battle and mode buttons and the sliding panels of the
 * matching wait. Paging rests on two values: scrollbar, the shown position, and targetPos, towards
 * which it is pulled; a tab click adds a timed move that overrides the pull until it ends, while a
 * drag lets the scroll view lead. The matching slides are two sequences, one out and one back, and
 * a new one first completes whatever is active. IsShowMatchingEffect tells which side the panels
 * are on and blocks page drags meanwhile.
 */
#include "lobby/lobby_panel_holder.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "app/app_root.h"
#include "app/assets/prefab_const_data.h"
#include "app/assets/resource_manager.h"
#include "app/services/analytics_event_manager.h"
#include "data/string_util.h"
#include "data/tbl.h"
#include "engine/core/log.h"
#include "engine/core/math.h"
#include "engine/core/world.h"
#include "engine/ui/canvas.h"
#include "engine/ui/layout_group.h"
#include "engine/ui/screen.h"
#include "lobby/battle_zone_create_popup.h"
#include "lobby/box/lobby_card_pack_slot.h"
#include "lobby/lobby_character.h"
#include "lobby/lobby_screens.h"
#include "lobby/lobby_ui_util.h"
#include "lobby/matching_ui.h"
#include "net/network_manager.h"
#include "scene/scene_change_manager.h"
#include "ui/popup/common_popup.h"
#include "ui/screen/ui_manager.h"
#include "ui/tween/tween_group.h"
#include "ui/widget/red_dot.h"
#include "user/user_info_manager.h"
#ifdef TAVORIL_DEVELOPMENT
#endif

namespace tavoril {

namespace {

using namespace lobby_ui;

namespace NT = NetworkTavoril;

UserInfoManager& User() { return *UserInfoManager::Instance(); }

// Flat at both ends: 0.25 gives about 0.156, 0.5 gives 0.5. The clamp matters because the last
// step of a page move can pass 1.
float SmoothStep01(float t) {
  t = std::clamp(t, 0.0f, 1.0f);
  return t * t * (3 - 2 * t);
}

void ShowBoxesFullWarning(std::function<void()> yes) {
  CommonPopup::ShowCommonPopup("경고",
                               "상자 슬롯이 모두 차 더이상\n보상을 받을 수 없습니다.\n계속 하시겠습니까?",
                               "예", "아니오", std::move(yes), [] {});
}

}  // namespace

// ---- life cycle

void LobbyPanelHolder::Start() {
  if (auto* block = TouchBlock.get())
    if (auto* rect = block->GetObject().GetComponent<engine::ui::RectTransform>())
      rect->SetSize({static_cast<float>(engine::ui::Screen::Width()),
                     static_cast<float>(engine::ui::Screen::Height())});
  // Page i rests at i times gap; with a gap of 0.25, page 2 rests at 0.5. SetPos measures against
  // these values, and OnClick uses the same product.
  for (int i = 0; i < kPageCount; ++i) Pos[static_cast<size_t>(i)] = gap * static_cast<float>(i);
  StartRoutine(LayoutRoutine());
  // OnClick returns at once if curIndex is already 2, so whether a move starts here depends on the
  // value curIndex begins with.
  OnClick(2);
  SeasonPassUpdate();
}

// Slides still running go with the hub, without their end steps.
void LobbyPanelHolder::OnDestroy() {
  for (auto* sequence : {&StartMatchingEffectSequence, &StopMatchingEffectSequence}) {
    if (*sequence) (*sequence)->Kill(false);
    sequence->reset();
  }
}

// The pages take the canvas's size once it is known, side by side on the strip.
engine::Routine LobbyPanelHolder::LayoutRoutine() {
  co_await engine::Seconds(0.1);
  auto* canvas = LobbyScreens::Instance().LobbyUICanvas();
  auto* canvasRect = canvas ? canvas->GetObject().GetComponent<engine::ui::RectTransform>() : nullptr;
  if (!canvasRect) co_return;
  const engine::Vec2 size{canvasRect->GetRect().width, canvasRect->GetRect().height};
  for (size_t i = 0; i < panels.size(); ++i) {
    auto* rect = panels[i].get();
    if (!rect) continue;
    rect->SetSize(size);
    // The offset uses the page's index even when an earlier handle is empty: at a width of 1000,
    // page 2 lies at 2000 whether or not page 1 exists.
    rect->SetAnchoredPosition({size.x * static_cast<float>(i), 0});
  }
  if (auto* scroll = scrollRect.get())
    if (auto* content = scroll->content.get())
      content->SetSize({size.x * static_cast<float>(panels.size()), size.y});
}

void LobbyPanelHolder::Update() {
  // The slider only mirrors the position, so its listeners are not told. It is set before this
  // frame's step and shows the previous result.
  if (auto* slider = tabSlider.get()) slider->SetValueWithoutNotify(scrollbar);
  auto* scroll = scrollRect.get();
  // During a drag the scroll view leads and scrollbar copies it; otherwise scrollbar leads and is
  // written back at the end of the frame.
  if (isDrag) {
    if (scroll) scrollbar = scroll->NormalizedPosition().x;
  } else {
    // Covers a tenth of the remaining way each frame: from 0 towards 0.5 it reaches 0.05, then
    // 0.095.
    scrollbar = engine::mathf::Lerp(scrollbar, targetPos, 0.1f);
  }
  StepPageMove();
  if (!isDrag && scroll) scroll->SetNormalizedPosition({scrollbar, scroll->NormalizedPosition().y});
}

// A running move sets the position after the pull, so it decides what is shown until it ends.
void LobbyPanelHolder::StepPageMove() {
  if (!move_) return;
  // Tested before the step, so the frame that passes 1 still shows the clamped curve and the next
  // one settles. Setting targetPos here makes the pull hold the new page once the move is dropped.
  if (move_->t > 1) {
    targetPos = move_->to;
    scrollbar = move_->to;
    move_.reset();
    return;
  }
  move_->t += engine::Time().deltaTime / move_->duration;
  scrollbar = engine::mathf::Lerp(move_->from, move_->to, SmoothStep01(move_->t));
}

// ---- pages

void LobbyPanelHolder::OnClick(int index) {
  if (index == curIndex) return;
  // The deck page's hooks must run while curIndex still names the page being left.
  if (curIndex == 1 && resetDeckPageRelease) resetDeckPageRelease();
  if (curIndex == 1 && resetDeckPageEmoticon) resetDeckPageEmoticon();
  // Starts from the shown position, so a click during another move turns without a jump. easing is
  // the duration by which StepPageMove divides the frame time.
  move_ = PageMove{0, scrollbar, gap * static_cast<float>(index), easing};
  targetIndex = curIndex = index;
  SetLobbyMenuToggle(index);
}

void LobbyPanelHolder::OnToggle(int index) {
  // An index outside the list clears every check mark and switches on no tween group.
  for (size_t i = 0; i < checkMark.size(); ++i) SetShown(checkMark[i], static_cast<int>(i) == index);
  if (index >= 0 && static_cast<size_t>(index) < tweenGroups.size())
    if (auto* group = tweenGroups[static_cast<size_t>(index)].get()) group->GetObject().SetActive(true);
  selectIndex = index;
}

void LobbyPanelHolder::SetLobbyMenuToggle(int MenuIndex) {
  auto groupAt = [this](int i) -> TweenGroup* {
    return i >= 0 && static_cast<size_t>(i) < tweenGroups.size() ? tweenGroups[static_cast<size_t>(i)].get()
                                                                 : nullptr;
  };
  // An active tween group means the tab is already chosen, so its animation is not played again.
  if (auto* group = groupAt(MenuIndex); group && group->GetObject().ActiveSelf()) return;
  for (auto& mark : checkMark) SetShown(mark, false);
  // The active groups are reversed before the new one is switched on; in the other order the new
  // one would be reversed too.
  for (auto& group : tweenGroups)
    if (auto* g = group.get(); g && g->GetObject().ActiveSelf()) g->Reverse({});
  if (MenuIndex >= 0 && static_cast<size_t>(MenuIndex) < checkMark.size())
    SetShown(checkMark[MenuIndex], true);
  if (auto* group = groupAt(MenuIndex)) group->GetObject().SetActive(true);
}

// The nearest page; a position exactly between two pages keeps the current one.
float LobbyPanelHolder::SetPos() {
  // Besides returning the position, the search sets targetIndex, which the drag handlers read
  // straight after the call.
  int best = 0;
  bool tie = false;
  for (int i = 1; i < kPageCount; ++i) {
    const float d = std::fabs(scrollbar - Pos[static_cast<size_t>(i)]);
    const float bestD = std::fabs(scrollbar - Pos[static_cast<size_t>(best)]);
    if (d < bestD) {
      best = i;
      // A closer page cancels a tie found between pages further away.
      tie = false;
    } else if (d == bestD) {
      tie = true;
    }
  }
  // With a gap of 0.25, 0.3 goes to page 1, while 0.375 is equally far from pages 1 and 2 and
  // keeps curIndex, clamped to a valid page.
  targetIndex = tie ? std::clamp(curIndex, 0, kPageCount - 1) : best;
  return Pos[static_cast<size_t>(targetIndex)];
}

void LobbyPanelHolder::OnBeginDrag(engine::ui::PointerEventData&) {
  if (IsShowMatchingEffect) return;
  // Remembers where the drag began; OnEndDrag compares against it to tell a short flick from a
  // real change of page.
  curPos = SetPos();
  curIndex = targetIndex;
}

void LobbyPanelHolder::OnDrag(engine::ui::PointerEventData& data) {
  if (IsShowMatchingEffect) return;
  // Set by the first movement rather than by the start of the drag. Update then follows the scroll
  // view, and the PVP and maze buttons ignore presses.
  isDrag = true;
  lastDragDeltaX_ = data.delta.x;
}

void LobbyPanelHolder::OnEndDrag(engine::ui::PointerEventData& data) {
  if (IsShowMatchingEffect) return;
  isDrag = false;
  targetPos = SetPos();
  // The nearest page is still the starting one, so the speed of the last movement decides: a fast
  // one to the right goes back a page, a fast one to the left goes on.
  if (targetPos == curPos) {
    const float delta = data.delta.x;
    // The bounds stop a flick at either end: with a gap of 0.25, page 0 would reach -0.25 and
    // stays. The upper bound of 1.01 leaves room for rounding in the sum.
    if (delta > kFlickDelta && curPos - gap >= 0) {
      targetPos = curPos - gap;
      targetIndex -= 1;
    } else if (delta < -kFlickDelta && curPos + gap <= 1.01f) {
      targetPos = curPos + gap;
      targetIndex += 1;
    }
  }
  // Compared before curIndex is overwritten, since it still names the page the drag started from.
  if (curIndex == 1 && targetIndex != 1 && resetDeckPageRelease) resetDeckPageRelease();
  curIndex = targetIndex;
  SetLobbyMenuToggle(targetIndex);
}

// ---- lobby loaded

void LobbyPanelHolder::SetHolder() {
  UpdateUserInfo();
  const auto& boxes = User().CardPackInfoList;
  LobbyCardPackSlot* carried = nullptr;
  int64_t latest = 0;
  for (size_t i = 0; i < LobbyCardPackSlotList.size() && i < boxes.size(); ++i) {
    auto* slot = LobbyCardPackSlotList[i].get();
    if (!slot) continue;
    // The test below reads the slot's own info and state, so the slot takes its box first.
    slot->SetCardPack(boxes[i]);
    // Picks the latest open time among boxes not yet fully open. The comparison is strict: of 100,
    // 250 and 250 the first 250 wins, and a time of 0 is never picked.
    if (slot->info.LOpenTime > latest && slot->CurState != CaraPackState::CompleteOpen) {
      latest = slot->info.LOpenTime;
      carried = slot;
    }
  }
  // The avatar looks the box up again by using SlotId as an index into LobbyCardPackSlotList, so
  // the id has to match the slot's place in that list.
  if (carried)
    if (auto* character = LobbyScreens::Instance().lobbyCharacter.get())
      character->StartCardPack(carried->info.SlotId);
}

// ---- battle entry and modes

void LobbyPanelHolder::OnClickPVPBattle() {
  // The tutorial goes straight to the battle scene, without a matching request or the box check.
  if (UIManager::Instance()->IsTutorial) {
    NetworkManager::Instance()->SetBattleZoneType(NT::BattleZoneType_PVP_Matching);
    SceneChangeManager::Instance()->LoadScene(std::string(SceneChangeManager::SceneName_Battle),
                                              "MazeMap_01");
    return;
  }
  if (isDrag) return;
  // Three boxes go straight on and four ask first, the same limit as in OpenWithBoxCheck.
  if (User().GetValidCardPackCount() > 3) {
    // The answer may come after the hub is gone, so the popup holds a handle instead of a pointer.
    ShowBoxesFullWarning([self = GetHandle<LobbyPanelHolder>()] {
      if (self) self->ContinueBattleEntry();
    });
    return;
  }
  ContinueBattleEntry();
}

void LobbyPanelHolder::ContinueBattleEntry() {
  // The request takes its own guard: a second press before the reply sends nothing.
  NetworkManager::Instance()->SendBattleMatchingEnter(NT::BattleZoneType_PVP_Matching, 0);
}

void LobbyPanelHolder::OnClickMode() {
  SetShown(ModeUI, true);
  RefreshMode();
}

void LobbyPanelHolder::OnClickCloseMode() { SetShown(ModeUI, false); }

void LobbyPanelHolder::RefreshMode() {
  const UserInfoManager& user = User();
  // The rows refer to the hub's own handles instead of copying them, and last only for this loop.
  struct Mode {
    UserItemType type;
    const engine::Handle<engine::ui::Text>& text;
    const engine::Handle<engine::Object>& block;
    const engine::Handle<engine::ui::Button>& button;
    const char* countFormat;
  };
  for (const Mode& mode : {Mode{UserItemType::PVETicket, Maze_InfoText, Maze_Block, MazeModeButton,
                                "<color=#FFD400>{0}/{1}</color>"},
                           Mode{UserItemType::CoopTicket, COOP_InfoText, COOP_Block, CoopModeButton,
                                "도전 횟수 : <color=#FF9B3A>{0}/{1}</color>"}}) {
    const int32_t count = user.GetUserTicketItemCount(mode.type);
    // Without tickets the text shows the time left until the reset; otherwise it shows the count
    // against the maximum, such as 2/3.
    if (count <= 0)
      SetText(mode.text, StringUtil::Format("<color=#FF0000>초기화까지 남은 시간 : {0}</color>",
                                            user.GetUserTicketResetRemainTimeInfo(mode.type)));
    else
      SetText(mode.text,
              StringUtil::Format(mode.countFormat, count, user.GetMaxUserTicketItemCount(mode.type)));
    // The block's active state is also the lock that the maze and cooperation buttons check, so it
    // changes together with the button.
    SetShown(mode.block, count <= 0);
    if (auto* button = mode.button.get()) button->interactable = count > 0;
  }
}

void LobbyPanelHolder::OpenWithBoxCheck(std::function<void()> open) {
  // Wrapped once, so the direct way and the popup's yes both open the screen through the same
  // change effect.
  auto change = [open = std::move(open)] { UIManager::Instance()->UIChangeEffect(open); };
  if (User().GetValidCardPackCount() < 4)
    change();
  else
    ShowBoxesFullWarning(change);
}

void LobbyPanelHolder::OnClickMazeBattle() {
  auto* block = Maze_Block.get();
  // A missing block counts as locked, as does one that RefreshMode has switched on.
  if (isDrag || !block || block->ActiveSelf()) return;
  OpenWithBoxCheck([] { LobbyScreens::Instance().SetMazeUI(); });
}

void LobbyPanelHolder::OnClickCooperation() {
  auto* block = COOP_Block.get();
  if (!block || block->ActiveSelf()) return;
  OpenWithBoxCheck([] { LobbyScreens::Instance().SetCooperationUI(); });
}

void LobbyPanelHolder::OnClickFriendly() { LobbyScreens::Instance().SetFriendlyMatchingPopup(); }
// This and the next four buttons only send a load request; nothing is opened here.
void LobbyPanelHolder::OnClickQuest() { NetworkManager::Instance()->SendQuestLoad(); }
void LobbyPanelHolder::OnClickMail() { NetworkManager::Instance()->SendMailLoad(); }
void LobbyPanelHolder::OnClickProfile() { NetworkManager::Instance()->SendUserProfileLoad(); }
void LobbyPanelHolder::OnClickClassProgress() { NetworkManager::Instance()->SendCollrectRewardLoad(); }
void LobbyPanelHolder::OnClickSeasonPass() { NetworkManager::Instance()->SendSeasonPassLoad(); }

#ifdef TAVORIL_DEVELOPMENT
void LobbyPanelHolder::OnClickTestTutorial() {
  // Sets up the same zone type and scene as the tutorial branch of OnClickPVPBattle, after forcing
  // the flag and the step.
  UIManager::Instance()->IsTutorial = true;
  User().tutorialStep = 63;
  NetworkManager::Instance()->SetBattleZoneType(NT::BattleZoneType_PVP_Matching);
  SceneChangeManager::Instance()->LoadScene(std::string(SceneChangeManager::SceneName_Battle), "MazeMap_01");
}

void LobbyPanelHolder::OnClickMazeTestEnter(int32_t mazeId) {
  NetworkManager::Instance()->CreateBattleZone(NT::BattleZoneType_PVE, mazeId);
}

void LobbyPanelHolder::OnClickShowFrameLog() { AppRoot::ShowFrameLog = !AppRoot::ShowFrameLog; }
#endif

// ---- matching

void LobbyPanelHolder::SetScrollEnabled(bool enabled) {
  if (auto* scroll = scrollRect.get()) scroll->SetEnabled(enabled);
}

void LobbyPanelHolder::InitializeMatchingEffect() {
  const std::array<engine::Handle<engine::ui::RectTransform>*, 4> rects = {
      &MatchingEffectPanel_Top1, &MatchingEffectPanel_Top2, &MatchingEffectPanel_Bottom1,
      &MatchingEffectPanel_Bottom2};
  bool all = true;
  for (auto* rect : rects) all = all && rect->get();
  // All four panels or no effect: the distances below need the height of each.
  if (all) {
    for (size_t i = 0; i < rects.size(); ++i) {
      auto& panel = matchingPanels_[i];
      if (!panel.rect) panel.rect = *rects[i];
      // The origin is the resting place from which both slides are reckoned, so it has to be read
      // while the panels are at rest.
      panel.origin = panel.rect->AnchoredPosition();
    }
    // Adds to the distance already set, so a second run would lengthen the slide;
    // IsMatchingEffectInitialize prevents that. Heights of 120 and 80 add 300.
    MoveDistance_Top +=
        matchingPanels_[0].rect->GetRect().height + matchingPanels_[1].rect->GetRect().height + 100;
    MoveDistance_Bottom +=
        matchingPanels_[2].rect->GetRect().height + matchingPanels_[3].rect->GetRect().height + 100;
  }
  // Set even when a panel is missing, so the setup is not tried again for each search.
  IsMatchingEffectInitialize = true;
  IsEnableMatchingEffect = all;
}

void LobbyPanelHolder::CompleteMatchingSequences() {
  for (auto* sequence : {&StartMatchingEffectSequence, &StopMatchingEffectSequence}) {
    // An active slide is completed, not killed, so the next one starts from finished panel
    // positions.
    if (*sequence && (*sequence)->IsActive()) (*sequence)->Complete();
    sequence->reset();
  }
}

void LobbyPanelHolder::PlayMatchingEffect(engine::anim::Sequence& sequence, MatchingPanel& panel,
                                          float startY, float delta, float seconds) {
  auto rect = panel.rect;
  // The end is reckoned from where the panel stands now, while startY is applied only when the
  // child starts. They agree if the panel already stands at startY: from 100 with a delta of 300
  // it ends at 400.
  const float endY = rect->AnchoredPosition().y + delta;
  auto child = engine::anim::NewSequence();
  child->OnStart([rect, startY] {
    if (auto* r = rect.get()) r->SetAnchoredPosition({r->AnchoredPosition().x, startY});
  });
  child->Append(engine::anim::To<float>([rect] { return rect ? rect->AnchoredPosition().y : 0.0f; },
                                        [rect](float y) {
                                          if (auto* r = rect.get())
                                            r->SetAnchoredPosition({r->AnchoredPosition().x, y});
                                        },
                                        endY, seconds));
  // Joined, not appended, so the four panels slide at the same time.
  sequence.Join(child);
}

void LobbyPanelHolder::StartMatchingEffect(NT::BattleZoneType MatchingBattleZoneType) {
  CompleteMatchingSequences();
  if (!IsMatchingEffectInitialize) InitializeMatchingEffect();
  // Without the panels there is no slide, no wait overlay and no scroll lock, and
  // StopMatchingEffect then has nothing to undo.
  if (!IsEnableMatchingEffect) return;
  auto sequence = engine::anim::NewSequence();
  // This callback holds a bare this and relies on OnDestroy killing the sequence.
  sequence->OnStart([this] {
    for (auto& panel : matchingPanels_)
      if (auto* r = panel.rect.get()) r->SetAnchoredPosition(panel.origin);
  });
  for (size_t i = 0; i < matchingPanels_.size(); ++i) {
    const bool top = i < 2;
    // The first two panels leave upwards and the other two downwards.
    const float distance = top ? MoveDistance_Top : -MoveDistance_Bottom;
    PlayMatchingEffect(*sequence, matchingPanels_[i], matchingPanels_[i].origin.y, distance,
                       kMatchingSlideSeconds);
  }
  // The search pose and the wait overlay come only after the panels have cleared the page.
  sequence->OnComplete([self = GetHandle<LobbyPanelHolder>(), MatchingBattleZoneType] {
    if (!self) return;
    if (auto* character = LobbyScreens::Instance().lobbyCharacter.get())
      character->SetMatchingAnimation(true);
    self->ShowMatchingWaitUI(MatchingBattleZoneType);
  });
  StartMatchingEffectSequence = sequence;
  // Set at once rather than when the slide ends, so drags are refused and a stop is accepted while
  // the panels still move.
  IsShowMatchingEffect = true;
  SetScrollEnabled(false);
}

void LobbyPanelHolder::StopMatchingEffect() {
  if (!IsShowMatchingEffect) return;
  // A stop during the outward slide first completes it, so the way back starts with the panels
  // fully out.
  CompleteMatchingSequences();
  auto sequence = engine::anim::NewSequence();
  // The overlay closes as the panels start back, while the avatar leaves its search pose only once
  // they have arrived.
  sequence->OnStart([self = GetHandle<LobbyPanelHolder>()] {
    if (self) self->CloseMatchingWaitUI();
  });
  for (size_t i = 0; i < matchingPanels_.size(); ++i) {
    auto& panel = matchingPanels_[i];
    const bool top = i < 2;
    // The outward end becomes the start: an origin of 100 with a top distance of 300 starts at 400
    // and returns by -300 to 100.
    const float startY = top ? panel.origin.y + MoveDistance_Top : panel.origin.y - MoveDistance_Bottom;
    PlayMatchingEffect(*sequence, panel, startY, top ? -MoveDistance_Top : MoveDistance_Bottom,
                       kMatchingSlideSeconds);
  }
  sequence->OnComplete([] {
    if (auto* character = LobbyScreens::Instance().lobbyCharacter.get())
      character->SetMatchingAnimation(false);
  });
  StopMatchingEffectSequence = sequence;
  IsShowMatchingEffect = false;
  SetScrollEnabled(true);
}

void LobbyPanelHolder::ShowMatchingWaitUI(NT::BattleZoneType type) {
  auto* parent = LobbyEtcEffectObject.get();
  if (!parent) return;
  // An overlay from an earlier search is used again, with the new zone type set before it is
  // shown.
  if (auto* overlay = MatchingWaitObject.get()) {
    if (auto* matching = overlay->GetComponent<MatchingUI>()) {
      matching->SetMatchingBattleZoneType(type);
      matching->ShowMatchingUI(true);
    }
    return;
  }
  auto prefab = PrefabConstData::GetPrefab("Matching_NEW");
  engine::Object* overlay = prefab ? ResourceManager::Instance().InstantiatePrefab(prefab, parent) : nullptr;
  // The handle stays empty on failure, so the next search tries to make the overlay again.
  if (!overlay) {
    engine::log::Warn("matching wait overlay for zone type {} has no template", static_cast<int>(type));
    return;
  }
  overlay->GetTransform().localPosition = engine::Vec3{};
  overlay->GetTransform().localScale = engine::Vec3::One();
  overlay->GetTransform().localRotation = engine::Quat::Identity();
  if (auto* matching = overlay->GetComponent<MatchingUI>()) matching->SetMatchingBattleZoneType(type);
  MatchingWaitObject = overlay->GetHandle();
}

// Only hides the overlay and keeps the object for the next search; DestroyMatchingWaitObject is
// what removes it.
void LobbyPanelHolder::CloseMatchingWaitUI() {
  if (auto* overlay = MatchingWaitObject.get())
    if (auto* matching = overlay->GetComponent<MatchingUI>()) matching->ShowMatchingUI(false);
}

void LobbyPanelHolder::DestroyMatchingWaitObject() {
  if (auto* overlay = MatchingWaitObject.get()) engine::Destroy(overlay);
  // Cleared so that the next ShowMatchingWaitUI makes a new overlay.
  MatchingWaitObject = {};
}

void LobbyPanelHolder::MatchingWatitingMSG(const std::string& title, const std::string& msg,
                                           const std::string& btnText1) {
  MatchingPopup = engine::HandleOf(BattleZoneCreatePopup::ShowBattleZonePopup());
  // The message is set only on a popup that is active together with its parents.
  if (auto* popup = MatchingPopup.get(); popup && popup->GetObject().ActiveInHierarchy())
    popup->SetMatchingMessage(title, msg, btnText1);
}

void LobbyPanelHolder::OnCloseMatchingPopup() {
  // The cancel is passed on only while the lobby is the current screen.
  if (UIManager::Instance()->currentUI != CurrentUIType::Lobby) return;
  if (auto* popup = MatchingPopup.get()) popup->OnClickCancelMatching();
}

}  // namespace tavoril
