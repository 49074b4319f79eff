// "UI/LobbyCard", the card cell, and the deck page inside "UI/LobbyUI". The child names are the ones
// the page binds; the layout is this client's own: every control lies apart from the others, so a
// finger reaches each of them.
#include <string>

#include "battle/flow/cards/card.h"
#include "engine/scene/templates.h"
#include "engine/ui/builders.h"
#include "engine/ui/layout_group.h"
#include "lobby/deck/deck_page_build.h"
#include "lobby/deck/deck_setting_info.h"
#include "lobby/deck/lobby_card.h"
#include "lobby/deck/lobby_deck_info.h"
#include "lobby/lobby_panel_holder.h"
#include "ui/widget/template_parts.h"

namespace tavoril {

namespace {

namespace ui = engine::ui;
using namespace template_parts;

// Six columns take 6 * 150 + 5 * 12 = 960, which fits the grids' width of 975. A larger cell or
// spacing needs that width and the offsets in BuildCollection changed with it.
constexpr engine::Vec2 kCellSize{150, 200};
constexpr int kColumns = 6;
constexpr float kCellSpacing = 12;
constexpr int kDecks = 3;

// Builds the cell and fills the handles that LobbyCard draws through. DrawCard later shows, hides
// and fills these parts by handle, so a part left unbound here would not follow the card's data.
engine::Object* BuildLobbyCard(engine::Object* parent) {
  engine::Object* root = Place(ui::MakePanel(parent, "LobbyCard"), {0, 0}, kCellSize);
  auto* cell = root->AddComponent<LobbyCard>();
  auto& body = ui::MakeButton(root, "CardBtn");
  ui::RectOf(body.GetObject()).Stretch();
  cell->button = H(body);
  // BG stays unset when the button carries no image of its own.
  if (auto* image = body.GetObject().GetComponent<ui::Image>()) cell->BG = H(*image);
  engine::Object* face = BuildCardFace(root, "Card");
  Place(face, {0, 20}, {130, 150});
  cell->card = H(*face->GetComponent<Card>());
  ui::RectOf(*ui::MakePanel(face, "CardMask")).Stretch();  // the face's outline, where the tutorial points
  cell->CardLevelText = H(Label(root, "CardLevelText", {0, 80}, {140, 30}));
  cell->CharacterName = H(Label(root, "CharacterName", {0, -50}, {140, 30}));
  engine::Object* bar = Place(ui::MakePanel(root, "InfoBar"), {0, -85}, {140, 30});
  cell->InfoBar = bar->GetHandle();
  auto& gaugeButton = ui::MakeButton(bar, "GaugeBtn");
  ui::RectOf(gaugeButton.GetObject()).Stretch();
  cell->GaugeButton = H(gaugeButton);
  // The gauge is a Filled image because DrawCard sets its fill to the share of copies collected.
  // CardCountGaugeComplete lies on the same rectangle and takes its place once that share reaches
  // 1.
  auto& gauge = Shape(bar, "CardCountGauge", {0, 0}, {140, 30});
  gauge.type = ui::ImageType::Filled;
  cell->CardCountGauge = H(gauge);
  cell->CardCountGaugeComplete = H(Shape(bar, "CardCountGaugeComplete", {0, 0}, {140, 30}));
  cell->CardCountText = H(Label(bar, "CardCountText", {0, 0}, {140, 30}));
  cell->Cover = H(Shape(root, "Cover", {0, 0}, kCellSize));
  cell->UseDeckCard = Shape(root, "UseDeckCard", {50, 80}, {40, 40}).GetObject().GetHandle();
  cell->UpgradeIcon = Shape(root, "UpgradeIcon", {-50, -85}, {30, 30}).GetObject().GetHandle();
  cell->NewMark = Shape(root, "NewMark", {-55, 80}, {30, 30}).GetObject().GetHandle();
  cell->SelectObjPos = ui::MakePanel(root, "SelectObjPos")->GetHandle();
  return root;
}
REGISTER_TEMPLATE("UI/LobbyCard", BuildLobbyCard);

// Makes a button that calls a method of the page. The listener holds a handle instead of the raw
// pointer, so a click that arrives after the page is gone finds null and does nothing.
ui::Button& PageButton(engine::Object* parent, std::string_view name, std::string label, engine::Vec2 at,
                       engine::Vec2 size, LobbyDeckInfo* page, void (LobbyDeckInfo::*op)()) {
  auto& button = ui::MakeButton(parent, name, std::move(label));
  Place(&button.GetObject(), at, size);
  button.onClick.AddListener([h = page->GetHandle<LobbyDeckInfo>(), op] {
    if (auto* p = h.get()) (p->*op)();
  });
  return button;
}

void BuildTabs(engine::Object* root, LobbyDeckInfo& page) {
  engine::Object* tabs = ui::MakePanel(root, "Tabs");
  struct Tab {
    const char* name;
    const char* label;
    void (LobbyDeckInfo::*op)();
  };
  // The order must match the PageObjs indices set in BuildDeckPage: 0 the cards, 1 the emoticons,
  // 2 the DozozPage panel. The loop runs to kTabCount, so the table needs at least that many rows.
  const Tab all[] = {{"CardTab", "카드", &LobbyDeckInfo::ClickDeck},
                     {"EmoticonTab", "이모티콘", &LobbyDeckInfo::ClickEmoticon},
                     {"DozozTab", "아바타", &LobbyDeckInfo::ClickDozoz}};
  for (int i = 0; i < LobbyDeckInfo::kTabCount; ++i) {
    // Tabs sit 300 apart around the centre, at x = -300, 0 and 300; at 250 wide they leave a gap
    // of 50.
    const engine::Vec2 at{-300.0f + 300.0f * static_cast<float>(i), 700};
    auto& button = ui::MakeButton(tabs, all[i].name, all[i].label);
    Place(&button.GetObject(), at, {250, 80});
    if (all[i].op)
      button.onClick.AddListener([h = page.GetHandle<LobbyDeckInfo>(), op = all[i].op] {
        if (auto* p = h.get()) (p->*op)();
      });
    const auto k = static_cast<size_t>(i);
    // Off, On and background share the tab's index, so one number picks all the parts of a tab.
    page.PageOffObjs[k] = Shape(&button.GetObject(), "Off", {0, 0}, {250, 80}).GetObject().GetHandle();
    page.PageOnObjs[k] = Shape(&button.GetObject(), "On", {0, 0}, {250, 80}).GetObject().GetHandle();
    page.PageBGObjs[k] = Shape(root, std::string("TabBG") + std::to_string(i), {0, 0}, {1080, 1500})
                             .GetObject()
                             .GetHandle();
  }
}

// Builds the deck toggles and the eight anchors that mark where the shown deck's cards go. The
// anchors are bare panels; no cell is created here.
void BuildDeckRow(engine::Object* root, LobbyDeckInfo& page) {
  engine::Object* toggles = ui::MakePanel(root, "DeckToggles");
  auto* group = toggles->AddComponent<ui::ToggleGroup>();
  for (int i = 0; i < kDecks; ++i) {
    engine::Object* o =
        Place(ui::MakePanel(toggles, "Deck" + std::to_string(i)), {-300.0f + 300.0f * static_cast<float>(i), 600},
              {200, 70});
    Label(o, "Label", {0, 0}, {200, 70}).SetText(std::to_string(i + 1));
    o->AddComponent<ui::Image>();
    auto* toggle = o->AddComponent<ui::Toggle>();
    toggle->graphic = H(static_cast<ui::Graphic&>(Shape(o, "Checkmark", {0, 0}, {200, 70})));
    toggle->graphic->GetObject().SetActive(false);
    toggle->SetGroup(group);
    // The new on/off value is dropped and only the index passed on, so ClickToggle cannot tell
    // from its argument whether the toggle went on or off.
    toggle->onValueChanged.AddListener([h = page.GetHandle<LobbyDeckInfo>(), i](bool) {
      if (auto* p = h.get()) p->ClickToggle(i);
    });
    // Only the last deck, index 2, gets the Lock shape. It is a picture alone: the toggle under it
    // is wired like the others.
    if (i + 1 == kDecks) Shape(o, "Lock", {0, 0}, {60, 60});
    // Pushed in loop order, so a toggle's place in the list equals the index it hands to
    // ClickToggle.
    page.DeckListToggle.push_back(H(*toggle));
  }
  engine::Object* deck = ui::MakePanel(root, "Deck");
  for (int i = 0; i < 8; ++i) {
    // Two rows of four: slot 0 is at (-330, 400), slot 3 at (330, 400) and slot 5 at (-110, 170).
    // The steps of 220 across and 230 down leave room around a cell of 150 by 200.
    const float x = -330.0f + 220.0f * static_cast<float>(i % 4);
    const float y = i < 4 ? 400.0f : 170.0f;
    engine::Object* anchor = Place(ui::MakePanel(deck, "Slot" + std::to_string(i)), {x, y}, kCellSize);
    page.DeckCardTransforms.push_back(anchor->GetHandle());
  }
}

void BuildControls(engine::Object* root, LobbyDeckInfo& page) {
  // The caption starts empty because it depends on the current order; the page writes it through
  // CardSortText.
  auto& sort = PageButton(root, "SortBtn", "", {-380, 30}, {220, 60}, &page, &LobbyDeckInfo::OnClickSort);
  // Find and GetComponent are dereferenced unchecked, so the button must have its Text child even
  // though the label is empty.
  page.CardSortText = H(*sort.GetObject().Find("Text")->GetComponent<ui::Text>());
  // Both arrows share one spot, since an order has a single direction and DeckSortLook::descending
  // tells which of the two shows.
  page.AsendingArrow = H(Shape(&sort.GetObject(), "AsendingArrow", {90, 0}, {30, 30}));
  page.DesendingArrow = H(Shape(&sort.GetObject(), "DesendingArrow", {90, 0}, {30, 30}));
  page.CardCount = H(Label(root, "CardCount", {0, 30}, {300, 60}));
  auto& mastery =
      PageButton(root, "MasteryBtn", "마스터리", {380, 30}, {220, 60}, &page, &LobbyDeckInfo::OnClickMastery);
  page.MasteryBtn = H(mastery);
  engine::Object* badge = &Shape(&mastery.GetObject(), "MasteryIcon", {100, 20}, {40, 40}).GetObject();
  page.MasteryIcon = badge->GetHandle();
  page.MasteryPoint = H(Label(badge, "MasteryPoint", {0, 0}, {40, 40}));
}

// Builds the vertical scroll area: a viewport, and in it a content panel holding the grid of owned
// cards above the grid of the others.
void BuildCollection(engine::Object* root, LobbyDeckInfo& page) {
  engine::Object* o = Place(ui::MakePanel(root, "CardScroll"), {0, -400}, {1000, 760});
  o->AddComponent<ui::Image>();
  auto* swipe = o->AddComponent<Swipe>();
  swipe->horizontal = false;
  engine::Object* viewport = ui::MakeStretchedPanel(o, "Viewport");
  engine::Object* content = ui::MakePanel(viewport, "Content");
  auto& crt = ui::RectOf(*content);
  // Anchors and pivot at the top left make positions count from the content's upper edge, so lower
  // things have a negative y and a change of height grows downward.
  crt.anchorMin = crt.anchorMax = {0, 1};
  crt.pivot = {0, 1};
  crt.SetAnchoredPosition({12, 0});
  // The height is the sum of both grids: 2 rows of 212 give 424, 3 rows give 636, together 1060.
  // With a scroll area 760 high, 300 of it is out of view at first.
  crt.SetSize({975, 1060});
  swipe->viewport = H(ui::RectOf(*viewport));
  swipe->content = H(crt);
  page.swipe = H(*swipe);
  page.HaveCardList = CellGrid(content, "HaveCardList", kCellSize, 0, 975, 2);
  // The offset -424 is the height of the two rows above, so the second grid starts right where the
  // first ends. Changing the row count of HaveCardList means moving this too.
  page.NoneCardList = CellGrid(content, "NoneCardList", kCellSize, -424, 975, 3);
}

// Builds the one frame with the actions for a selected cell. It starts hidden, as nothing is
// selected yet.
void BuildSelection(engine::Object* root, LobbyDeckInfo& page) {
  engine::Object* frame = Place(ui::MakePanel(root, "SelectObj"), {0, 0}, kCellSize);
  Shape(frame, "Frame", {0, 0}, kCellSize);
  page.SelectObj = frame->GetHandle();
  auto& info = ui::MakeButton(frame, "InfoBtn", "정보");
  Place(&info.GetObject(), {0, 40}, {120, 50});
  info.onClick.AddListener([h = page.GetHandle<LobbyDeckInfo>()] {
    if (auto* p = h.get()) p->OnClickCardInfo();
  });
  page.InfoBtn = H(info);
  page.InfoBtnText = H(*info.GetObject().Find("Text")->GetComponent<ui::Text>());
  auto& use = ui::MakeButton(frame, "UseCardBtn", "사용");
  Place(&use.GetObject(), {0, -40}, {120, 50});
  use.onClick.AddListener([h = page.GetHandle<LobbyDeckInfo>()] {
    if (auto* p = h.get()) p->OnClickUseCard();
  });
  page.UseCardBtn = H(use);
  // Occupies the same place as UseCardBtn, so the page has to show just the one that suits the
  // selected cell; with both active they would cover each other.
  auto& emoticon = ui::MakeButton(frame, "UseEmoticonBtn", "사용");
  Place(&emoticon.GetObject(), {0, -40}, {120, 50});
  emoticon.onClick.AddListener([h = page.GetHandle<LobbyDeckInfo>()] {
    if (auto* p = h.get()) p->OnClickUseEmoticon();
  });
  page.UseEmoticonBtn = H(emoticon);
  frame->SetActive(false);
}

void BuildSwap(engine::Object* root, LobbyDeckInfo& page) {
  // The dim over the collection lets taps through to the cells under it.
  engine::Object* swap = &Shape(root, "SwapArea", {0, -400}, {1000, 760}).GetObject();
  page.SwapArea = swap->GetHandle();
  page.SwapCardPos = Place(ui::MakePanel(root, "SwapCardPos"), {0, 30}, kCellSize)->GetHandle();
}

}  // namespace

// Anchored at its parent's top left, so `top` is zero or negative. The height counts a spacing for
// every row, the last included: two rows of 200 with 12 between give 424, and a grid placed below
// keeps its distance.
engine::Handle<engine::Object> CellGrid(engine::Object* parent, std::string_view name, engine::Vec2 cellSize,
                                        float top, float width, int rows) {
  engine::Object* g = ui::MakePanel(parent, name);
  auto& rect = ui::RectOf(*g);
  rect.anchorMin = rect.anchorMax = {0, 1};
  rect.pivot = {0, 1};
  rect.SetAnchoredPosition({0, top});
  rect.SetSize({width, static_cast<float>(rows) * (cellSize.y + kCellSpacing)});
  auto* layout = g->AddComponent<ui::GridLayoutGroup>();
  layout->cellSize = cellSize;
  layout->spacing = {kCellSpacing, kCellSpacing};
  layout->constraint = ui::GridLayoutGroup::Constraint::FixedColumnCount;
  // Fixes the column count, so added cells extend the grid downward and never widen it.
  layout->constraintCount = kColumns;
  return g->GetHandle();
}

// The order matters: the page component comes first because the builders store handles in it, and
// the three page panels come before the calls that fill them. The hub is not used here.
void BuildDeckPage(engine::Object* pageObject, LobbyPanelHolder&) {
  engine::Object* root = ui::MakeStretchedPanel(pageObject, "DeckInfo");
  root->AddComponent<ui::Image>();  // the bare page takes the release that ends a placement
  root->AddComponent<DeckSettingInfo>();
  auto* page = root->AddComponent<LobbyDeckInfo>();
  engine::Object* cards = ui::MakeStretchedPanel(root, "CardPage");
  page->PageObjs[0] = cards->GetHandle();
  page->PageObjs[1] = ui::MakeStretchedPanel(root, "EmoticonPage")->GetHandle();
  page->PageObjs[2] = ui::MakeStretchedPanel(root, "DozozPage")->GetHandle();
  BuildTabs(root, *page);
  BuildDeckRow(cards, *page);
  BuildControls(cards, *page);
  BuildCollection(cards, *page);
  BuildSwap(cards, *page);
  // Reads back the panel stored above, so PageObjs[1] must be set before this call.
  BuildEmoticonPage(page->PageObjs[1].get(), *page);
  // The selection frame serves both tabs, above either.
  BuildSelection(root, *page);
}

}  // namespace tavoril
