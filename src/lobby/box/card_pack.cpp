/*
 * Steps through a box's items and moves each one from item data to the reveal panel. Index is the
 * shared cursor: FirstOpen and Open advance it, SetCardData fills the display object at that
 * position, and SetCardDisplay later copies that object to the panel. StartCardCountAction comes
 * last, because it adds the cards to the player's record while the panel should first show the old
 * progress. A single routine handle, counter_, holds the running count.
 */
#include "lobby/box/card_pack.h"

#include <algorithm>
#include <cmath>

#include "app/sound/sound_manager.h"
#include "app/tavoril_app.h"
#include "data/string_util.h"
#include "data/tbl.h"
#include "lobby/box/card_pack_open_popup.h"
#include "lobby/box/card_pack_texts.h"
#include "lobby/display_car_pack_card.h"
#include "lobby/lobby_ui_util.h"
#include "user/user_info_manager.h"

namespace tavoril {

using lobby_ui::SetShown;
using lobby_ui::SetText;

namespace {
constexpr float kCountTick = 0.1f;

int32_t MaxLevel() { return TavorilApp::Instance().GetGameConstantDataIntValue("MaxLevel"); }

// The pointer is borrowed from the player's dictionary, so writes through it change the player's
// own record. Null means the card has no entry.
CardDataInfo* RecordOf(int32_t cardId) {
  auto& cards = UserInfoManager::Instance()->CardDataDic;
  auto it = cards.find(cardId);
  return it != cards.end() ? it->second.get() : nullptr;
}

std::string SpriteOf(const engine::Handle<engine::ui::Image>& image) {
  auto* i = image.get();
  return i ? i->sprite : std::string();
}

void SetImage(const engine::Handle<engine::ui::Image>& image, std::string sprite) {
  if (auto* i = image.get()) i->SetSprite(std::move(sprite));
}

// Share of the need; a need of 0 or less reads as full.
float Fill(int64_t value, int64_t need) {
  if (need <= 0) return 1;
  // The cast comes before the division; whole numbers would turn 5 of 10 into 0 instead of 0.5.
  // The result is not capped, so 15 of 10 gives 1.5.
  return static_cast<float>(value) / static_cast<float>(need);
}
}  // namespace

void CardPack::Awake() { SetShown(CountObj, false); }

// Null before the first open, when Index is -1, and past the last display. Callers go on to read
// itemList at the same Index without a check, so the two lists must match in order and length.
DisplayCarPackCard* CardPack::Current() const {
  if (Index < 0 || static_cast<size_t>(Index) >= cardDisplayList.size()) return nullptr;
  return cardDisplayList[static_cast<size_t>(Index)].get();
}

void CardPack::ShowCardAnimator(bool shown) {
  if (auto* a = CardAnimator.get()) a->GetObject().SetActive(shown);
}

void CardPack::WriteRemaining() {
  // Counts the items after the current one: with five items and Index 0 it writes 4. The cast
  // keeps the subtraction signed.
  SetText(CountText, std::to_string(static_cast<int64_t>(itemList.size()) - Index - 1));
}

// Leaves Index as it is, so Index has to be -1 beforehand for FirstOpen to land on the first item.
void CardPack::SetCardPack(const std::vector<UserItemInfo>& list) {
  itemList = list;
  ShowCardAnimator(true);
  // Back to the card model's rest, whatever the last box left it in.
  if (auto* a = CardAnimator.get(); a && a->Controller() && a->Controller()->FindState("Wait")) a->Play("Wait");
  SetShown(newCardObj, false);
}

// Unlike Open, this does not call SetCardData; it only moves the cursor and triggers the box.
void CardPack::FirstOpen() {
  ++Index;
  if (static_cast<size_t>(Index) < itemList.size()) {
    IsFirstOpen = true;
    if (auto* box = BoxAnimator.get()) box->SetTrigger("FirstOpen");
  } else {
    if (auto* screen = cardPackUI.get()) screen->BoxOpenEnd();
    ShowCardAnimator(false);
  }
  WriteRemaining();
}

// Advances first and tests afterwards. With three items the call that makes Index 3 finds nothing
// left and ends the opening.
void CardPack::Open() {
  ++Index;
  if (static_cast<size_t>(Index) < itemList.size()) {
    // CardPackAniState reads this flag and lets a tap skip the animation only while it is false.
    IsFirstOpen = false;
    SetCardData(false);
    if (auto* box = BoxAnimator.get()) box->SetTrigger("Open");
  } else {
    if (auto* screen = cardPackUI.get()) screen->BoxOpenEnd();
    ShowCardAnimator(false);
    SetShown(CountObj, false);
  }
  WriteRemaining();
}

// Writes the full item count, while WriteRemaining leaves out the current item: 5 against 4 for
// five items at Index 0.
void CardPack::CountingUI() {
  SetShown(CountObj, true);
  SetText(CountText, std::to_string(itemList.size()));
}

void CardPack::SetCardData(bool first) {
  DisplayCarPackCard* display = Current();
  if (!display) return;
  const UserItemInfo item = itemList[static_cast<size_t>(Index)];
  engine::anim::Animator* animator = CardAnimator.get();
  if (animator) {
    // Bools keep their value between cards, so the last card's grade has to be cleared before the
    // new one is set.
    for (const char* flag : {"C", "R", "SR", "SSR", "Gold"}) animator->SetBool(flag, false);
    animator->SetBool("First", first);
  }
  display->itemData = TBL::ITEMDATA_TABLE::FindById(item.ItemID);
  const auto& row = display->itemData;
  // An item without a table row is treated as goods, with an empty icon path.
  if (row && row->ItemType == DisplayCarPackCard::kCardItemType) {
    display->isGoods = false;
    display->CardName = ItemNameOf(item.ItemID).value_or(std::string());
    auto cardRow = TBL::CARDDATA_TABLE::FindById(item.ItemID);
    const int32_t rating = cardRow ? cardRow->CardRating : 0;
    SetImage(display->CardBG, DisplayCarPackCard::CardBGPath(rating));
    if (auto* bg = display->CardBG.get()) bg->GetObject().SetActive(true);
    display->SetGrade(rating);
    if (const CardDataInfo* record = RecordOf(item.ItemID)) display->CardGradeImagePath = record->RatingIcon_Path();
    static const char* const kTriggers[] = {"Action_1", "Action_2", "Action_3", "Action_4"};
    static const char* const kGrades[] = {"C", "R", "SR", "SSR"};
    // Guards the two arrays: rating 3 fires "Action_3" and sets "SR", while the 0 of a missing
    // card row fires nothing.
    if (animator && rating >= 1 && rating <= 4) {
      animator->SetTrigger(kTriggers[rating - 1]);
      animator->SetBool(kGrades[rating - 1], true);
    }
    SetImage(display->CardImage, DisplayCarPackCard::CardImagePath(item.ItemID));
  } else {
    if (auto* bg = display->CardBG.get()) bg->GetObject().SetActive(false);
    if (animator) animator->SetTrigger("Action_5");
    display->isGoods = true;
    display->CardName = ItemNameOf(item.ItemID).value_or(std::string());
    if (animator) animator->SetBool("Gold", true);
    auto image = TBL::ITEMIMAGEDATA_TABLE::FindById(item.ItemID);
    SetImage(display->CardImage, image ? std::string(image->ImagePath) : std::string());
    display->GoodsIconPath = row ? std::string(row->ImagePath) : std::string();
  }
  display->cardCount = item.ItemCount;
  SetText(display->CardCount, StringUtil::Format("X{0}", item.ItemCount));
}

void CardPack::SetCardDisplay() {
  // A count still running for the previous item would keep writing over the texts and gauge set
  // below.
  counter_.Stop();
  DisplayCarPackCard* display = Current();
  if (!display) return;
  const UserItemInfo item = itemList[static_cast<size_t>(Index)];
  SetShown(newCardObj, false);
  SetImage(CharacterImage, SpriteOf(display->CardImage));
  SetShown(CardUI, false);
  SetShown(GoodsUI, false);
  SetShown(card, true);
  if (display->isGoods) {
    // Goods switch the card frame off, so the card branch has to switch it on again.
    if (auto* image = CardImage.get()) image->SetEnabled(false);
    SetShown(GoodsUI, true);
    SetText(GoodsName, display->CardName);
    SetImage(GoodsIcon, display->GoodsIconPath);
  } else {
    SetImage(CardImage, SpriteOf(display->CardBG));
    if (auto* image = CardImage.get()) image->SetEnabled(true);
    SetShown(CardUI, true);
    SetText(CardName, display->CardName);
    SetImage(Grade, display->CardGradeImagePath);
    SetShown(GaugeComplete, false);
    SetShown(Upgrade, false);
    // Without the deck page's cell the record itself gives the level and progress.
    if (CardDataInfo* record = RecordOf(item.ItemID)) {
      if (record->Level >= MaxLevel()) {
        SetText(CardCount, "MAX");
        SetText(CardLevel, StringUtil::Format("LV{0}", MaxLevel()));
        SetShown(GaugeComplete, true);
      } else if (record->CardCount != 0) {
        // Shows the progress from before this item is added, for example "4 / 10" with the gauge
        // at 0.4; the count then runs on from there.
        SetText(CardLevel, StringUtil::Format("LV{0}", record->Level));
        const float fill = Fill(record->NowCardCount, record->NextCardLevelCount);
        lobby_ui::SetFill(Gauge, fill);
        SetText(CardCount, StringUtil::Format("{0} / {1}", record->NowCardCount, record->NextCardLevelCount));
        if (fill >= 1) {
          SetShown(GaugeComplete, true);
          SetShown(Upgrade, true);
        }
      } else {
        // Has to run before the texts below, because it sets the NextCardLevelCount they read.
        FirstCard();
        SetText(CardLevel, StringUtil::Format("LV{0}", record->StartLevel));
        SetText(CardCount, StringUtil::Format("{0} / {1}", item.ItemCount, record->NextCardLevelCount));
        lobby_ui::SetFill(Gauge, 0);
      }
    }
  }
  SetText(ItemCount, StringUtil::Format("X{0}", item.ItemCount));
}

void CardPack::FirstCard() {
  if (Index < 0 || static_cast<size_t>(Index) >= itemList.size()) return;
  CardDataInfo* record = RecordOf(itemList[static_cast<size_t>(Index)].ItemID);
  if (!record) return;
  // The step's id joins rating and level: start level 1 with rating 3 looks up 301. Without such a
  // row the record stays unchanged.
  if (auto step = TBL::CARDUPGRADEDATA_TABLE::FindById(record->StartLevel + record->CardRating * 100)) {
    record->NowCardCount = 0;
    record->NextCardLevelCount = step->UpgradeCount;
  }
}

void CardPack::StartCardCountAction() {
  DisplayCarPackCard* display = Current();
  if (!display) return;
  const UserItemInfo item = itemList[static_cast<size_t>(Index)];
  if (display->isGoods) {
    const auto& row = display->itemData;
    if (!row) return;
    // The balance is only read here, so the count starts from the total without this item. Item
    // types other than 1 and 2 get no count.
    const UserInfoManager& user = *UserInfoManager::Instance();
    if (row->ItemType == 1)
      counter_ = StartRoutine(UpdateCountGoodsAction(1, user.m_iGold, item.ItemCount));
    else if (row->ItemType == 2)
      counter_ = StartRoutine(UpdateCountGoodsAction(1, user.m_iJewel, item.ItemCount));
    return;
  }
  CardDataInfo* record = RecordOf(item.ItemID);
  if (!record) return;
  // Must be tested before the addition below, after which a first card no longer has a count of 0.
  if (record->CardCount == 0) {
    record->NewCard = true;
    SetShown(newCardObj, true);
    SetShown(display->newCardObj, true);
    SoundManager::Instance()->PlaySound(kNewCardSound);
  }
  // Starts before the record is updated. The routine takes its numbers by value, so the refresh
  // below does not shift a count already under way.
  if (record->Level < MaxLevel())
    counter_ = StartRoutine(UpdateCountEXPAction(1, record->NowCardCount, item.ItemCount, record->NextCardLevelCount));
  // Added in 64 bits and then clamped, so a huge count stops at the 32-bit limit instead of
  // wrapping.
  record->CardCount = static_cast<int32_t>(
      std::clamp<int64_t>(int64_t{record->CardCount} + item.ItemCount, INT32_MIN, INT32_MAX));
  record->CardDataRefresh();
}

namespace {
// The counters' shared pace: at most one step a tick, at least 1, over the duration's ticks.
struct CountSteps {
  int64_t step;
  int64_t end;
  int ticks;
};

CountSteps StepsOf(float duration, int64_t startCount, int64_t addCount) {
  // For a duration of 1, adding 50 gives steps of 5 over 10 ticks. Adding 3 gives 0.3, which
  // floors to 0 and is raised to 1. Adding 25 gives steps of 2, which cover only 20 in 10 ticks,
  // so the callers write the end themselves.
  const auto step = std::max<int64_t>(1, static_cast<int64_t>(std::floor(duration * kCountTick * addCount)));
  return {step, startCount + addCount, static_cast<int>(std::lround(duration / kCountTick))};
}
}  // namespace

engine::Routine CardPack::UpdateCountGoodsAction(float duration, int64_t startCount, int64_t addCount) {
  const CountSteps pace = StepsOf(duration, startCount, addCount);
  int64_t value = startCount;
  for (int tick = 0; tick < pace.ticks; ++tick) {
    value += pace.step;
    // From 100 with 50 added, the texts run 105 to 145; the tenth step reaches 150 and leaves the
    // loop without another wait.
    if (value >= pace.end) break;
    SetText(GoodsCount, StringUtil::Goods(value));
    co_await engine::Seconds(kCountTick);
  }
  SetText(GoodsCount, StringUtil::Goods(pace.end));
}

engine::Routine CardPack::UpdateCountEXPAction(float duration, int64_t startCount, int64_t addCount,
                                               int64_t levelUpCount) {
  const CountSteps pace = StepsOf(duration, startCount, addCount);
  // Captures by reference are fine across the waits, since they refer to the coroutine's own
  // frame.
  auto show = [&](int64_t value) {
    SetText(CardCount, StringUtil::Format("{0} / {1}", value, levelUpCount));
    // A value of 0 is handled apart, because Fill would read a need of 0 as full.
    const float fill = value == 0 ? 0.0f : Fill(value, levelUpCount);
    lobby_ui::SetFill(Gauge, fill);
    if (fill >= 1) {
      SetShown(Upgrade, true);
      SetShown(GaugeComplete, true);
    }
  };
  int64_t value = startCount;
  for (int tick = 0; tick < pace.ticks; ++tick) {
    value += pace.step;
    // From 4 with 3 added and a need of 10, this shows 5, 6 and then 7, and stops with text and
    // gauge in agreement.
    if (value >= pace.end) {
      show(pace.end);
      co_return;
    }
    show(value);
    co_await engine::Seconds(kCountTick);
  }
  // The clock ran out: the end is written, the gauge stays where the last step left it.
  SetText(CardCount, StringUtil::Format("{0} / {1}", pace.end, levelUpCount));
}

}  // namespace tavoril
