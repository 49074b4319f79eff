#pragma once
// The cooperation screen: the current theme, the player's tickets, the best round reached and the
// theme's round rewards; from it the player seeks a match or opens a numbered room. Made once per
// lobby by its opener, then shown and hidden with its canvas.
#include <cstdint>
#include <vector>

#include "engine/core/handle.h"
#include "engine/core/object.h"
#include "engine/ui/graphic.h"
#include "protocol/messages.h"
#include "ui/widget/item_icon.h"

namespace tavoril {

class CoopRewardItem;
class FriendlyMatchingPopup;

class CooperationUI : public engine::Component {
 public:
  static constexpr const char* kTemplate = "CooperationUI";
  static constexpr int32_t kCoopTicket = 203;

  engine::Handle<engine::ui::Image> CooperationBannerImage;
  engine::Handle<engine::ui::Text> ChallengeCountText;
  engine::Handle<engine::ui::Text> DescText;
  engine::Handle<ItemIcon> CooperationInfo;
  engine::Handle<engine::ui::Text> DozozPassInfoText;
  engine::Handle<engine::ui::Text> RecordRoundText;
  engine::Handle<ItemIcon> RecordRoundRewardItemIcon;
  engine::Handle<engine::ui::Image> RoundRewardGauge;
  std::vector<engine::Handle<CoopRewardItem>> RoundRewardItems;
  engine::Handle<FriendlyMatchingPopup> CooperationFriendlyMatchingPopup;
  // The ticket count the last refresh read; the start buttons test this.
  int32_t COOPTicketCount = 0;

  // The lobby's opener: makes the screen on first use, else refreshes it, and shows it over the
  // hidden lobby.
  static void SetCooperationUI();

  void RefreshUI();
  void OnClickQuickMatching();
  void OnClickJoinPlay();
  void OnClickLobby();

  // What the matching replies tell the screen (virtual for the handlers' recording stand-ins).
  virtual void ShowCooperationMatchingUI(NetworkTavoril::BattleZoneType zoneType);
  virtual void SetCreateFriendlyMatchingRoomID(int32_t RoomID);
  virtual void SetFriendlyMatchingExit();
  virtual void SetFriendlyMatchingComplete();

 protected:
  void Start() override { RefreshUI(); }

 private:
  bool HasTickets() const;
};

}  // namespace tavoril
