// The season pass templates: "UI/SeasonPassUI", its rows "UI/SeasonPassItem" (200 high) and
// "UI/SeasonPassItemEnd" (300 high), the four popups and "UI/SeasonOpenPopup". Child names are
// the ones the components bind; layout is this client's own.
#include <string>

#include "engine/scene/templates.h"
#include "engine/ui/builders.h"
#include "engine/ui/canvas.h"
#include "engine/ui/scroll_rect.h"
#include "lobby/season_pass/season_open_popup.h"
#include "lobby/season_pass/season_pass_item.h"
#include "lobby/season_pass/season_pass_item_gold_box.h"
#include "lobby/season_pass/season_pass_popups.h"
#include "lobby/season_pass/season_pass_ui.h"
#include "ui/widget/template_parts.h"
#include "ui/widget/widget_templates.h"

namespace tavoril {
namespace {

namespace ui = engine::ui;
using namespace template_parts;

// Above the lobby canvas, which stays under it.
constexpr int kSortingOrder = 10;
// SeasonPassUI stacks the rows by their own heights, so a height changed here moves the rows below
// without further edits. Ten rows and the gold box make 10 * 200 + 300 = 2300. The marker in
// BuildSeasonPassUI repeats this size and has to follow it.
constexpr engine::Vec2 kRowSize{1000, 200};
constexpr engine::Vec2 kGoldBoxSize{1000, 300};

// Makes a mark that starts hidden, so a row shows none until its first Refresh. The claim and
// received marks of a reward take the same place on the button, which works because Refresh shows
// one of them at a time.
engine::Handle<engine::Object> Mark(engine::Object* parent, std::string_view name, std::string text = {}) {
  auto& image = Shape(parent, name, {0, 0}, {200, 160});
  if (!text.empty()) Label(&image.GetObject(), "Text", {0, -50}, {200, 40}).SetText(std::move(text));
  image.GetObject().SetActive(false);
  return image.GetObject().GetHandle();
}

// An item icon that only shows: the reward button over it takes the taps and opens the icon's
// tooltip itself.
ItemIcon& ShownIcon(engine::Object* parent, std::string_view name) {
  ItemIcon& icon = MakeItemIcon(parent, name);
  Place(&icon.GetObject(), {0, 10}, {120, 120});
  // Runs after MakeItemIcon has built the icon, so that its child graphics are covered too. One
  // that kept its raycast could take the tap meant for the claim button.
  for (auto* graphic : icon.GetObject().GetComponentsInChildren<ui::Graphic>(true)) graphic->raycastTarget = false;
  return icon;
}

// Builds the free reward on the left and the pass reward on the right, each as a button that holds
// its icon and marks. The component is added first because the buttons bind to its methods.
engine::Object* BuildSeasonPassItem(engine::Object* parent) {
  engine::Object* root = ui::MakePanel(parent, SeasonPassItem::kTemplate);
  ui::RectOf(*root).SetSize(kRowSize);
  auto& row = *root->AddComponent<SeasonPassItem>();
  row.seasonPassIcon = H(Shape(root, "seasonPassIcon", {-420, 0}, {120, 120}));

  // The button stays active whether or not there is something to claim; OnClickFreeReward decides
  // between claim and tooltip from the FreeReceiveObj mark.
  ui::Button& free = Bound(root, "FreeReward", "", {-150, 0}, {260, 180}, row, &SeasonPassItem::OnClickFreeReward);
  row.FreeReward = H(free);
  ItemIcon& freeIcon = ShownIcon(&free.GetObject(), "FreeItem");
  row.freeItem = H(freeIcon);
  row.FreeItemImage = freeIcon.Image;
  // The handle must point at the claim mark and the next one at the received mark: swapped, a
  // taken reward would send a claim again when tapped.
  row.FreeReceiveObj = Mark(&free.GetObject(), "FreeReceiveObj", "받기");
  row.FreeReceiveComplete = Mark(&free.GetObject(), "FreeReceiveComplete", "받음");

  ui::Button& pass = Bound(root, "Reward", "", {250, 0}, {260, 180}, row, &SeasonPassItem::OnClickReward);
  row.Reward = H(pass);
  ItemIcon& passIcon = ShownIcon(&pass.GetObject(), "PassItem");
  row.passItem = H(passIcon);
  // The screen's floating mark copies the sprite of this image, so it has to be the image the icon
  // draws its item with.
  row.PassItemImage = passIcon.Image;
  row.ReceiveObj = Mark(&pass.GetObject(), "ReceiveObj", "받기");
  row.ReceiveComplete = Mark(&pass.GetObject(), "ReceiveComplete", "받음");
  // Left visible here; Refresh hides it once the tier is reached and the pass is owned. The free
  // reward has no lock.
  row.LockIcon = H(Shape(&pass.GetObject(), "LockIcon", {0, 0}, {80, 80}));
  return root;
}
REGISTER_TEMPLATE("UI/SeasonPassItem", BuildSeasonPassItem);

// Builds two panels over the same area, the notice and the gold box itself. SetGoldBox shows
// exactly one of them, depending on whether the user's tier is past the last one.
engine::Object* BuildSeasonPassItemEnd(engine::Object* parent) {
  engine::Object* root = ui::MakePanel(parent, SeasonPassItemGoldBox::kTemplate);
  ui::RectOf(*root).SetSize(kGoldBoxSize);
  auto& box = *root->AddComponent<SeasonPassItemGoldBox>();
  engine::Object* notice = Place(ui::MakePanel(root, "Notice"), {0, 0}, {1000, 300});
  Label(notice, "Text", {0, 0}, {800, 60}).SetText("모든 티어를 열면 골드 상자가 열립니다.");
  box.Notice = notice->GetHandle();
  engine::Object* gold = Place(ui::MakePanel(root, "GoldBox"), {0, 0}, {1000, 300});
  box.GoldBox = gold->GetHandle();
  // SetGoldBox sets the fill of this image and the two texts beside it; they stay as built until
  // its first call.
  box.Gauge = H(Shape(gold, "Gauge", {-150, 60}, {500, 40}));
  box.ReceivedGold = H(Label(gold, "ReceivedGold", {-150, 0}));
  box.ReceiveGold = H(Label(gold, "ReceiveGold", {300, 60}));
  // The button is a child of the GoldBox panel, so it cannot be tapped while that panel is hidden,
  // and the click method needs no tier check of its own.
  box.ReceiveBtn = H(Bound(gold, "ReceiveBtn", "받기", {300, -60}, {240, 90}, box,
                           &SeasonPassItemGoldBox::OnClickReceiveGoldBox));
  // The notice is the state at the start; FirstPage brings the first SetGoldBox call once the list
  // is laid out.
  gold->SetActive(false);
  return root;
}
REGISTER_TEMPLATE("UI/SeasonPassItemEnd", BuildSeasonPassItemEnd);

// Builds the screen with its fixed parts: the gauge and buttons at the top, the scroll list, the
// current tier's marker and the floating mark. The list stays empty here, as the rows come from
// the table when SetSesonPass first runs.
engine::Object* BuildSeasonPassUI(engine::Object* parent) {
  ui::Canvas& canvas = ui::MakeCanvas(parent, SeasonPassUI::kTemplate, kSortingOrder);
  engine::Object* root = &canvas.GetObject();
  root->AddComponent<ui::Image>();
  auto& screen = *root->AddComponent<SeasonPassUI>();

  engine::Object* top = Place(ui::MakePanel(root, "Top"), {0, 760}, {1000, 300});
  screen.SeasonPassIcon = H(Shape(top, "SeasonPassIcon", {-400, 0}, {200, 200}));
  screen.GaugeImage = H(Shape(top, "GaugeImage", {0, 40}, {500, 40}));
  screen.GaugeText = H(Label(top, "GaugeText", {0, 40}));
  // The cover has the gauge's centre and reaches 10 past it on every side, 520 by 60 over 500 by
  // 40, so showing it hides the whole gauge.
  screen.SeasonPassGoldBoxGaugeCover = Shape(top, "SeasonPassGoldBoxGaugeCover", {0, 40}, {520, 60}).GetObject().GetHandle();
  screen.CheckBuySeasonPass = Shape(top, "CheckBuySeasonPass", {-250, -80}, {80, 80}).GetObject().GetHandle();
  // This opens the cost popup; the request goes out when the player confirms there.
  Bound(top, "UnLockBtn", "티어 열기", {300, -80}, {240, 90}, screen, &SeasonPassUI::OnClickUnLockNextTier);
  Bound(top, "CloseBtn", "X", {450, 100}, {80, 80}, screen, &SeasonPassUI::OnClickClose);

  ui::ScrollRect& scroll = ui::MakeScrollView(root, "Scroll");
  scroll.horizontal = false;
  Place(&scroll.GetObject(), {0, -200}, {1000, 1400});
  // The listener holds a handle and not a pointer, so a scroll event after the screen is destroyed
  // finds null and does nothing.
  scroll.onValueChanged.AddListener([h = screen.GetHandle<SeasonPassUI>()](engine::Vec2) {
    if (auto* s = h.get()) s->DragPage();
  });
  screen.scrollrect = H(scroll);
  // Rows are made as children of this object, and LayOutRows sets its height to their sum, from
  // which the scroll range follows.
  screen.Contens = scroll.content->GetObject().GetHandle();

  // As large as one row, so that it covers the row when SetNowTier centres it there. It is made
  // under the root and hidden, and moves to a row of the list later.
  auto& marker = Shape(root, "pivot", {0, 0}, {1000, 200});
  marker.GetObject().SetActive(false);
  screen.pivot = marker.GetObject().GetHandle();

  // The mark is a button as a whole: a tap on its picture scrolls to the reward it stands for.
  ui::Button& mark = Bound(root, "MarkObj", "", {400, -800}, {200, 200}, screen, &SeasonPassUI::OnClickMark);
  screen.MarkObj = mark.GetObject().GetHandle();
  screen.MarkImage = H(Shape(&mark.GetObject(), "MarkImage", {0, 10}, {120, 120}));
  screen.MarkText = H(Label(&mark.GetObject(), "MarkText", {0, -70}, {200, 40}));
  // Hidden until DragPage finds an unclaimed special reward below the visible part of the list.
  mark.GetObject().SetActive(false);
  return root;
}
REGISTER_TEMPLATE("UI/SeasonPassUI", BuildSeasonPassUI);

// A full-screen popup with its window, a text and a close button bound to the base close.
template <typename T>
T& PopupFrame(engine::Object* parent, const char* name, std::string text) {
  // The window is named "Window" and BuildSeasonPassLockedOpen finds it by that name, so a rename
  // has to be made in both places.
  engine::Object* root = ui::MakePanel(parent, name);
  // Half-transparent black over the whole popup dims what lies behind the window.
  root->AddComponent<ui::Image>()->color = {0, 0, 0, 0.5f};
  auto& popup = *root->AddComponent<T>();
  engine::Object* window = Place(ui::MakePanel(root, "Window"), {0, 0}, {800, 600});
  window->AddComponent<ui::Image>();
  Label(window, "Text", {0, 150}, {700, 60}).SetText(std::move(text));
  auto& close = ui::MakeButton(window, "CloseBtn", "닫기");
  Place(&close.GetObject(), {0, -200}, {240, 90});
  // The close button goes in the first slot; the other three stay empty since these popups have no
  // further choice.
  popup.CallbackButtons = UIPopupBase::UIPopupBase_Buttons{close.template GetHandle<ui::Button>(), {}, {}, {}};
  return popup;
}

// Does not use PopupFrame, because it has two buttons and both are bound to the popup's own
// methods instead of the base's button slots.
engine::Object* BuildSeasonPassUnLockPopup(engine::Object* parent) {
  engine::Object* root = ui::MakePanel(parent, SeasonPassUnLockPopup::kTemplate);
  root->AddComponent<ui::Image>()->color = {0, 0, 0, 0.5f};
  auto& popup = *root->AddComponent<SeasonPassUnLockPopup>();
  engine::Object* window = Place(ui::MakePanel(root, "Window"), {0, 0}, {800, 600});
  window->AddComponent<ui::Image>();
  Label(window, "Text", {0, 200}, {700, 60}).SetText("다음 티어를 엽니다.");
  popup.GoodsIcon = H(Shape(window, "GoodsIcon", {-60, 40}, {60, 60}));
  // The icon is set once here; SetPopup changes only the number, so the cost is always shown with
  // this picture.
  popup.GoodsIcon->SetSprite("ImageResource/Item/cash");
  // Empty until SetPopup writes the cost into it.
  popup.NeedCost = H(Label(window, "NeedCost", {60, 40}, {200, 60}));
  Bound(window, "BuyBtn", "구매", {-150, -200}, {240, 90}, popup, &SeasonPassUnLockPopup::OnClickBuy);
  Bound(window, "CloseBtn", "닫기", {150, -200}, {240, 90}, popup, &SeasonPassUnLockPopup::OnClickClose);
  return root;
}
// The registered name is "UI/" followed by kTemplate, the path SeasonPassTemplatePath falls back
// to when the name table has no entry.
REGISTER_TEMPLATE("UI/SeasonPassUnLockPopup", BuildSeasonPassUnLockPopup);

engine::Object* BuildSeasonPassUnLockCompletePopup(engine::Object* parent) {
  return &PopupFrame<SeasonPassUnLockCompletePopup>(parent, SeasonPassUnLockCompletePopup::kTemplate,
                                                     "티어가 열렸습니다.")
              .GetObject();
}
REGISTER_TEMPLATE("UI/SeasonPassUnLockCompletePopup", BuildSeasonPassUnLockCompletePopup);

// Its text speaks of too few gems, so it suits just the one unlock result that opens it, not
// failures in general.
engine::Object* BuildSeasonPassUnLockFailPopup(engine::Object* parent) {
  return &PopupFrame<SeasonPassUnLockFailPopup>(parent, SeasonPassUnLockFailPopup::kTemplate,
                                                 "보석이 부족합니다.")
              .GetObject();
}
REGISTER_TEMPLATE("UI/SeasonPassUnLockFailPopup", BuildSeasonPassUnLockFailPopup);

engine::Object* BuildSeasonPassLockedOpen(engine::Object* parent) {
  auto& popup = PopupFrame<SeasonPassLockedOpen>(parent, SeasonPassLockedOpen::kTemplate, "새 보상이 열렸습니다.");
  // The labels go into the window that PopupFrame made, below its text at height 150.
  engine::Object* window = popup.GetObject().Find("Window");
  popup.Level = H(Label(window, "Level", {0, 60}));
  popup.MasteryPointText = H(Label(window, "MasteryPointText", {0, 0}));
  return &popup.GetObject();
}
REGISTER_TEMPLATE("UI/SeasonPassLockedOpen", BuildSeasonPassLockedOpen);

// Builds the notice on a canvas of its own, with the same sorting order as the season pass screen.
engine::Object* BuildSeasonOpenPopup(engine::Object* parent) {
  ui::Canvas& canvas = ui::MakeCanvas(parent, SeasonOpenPopup::kTemplate, kSortingOrder);
  engine::Object* root = &canvas.GetObject();
  root->AddComponent<ui::Image>()->color = {0, 0, 0, 0.8f};
  auto& popup = *root->AddComponent<SeasonOpenPopup>();
  // This panel and SeasonInfo fill the same area and both start active; the template itself does
  // not choose between them.
  engine::Object* none = Place(ui::MakePanel(root, "NonSeasonInfo"), {0, 100}, {900, 600});
  Label(none, "Text", {0, 0}, {800, 60}).SetText("새 시즌이 시작되었습니다.");
  popup.NonSeasonInfo = none->GetHandle();
  engine::Object* season = Place(ui::MakePanel(root, "SeasonInfo"), {0, 100}, {900, 600});
  popup.SeasonInfo = season->GetHandle();
  ClassIcon& prev = MakeClassIcon(season, "PrevSeason");
  // Last season stands on the left and the new one on the right, each with its trophy label
  // centred below the icon at the same x.
  Place(&prev.GetObject(), {-250, 60}, {200, 200});
  popup.PrevSeason = H(prev);
  popup.PrevSeasonTrophy = H(Label(season, "PrevSeasonTrophy", {-250, -120}));
  ClassIcon& now = MakeClassIcon(season, "NowSeason");
  Place(&now.GetObject(), {250, 60}, {200, 200});
  popup.NowSeason = H(now);
  popup.NowSeasonTrophy = H(Label(season, "NowSeasonTrophy", {250, -120}));
  // Placed under the root and not in either panel, so the way back to the lobby is there whichever
  // panel is shown.
  Bound(root, "LobbyBtn", "로비로", {0, -500}, {300, 100}, popup, &SeasonOpenPopup::OnClickLobby);
  return root;
}
REGISTER_TEMPLATE("UI/SeasonOpenPopup", BuildSeasonOpenPopup);

}  // namespace
}  // namespace tavoril
