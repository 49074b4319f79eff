// The trophy road's templates: "UI/ClassProgressUI" with one 1200-high anchor a class stacked from
// the bottom of its scroll, the pages "UI/ClassProgressPage" (five milestones) and
// "UI/ClassProgressSeasonPage" (three), and "UI/ClassProgressCard". Child names are the ones the
// components bind; layout is this client's own.
#include <string>

#include "engine/scene/templates.h"
#include "engine/ui/builders.h"
#include "engine/ui/canvas.h"
#include "engine/ui/scroll_rect.h"
#include "lobby/class_progress/class_progress_card.h"
#include "lobby/class_progress/class_progress_page.h"
#include "lobby/class_progress/class_progress_ui.h"
#include "ui/widget/template_parts.h"

namespace tavoril {
namespace {

namespace ui = engine::ui;
using namespace template_parts;

// Above the lobby canvas, which stays under it.
constexpr int kSortingOrder = 10;
// The size of a class anchor and of the page root inside it. Anchors are stacked at multiples of
// its height, so class 3 starts 2400 above the bottom of the content.
constexpr engine::Vec2 kPageSize{1000, 1200};
// The height where the first bar begins. Both layouts end at the same height above it: 100 + 6 *
// 160 and 100 + 4 * 240 are both 1060, within the page's 1200.
constexpr float kRoadStart = 100;

// A node standing on the bottom of its parent, `at` above it.
template <typename T>
T& OnBottom(T& node, engine::Vec2 at) {
  auto& rect = ui::RectOf(node.GetObject());
  rect.anchorMin = rect.anchorMax = {0.5f, 0};
  rect.pivot = {0.5f, 0};
  rect.SetAnchoredPosition(at);
  return node;
}
// The same placement for panels, which are plain objects rather than components with a GetObject.
engine::Object* OnBottom(engine::Object* node, engine::Vec2 at) {
  auto& rect = ui::RectOf(*node);
  rect.anchorMin = rect.anchorMax = {0.5f, 0};
  rect.pivot = {0.5f, 0};
  rect.SetAnchoredPosition(at);
  return node;
}

// Marks start inactive and share one position and size over the card, so they rely on SetState
// showing one at a time.
engine::Handle<engine::Object> Mark(engine::Object* parent, std::string_view name, std::string text) {
  auto& image = Shape(parent, name, {0, 0}, {200, 240});
  Label(&image.GetObject(), "Text", {0, -90}, {200, 40}).SetText(std::move(text));
  image.GetObject().SetActive(false);
  return image.GetObject().GetHandle();
}

constexpr engine::Vec2 kButtonSize{240, 90};

engine::Object* BuildClassProgressCard(engine::Object* parent) {
  ui::Button& button = ui::MakeButton(parent, ClassProgressCard::kTemplate);
  engine::Object* root = &button.GetObject();
  ui::RectOf(*root).SetSize({200, 240});
  auto& card = *root->AddComponent<ClassProgressCard>();
  // The listener holds a handle, so a click that arrives after the card is gone does nothing.
  button.onClick.AddListener([h = card.GetHandle<ClassProgressCard>()] {
    if (auto* c = h.get()) c->OnClick();
  });
  card.CardBG = H(Shape(root, "CardBG", {0, 10}, {180, 200}));
  card.CardImage = H(Shape(root, "CardImage", {0, 10}, {160, 180}));
  card.CardCount = H(Label(root, "CardCount", {0, -100}, {200, 40}));
  card.ReceiveObj = Mark(root, "ReceiveObj", "받기");
  card.ReceiveComplete = Mark(root, "ReceiveComplete", "받음");
  card.Lock = Mark(root, "Lock", "잠김");
  return root;
}
REGISTER_TEMPLATE("UI/ClassProgressCard", BuildClassProgressCard);

// A page of `milestones` reward cards over `milestones + 1` bars of `barHeight`.
engine::Object* BuildPage(engine::Object* parent, const char* name, int milestones, float barHeight) {
  engine::Object* root = OnBottom(ui::MakePanel(parent, name), {0, 0});
  ui::RectOf(*root).SetSize(kPageSize);
  auto& page = *root->AddComponent<ClassProgressPage>();
  // One bar leads up to each milestone and one more runs from the last milestone to the next
  // class. ProgessValue gets the same count in LoadPage.
  const int bars = milestones + 1;
  engine::Object* line = OnBottom(ui::MakePanel(root, "Line"), {0, kRoadStart});
  ui::RectOf(*line).SetSize({6, barHeight * static_cast<float>(bars)});
  page.Line = line->GetHandle();
  // The two sub bars fill the 100 units between the page's bottom edge and the first bar.
  page.SubProgressImage = H(OnBottom(Shape(root, "SubProgressImage", {}, {40, kRoadStart}), {0, 0}));
  page.SubProgressHighTrophyImage = H(OnBottom(Shape(root, "SubProgressHighTrophyImage", {}, {40, kRoadStart}), {0, 0}));
  page.ProgessStart = H(OnBottom(Label(root, "ProgessStart", {}, {200, 40}), {-200, kRoadStart}));
  for (int k = 0; k < bars; ++k) {
    // With five milestones and k = 2 the bar starts at 100 + 2 * 160 = 420 and its label sits at
    // 580. The card anchor starts at 460 and is 240 high, so its centre is level with the
    // milestone at 580.
    const float bottom = kRoadStart + barHeight * static_cast<float>(k);
    const std::string n = std::to_string(k);
    page.progressImage.push_back(H(OnBottom(Shape(root, "Progress" + n, {}, {40, barHeight}), {0, bottom})));
    page.progressHighTrophyImage.push_back(
        H(OnBottom(Shape(root, "ProgressHighTrophy" + n, {}, {40, barHeight}), {0, bottom})));
    // The top bar has no milestone of its own, so it gets no label or card. The bars are pushed
    // before this test, which keeps index k the same in all the lists.
    if (k >= milestones) continue;
    page.ProgessTextList.push_back(
        H(OnBottom(Label(root, "ProgessText" + n, {}, {200, 40}), {-200, bottom + barHeight})));
    engine::Object* anchor = OnBottom(ui::MakePanel(root, "Card" + n), {250, bottom + barHeight - 120});
    ui::RectOf(*anchor).SetSize({200, 240});
    page.Objlist.push_back(anchor->GetHandle());
  }
  page.ClassIcon = H(OnBottom(Shape(root, "ClassIcon", {}, {160, 160}), {-380, 1000}));
  page.ClassText = H(OnBottom(Label(root, "ClassText", {}, {100, 40}), {-380, 960}));
  page.ClassNameBack = H(OnBottom(Label(root, "ClassNameBack", {}, {300, 40}), {-150, 1120}));
  page.ClassName_1 = H(OnBottom(Label(root, "ClassName_1", {}, {300, 40}), {-150, 1080}));
  page.ClassName_2 = H(OnBottom(Label(root, "ClassName_2", {}, {300, 40}), {-150, 1040}));
  return root;
}

engine::Object* BuildClassProgressPage(engine::Object* parent) {
  // The count must agree with MilestonesOf for classes 1 to 12, because LoadPage looks up anchors
  // and bars by milestone index.
  return BuildPage(parent, ClassProgressPage::kTemplate, 5, 160);
}
REGISTER_TEMPLATE("UI/ClassProgressPage", BuildClassProgressPage);

engine::Object* BuildClassProgressSeasonPage(engine::Object* parent) {
  // The last class uses this layout too. It has only two reward cards, and its third label shows
  // the fixed 8000 step.
  return BuildPage(parent, ClassProgressPage::kSeasonTemplate, 3, 240);
}
REGISTER_TEMPLATE("UI/ClassProgressSeasonPage", BuildClassProgressSeasonPage);

engine::Object* BuildClassProgressUI(engine::Object* parent) {
  ui::Canvas& canvas = ui::MakeCanvas(parent, ClassProgressUI::kTemplate, kSortingOrder);
  engine::Object* root = &canvas.GetObject();
  root->AddComponent<ui::Image>();
  auto& screen = *root->AddComponent<ClassProgressUI>();

  ui::ScrollRect& scroll = ui::MakeScrollView(root, "Scroll");
  scroll.horizontal = false;
  Place(&scroll.GetObject(), {0, -60}, {1000, 1600});
  screen.scrollrect = H(scroll);
  engine::Object* content = &scroll.content->GetObject();
  // Equal heights let DragPage turn a scroll value into a page index by multiplying it by kPages.
  scroll.content->SetSize({kPageSize.x, kPageSize.y * ClassProgressUI::kPages});
  for (int i = 0; i < ClassProgressUI::kPages; ++i) {
    // Only empty anchors are made here; MakePage fills one when the player's class or the scroll
    // position calls for it.
    engine::Object* anchor =
        OnBottom(ui::MakePanel(content, "Class" + std::to_string(i + 1)), {0, kPageSize.y * static_cast<float>(i)});
    ui::RectOf(*anchor).SetSize(kPageSize);
    screen.ObjList[static_cast<size_t>(i)] = anchor->GetHandle();
  }
  scroll.onValueChanged.AddListener([h = screen.GetHandle<ClassProgressUI>()](engine::Vec2) {
    if (auto* s = h.get()) s->DragPage();
  });

  // Starts directly under the content; PlaceMarker moves it to the page of the player's class.
  auto& marker = Shape(content, "btn", {0, 0}, {160, 60});
  screen.btn = marker.GetObject().GetHandle();
  screen.UserTrophy = H(Label(&marker.GetObject(), "UserTrophy", {0, 0}, {160, 40}));

  // Both buttons share one handler, since it scrolls to the stored position of the player
  // whichever way that lies.
  screen.UpBtn = H(Bound(root, "UpBtn", "▲", {420, 700}, kButtonSize, screen, &ClassProgressUI::OnClickBtn));
  screen.DownBtn = H(Bound(root, "DownBtn", "▼", {420, -820}, kButtonSize, screen, &ClassProgressUI::OnClickBtn));
  // Hidden until DragPage finds the view far enough from the player's position.
  screen.UpBtn->GetObject().SetActive(false);
  screen.DownBtn->GetObject().SetActive(false);
  Bound(root, "LobbyBtn", "로비", {-380, 860}, kButtonSize, screen, &ClassProgressUI::OnClickLobby);
  return root;
}
REGISTER_TEMPLATE("UI/ClassProgressUI", BuildClassProgressUI);

}  // namespace
}  // namespace tavoril
