// "UI/CooperationUI", the cooperation screen with its round reward cells, and
// "UI/FriendlyMatchingPopup", the numbered room popup with its three panels. Child names are the
// ones the screen and the popup bind.
#include <string>

#include "engine/scene/templates.h"
#include "engine/ui/builders.h"
#include "lobby/cooperation/coop_reward_item.h"
#include "lobby/cooperation/cooperation_ui.h"
#include "lobby/cooperation/friendly_matching_popup.h"
#include "ui/tween/tween_scale.h"
#include "ui/widget/template_parts.h"
#include "ui/widget/widget_templates.h"

namespace tavoril {
namespace {

namespace ui = engine::ui;
using namespace template_parts;

// Above the lobby canvas, which is put away under it.
constexpr int kSortingOrder = 10;
// RefreshUI walks the cells it finds here, so this number caps the round rewards on screen at
// four. A cell whose index has no reward is hidden there.
constexpr int kRewardCells = 4;
// Shared by the three popup panels. A swap plays one panel back and then the next one forward, so
// it takes about 0.4 seconds in all.
constexpr float kPanelSeconds = 0.2f;

// Builds the object tree and hands the screen handles to the parts it later writes. The counts,
// rounds and reward icons are not set here: they come from RefreshUI, which the screen's Start
// calls.
engine::Object* BuildCooperationUI(engine::Object* parent) {
  ui::Canvas& canvas = ui::MakeCanvas(parent, "CooperationUI", kSortingOrder);
  engine::Object* root = &canvas.GetObject();
  ui::MakeImage(root, "BG").Rect().Stretch();
  auto& screen = *root->AddComponent<CooperationUI>();
  screen.CooperationBannerImage = H(Shape(root, "CooperationBannerImage", {0, 900}, {1000, 300}));
  // RefreshUI gives this icon just the theme's tooltip id, not a picture.
  ItemIcon& info = MakeItemIcon(root, "CooperationInfo");
  Place(&info.GetObject(), {440, 1000}, {80, 80});
  screen.CooperationInfo = H(info);
  screen.DescText = H(Label(root, "DescText", {0, 680}, {900, 80}));
  // Written here because RefreshUI leaves DescText alone, while it fills the two labels below.
  screen.DescText->SetText("함께 라운드를 버티고 라운드 보상을 받으세요.");
  screen.ChallengeCountText = H(Label(root, "ChallengeCountText", {0, 580}, {600, 60}));
  screen.DozozPassInfoText = H(Label(root, "DozozPassInfoText", {0, 480}, {900, 100}));

  engine::Object* record = Place(ui::MakePanel(root, "Record"), {0, 200}, {1000, 300});
  screen.RecordRoundText = H(Label(record, "RecordRoundText", {-300, 80}, {200, 60}));
  ItemIcon& best = MakeItemIcon(record, "RecordRoundRewardItemIcon");
  Place(&best.GetObject(), {-300, -40}, {120, 120});
  screen.RecordRoundRewardItemIcon = H(best);
  auto& gauge = Shape(record, "RoundRewardGauge", {150, 80}, {600, 30});
  // With the filled type the fill amount decides how much of the bar shows. RefreshUI later sets
  // it to the cleared round over the highest reward round.
  gauge.type = ui::ImageType::Filled;
  gauge.SetFillAmount(0);
  screen.RoundRewardGauge = H(gauge);
  // The order of creation matters: a cell's place in RoundRewardItems is the index RefreshUI asks
  // the user data for, so cell 0 shows reward 0.
  for (int i = 0; i < kRewardCells; ++i) {
    // The centres fall at x = -75, 75, 225 and 375. Cells 140 wide leave gaps of 10, and the
    // middle of the row, 150, is the centre of the gauge above. A fifth cell at 525 would lie
    // outside the record panel, which ends at 500.
    auto& cellImage = Shape(record, "RoundRewardItem" + std::to_string(i),
                            {-75.0f + 150.0f * static_cast<float>(i), -40}, {140, 180});
    engine::Object* cell = &cellImage.GetObject();
    // The component sits on the cell's root object because RefreshUI hides a whole cell through
    // the component's own object.
    auto& reward = *cell->AddComponent<CoopRewardItem>();
    ItemIcon& icon = MakeItemIcon(cell, "RewardItemIcon");
    Place(&icon.GetObject(), {0, 20}, {110, 110});
    reward.RewardItemIcon = H(icon);
    reward.RoundText = H(Label(cell, "RoundText", {0, -65}, {120, 40}));
    reward.Block = H(Shape(cell, "Block", {0, 0}, {140, 180}));
    reward.RecvRewardCheck = H(Shape(cell, "RecvRewardCheck", {0, 20}, {80, 80}));
    screen.RoundRewardItems.push_back(H(reward));
  }

  Bound(root, "QuickMatchingBtn", "빠른 매칭", {-220, -500}, {360, 120}, screen,
        &CooperationUI::OnClickQuickMatching);
  Bound(root, "JoinPlayBtn", "친구와 함께", {220, -500}, {360, 120}, screen, &CooperationUI::OnClickJoinPlay);
  Bound(root, "LobbyBtn", "로비", {0, -1050}, {240, 100}, screen, &CooperationUI::OnClickLobby);
  return root;
}
REGISTER_TEMPLATE("UI/CooperationUI", BuildCooperationUI);

// A panel that grows in when shown and shrinks away before it is hidden.
engine::Handle<TweenScale> Panel(engine::Object* parent, std::string_view name, bool shown) {
  engine::Object* panel = Place(ui::MakePanel(parent, name), {0, 0}, {860, 900});
  auto& tween = *panel->AddComponent<TweenScale>();
  tween.To = {0.8f, 0.8f, 1};
  tween.From = engine::Vec3::One();
  tween.duration = kPanelSeconds;
  // Kept once played, so that closing can play it back.
  tween.AutoKill = false;
  // The choice panel starts shown; the create and join panels stay hidden until OpenFromChoice
  // shows one of them.
  panel->SetActive(shown);
  // The tween lives on the panel itself, so the caller gets both from this one handle.
  return H(tween);
}

// The window holds three panels in the same place, which the popup swaps, plus two state images
// and a close button that belong to no panel.
engine::Object* BuildFriendlyMatchingPopup(engine::Object* parent) {
  engine::Object* root = ui::MakeStretchedPanel(parent, "FriendlyMatchingPopup");
  auto& popup = *root->AddComponent<FriendlyMatchingPopup>();
  auto& bg = ui::MakeImage(root, "Bg");
  bg.color = {0, 0, 0, 0.6f};
  bg.Rect().Stretch();
  popup.Bg = H(bg.Rect());
  engine::Object* window = Place(ui::MakePanel(root, "Window"), {0, 0}, {900, 1000});
  window->AddComponent<ui::Image>();

  popup.MatchSelectTween = Panel(window, "MatchSelect", true);
  engine::Object* select = &popup.MatchSelectTween->GetObject();
  popup.MatchSelect = select->GetHandle();
  Label(select, "Title", {0, 350}).SetText("친구와 함께하기");
  Label(select, "Msg", {0, 200}, {800, 100}).SetText("방을 만들거나 방 번호로 참여하세요");
  Bound(select, "CreateBtn", "방 만들기", {0, 0}, {400, 120}, popup,
        &FriendlyMatchingPopup::OnClickCreateMatchRoom);
  Bound(select, "JoinBtn", "방 참여하기", {0, -180}, {400, 120}, popup,
        &FriendlyMatchingPopup::OnClickJoinMatchRoom);

  popup.CreateMatchRoomTween = Panel(window, "CreateMatchRoom", false);
  engine::Object* room = &popup.CreateMatchRoomTween->GetObject();
  popup.CreateMatchRoom = room->GetHandle();
  popup.Create_TitleText = H(Label(room, "Create_TitleText", {0, 350}, {800, 60}));
  popup.Create_MessageText = H(Label(room, "Create_MessageText", {0, 220}, {800, 120}));
  popup.RoomNumer = H(Label(room, "RoomNumer", {0, 50}, {400, 100}));
  Bound(room, "CopyBtn", "복사", {300, 50}, {160, 90}, popup, &FriendlyMatchingPopup::OnClickCopyRoomNumber);
  popup.CreateMatchRoomCancelBtn = H(Bound(room, "CancelBtn", "취소", {0, -300}, {300, 110}, popup,
                                           &FriendlyMatchingPopup::OnClickCancelMatching));

  popup.JoinMatchRoomTween = Panel(window, "JoinMatchRoom", false);
  engine::Object* join = &popup.JoinMatchRoomTween->GetObject();
  popup.JoinMatchRoom = join->GetHandle();
  popup.Join_TitleText = H(Label(join, "Join_TitleText", {0, 350}, {800, 60}));
  popup.Join_MessageText = H(Label(join, "Join_MessageText", {0, 220}, {800, 120}));
  ui::InputField& field = ui::MakeInputField(join, "RoomNumberInput");
  Place(&field.GetObject(), {0, 50}, {500, 100});
  // Ten characters hold the largest int32_t, 2147483647. A greater entry such as 9999999999 also
  // fits the field, and ParseRoomNumber turns it down.
  field.characterLimit = 10;
  popup.inputField = H(field);
  popup.JoinMatchRoomEnterBtn = H(Bound(join, "EnterBtn", "참여", {-170, -300}, {300, 110}, popup,
                                        &FriendlyMatchingPopup::OnClickJoinEnterMatchRoom));
  // Both cancel buttons share one handler, which tells the panels apart by whether CreateMatchRoom
  // is active.
  popup.JoinMatchRoomCancelBtn = H(Bound(join, "CancelBtn", "취소", {170, -300}, {300, 110}, popup,
                                         &FriendlyMatchingPopup::OnClickCancelMatching));

  // Children of the window rather than of a panel, so one pair serves both the create and the join
  // panel. The images share one spot, and the popup's SetWaiting calls show at most one of them.
  auto& waiting = Shape(window, "WatingImage", {0, -150}, {100, 100});
  waiting.GetObject().SetActive(false);
  popup.WatingImage = H(waiting);
  auto& check = Shape(window, "CheckImage", {0, -150}, {100, 100});
  check.GetObject().SetActive(false);
  popup.CheckImage = H(check);

  // Made without a handler, unlike the other buttons: it goes to the popup base as the first entry
  // of CallbackButtons.
  auto& close = ui::MakeButton(window, "CloseBtn", "X");
  Place(&close.GetObject(), {390, 440}, {90, 90});
  popup.CallbackButtons = UIPopupBase::UIPopupBase_Buttons{H(close), {}, {}, {}};
  return root;
}
// This name must match the fallback in TemplatePath, used when the prefab dictionary has no entry
// for the popup.
REGISTER_TEMPLATE("UI/FriendlyMatchingPopup", BuildFriendlyMatchingPopup);

}  // namespace
}  // namespace tavoril
