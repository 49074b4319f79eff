// The hub's top bar: goods, season pass, level and class with their gauges, the preferred card,
// the quest box, the red dots and the counters that count a reward up. A missing table row
// leaves its element as it was.
#include <algorithm>
#include <cstdlib>
#include <string>

#include "app/services/analytics_event_manager.h"
#include "data/string_util.h"
#include "data/tbl.h"
#include "engine/core/log.h"
#include "engine/ui/canvas.h"
#include "lobby/lobby_panel_holder.h"
#include "lobby/lobby_screens.h"
#include "lobby/lobby_ui_util.h"
#include "lobby/mastery/dozoz_level_up_popup.h"
#include "lobby/questionnaire_offer.h"
#include "ui/screen/ui_manager.h"
#include "ui/widget/red_dot.h"
#include "user/user_info_manager.h"

namespace tavoril {

namespace {

using namespace lobby_ui;

// From this class on, each refresh of the class display calls OfferQuestionnaireOnce.
constexpr int32_t kQuestionnaireClass = 5;
// UpdateExpAction looks up the row of the level reached only up to this level.
constexpr int32_t kMaxLevel = 45;

UserInfoManager& User() { return *UserInfoManager::Instance(); }

// A share for a gauge; nothing is divided by 0.
float Share(double part, double whole) { return whole != 0 ? static_cast<float>(part / whole) : 0.0f; }

}  // namespace

// Redraws from the player's current state, so it can be called at any time and overwrites whatever
// a count-up has put in a text. A running count-up will write its own numbers again at its next
// tick.
void LobbyPanelHolder::UpdateUserInfo() {
  UserInfoManager& user = User();
  SetText(NickNameText, user.UserName);
  SetText(cashText, user.Jewel_txt());
  SetText(goldText, user.Gold_txt());
  SetText(trophyText, std::to_string(user.m_iTrophy));

  auto tier = TBL::SEASONPASSDATA_TABLE::FindById(user.m_curSeasonPassTier);
  // Without a tier row the target is 0: the text is still written, the gauge is emptied and the
  // icon stays. With 30 points of 120 the gauge shows 0.25.
  const int32_t target = tier ? tier->SeasonPassPoint : 0;
  SetText(royalPassText, Ratio(user.m_iRoyalPass, target));
  SetFill(royalPassGauge, user.m_iRoyalPass != 0 && target > 0 ? Share(user.m_iRoyalPass, target) : 0.0f);
  if (tier) SetSprite(seasonPassIcon, tier->NextSeasonPassIcon);

  SetText(levelText, std::to_string(user.m_level));
  SetPreferCard();

  if (auto box = TBL::ITEMDATA_TABLE::FindById(user.QuestCardPackID))
    SetSprite(questIcon, box->ImagePath);
  else
    engine::log::Warn("top bar: quest box {} has no item row", user.QuestCardPackID);
  SetFill(questGauge,
          user.m_iQuestPoint != 0 ? Share(user.m_iQuestPoint, user.QuestCardPackNeedPoint) : 0.0f);

  if (auto level = TBL::SHURILEVELDATA_TABLE::FindById(user.m_level)) {
    // m_iEXP is the total over all levels, and AccumulateExp is the part earned before this one. A
    // total of 1250 with 1000 accumulated and an Exp of 500 shows 250 of 500, a gauge of 0.5.
    const int64_t inLevel = int64_t{user.m_iEXP} - level->AccumulateExp;
    SetText(expText, Ratio(inLevel, level->Exp));
    SetFill(levelGauge, inLevel > 0 ? Share(static_cast<double>(inLevel), level->Exp) : 0.0f);
    SetSprite(levelFrame, level->ImagePath);
  } else {
    engine::log::Warn("top bar: level {} has no level row", user.m_level);
  }

  UpdateLobbyClassInfoUI();
  RedDotUpdate(RedDotContentsType::All);
}

void LobbyPanelHolder::SetPreferCard() {
  UserInfoManager& user = User();
  auto it = user.CardDataDic.find(user.PreferCardID);
  if (it == user.CardDataDic.end()) {
    engine::log::Warn("top bar: preferred card {} is not in the collection", user.PreferCardID);
    return;
  }
  SetSprite(characterIconBG, it->second->RatingBG_Path());
  // The grade row is looked up at the card ID plus 1, so card 1000 reads row 1001.
  if (auto grade = TBL::CHARACTERGRADEDATA_TABLE::FindById(user.PreferCardID + 1))
    SetSprite(characterIcon, grade->ImagePathBattle);
}

void LobbyPanelHolder::UpdateLobbyClassInfoUI() {
  UserInfoManager& user = User();
  const int32_t cls = user.m_iClass;
  if (cls >= kQuestionnaireClass) OfferQuestionnaireOnce();
  SetText(classText, std::to_string(cls));
  auto row = TBL::CLASSDATA_TABLE::FindById(cls);
  if (!row) return;
  SetSprite(classIcon, row->ImagePath);
  float fill = 1;
  // A class number equal to or above the row count has no next class and keeps the full gauge:
  // with 10 rows, class 10 stays at 1. The max stops a negative class from becoming a huge
  // unsigned number.
  if (static_cast<size_t>(std::max(cls, 0)) < TBL::CLASSDATA_TABLE::RowsRef().size()) {
    auto next = TBL::CLASSDATA_TABLE::FindById(cls + 1);
    if (!next || user.m_iTrophy == row->Trophy)
      fill = 0;
    else
      fill = Share(user.m_iTrophy - row->Trophy, next->Trophy - row->Trophy);
  }
  SetFill(classGuage, fill);
}

void LobbyPanelHolder::SeasonPassUpdate() {
  const UIManager& ui = *UIManager::Instance();
  SetShown(seasonPassGoldRecevieObj, ui.SeasonPassGold);
  SetShown(seasonPassRewardRecevieObj, ui.SeasonPassReward);
  const bool holdsPass = User().GetUserTicketItemCount(UserItemType::SeasonPassTicket) >= 1;
  SetShown(DozozPassCheck, holdsPass);
  SetShown(DozozPassNotice, !holdsPass);
}

// Refreshes only the dots that the given content type concerns; types other than All, Quest and
// Mail return before any state is read.
void LobbyPanelHolder::RedDotUpdate(RedDotContentsType ContentsType) {
  using C = RedDotContentsType;
  const bool quest = ContentsType == C::All || ContentsType == C::Quest;
  const bool mail = ContentsType == C::All || ContentsType == C::Mail;
  if (!quest && !mail) return;
  const int32_t unread = User().m_iUnReadPostCount;
  const bool questNew = UIManager::Instance()->QuestNoticeCount() > 0;
  for (auto& handle : RedDotList) {
    RedDot* dot = handle.get();
    if (!dot) continue;
    switch (dot->type) {
      case RedDotType::Quest:
        if (quest) dot->UpdateRedDot(questNew, 0);
        break;
      case RedDotType::Mail:
      // The menu button's dot mirrors the mail dot, because the mailbox is also an entry of that
      // menu.
      case RedDotType::Hamburger:
        if (mail) dot->UpdateRedDot(unread > 0, std::max(unread, 0));
        break;
      default:
        break;
    }
  }
}

// ---- counters

bool LobbyPanelHolder::IsLobbyCanvasEnabled() const {
  auto* canvas = LobbyScreens::Instance().LobbyUICanvas();
  return canvas && canvas->IsActiveAndEnabled();
}

// nowGold is the amount before the reward, and the count ends at nowGold + addGold. With the
// canvas off there is no count-up and the final total is written at once. The sum is widened first
// so that it cannot overflow 32 bits.
void LobbyPanelHolder::GoldUpdateAction(int32_t addGold, int32_t nowGold, std::function<void()> endAction) {
  if (!IsLobbyCanvasEnabled()) {
    SetText(goldText, StringUtil::Goods(int64_t{nowGold} + addGold));
    return;
  }
  StartRoutine(UpdateCountAction(1, nowGold, addGold, goldText, true, std::move(endAction)));
}

void LobbyPanelHolder::CashUpdateAction(int32_t addCash, int32_t nowCash, std::function<void()> endAction) {
  if (!IsLobbyCanvasEnabled()) {
    SetText(cashText, StringUtil::Goods(int64_t{nowCash} + addCash));
    return;
  }
  StartRoutine(UpdateCountAction(1, nowCash, addCash, cashText, true, std::move(endAction)));
}

void LobbyPanelHolder::TrophyUpdateAction(int32_t addTrophy, int32_t nowTrophy,
                                          std::function<void()> endAction) {
  // The default end refreshes the class gauge, which depends on the trophies. It runs about a
  // second later, so it holds a handle and checks that the hub still exists.
  if (!endAction)
    endAction = [self = GetHandle<LobbyPanelHolder>()] {
      if (self) self->UpdateLobbyClassInfoUI();
    };
  StartRoutine(UpdateCountAction(1, nowTrophy, addTrophy, trophyText, false, std::move(endAction)));
}

void LobbyPanelHolder::StampUpdateAction(int32_t addStamp, int32_t nowPass, std::function<void()> endAction) {
  // The count-up writes a bare number over the "points of target" text, and this default puts the
  // ratio back. A caller's own endAction replaces it, so that action has to restore the text
  // itself.
  if (!endAction)
    endAction = [self = GetHandle<LobbyPanelHolder>()] {
      if (!self) return;
      const UserInfoManager& user = User();
      if (auto tier = TBL::SEASONPASSDATA_TABLE::FindById(user.m_curSeasonPassTier))
        SetText(self->royalPassText, Ratio(user.m_iRoyalPass, tier->SeasonPassPoint));
    };
  StartRoutine(UpdateCountAction(1, nowPass, addStamp, royalPassText, false, std::move(endAction)));
}

// The parameters are taken by value because they must outlive the suspensions; the show lambda
// refers to the copy of text kept by the routine.
engine::Routine LobbyPanelHolder::UpdateCountAction(float duration, int64_t startCount, int64_t addCount,
                                                    engine::Handle<engine::ui::Text> text, bool goods,
                                                    std::function<void()> endAction) {
  auto show = [&text, goods](int64_t value) {
    SetText(text, goods ? StringUtil::Goods(value) : std::to_string(value));
  };
  int64_t value = startCount;
  const int64_t end = startCount + addCount;
  // One step is a tenth of the change for a duration of 1, and at least 1. Adding 95 gives a step
  // of 9, so ten passes reach only +90 and the final show supplies the rest. Adding 3 steps by 1
  // and ends on the third pass; adding 0 ends on the first.
  const int64_t step =
      std::max<int64_t>(1, static_cast<int64_t>(duration * 0.1f * static_cast<float>(std::llabs(addCount))));
  const bool down = addCount < 0;
  // Time is summed in single precision, as the step count of a 1 s count-up depends on it.
  float time = 0;
  while (time < duration) {
    value += down ? -step : step;
    time += 0.1f;
    if (down ? value <= end : value >= end) break;
    show(value);
    co_await engine::Seconds(0.1);
  }
  show(end);
  if (endAction) endAction();
}

void LobbyPanelHolder::DozozEXPUpdateAction(int32_t addExp, int32_t AddLevel, int32_t AddMasteryPoint,
                                            std::function<void()>) {
  // Runs after the gauge has finished, so the level-up popup follows the animation. The closing
  // UpdateUserData then brings the displays in line with the stored state.
  auto end = [AddLevel, AddMasteryPoint] {
    const UserInfoManager& user = User();
    if (AddLevel > 0) {
      DozozLevelUpPopup::ShowDozozLevelUpPopup(user.m_level, AddMasteryPoint);
      AnalyticsEventManager::Instance()->SendAE_DozozLevelUP(user.m_iClass, user.m_level);
    }
    UIManager::Instance()->UpdateUserData();
  };
  StartRoutine(UpdateExpAction(1, addExp, AddLevel, expText, levelGauge, std::move(end)));
}

engine::Routine LobbyPanelHolder::UpdateExpAction(float duration, int32_t addEXP, int32_t addLevel,
                                                  engine::Handle<engine::ui::Text> text,
                                                  engine::Handle<engine::ui::Image> fillGauge,
                                                  std::function<void()> endAction) {
  const UserInfoManager& user = User();
  // Expects the player's state to include the reward already, and works back to the starting
  // values by subtracting it. Calling this before the state is updated would start the count too
  // low.
  const int32_t exp = user.m_iEXP - addEXP;
  const int32_t level = user.m_level - addLevel;
  const int64_t total = user.m_iEXP;
  auto now = TBL::SHURILEVELDATA_TABLE::FindById(level);
  // Without a starting row nothing can be animated, but the end action still runs, so the popup
  // and the refresh are not lost.
  if (!now) {
    engine::log::Warn("EXP count-up: level {} has no level row", level);
    if (endAction) endAction();
    co_return;
  }
  auto stepOf = [duration](double span) {
    // Each tick lasts 0.05 seconds, so a duration of 1 is cut into 20 steps: a span of 100 moves
    // by 5. The minimum of 1 keeps the loops below advancing.
    return std::max<int64_t>(1, static_cast<int64_t>(span / duration * 0.05));
  };
  int64_t step = 0;
  int64_t view = int64_t{exp} - now->AccumulateExp;
  int64_t end = 0;
  // Within one level a single count suffices. With a total of 1250 after gaining 100, and 1000
  // accumulated, the view runs from 150 to 250.
  if (addLevel <= 0) {
    step = stepOf(static_cast<double>(addEXP));
    end = total - now->AccumulateExp;
  } else {
    decltype(now) next;
    int64_t span = int64_t{now->Exp} + now->AccumulateExp - exp;
    if (level + addLevel <= kMaxLevel) {
      next = TBL::SHURILEVELDATA_TABLE::FindById(level + addLevel);
      span += int64_t{exp} + addEXP;
    }
    step = stepOf(static_cast<double>(span));
    end = now->Exp;
    // First half of a level-up: fills the old level's gauge to its end and holds the full reading
    // for one tick before the level number and frame change.
    while (true) {
      view += step;
      SetFill(fillGauge, view != 0 ? Share(static_cast<double>(view), static_cast<double>(end)) : 0.0f);
      if (view < end) {
        SetText(text, Ratio(view, end));
        co_await engine::Seconds(0.05);
        continue;
      }
      SetText(text, Ratio(end, end));
      co_await engine::Seconds(0.05);
      break;
    }
    SetText(levelText, std::to_string(level + addLevel));
    if (auto reached = TBL::SHURILEVELDATA_TABLE::FindById(level + addLevel))
      SetSprite(levelFrame, reached->ImagePath);
    // The overshoot of the last step is carried over: if the view reached 510 of 500, the new
    // count starts at 10. A gain of several levels goes straight to the row of the level reached,
    // without playing those between.
    view -= end;
    if (next) now = next;
    end = total - now->AccumulateExp;
  }
  while (true) {
    view += step;
    // The last tick shows the exact end value instead of the overshot view, and only then runs the
    // end action.
    if (view >= end) {
      SetFill(fillGauge, end != 0 ? Share(static_cast<double>(end), now->Exp) : 0.0f);
      SetText(text, Ratio(end, now->Exp));
      if (endAction) endAction();
      co_return;
    }
    SetFill(fillGauge, view != 0 ? Share(static_cast<double>(view), now->Exp) : 0.0f);
    SetText(text, Ratio(view, now->Exp));
    co_await engine::Seconds(0.05);
  }
}

}  // namespace tavoril
