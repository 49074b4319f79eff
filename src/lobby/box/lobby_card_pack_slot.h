#pragma once
// One of the hub's four box slots: the record it is bound to, the state read from that record and
// the server's clock, and the countdown that ticks its time and instant-open price each second
// (into the box popup's texts too, once the popup has attached them).
#include <cstdint>
#include <memory>
#include <string>

#include "data/tbl.h"
#include "engine/core/handle.h"
#include "engine/core/object.h"
#include "engine/core/routine.h"
#include "engine/ui/graphic.h"
#include "user/user_records.h"

namespace tavoril {

enum class CaraPackState : int32_t { None = 0, NeedOpen = 1, WaitTime = 2, CompleteOpen = 3, Reserve = 4 };

// Marks a box icon in a layout; it has no behaviour.
class LobbyCardPackIcon final : public engine::Component {};

class LobbyCardPackSlot : public engine::Component {
 public:
  static constexpr const char* kEmptyBG = "ImageResource/Load/box_slot";
  static constexpr const char* kOpenBG = "ImageResource/Load/box_slot_open";
  static constexpr const char* kCountingBG = "ImageResource/Load/box_slot_opensetting";

  CardPackInfo info;
  std::shared_ptr<const TBL::CARDPACKDATA> cardPackData;
  CaraPackState CurState = CaraPackState::None;

  engine::Handle<engine::ui::Image> CardPakcImage;
  engine::Handle<engine::ui::Image> BG;
  engine::Handle<engine::ui::Text> OpenTime;
  engine::Handle<engine::ui::Text> WatiTime;
  engine::Handle<engine::ui::Text> NeedGoodsCount;
  engine::Handle<engine::ui::Text> ClassText;
  engine::Handle<engine::Object> NeedOpen;
  engine::Handle<engine::Object> CompleteOpen;
  engine::Handle<engine::Object> CompleteEffect;
  engine::Handle<engine::Object> CompleteEffect_2;
  engine::Handle<engine::Object> ReserveOn;
  engine::Handle<engine::Object> WaitTimeOBJ;
  // The box popup's time and price texts, attached while it shows this slot counting down.
  engine::Handle<engine::ui::Text> PopUpWatiTime;
  engine::Handle<engine::ui::Text> PopUpNeedGoodsCount;

  // Binds the record, then draws the slot.
  void SetCardPack(const CardPackInfo& record);
  void SetCardPack();
  void UpdateCardPackSlot();
  void OnClick();

  // Hours (all of them, days included), then minutes; seconds alone under a minute.
  static std::string TimeSTR(double seconds);
  // Hours (all of them) and minutes alone; empty under a minute.
  static std::string HoursMinutesSTR(double seconds);
  // The instant-open price of the time left; empty without a positive price step (a countdown logs
  // that once).
  static std::string DirectOpenPrice(double remainingSeconds);
  // Seconds left on the server's clock until the countdown ends.
  double RemainingSeconds() const;

 protected:
  void OnEnable() override;

 private:
  engine::Routine CountDown();
  void ShowTimeLeft(double remaining);

  engine::RoutineHandle countdown_;
  // The missing price is a table fault, not news on every tick.
  bool priceStepWarned_ = false;
};

}  // namespace tavoril
