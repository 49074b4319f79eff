// "UI/MasteryUI" with its icons, and the popups "UI/MasteryLevelUpPopup", "UI/MasteryResetPopup" and
// "UI/DozozLevelUpPopup". The child names are the ones the screens bind; the layout is this client's
// own, every button apart from the others.
#include <string>

#include "engine/scene/templates.h"
#include "engine/ui/builders.h"
#include "engine/ui/canvas.h"
#include "lobby/mastery/dozoz_level_up_popup.h"
#include "lobby/mastery/mastery.h"
#include "lobby/mastery/mastery_icon.h"
#include "lobby/mastery/mastery_level_up_popup.h"
#include "lobby/mastery/mastery_reset_popup.h"
#include "ui/widget/template_parts.h"

namespace tavoril {

namespace {

namespace ui = engine::ui;
using namespace template_parts;

// The masteries the screen lays out, by id.
constexpr int32_t kMasteryIds[] = {1, 2, 3};
// Frames and stars built per icon. SetIcon never lights more stars than were built, whatever the
// level.
constexpr int kStars = 5;

// Builds one icon and stores its parts in the handles that MasteryIcon works through. Both looks
// are built in full; SetIcon later shows one and hides the other.
MasteryIcon& BuildIcon(engine::Object* parent, int32_t id, engine::Vec2 at) {
  engine::Object* root = Place(ui::MakePanel(parent, "MasteryIcon_" + std::to_string(id)), at, {200, 240});
  auto* icon = root->AddComponent<MasteryIcon>();
  icon->MasteryID = id;
  // The first pass makes the off look and the second the on look. Both have the same place and
  // sizes, so a change of state does not shift the picture.
  for (const bool on : {false, true}) {
    engine::Object* look = Place(ui::MakePanel(root, on ? "ON_Obj" : "OFF_Obj"), {0, 20}, {200, 200});
    (on ? icon->ON_Obj : icon->OFF_Obj) = look->GetHandle();
    (on ? icon->ON_BG : icon->OFF_BG) = H(Shape(look, on ? "ON_BG" : "OFF_BG", {0, 0}, {200, 200}));
    (on ? icon->ON_Image : icon->OFF_Image) = H(Shape(look, on ? "ON_Image" : "OFF_Image", {0, 0}, {160, 160}));
  }
  // Two panels at the same place: star i, 30 wide, sits on frame i, 36 wide. They are kept apart
  // so that hiding the stars leaves the frames in view.
  engine::Object* frames = Place(ui::MakePanel(root, "BG_StarList"), {0, -100}, {200, 40});
  engine::Object* stars = Place(ui::MakePanel(root, "StarList"), {0, -100}, {200, 40});
  for (int i = 0; i < kStars; ++i) {
    // Spots are 40 apart: i = 0 gives -80, i = 2 gives 0 and i = 4 gives 80. The start value
    // centres five stars, so a change of kStars needs a new one.
    const engine::Vec2 spot{-80.0f + 40.0f * static_cast<float>(i), 0};
    // Both lists grow in step, so one index means the same spot in each; Awake and SetIcon index
    // them on that basis.
    icon->BG_StarList.push_back(Shape(frames, "BG_Star" + std::to_string(i), spot, {36, 36}).GetObject().GetHandle());
    icon->StarList.push_back(Shape(stars, "Star" + std::to_string(i), spot, {30, 30}).GetObject().GetHandle());
  }
  Place(ui::MakePanel(root, "MasteryIcon"), {0, 20}, {200, 200});  // the icon's picture, where the tutorial points
  // Stretched over the whole icon, so a tap on the stars counts too. No listener is bound here;
  // SetIcon adds it.
  auto& button = ui::MakeButton(root, "MasterIconBtn");
  ui::RectOf(button.GetObject()).Stretch();
  icon->MasterIconBtn = H(button);
  return *icon;
}

// Builds the screen under its own canvas and fills the handles that Refresh and the button methods
// read.
engine::Object* BuildMasteryUI(engine::Object* parent) {
  auto& canvas = ui::MakeCanvas(parent, "MasteryUI", 10);
  engine::Object* root = &canvas.GetObject();
  auto* screen = root->AddComponent<Mastery>();
  // The result of GetComponent is dereferenced unchecked, so MakeCanvas has to have put a
  // GraphicRaycaster on the root.
  screen->raycaster = H(*root->GetComponent<ui::GraphicRaycaster>());
  ui::Image& bg = ui::MakeImage(root, "BG");
  bg.Rect().Stretch();
  screen->Level = H(Label(root, "Level", {-350, 1000}, {200, 60}));
  screen->Exp = H(Label(root, "Exp", {0, 1000}, {300, 60}));
  auto& gauge = Shape(root, "ExpGauge", {0, 940}, {600, 30});
  gauge.type = ui::ImageType::Filled;
  screen->ExpGauge = H(gauge);
  screen->MasteryPoint = H(Label(root, "MasteryPoint", {350, 1000}, {200, 60}));
  engine::Object* icons = Place(ui::MakePanel(root, "Icons"), {0, 300}, {1000, 1000});
  // Icons stand 300 apart, so ids 1, 2 and 3 land at -300, 0 and 300. A fourth would land at 600,
  // beyond the panel's half width of 500.
  float x = -300;
  for (int32_t id : kMasteryIds) {
    screen->MasteryIconList.push_back(BuildIcon(icons, id, {x, 0}).GetHandle<MasteryIcon>());
    x += 300;
  }
  screen->ResetBtn = H(Bound(root, "ResetBtn", "초기화", {-250, -900}, screen, &Mastery::OnClickReset));
  screen->CloseBtn = H(Bound(root, "CloseBtn", "로비", {250, -900}, screen, &Mastery::OnClickLobby));
  return root;
}
REGISTER_TEMPLATE("UI/MasteryUI", BuildMasteryUI);

// A full-screen dimmed root with the popup's window.
template <typename Popup>
Popup& PopupRoot(engine::Object* parent, std::string_view name, engine::Object*& window) {
  // The popup component goes on the root, so showing or hiding it takes the dimmed background
  // along. The window is handed back through the reference, for the caller to put the visible
  // parts in.
  engine::Object* root = ui::MakePanel(parent, name);
  root->AddComponent<ui::Image>()->color = {0, 0, 0, 0.5f};
  auto* popup = root->AddComponent<Popup>();
  window = Place(ui::MakePanel(root, "Window"), {0, 0}, {900, 900});
  window->AddComponent<ui::Image>();
  return *popup;
}

engine::Object* BuildMasteryLevelUpPopup(engine::Object* parent) {
  engine::Object* window = nullptr;
  auto& popup = PopupRoot<MasteryLevelUpPopup>(parent, "MasteryLevelUpPopup", window);
  popup.IconImage = H(Shape(window, "IconImage", {0, 250}, {200, 200}));
  popup.Name = H(Label(window, "Name", {0, 100}, {700, 60}));
  popup.Level = H(Label(window, "Level", {0, 30}, {300, 60}));
  popup.Dec = H(Label(window, "Dec", {0, -80}, {800, 120}));
  // The label is fixed, though the same button also raises the level of a learned mastery;
  // SetPopup changes its visibility, not its text.
  popup.useBtn = H(Bound(window, "useBtn", "배우기", {-200, -330}, &popup, &MasteryLevelUpPopup::OnClickLevelUP));
  Bound(window, "CloseBtn", "닫기", {200, -330}, &popup, &MasteryLevelUpPopup::OnClickClose);
  return &popup.GetObject();
}
// The last part of the path equals kTemplateName, from which ShowMasteryLevelUpPopup makes its own
// path, so the two have to change together.
REGISTER_TEMPLATE("UI/MasteryLevelUpPopup", BuildMasteryLevelUpPopup);

engine::Object* BuildMasteryResetPopup(engine::Object* parent) {
  engine::Object* window = nullptr;
  auto& popup = PopupRoot<MasteryResetPopup>(parent, "MasteryResetPopup", window);
  Label(window, "Text", {0, 150}, {800, 120}).SetText("모든 마스터리를 초기화합니다.");
  // The label starts empty and SetPopup writes it; with a cost of 0 or less it is not written.
  auto& reset = Bound(window, "ResetBtn", "", {-200, -330}, &popup, &MasteryResetPopup::OnClickReset);
  // A child of the button, so it moves and hides with it.
  popup.GoodsImage = H(Shape(&reset.GetObject(), "GoodsImage", {-80, 0}, {50, 50}));
  // The button's own label, so the cost reads as the button's text.
  popup.GoodsBtnText = H(*reset.GetObject().Find("Text")->GetComponent<ui::Text>());
  Bound(window, "CloseBtn", "닫기", {200, -330}, &popup, &MasteryResetPopup::OnClickClose);
  return &popup.GetObject();
}
REGISTER_TEMPLATE("UI/MasteryResetPopup", BuildMasteryResetPopup);

engine::Object* BuildDozozLevelUpPopup(engine::Object* parent) {
  engine::Object* window = nullptr;
  auto& popup = PopupRoot<DozozLevelUpPopup>(parent, "DozozLevelUpPopup", window);
  Label(window, "Title", {0, 300}, {600, 60}).SetText("레벨 업!");
  popup.Level = H(Label(window, "Level", {0, 150}, {300, 100}));
  popup.MasteryPointText = H(Label(window, "MasteryPointText", {0, 0}, {800, 60}));
  // Close forwards to the overridden OnClick_Close, so confirming also passes the questionnaire
  // check.
  Bound(window, "CloseBtn", "확인", {0, -330}, &popup, &DozozLevelUpPopup::Close);
  return &popup.GetObject();
}
REGISTER_TEMPLATE("UI/DozozLevelUpPopup", BuildDozozLevelUpPopup);

}  // namespace

}  // namespace tavoril
