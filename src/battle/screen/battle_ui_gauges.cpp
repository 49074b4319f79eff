// Timers, rounds, gauges and buttons.
#include <fmt/format.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <memory>

#include "app/assets/prefab_const_data.h"
#include "app/assets/resource_manager.h"
#include "app/coroutine_ex.h"
#include "app/services/analytics_event_manager.h"
#include "app/sound/sound_manager.h"
#include "app/tavoril_app.h"
#include "battle/flow/auto_battle_play_agent.h"
#include "battle/flow/battle_manager.h"
#include "battle/flow/battle_tutorial.h"
#include "battle/flow/camera_shake.h"
#include "battle/flow/cards/slot.h"
#include "battle/flow/cards/used_util_card.h"
#include "battle/flow/game_manager.h"
#include "battle/flow/round_scoring.h"
#include "battle/screen/battle_scene.h"
#include "battle/screen/battle_ui.h"
#include "data/tbl.h"
#include "user/user_info_manager.h"
#ifdef TAVORIL_DEVELOPMENT
#endif
#include "engine/core/world.h"
#include "engine/scene/camera.h"
#include "engine/ui/builders.h"
#include "net/network_manager.h"
#include "ui/popup/common_popup.h"
#include "ui/popup/popup_manager.h"
#include "ui/screen/ui_manager.h"

namespace tavoril {

namespace {

namespace NT = NetworkTavoril;
using engine::Handle;
using engine::ui::Image;
using engine::ui::Text;

// Drives the battle screen's timer, energy and soul gauges, lamps, round icons and buttons, and
// builds the canvas part that holds them. Energy and soul code is written once and works on either
// side through SideParts, a table of pointers to the screen's fields. A change settles the
// animation still running, computes the new value from the last settled one, and records it in a
// callback at the end of the new animation. Button presses check the battle state and then go to
// the server, or to the tutorial when one is running. Animations and delayed callbacks hold
// handles, so they can outlast the screen.
constexpr int32_t kCountDownSound = 100008;
// Seconds per fixed step at normal speed. RefreshPlayTimeScale multiplies it by the time scale, so
// speed 1.5 gives 0.03 and the number of fixed steps per real second stays the same.
constexpr float kFixedStep = 0.02f;
// Main and sub number together name a request to the network manager. The pair asked about before
// sending a soul charge must be the pair freed a second later.
constexpr uint8_t kBattleMain = 5;
constexpr uint8_t kSoulChargeSub = 83;
constexpr uint8_t kCardCreateSub = 77;

uint64_t soulChargeRequests = 0;  // soul charge requests sent, the latest one's number

NT::BattleZoneType Zone() { return NetworkManager::Instance()->BattleZoneType; }
bool IsMazeZone() { return Zone() == NT::BattleZoneType_PVE; }
bool IsTutorial() { return UIManager::Instance()->IsTutorial; }
// Null when there is no battle manager. The callers here test for that and fall back to a default
// or do nothing.
BattleManager* Battle() { return BattleManager::Exists() ? BattleManager::Instance() : nullptr; }

std::string StringTableText(std::string_view key) {
  auto row = TBL::STRINGTABLEDATA_TABLE::FindById(key);
  // A missing row gives back the key itself, so the ticker shows something that can be traced
  // rather than an empty line.
  return row ? std::string(row->Description) : std::string(key);
}

void ShowTicker(const std::string& text) { PopupManager::Instance().ShowTicker(text); }

// Accepts handles to objects and to components; for a component, the object it sits on is
// switched. An empty handle is ignored.
template <typename T>
void SetShown(const Handle<T>& handle, bool shown) {
  if (auto* c = handle.get()) {
    if constexpr (std::is_same_v<T, engine::Object>)
      c->SetActive(shown);
    else
      c->GetObject().SetActive(shown);
  }
}

// Reads the object's own flag only: an object switched on under a hidden parent still counts as
// shown. An empty handle counts as hidden.
template <typename T>
bool IsShown(const Handle<T>& handle) {
  if (auto* c = handle.get()) {
    if constexpr (std::is_same_v<T, engine::Object>)
      return c->ActiveSelf();
    else
      return c->GetObject().ActiveSelf();
  }
  return false;
}

void SetText(const Handle<Text>& text, std::string value) {
  if (auto* t = text.get()) t->SetText(std::move(value));
}

// A soul gauge's fill, in points.
int32_t SoulPointUnit() {
  BattleManager* battle = Battle();
  const int32_t p = battle ? battle->SPGaugePoint : 0;
  // Never zero or negative, because RefreshSoulPoint divides by it. Without a battle, or with an
  // unset gauge size, 100 is used.
  return p > 0 ? p : 100;
}

std::shared_ptr<engine::anim::Tweener> FillTo(const Handle<Image>& image, float end, float seconds) {
  // Getter and setter hold the handle, not a pointer, so a step that runs after the image is gone
  // reads 0 and writes nothing.
  auto tween = engine::anim::To<float>([image] { return image ? image->FillAmount() : 0.0f; },
                                       [image](float v) {
                                         if (auto* i = image.get()) i->SetFillAmount(v);
                                       },
                                       end, seconds);
  if (auto* i = image.get()) tween->SetTarget(&i->GetObject());
  return tween;
}

void SetFill(const Handle<Image>& image, float fill) {
  if (auto* i = image.get()) i->SetFillAmount(fill);
}

// Jumps a running animation to its end, with its callbacks, so the next change starts settled.
void Settle(const std::shared_ptr<engine::anim::Sequence>& sequence) {
  if (sequence && sequence->IsActive() && sequence->IsPlaying()) sequence->Complete();
}

// Counts an energy text from the shown value to `target` in about a second of game time; the
// shown value is read anew at each step, so an animation that settles it shortens the count.
engine::Routine CountEnergyText(Handle<BattleUI> ui, int32_t BattleUI::*shown, Handle<Text> BattleUI::*text,
                                int32_t target, int32_t maximum) {
  BattleUI* screen = ui.get();
  if (!screen) co_return;
  // Measured once, at the start, and fixes both direction and pace for the whole count.
  const int32_t d = target - screen->*shown;
  const bool down = d < 0;
  const float a = static_cast<float>(std::abs(d));
  float c = 0;
  while (true) {
    screen = ui.get();
    // With no distance to cover, this ends the routine on the first pass and the text is left as
    // it was.
    if (!screen || a <= c) co_return;
    // Grows by the whole distance per second, so large and small changes take equally long. From
    // 100 to 40 with frames of 0.1 seconds, c goes 6, 12, 18 and the text reads 94, 88, 82.
    c += a * engine::Time().deltaTime;
    const int32_t step = static_cast<int32_t>(c);
    // The step is the total so far, taken from the settled value, which doesn't move during the
    // count. The limit at `target` stops an overshoot, and also holds the text there once the
    // settled value has become the target.
    const int32_t v =
        down ? std::max(target, screen->*shown - step) : std::min(target, screen->*shown + step);
    SetText(screen->*text, fmt::format("{0}/{1}", v, maximum));
    co_await engine::NextFrame();
  }
}

engine::Routine CountGold(Handle<BattleUI> ui, int32_t total) {
  BattleUI* screen = ui.get();
  if (!screen) co_return;
  const int32_t d = total - screen->PrevRoundReward_Gold;
  const float a = static_cast<float>(std::abs(d));
  float c = 0;
  while (true) {
    screen = ui.get();
    if (!screen) co_return;
    if (a <= c) {
      // Recorded only when the count is over; until then the old amount is the base for the steps
      // below.
      screen->PrevRoundReward_Gold = total;
      co_return;
    }
    c += a * engine::Time().deltaTime;
    const int32_t step = static_cast<int32_t>(c);
    const int32_t prev = screen->PrevRoundReward_Gold;
    SetText(screen->RoundReward_GoldText,
            std::to_string(d < 0 ? std::max(total, prev - step) : std::min(total, prev + step)));
    co_await engine::NextFrame();
  }
}

// The fields one side's energy and soul displays work on.
struct SideParts {
  // The fields are pointers to members, so `ui.*side.gauge` picks the field out of whichever
  // screen is passed in, and the two tables below can be constants.
  Handle<Image> BattleUI::*gauge;
  // The slower bar: after a change the main gauge jumps to the new value and this one slides after
  // it.
  Handle<Image> BattleUI::*effectGauge;
  Handle<Text> BattleUI::*energyText;
  // The last settled energy. During an animation it still holds the value from before the change.
  int32_t BattleUI::*prevEnergy;
  std::shared_ptr<engine::anim::Sequence> BattleUI::*energySequence;
  engine::RoutineHandle BattleUI::*energyRoutine;
  Handle<Image> BattleUI::*soulGauge;
  Handle<Text> BattleUI::*soulInfoText;
  Handle<Text> BattleUI::*soulChangeText;
  int32_t BattleUI::*prevSoul;
  std::shared_ptr<engine::anim::Sequence> BattleUI::*soulSequence;
  // Turns on what only the player's own side has: the shake on defeat, the card-create light and
  // the soul bubble's light. BuildSide also uses it to choose the lamp fields.
  bool mine;
};

// The entries must follow the field order of SideParts. Neighbours such as the two gauges or the
// two soul texts have the same type, so swapping them would still compile.
constexpr SideParts kMine{&BattleUI::MyEnergyGauge,
                          &BattleUI::MyEnergyGauge_Effect,
                          &BattleUI::MyEnergyText,
                          &BattleUI::PrevMyEnergyValue,
                          &BattleUI::MyEnergyUpdateSequence,
                          &BattleUI::MyEnergyTextUpdateRoutine,
                          &BattleUI::MySoulPointGauge,
                          &BattleUI::MySoulPointInfoText,
                          &BattleUI::MySoulPointChangeEffectText,
                          &BattleUI::PrevMySoulPointValue,
                          &BattleUI::MySoulGaugeSequence,
                          true};
constexpr SideParts kEnemy{&BattleUI::EnemyEnergyGauge,
                           &BattleUI::EnemyEnergyGauge_Effect,
                           &BattleUI::EnemyEnergyText,
                           &BattleUI::PrevEnemyEnergyValue,
                           &BattleUI::EnemyEnergyUpdateSequence,
                           &BattleUI::EnemyEnergyTextUpdateRoutine,
                           &BattleUI::EnemySoulPointGauge,
                           &BattleUI::EnemySoulPointInfoText,
                           &BattleUI::EnemySoulPointChangeEffectText,
                           &BattleUI::PrevEnemySoulPointValue,
                           &BattleUI::EnemySoulGaugeSequence,
                           false};

// Divides by maxEnergy without a test of its own; both public methods that call it return first
// when the maximum isn't positive.
void InitializeEnergy(BattleUI& ui, const SideParts& side, int32_t energy, int32_t maxEnergy) {
  // Converted before dividing, as whole-number division would give 0 for anything below the
  // maximum. 750 of 1000 gives 0.75.
  const float fill = static_cast<float>(energy) / static_cast<float>(maxEnergy);
  FillTo(ui.*side.gauge, fill, 1);
  FillTo(ui.*side.effectGauge, fill, 1);
  ui.StartRoutine(
      CountEnergyText(ui.GetHandle<BattleUI>(), side.prevEnergy, side.energyText, energy, maxEnergy));
  // Recorded at once and not in a callback, so an UpdateEnergy that comes during the opening
  // animation already subtracts from this value.
  ui.*side.prevEnergy = energy;
}

void UpdateEnergy(BattleUI& ui, const SideParts& side, int32_t change, int32_t maxEnergy) {
  if (maxEnergy <= 0) return;
  // The settled energy is written by the running sequence's last callback. From 100, a change of
  // 30 followed at once by 20 must give 50; without completing the first, the second would still
  // start from 100 and end at 80.
  Settle(ui.*side.energySequence);
  // A positive change takes energy away and a negative one gives it back: 100 with a change of 30
  // leaves 70.
  const int32_t e = ui.*side.prevEnergy - change;
  const float f = static_cast<float>(e) / static_cast<float>(maxEnergy);
  const Handle<BattleUI> self = ui.GetHandle<BattleUI>();
  const Handle<Image> gauge = ui.*side.gauge;
  const Handle<Image> effect = ui.*side.effectGauge;
  auto sequence = engine::anim::NewSequence();
  auto inner = engine::anim::NewSequence();
  // The main gauge jumps to its new fill before the slower bar starts to move, so the part just
  // lost stays visible for half a second.
  inner->AppendCallback([gauge, f, mine = side.mine] {
    SetFill(gauge, f);
    // The shake is for the player's own gauge reaching zero, and then only if the option for it is
    // on.
    if (!mine || !gauge || gauge->FillAmount() > 0) return;
    if (!UserInfoManager::Instance()->UserGameOptionInfo.Game_ScreenShake) return;
    if (BattleManager* battle = Battle()) battle->PlayCameraShake(ShakeModeType::RoundDefeat);
  });
  inner->Append(FillTo(effect, f, 0.5f));
  // `side` is captured by value: it holds only pointers to members and a flag, so the copy stays
  // valid after this function returns.
  inner->AppendCallback([self, side, effect, f, e, maxEnergy] {
    SetFill(effect, f);
    BattleUI* screen = self.get();
    if (!screen) return;
    (screen->*side.energyRoutine).Stop();
    // The slide is set for half a second and the count for about one, so the count is normally
    // still running here. It is stopped first; otherwise its next step would write over this exact
    // figure.
    SetText(screen->*side.energyText, fmt::format("{0}/{1}", e, maxEnergy));
    screen->*side.prevEnergy = e;
  });
  sequence->Append(inner);
  ui.*side.energySequence = sequence;
  // Kept in the screen's field so that the sequence's last callback can stop this count.
  ui.*side.energyRoutine =
      ui.StartRoutine(CountEnergyText(self, side.prevEnergy, side.energyText, e, maxEnergy));
}

// Animates a change that may cross several full gauges. With 100 points per gauge, 150 plus 170 is
// 320: the bar fills from 0.5 to 1, then from 0 to 1, then from 0 to 0.2. Going back by 170 it
// empties from 0.2 to 0, then from 1 to 0, then from 1 to 0.5.
void RefreshSoulPoint(BattleUI& ui, const SideParts& side, int32_t change, bool fromUser) {
  const Handle<Image> gauge = ui.*side.soulGauge;
  if (!gauge) return;
  // Must come before prevSoul is read, since the running sequence records its result only in its
  // last callback.
  Settle(ui.*side.soulSequence);
  const int32_t p = SoulPointUnit();
  const int32_t prev = ui.*side.prevSoul;
  // Full gauges held before the change; `n` is the number held after it, and the difference is how
  // many times the bar has to run to an end.
  const int32_t s0 = prev <= 0 ? 0 : prev / p;
  // Spending more than is held stops at zero rather than going negative.
  const int32_t final = std::max(0, prev + change);
  const int32_t n = final / p;
  const int32_t r = final % p;
  const bool minus = change < 0;
  // The fill the next stretch begins from. It is shared because the callbacks run long after this
  // function has returned, each stretch leaving its start value for the next.
  auto start = std::make_shared<float>(gauge->FillAmount());
  auto sequence = engine::anim::NewSequence();
  for (int32_t k = 0; k < std::abs(n - s0); ++k) {
    auto inner = engine::anim::NewSequence();
    inner->AppendCallback([gauge, start] { SetFill(gauge, *start); });
    inner->Append(FillTo(gauge, minus ? 0.0f : 1.0f, 0.25f));
    // After a full run the bar must begin again at the opposite end: empty when gaining, full when
    // losing.
    inner->AppendCallback([start, minus] { *start = minus ? 1.0f : 0.0f; });
    sequence->Append(inner);
  }
  // The last stretch shows the remainder of the gauge in progress. At five full gauges there is
  // none: going from 480 to 500 fills the bar once, and this stretch would then drop it to 0
  // instead of leaving it full.
  if (n <= 4) {
    auto last = engine::anim::NewSequence();
    last->AppendCallback([gauge, start] { SetFill(gauge, *start); });
    last->Append(FillTo(gauge, static_cast<float>(r) / static_cast<float>(p), 0.25f));
    sequence->Append(last);
  }
  const Handle<BattleUI> self = ui.GetHandle<BattleUI>();
  sequence->AppendCallback([self, side, fromUser, n, final, p] {
    BattleUI* screen = self.get();
    if (!screen) return;
    const Handle<Text> info = screen->*side.soulInfoText;
    const Handle<Text> pop = screen->*side.soulChangeText;
    // A change made by a player first shows the new count at four times its size, shrinking away
    // in half a second, and only then updates the "n/5" text. Other changes write the text
    // directly.
    if (fromUser && pop) {
      auto effect = engine::anim::NewSequence();
      effect->AppendCallback([pop, n] {
        SetText(pop, std::to_string(n));
        if (auto* t = pop.get()) t->GetTransform().localScale = {4, 4, 1};
      });
      if (auto* t = pop.get()) effect->Append(engine::anim::DoScale(&t->GetObject(), {0, 0, 1}, 0.5f));
      effect->AppendCallback([pop, info, n] {
        SetText(pop, "");
        SetText(info, fmt::format("{0}/5", n));
      });
    } else {
      SetText(info, fmt::format("{0}/5", n));
    }
    // The new total becomes the settled value here, at the end of the animation, which is why both
    // soul functions settle a running sequence before they read it.
    screen->*side.prevSoul = final;
    if (!side.mine) return;
    // Lit while at least one full gauge is held, the same limit RequestCardCreate applies to the
    // player's points.
    SetShown(screen->CardCreateOn, final >= p);
    if (IsShown(screen->SoulPointButton) && screen->SoulPointButtonOn)
      SetShown(screen->SoulPointButtonOn, final >= p);
  });
  ui.*side.soulSequence = sequence;
}

void RefreshSoulPointFixedValue(BattleUI& ui, const SideParts& side, int32_t value) {
  // Done here as well as in RefreshSoulPoint, because prevSoul is already read below, before that
  // call.
  Settle(ui.*side.soulSequence);
  // Zero or a negative value empties the gauge: with 250 held the change becomes -250, and with
  // nothing held it stays 0.
  int32_t change = std::max(0, value);
  // The tutorial relies on a positive value adding to what the gauge shows.
  if (change == 0) change = ui.*side.prevSoul > 0 ? -(ui.*side.prevSoul) : 0;
  RefreshSoulPoint(ui, side, change, false);
}

// Counts the slots of one type that hold a card; a card ID of -1 marks an empty slot.
int32_t OccupiedCells(const BattleUI& ui, WorldSlotType type) {
  int32_t count = 0;
  for (const auto& handle : ui.UIWorldSlotList)
    if (const Slot* slot = handle.get();
        slot && slot->BattleSlotType == type && slot->m_CardInfo.m_iCardID != -1)
      ++count;
  return count;
}

void RefreshArrange(const Handle<engine::Object>& group, const std::vector<Handle<Image>>& locks,
                    const std::vector<Handle<Image>>& lamps, int32_t arrangement) {
  if (!group || !group->ActiveSelf()) return;
  BattleManager* battle = Battle();
  // Without a battle this is 0, so the loops don't run and the lamps keep their state.
  const int32_t most = battle ? battle->MaxArrangement : 0;
  const bool coop = IsCoopBattleZone(Zone());
  if (coop && !locks.empty()) {
    const int32_t batches = battle ? battle->CoopModeCharacterBatchCount : 0;
    // Limited by the battle's maximum and by the number of pictures, so neither one being larger
    // reads past the list.
    for (int32_t k = 0; k < most && k < static_cast<int32_t>(locks.size()); ++k)
      SetShown(locks[k], batches < k + 1);
  }
  if (lamps.empty()) return;
  for (int32_t k = 0; k < most && k < static_cast<int32_t>(lamps.size()); ++k) {
    // An arrangement of 3 lights lamps 0, 1 and 2.
    const bool on = arrangement >= k + 1;
    if (Image* lamp = lamps[k].get()) {
      // Read before the switch below, so that only a lamp that has just come on pops, not those
      // already lit at each refresh.
      const bool wasShown = lamp->GetObject().ActiveSelf();
      lamp->GetObject().SetActive(on);
      if (coop && on && !wasShown) {
        lamp->GetTransform().localScale = {2.5f, 2.5f, 1};
        auto pop = engine::anim::NewSequence();
        pop->Append(engine::anim::DoScale(&lamp->GetObject(), {1, 1, 1}, 0.5f));
        pop->AppendCallback([h = lamps[k]] {
          if (auto* l = h.get()) l->GetTransform().localScale = engine::Vec3::One();
        });
      }
    }
    // A lit lamp always wins over its lock, even where the batch count above has just shown that
    // lock.
    if (coop && on && k < static_cast<int32_t>(locks.size())) SetShown(locks[k], false);
  }
}

void RefreshSoulChargeLamps(const Handle<engine::Object>& group, const std::vector<Handle<Image>>& lamps,
                            const BattleUserInfo* user) {
  // Without user data the lamps keep their last state instead of going dark.
  if (!group || !group->ActiveSelf() || !user || lamps.empty()) return;
  const int32_t most = TavorilApp::Instance().GetGameConstantDataIntValue("SoulCharging_Max");
  // The limit comes from the game's constants and may differ from the number of lamps built, so
  // both are checked.
  for (int32_t k = 0; k < most && k < static_cast<int32_t>(lamps.size()); ++k)
    SetShown(lamps[k], user->ChargedSoulPoint >= k + 1);
}

// Switched off first, because switching on an object that is already active changes nothing and a
// second hit would show no new effect. The handle must be set; the canvas builder below fills the
// ones passed here directly.
void Restart(const Handle<engine::Object>& effect) {
  effect->SetActive(false);
  effect->SetActive(true);
}

void RestartIfSet(const Handle<engine::Object>& effect) {
  if (effect) Restart(effect);
}

// The shortest decimal form: 1, 1.5, 2.
std::string Shortest(float v) { return fmt::format("{}", v); }

}  // namespace

// ---- Card-setup timer and battle time ----

void BattleUI::ShowTimer(bool show) {
  if (!Timer) return;
  // RefreshTimer does nothing while this is false, so hiding the timer also silences the countdown
  // sound.
  IsShowTimer = show;
  Timer->SetActive(show);
  if (!show) return;
  // Forgets the last second that sounded. Otherwise a new phase reaching the second at which the
  // previous one stopped would skip its sound.
  PrevCountDownSecond = 0;
  RefreshTimerGaugeType(TimerGaugeType::Normal);
  if (auto* icon = TimerEffectIcon.get()) icon->GetTransform().localRotation = engine::Quat();
}

void BattleUI::RefreshTimerGaugeType(TimerGaugeType type) {
  Image* gauge = TimerGauge.get();
  if (!gauge) return;
  // Also decides which of the two icons RefreshTimer moves along the bar, so it has to change
  // together with their visibility.
  CurrentTimerGaugeType = type;
  if (type == TimerGaugeType::Warning) {
    gauge->color = {0.99f, 0.33f, 0.25f, 1};
    SetShown(TimeNormalIcon, false);
    SetShown(TimeWarningIcon, true);
  } else if (type == TimerGaugeType::Normal) {
    gauge->color = {0.18f, 0.99f, 1, 1};
    SetShown(TimeNormalIcon, true);
    SetShown(TimeWarningIcon, false);
  }
}

void BattleUI::RefreshTimer(float setupTime, float passedTime, float timeStep) {
  if (!IsShowTimer) return;
  // The setup time is cut to whole seconds, for the bar as well as for the number.
  const int32_t total = static_cast<int32_t>(setupTime);
  // The passed time is cut too, so the number drops as each full second passes: with 20 seconds
  // and 5.5 passed it reads 15, while the bar stands at 14.5 / 20 = 0.725.
  const int32_t s = total - static_cast<int32_t>(passedTime);
  if (Timer && TimerGauge) {
    const float remaining = std::max(0.0f, static_cast<float>(total) - passedTime);
    // When time is up, or the setup time is zero, the fill is 0 and nothing is divided by the
    // total.
    const float fill = remaining > 0 ? remaining / static_cast<float>(total) : 0;
    TimerGauge->SetFillAmount(fill);
    const float w = TimerGauge->Rect().GetRect().width;
    // The icon rides on the end of the fill, measured from the bar's centre. On a bar 400 wide, a
    // fill of 0.725 gives 290 - 200 = 90; a full bar gives 200 and an empty one -200.
    const float x = w * fill - w / 2;
    engine::Vec3 q{};
    const Handle<engine::Object>& icon =
        CurrentTimerGaugeType == TimerGaugeType::Warning ? TimeWarningIcon : TimeNormalIcon;
    if (auto* moved = icon.get()) {
      moved->GetTransform().localPosition.x = x;
      // The text and the turning effect take the icon's position, so all three move as one.
      q = moved->GetTransform().localPosition;
    }
    if (auto* effect = TimerEffectIcon.get()) {
      auto& t = effect->GetTransform();
      // Adds to the present rotation, a quarter turn per second of timeStep. ShowTimer sets it
      // back to none when a new phase begins.
      t.localRotation = t.localRotation * engine::Quat::Euler(0, 0, timeStep * 90);
      t.localPosition = q;
    }
    if (auto* text = TimeIconText.get()) {
      text->SetText(std::to_string(s));
      text->GetTransform().localPosition = q;
    }
  }
  // Called many times a second, so the last second that sounded is remembered: 5, 4, 3, 2 and 1
  // sound once each and 0 is silent.
  if (s >= 1 && s <= 5 && s != PrevCountDownSecond) {
    PrevCountDownSecond = s;
    SoundManager::Instance()->PlaySound(kCountDownSound);
  }
}

void BattleUI::RefreshBattleTimeText(int32_t seconds) {
  // Writes the text only when the second has changed. Below ten it gets a leading zero: 7 reads
  // 07.
  if (!BattleTimeText || seconds == PrevBattleTime) return;
  BattleTimeText->SetText(fmt::format("{:02}", seconds));
  PrevBattleTime = seconds;
}

// ---- Energy ----

void BattleUI::InitializeMyEnergy(const std::string& /*nickname*/, int32_t /*level*/, int32_t energy,
                                  int32_t maxEnergy) {
  if (maxEnergy <= 0) return;
  IsInitializeMyUserInfo = true;
  InitializeEnergy(*this, kMine, energy, maxEnergy);
}

void BattleUI::InitializeEnemyEnergy(const std::string& nickname, int32_t level, int32_t energy,
                                     int32_t maxEnergy) {
  if (maxEnergy <= 0) return;
  // Fills in name and level only the first time; the energy below is set on every call.
  InitializeEnemyUserInfo(nickname, level);
  InitializeEnergy(*this, kEnemy, energy, maxEnergy);
}

void BattleUI::InitializeMyUserInfo(const std::string& /*nickname*/, int32_t /*level*/) {
  IsInitializeMyUserInfo = true;
}

void BattleUI::InitializeEnemyUserInfo(const std::string& nickname, int32_t level) {
  // The first call wins. Later ones, including those made through InitializeEnemyEnergy, leave
  // name and level as they are.
  if (IsInitializeEnemyUserInfo) return;
  IsInitializeEnemyUserInfo = true;
  SetText(EnemyNickNameText, nickname);
  // Without a level the icon and its number stay hidden, as they were built.
  if (level <= 0) return;
  if (Image* icon = EnemyLevelIcon.get()) {
    icon->GetObject().SetActive(true);
    if (auto row = TBL::SHURILEVELDATA_TABLE::FindById(level)) icon->SetSprite(row->ImagePath.str());
  }
  if (Text* text = EnemyLevelText.get()) {
    text->GetObject().SetActive(true);
    text->SetText(std::to_string(level));
  }
}

void BattleUI::UpdateMyEnergy(int32_t change, int32_t maxEnergy) {
  UpdateEnergy(*this, kMine, change, maxEnergy);
}
void BattleUI::UpdateEnemyEnergy(int32_t change, int32_t maxEnergy) {
  UpdateEnergy(*this, kEnemy, change, maxEnergy);
}

// ---- Soul points ----

void BattleUI::RefreshMySoulPoint(int32_t change, bool fromUser) {
  RefreshSoulPoint(*this, kMine, change, fromUser);
}
void BattleUI::RefreshEnemySoulPoint(int32_t change, bool fromUser) {
  RefreshSoulPoint(*this, kEnemy, change, fromUser);
}
void BattleUI::RefreshMySoulPointFixedValue(int32_t value) {
  RefreshSoulPointFixedValue(*this, kMine, value);
}
void BattleUI::RefreshEnemySoulPointFixedValue(int32_t value) {
  RefreshSoulPointFixedValue(*this, kEnemy, value);
}

// ---- Lamps ----

int32_t BattleUI::GetEnemyArrangement() const {
  const NT::BattleZoneType zone = Zone();
  if (zone == NT::BattleZoneType_PVE) return 0;
  // In co-op the other player is a partner, so the cells counted are the alliance's. The maze zone
  // returned 0 above, having no other player.
  return OccupiedCells(*this, IsCoopBattleZone(zone) ? WorldSlotType::Alliance : WorldSlotType::Enemy);
}

void BattleUI::RefreshBattleArrange() {
  // Tested here as well as in RefreshArrange, so that the slots aren't counted for a group that is
  // hidden.
  if (!BattleArrangeObject || !BattleArrangeObject->ActiveSelf()) return;
  RefreshArrange(BattleArrangeObject, MyBattleArrangeLocks, MyBattleArrangeOns,
                 MyBattleArrangeOns.empty() ? 0 : GetArrangement());
}

void BattleUI::RefreshEnemyBattleArrange() {
  if (!EnemyBattleArrangeObject || !EnemyBattleArrangeObject->ActiveSelf()) return;
  RefreshArrange(EnemyBattleArrangeObject, EnemyBattleArrangeLocks, EnemyBattleArrangeOns,
                 EnemyBattleArrangeOns.empty() ? 0 : GetEnemyArrangement());
}

void BattleUI::RefreshSoulChargeArrange() {
  BattleManager* battle = Battle();
  RefreshSoulChargeLamps(SoulChargeArrangeObject, MySoulChargeArrangeOns,
                         battle ? battle->GetMyBattleUserInfo() : nullptr);
}

void BattleUI::RefreshEnemySoulChargeArrange() {
  BattleManager* battle = Battle();
  RefreshSoulChargeLamps(EnemySoulChargeArrangeObject, EnemySoulChargeArrangeOns,
                         battle ? battle->GetAnotherBattleUserInfo() : nullptr);
}

// ---- Rounds ----

void BattleUI::ShowRoundType(bool visible) {
  if (!RoundType) return;
  RoundType->GetObject().SetActive(visible);
  // The icons of the coming rounds are hidden even when the strip is shown; RefreshRoundType
  // switches on those it has a picture for.
  for (auto& image : NextRoundTypeImages) SetShown(image, false);
}

void BattleUI::ShowRoundReward(bool visible) { SetShown(RoundReward, visible); }

void BattleUI::ShowPVEBossRoundInfo(bool visible, int32_t bossRound) {
  if (!PVE_BossRoundInfo) return;
  PVE_BossRoundInfo->GetObject().SetActive(visible);
  if (!visible) return;
  // The number goes into the first child that has a text, whatever its name.
  for (engine::Object* child : PVE_BossRoundInfo->GetObject().Children())
    if (auto* text = child->GetComponent<Text>()) {
      text->SetText(std::to_string(bossRound));
      break;
    }
}

namespace {
constexpr const char* kNormalIcon = "ImageResource/Load/Top_icon_Normal";
constexpr const char* kHardIcon = "ImageResource/Load/Top_icon_Hard";
constexpr const char* kBossIcon = "ImageResource/Load/Top_icon_Boss";
}  // namespace

void BattleUI::RefreshRoundTypeIcon(int32_t roundType) {
  const char* path = roundType == static_cast<int32_t>(BattleRoundType::Normal) ? kNormalIcon
                     : roundType == static_cast<int32_t>(BattleRoundType::Hard) ? kHardIcon
                     : roundType == static_cast<int32_t>(BattleRoundType::Boss) ? kBossIcon
                                                                                : "";
  // A round type without a picture leaves the icon as it was.
  if (*path == '\0') return;
  if (Image* icon = CurrentRoundTypeIcon.get()) icon->SetSprite(path);
}

// Fills the icons for the rounds after the current one. In round 3 of 5 the first shows round 4
// from the table, the second shows the boss for round 5, and the rest are hidden because no round
// follows.
void BattleUI::RefreshRoundType(int32_t round, int32_t maxRound) {
  for (size_t k = 0; k < NextRoundTypeImages.size(); ++k) {
    Image* image = NextRoundTypeImages[k].get();
    if (!image) continue;
    const int32_t next = round + static_cast<int32_t>(k) + 1;
    const char* path = nullptr;
    if (next == maxRound) {
      path = kBossIcon;
    } else if (next < maxRound) {
      if (auto row = TBL::BATTLEROUNDRESULTDATA_TABLE::FindById(next))
        path = (IsMazeZone() ? row->PVE_BattleRound : row->PVP_BattleRound) ? kHardIcon : kNormalIcon;
    }
    image->GetObject().SetActive(path != nullptr);
    if (path) image->SetSprite(path);
  }
}

void BattleUI::RefreshRoundReward_Gold(int32_t gold) {
  SetText(RoundReward_GoldText, std::to_string(std::max(0, gold)));
}

void BattleUI::GoldActon(int32_t gold) {
  // The gold may be negative, but the total stops at zero: 30 with -50 gives 0.
  const int32_t total = std::max(0, PrevRoundReward_Gold + gold);
  SetText(RoundReward_GoldText, std::to_string(total));
  StartRoutine(CountGold(GetHandle<BattleUI>(), total));
}

// ---- Used utility cards ----

void BattleUI::AddUsedUtilCard(int32_t cardId) {
  engine::Object* strip = UsedUtilCardObject.get();
  if (cardId <= 0 || !strip) return;
  // Looked up on first use and kept on the screen for the cards that follow.
  if (!UsedUtilCardTemplate) UsedUtilCardTemplate = PrefabConstData::GetPrefab("UsedUtilCard");
  if (!UsedUtilCardTemplate) return;
  // The name is the key: a card used again is found by it among the strip's children and its count
  // goes up, instead of a second entry being made.
  const std::string name = fmt::format("UsedUtilcard_{0}", cardId);
  for (engine::Object* child : strip->Children())
    if (child->Name() == name) {
      if (auto* entry = child->GetComponent<UsedUtilCard>()) entry->IncreaseUtilCardUseCount();
      return;
    }
  engine::Object* entry = ResourceManager::Instance().InstantiatePrefab(UsedUtilCardTemplate, strip);
  if (!entry) return;
  entry->SetName(name);
  entry->GetTransform().localPosition = {};
  entry->GetTransform().localScale = engine::Vec3::One();
  entry->GetTransform().localRotation = engine::Quat();
  if (auto* card = entry->GetComponent<UsedUtilCard>()) card->m_iUtilCardID = cardId;
}

void BattleUI::ClearUsedUtilCard() {
  if (engine::Object* strip = UsedUtilCardObject.get())
    for (engine::Object* child : strip->Children()) engine::Destroy(child);
}

// ---- Hit effects and sounds of animation events ----

void BattleUI::SoulPointEffect() { RestartIfSet(SoulPointHitEffect); }
void BattleUI::PartnerSoulPointEffect() { RestartIfSet(PartnerSoulPointHitEffect); }
void BattleUI::EnemyHitEffect_1() { Restart(EnemyDozozDamageHitEffect_1); }
void BattleUI::EnemyHitEffect_2() { Restart(EnemyDozozDamageHitEffect_2); }
void BattleUI::DozozHitEffect_1() { Restart(DozozDamageHitEffect_1); }
void BattleUI::DozozHitEffect_2() { Restart(DozozDamageHitEffect_2); }
void BattleUI::PlayDozozSoulStoneHitEffect() { Restart(DozozSoulStoneHitEffect); }
void BattleUI::PlayEnemyDozozSoulStoneHitEffect() { Restart(EnemyDozozSoulStoneHitEffect); }

void BattleUI::PlaySound(int32_t soundId) {
  if (soundId > 0) SoundManager::Instance()->PlaySound(soundId);
}

// ---- Give up ----

void BattleUI::OnClickExit() {
  // The popup may still be open when the screen is gone, so the answer reaches the screen through
  // a handle.
  const Handle<BattleUI> self = GetHandle<BattleUI>();
  CommonPopup::ShowCommonPopup(
      "포기", "게임을 포기하고 나가시겠습니까?", "예", "아니오",
      [self] {
        if (auto* screen = self.get()) screen->ProcessBattleGiveup();
      },
      nullptr);
}

void BattleUI::ProcessBattleGiveup() {
  // The click method toggles, so it is called only while auto battle is on; otherwise giving up
  // would switch it on.
  if (Auto) OnClickAutoButton();
  SoundManager::Instance()->StopSound();
  // Game speed is global to the world, so it is set back to normal before the battle is left.
  RefreshPlayTimeScale(true);
  UserInfoManager* user = UserInfoManager::Instance();
  BattleManager* battle = Battle();
  AnalyticsEventManager::Instance()->SendAE_BattleGiveup(user->m_iClass, user->m_level, Zone(),
                                                         battle ? battle->m_iBattleRound : 0);
  NetworkManager::Instance()->SendBattleZoneGiveup();
}

// ---- Auto battle ----

void BattleUI::OnClickAutoButton() {
  // A hidden button can't change the mode, not even when called from code such as
  // ProcessBattleGiveup.
  if (!AutoButton || !AutoButton->GetObject().ActiveSelf()) return;
  // Looked up at the first press and kept. The set handle also tells later presses that the search
  // has been done.
  if (!AutoButtonImage) {
    AutoButtonImage = engine::HandleOf(AutoButton->GetObject().GetComponent<Image>());
    if (engine::Object* on = AutoButton->GetObject().Find("Auto_ON"))
      AutoButtonImage_ON = engine::HandleOf(on->GetComponent<Image>());
  }
  Auto = !Auto;
  if (!Auto) {
    AutoBattlePlayAgent::RemoveFrom(*this);
    SetShown(AutoButtonImage_ON, false);
    SetShown(AutoEnableEffect, false);
    return;
  }
  // The agent attached to the screen is what plays the cards; the flag alone only changes how
  // other presses are treated.
  AutoBattlePlayAgent::AddTo(*this);
  SetShown(AutoButtonImage_ON, true);
  SetShown(AutoEnableEffect, true);
}

void BattleUI::SetAutoButtonActive(bool on) { SetShown(AutoButton, on); }

void BattleUI::ResetAutoProcess() {
  if (!IsShown(AutoButton) || !Auto) return;
  if (AutoBattlePlayAgent* agent = AutoBattlePlayAgent::Of(*this)) agent->ResetAutoProcess();
}

// ---- Battle speed ----

void BattleUI::OnClickPlayTimeScaleButton() {
  float next = m_fPlayTimeScale + 0.25f;
  // Past the maximum it starts over at normal speed: with a maximum of 1.5, presses give 1.25, 1.5
  // and then 1.
  if (next > m_fMaxPlayTimeScale) next = 1;
  m_fPlayTimeScale = next;
  RefreshPlayTimeScale(false);
}

void BattleUI::RefreshPlayTimeScale(bool reset) {
  engine::World& world = engine::World::Current();
  // Puts the world back to normal speed but keeps the chosen m_fPlayTimeScale, so a later call
  // without reset can apply it again.
  if (reset) {
    world.SetTimeScale(1);
    world.SetFixedDeltaTime(kFixedStep * world.Time().timeScale);
    return;
  }
  if (PlayTimeScaleButton) {
    // The label shows twice the real gain: a scale of 1.25 reads x1.5 and 1.5 reads x2. At 1 or
    // below it reads x1.
    float v = m_fPlayTimeScale <= 1 ? 1 : (m_fPlayTimeScale - 1) * 4 * 0.5f + 1;
    if (Text* label = TimeScaleButtonText.get()) {
      label->SetText(fmt::format("x{}", Shortest(v)));
      label->color = v <= 1 ? engine::Color{0.4f, 0.4f, 0.4f, 1} : engine::Color{0.5f, 0.16f, 0.05f, 1};
    } else {
      // Without a label the two light pictures are switched off as well, whatever the speed.
      v = 1;
    }
    SetShown(TimeScaleButtonOn, v > 1);
    SetShown(TimeScaleButtonEffect, v > 1);
  }
  BattleManager* battle = Battle();
  // The button always shows the choice, but the world's speed changes only during the play state,
  // and only if it differs.
  if (battle && battle->m_eCurrentBattleState == NT::BattleGameState_Play &&
      world.Time().timeScale != m_fPlayTimeScale) {
    world.SetTimeScale(m_fPlayTimeScale);
    world.SetFixedDeltaTime(kFixedStep * world.Time().timeScale);
  }
}

// ---- Card-phase skip ----

void BattleUI::OnClickTimerSkipButton() {
  // The tutorial runs its own card phase, so the press goes to it and nothing is sent to the
  // server.
  if (IsTutorial()) {
    if (IBattleTutorial* tutorial = IBattleTutorial::Live()) tutorial->SkipCardPhase();
    return;
  }
  // During auto battle a press on the button is ignored.
  if (!Auto) SetToggleCardSetupTimerSkip();
}

void BattleUI::SetToggleCardSetupTimerSkip() {
  BattleManager* battle = Battle();
  // Skipping is refused until the cards have been dealt, as the phase can't end while they are
  // still being drawn.
  if (!battle || !battle->m_bDrawCardEffectComplete) return;
  SetSkipButtonInfo(!m_bWantSkip);
  // Sends the value SetSkipButtonInfo has just stored, so the order of these two lines matters. A
  // second press withdraws the wish.
  NetworkManager::Instance()->SendBattleZoneSkipWaitTime(m_bWantSkip);
}

void BattleUI::SetSkipButtonInfo(bool wantSkip) {
  m_bWantSkip = wantSkip;
  if (engine::ui::Button* button = TimerSkipButton.get())
    if (auto* image = button->GetObject().GetComponent<Image>())
      image->color = wantSkip ? engine::Color{0.86f, 0.86f, 0.86f, 0.5f} : engine::Color::White();
}

// ---- Soul bubble and card create ----

void BattleUI::OnClickMySoulPointBubble() {
  BattleManager* battle = Battle();
  if (!battle) return;
  if (IsTutorial()) {
    BattleUserInfo* me = battle->GetMyBattleUserInfo();
    // The tutorial does the exchange locally: with 100 points per gauge, 150 points become 50 and
    // the charged count goes up by one.
    if (me && me->SoulPoint >= battle->SPGaugePoint)
      battle->UpdateSoulPoint(*me, me->SoulPoint - battle->SPGaugePoint, me->ChargedSoulPoint + 1, 0);
    return;
  }
  NetworkManager* network = NetworkManager::Instance();
  // The maze zone has no soul charge. Elsewhere the press is dropped while an earlier request is
  // still held back.
  if (IsMazeZone() || !network->IsEnableSendPacket(kBattleMain, kSoulChargeSub)) return;
  const NT::BattleZoneType zone = Zone();
  if (IsPvpBattleZone(zone)) {
    if (!battle->IsEnableSoulCharge()) return;
  } else if (IsCoopBattleZone(zone)) {
    if (!battle->IsEnableSoulGive()) return;
    // Counted before the request is sent, without waiting for the reply.
    ++battle->SoulGiveCount;
  }
  network->SendBattleZoneSoulPointCharge();
  // Freed again whether or not the reply came, but only while it still guards this request: a
  // later press holds its own second.
  const uint64_t request = ++soulChargeRequests;
  CoroutineEx::StartWaitThenCallback(1, [request] {
    // Press at 0.0, reply, press again at 0.6: the first timer fires at 1.0, sees number 2 instead
    // of 1 and does nothing; the second frees the request at 1.6. The timer isn't tied to the
    // screen, hence the test that the network manager still exists.
    if (request == soulChargeRequests && NetworkManager::IsInstancing())
      NetworkManager::Instance()->SetPacketResponseInfo(kBattleMain, kSoulChargeSub, true);
  });
}

// Tests run from the battle's state to the player's means to the connection, and the first that
// fails shows its message and stops. The tutorial branch comes after the points and auto battle
// tests, so those apply there too.
void BattleUI::RequestCardCreate() {
  BattleManager* battle = Battle();
  if (!battle || !battle->m_bDrawCardEffectComplete) {
    ShowTicker(StringTableText("Ingame_Error0006"));
    return;
  }
  NetworkManager* network = NetworkManager::Instance();
  BattleUserInfo* me = battle->GetBattleUserInfo(network->AccountUID);
  if (!me) return;
  if (me->SoulPoint < battle->SPGaugePoint) {
    ShowTicker(StringTableText("Ingame_Error0001"));
    return;
  }
  if (Auto) {
    ShowTicker("자동전투 상태에서는 불가능합니다.");
    return;
  }
  if (IsTutorial()) {
    if (IBattleTutorial* tutorial = IBattleTutorial::Live()) tutorial->CreateCard();
    return;
  }
  if (!network->IsEnableSendPacket(kBattleMain, kCardCreateSub)) {
    ShowTicker("잠시 후에 다시 시도하세요.");
    return;
  }
  network->SendRequestCardCreate();
}

// ---- Avatar menu and debug row ----

void BattleUI::OnClickMyPortrait() {
  if (engine::Object* menu = MyMenu.get()) menu->SetActive(!menu->ActiveSelf());
}

void BattleUI::OnClickShadow() {
  BattleManager* battle = Battle();
  if (!battle) return;
  // Read before the change, so the label can show the new state: "Off" if shadows were on.
  const bool was = battle->shadow;
  battle->SetShadow(!was);
  SetText(ShadowBtnText, was ? "Shadow\nOff" : "Shadow\nOn");
}

void BattleUI::OnClickCameraPos() {
  if (GameManager* game = GameManager::Existing()) game->OnClickCameraChangePos();
  // Comes after the camera has moved, so the label shows the new angle.
  DisplayCameraRotX();
}

void BattleUI::DisplayCameraRotX() {
  engine::Camera* camera = engine::Camera::Main();
  const float x = camera ? camera->GetTransform().localRotation.EulerAngles().x : 0;
  SetText(CameraRotBtnText, fmt::format("{0}\n{1}", "Degree", Shortest(x)));
}

void BattleUI::OnClickConsole() {
  if (openConsole) openConsole();
}

// ---- The canvas part ----

namespace {

namespace eui = engine::ui;

// Hands the object back so that it can wrap the call that makes the object.
engine::Object* Place(engine::Object* o, engine::Vec2 at, engine::Vec2 size) {
  auto& rect = eui::RectOf(*o);
  rect.SetAnchoredPosition(at);
  rect.SetSize(size);
  return o;
}

template <typename T>
Handle<T> H(T& component) {
  return engine::HandleOf(&component);
}

Handle<Text> Label(engine::Object* parent, std::string_view name, engine::Vec2 at, std::string text = {}) {
  Text& t = eui::MakeText(parent, name, std::move(text));
  // Texts and pictures take no taps; otherwise one lying over a button would catch the press meant
  // for it.
  t.raycastTarget = false;
  Place(&t.GetObject(), at, {200, 50});
  return H(t);
}

Handle<Image> Picture(engine::Object* parent, std::string_view name, engine::Vec2 at, engine::Vec2 size,
                      bool shown = true) {
  Image& image = eui::MakeImage(parent, name);
  image.raycastTarget = false;
  Place(&image.GetObject(), at, size);
  image.GetObject().SetActive(shown);
  return H(image);
}

Handle<Image> Gauge(engine::Object* parent, std::string_view name, engine::Vec2 at, float fill) {
  Handle<Image> gauge = Picture(parent, name, at, {400, 24});
  // Only a filled image is cut off at its fill amount, which the timer and gauge code relies on.
  gauge->type = eui::ImageType::Filled;
  gauge->SetFillAmount(fill);
  return gauge;
}

Handle<engine::Object> Hidden(engine::Object* parent, std::string_view name) {
  engine::Object* o = eui::MakePanel(parent, name);
  o->SetActive(false);
  return o->GetHandle();
}

// A button whose clicks reach the screen's operation while the screen lives.
eui::Button& ScreenButton(engine::Object* parent, std::string_view name, std::string label, engine::Vec2 at,
                          BattleUI& ui, void (BattleUI::*op)()) {
  eui::Button& button = eui::MakeButton(parent, name, std::move(label));
  Place(&button.GetObject(), at, {150, 80});
  // Passing no operation leaves the button without a listener, for those wired up elsewhere.
  if (op)
    button.onClick.AddListener([screen = ui.GetHandle<BattleUI>(), op] {
      if (BattleUI* s = screen.get()) (s->*op)();
    });
  return button;
}

std::vector<Handle<Image>> Lamps(engine::Object* group, std::string_view prefix, int count, float y) {
  std::vector<Handle<Image>> lamps;
  // Lamps stand 40 apart, at 0, 40, 80 and so on, and start hidden until a refresh lights them.
  for (int k = 0; k < count; ++k)
    lamps.push_back(Picture(group, fmt::format("{}_{}", prefix, k), {k * 40.0f, y}, {32, 32}, false));
  return lamps;
}

constexpr int kArrangeLamps = kSceneMaxArrangement;  // one lamp per character the scene allows
constexpr int kSoulChargeLamps = 3;
// The length of the preview: RefreshRoundType goes by the list's size, so this number alone
// decides how many coming rounds are shown.
constexpr int kNextRoundIcons = 4;

// One side's energy and soul display, with its lamp groups.
void BuildSide(engine::Object* side, BattleUI& ui, const SideParts& parts) {
  ui.*parts.gauge = Gauge(side, "EnergyGauge", {0, 0}, 0);
  ui.*parts.effectGauge = Gauge(side, "EnergyGauge_Effect", {0, 0}, 0);
  ui.*parts.energyText = Label(side, "EnergyText", {0, 30});
  ui.*parts.soulGauge = Gauge(side, "SoulGauge", {0, -40}, 0);
  // Starts in the same "n/5" form RefreshSoulPoint writes later.
  ui.*parts.soulInfoText = Label(side, "SoulInfoText", {220, -40}, "0/5");
  ui.*parts.soulChangeText = Label(side, "SoulChangeText", {220, -10});
  engine::Object* arrange = eui::MakePanel(side, "Arrange");
  engine::Object* charge = eui::MakePanel(side, "SoulCharge");
  auto locks = Lamps(arrange, "Lock", kArrangeLamps, -80);
  auto ons = Lamps(arrange, "On", kArrangeLamps, -80);
  auto charges = Lamps(charge, "On", kSoulChargeLamps, -120);
  // The lamp groups aren't part of SideParts, so the side decides here which fields of the screen
  // receive them.
  if (parts.mine) {
    ui.BattleArrangeObject = arrange->GetHandle();
    ui.MyBattleArrangeLocks = std::move(locks);
    ui.MyBattleArrangeOns = std::move(ons);
    ui.SoulChargeArrangeObject = charge->GetHandle();
    ui.MySoulChargeArrangeOns = std::move(charges);
  } else {
    ui.EnemyBattleArrangeObject = arrange->GetHandle();
    ui.EnemyBattleArrangeLocks = std::move(locks);
    ui.EnemyBattleArrangeOns = std::move(ons);
    ui.EnemySoulChargeArrangeObject = charge->GetHandle();
    ui.EnemySoulChargeArrangeOns = std::move(charges);
  }
}

// The canvas's shared panels: made by whichever builder runs first, found by the others.
engine::Object* Container(engine::Object* parent, std::string_view path) {
  // Looking first keeps the builders from making a second panel under the same path, which would
  // split the canvas's content between the two.
  if (engine::Object* found = parent->Find(path)) return found;
  return eui::MakePanel(parent, path);
}

}  // namespace

// Makes the objects and stores their handles on the screen. The methods above skip handles that
// are empty in most cases, so a field not wired here usually shows up as a display that never
// changes.
void BuildBattleTimerGaugesAndButtons(engine::Object* canvasRoot, BattleUI& ui) {
  engine::Object* safe = Container(canvasRoot, "Panel/SafeArea");
  engine::Object* top = Container(safe, "Top");
  engine::Object* bottom = Container(safe, "Bottom");

  // The card-setup timer, hidden until a card phase shows it, and the battle time.
  engine::Object* timer = Place(eui::MakePanel(top, "Timer"), {0, 400}, {600, 40});
  ui.Timer = timer->GetHandle();
  ui.TimerGauge = Gauge(timer, "Gauge", {0, 0}, 1);
  ui.TimeNormalIcon = Picture(timer, "NormalIcon", {300, 0}, {40, 40})->GetObject().GetHandle();
  ui.TimeWarningIcon = Picture(timer, "WarningIcon", {300, 0}, {40, 40}, false)->GetObject().GetHandle();
  ui.TimerEffectIcon = Picture(timer, "EffectIcon", {300, 0}, {40, 40})->GetObject().GetHandle();
  ui.TimeIconText = Label(timer, "TimeIconText", {300, 0});
  // Switched off only after its parts are made; ShowTimer switches the panel on as a whole, and
  // the warning icon has its own flag.
  timer->SetActive(false);
  ui.BattleTimeText = Label(top, "BattleTime", {0, 460});

  // Round strip, round gold and the maze boss box.
  // The frame's builder may have made the strip with its caption already.
  engine::Object* round = Place(Container(top, "Round"), {-500, 460}, {300, 60});
  if (!round->Find("bg")) Picture(round, "bg", {0, 0}, {300, 60});
  ui.RoundType = Picture(round, "RoundType", {0, 0}, {280, 50});
  ui.CurrentRoundTypeIcon = Picture(&ui.RoundType->GetObject(), "Current", {-100, 0}, {40, 40});
  for (int k = 0; k < kNextRoundIcons; ++k)
    ui.NextRoundTypeImages.push_back(Picture(&ui.RoundType->GetObject(), fmt::format("Next_{}", k),
                                             {-40.0f + 50 * k, 0}, {40, 40}, false));
  ui.RoundReward = Picture(top, "RoundRewardBG", {-500, 380}, {200, 50});
  ui.RoundReward_GoldText = Label(&ui.RoundReward->GetObject(), "GoldText", {0, 0}, "0");
  ui.PVE_BossRoundInfo = Picture(top, "BossRoundInfo", {-500, 320}, {200, 50});
  // No handle is kept, because ShowPVEBossRoundInfo finds this text by looking through the box's
  // children.
  Label(&ui.PVE_BossRoundInfo->GetObject(), "Text", {0, 0});

  // The other player: info window, energy, soul gauge and lamps.
  engine::Object* enemy = Place(eui::MakePanel(top, "EnemyInfo"), {400, 420}, {400, 200});
  ui.EnemyInfoWindow = enemy->GetHandle();
  ui.EnemyNickNameText = Label(enemy, "NickName", {0, 70});
  ui.EnemyLevelIcon = Picture(enemy, "LevelIcon", {-150, 70}, {40, 40}, false);
  ui.EnemyLevelText = Label(enemy, "LevelText", {-150, 70});
  // Stays hidden until InitializeEnemyUserInfo is given a level above zero.
  ui.EnemyLevelText->GetObject().SetActive(false);
  BuildSide(enemy, ui, kEnemy);

  // Mine: energy, soul gauge, lamps, the soul bubble, the portrait with its menu.
  engine::Object* mine = Place(eui::MakePanel(bottom, "MyInfo"), {-400, -300}, {400, 200});
  BuildSide(mine, ui, kMine);
  // The soul bubble stands by the info window, on the bottom bar itself.
  eui::Button& bubble =
      ScreenButton(bottom, "SoulPointButton", "", {-150, -240}, ui, &BattleUI::OnClickMySoulPointBubble);
  ui.SoulPointButton = H(bubble);
  ui.SoulPointButtonText = engine::HandleOf(bubble.Label());
  // Starts dark; RefreshSoulPoint lights it only while the bubble itself is shown.
  ui.SoulPointButtonOn = Picture(&bubble.GetObject(), "On", {0, 0}, {60, 60}, false);
  // The card-create button, lit while the soul points pay for a card.
  eui::Button& create = ScreenButton(mine, "CardCreate", "", {-250, 60}, ui, &BattleUI::RequestCardCreate);
  ui.CardCreateOn = Picture(&create.GetObject(), "CardCreateOn", {0, 0}, {60, 60}, false);
  ScreenButton(mine, "Portrait", "", {-250, -60}, ui, &BattleUI::OnClickMyPortrait);
  engine::Object* menu = Place(eui::MakePanel(mine, "MyMenu"), {-250, 60}, {200, 100});
  ui.MyMenu = menu->GetHandle();
  ScreenButton(menu, "CardCreate", "카드생성", {0, 0}, ui, &BattleUI::OnClickMyMenu_CardCreateButton);
  menu->SetActive(false);
  // Above the board's first row: the cells, made after this button, would take a tap on it there.
  eui::Button& skip =
      ScreenButton(bottom, "TimerSkip", "Skip", {500, -200}, ui, &BattleUI::OnClickTimerSkipButton);
  ui.TimerSkipButton = H(skip);

  // The button row; the set-up wires the frame-rate and shadow buttons itself.
  engine::Object* grid = eui::MakePanel(safe, "Panel/ButtonGrid");
  Place(grid, {700, 0}, {160, 700});
  // Passes no operation, so that a press doesn't run twice once the set-up has added its own
  // listener.
  ui.FPSBtn = H(ScreenButton(grid, "FPS", "FPS:30", {0, 300}, ui, nullptr));
  ui.FPSBtnText = engine::HandleOf(ui.FPSBtn->Label());
  ui.ShadowBtn = H(ScreenButton(grid, "Shadow", "Shadow\nOn", {0, 210}, ui, nullptr));
  ui.ShadowBtnText = engine::HandleOf(ui.ShadowBtn->Label());
  ui.CameraRotBtn = H(ScreenButton(grid, "Camera", "Degree", {0, 120}, ui, &BattleUI::OnClickCameraPos));
  ui.CameraRotBtnText = engine::HandleOf(ui.CameraRotBtn->Label());
  eui::Button& autoButton = ScreenButton(grid, "Auto", "Auto", {0, 30}, ui, &BattleUI::OnClickAutoButton);
  ui.AutoButton = H(autoButton);
  // OnClickAutoButton finds this picture by the name "Auto_ON", so the two names must stay the
  // same.
  Picture(&autoButton.GetObject(), "Auto_ON", {0, 0}, {150, 80}, false);
  ui.AutoEnableEffect = Picture(&autoButton.GetObject(), "AutoEnableEffect", {0, 0}, {150, 80}, false);
  ui.GiveupButton = H(ScreenButton(grid, "Giveup", "포기", {0, -60}, ui, &BattleUI::OnClickExit));
  eui::Button& speed =
      ScreenButton(grid, "Speed", "x1", {0, -150}, ui, &BattleUI::OnClickPlayTimeScaleButton);
  ui.PlayTimeScaleButton = H(speed);
  ui.TimeScaleButtonText = engine::HandleOf(speed.Label());
  ui.TimeScaleButtonOn = Picture(&speed.GetObject(), "On", {0, 0}, {150, 80}, false);
  ui.TimeScaleButtonEffect = Picture(&speed.GetObject(), "Effect", {0, 0}, {150, 80}, false);
#ifdef TAVORIL_DEVELOPMENT
  // Developer controls: the release client has no console to open and no board to empty.
  ScreenButton(grid, "Console", "Console", {0, -240}, ui, &BattleUI::OnClickConsole);
  ScreenButton(grid, "ResetCard", "Reset", {0, -330}, ui, &BattleUI::ResetCard);
#endif

  // The used utility cards and the hit effects that animation events restart.
  ui.UsedUtilCardObject = Place(eui::MakePanel(top, "UsedUtilCards"), {500, 300}, {300, 60})->GetHandle();
  // The first entry spells out the pair type so the list's type can be deduced; the others follow
  // it. All eight start hidden and appear when Restart switches them on.
  for (auto [field, name] : {std::pair{&BattleUI::SoulPointHitEffect, "SoulPointHitEffect"},
                             {&BattleUI::PartnerSoulPointHitEffect, "PartnerSoulPointHitEffect"},
                             {&BattleUI::DozozDamageHitEffect_1, "DozozDamageHitEffect_1"},
                             {&BattleUI::DozozDamageHitEffect_2, "DozozDamageHitEffect_2"},
                             {&BattleUI::EnemyDozozDamageHitEffect_1, "EnemyDozozDamageHitEffect_1"},
                             {&BattleUI::EnemyDozozDamageHitEffect_2, "EnemyDozozDamageHitEffect_2"},
                             {&BattleUI::DozozSoulStoneHitEffect, "DozozSoulStoneHitEffect"},
                             {&BattleUI::EnemyDozozSoulStoneHitEffect, "EnemyDozozSoulStoneHitEffect"}})
    ui.*field = Hidden(safe, name);
}

}  // namespace tavoril
