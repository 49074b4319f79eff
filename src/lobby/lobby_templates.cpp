// "UI/LobbyUI", the lobby canvas with its hub, and the four reward fly effects. The child names are
// the ones the hub and the screen manager look up; the layout is this client's own.
#include <string>

#include "engine/anim/particle_system.h"
#include "engine/scene/templates.h"
#include "engine/ui/builders.h"
#include "lobby/box/card_pack_templates.h"
#include "lobby/box/lobby_card_pack_slot.h"
#include "lobby/deck/deck_page_build.h"
#include "lobby/lobby_menu.h"
#include "lobby/lobby_panel_holder.h"
#include "ui/widget/particle_movement.h"
#include "ui/widget/red_dot.h"
#include "ui/widget/widget_templates.h"

namespace tavoril {
namespace {

namespace ui = engine::ui;

// The transform is dereferenced without a check, so pass only objects that carry a RectTransform,
// such as those the ui builders make. A plain Object::Create result, like the fly effects below,
// must not go through here.
ui::RectTransform& Rect(engine::Object* o) { return *o->GetComponent<ui::RectTransform>(); }

// Returns the object it was given, so a panel can be created, positioned and kept in one
// expression, as BuildLobbyUI does for its four bars.
engine::Object* Place(engine::Object* o, engine::Vec2 at, engine::Vec2 size) {
  Rect(o).SetAnchoredPosition(at);
  Rect(o).SetSize(size);
  return o;
}

// Turns a builder's reference into the handle the hub stores. The hub's fields are handles rather
// than references, so each use can test whether the widget still exists.
template <typename T>
engine::Handle<T> H(T& component) {
  return engine::HandleOf(&component);
}

// A button bound to an operation of the hub.
ui::Button& HubButton(engine::Object* parent, std::string_view name, std::string label, engine::Vec2 at,
                      LobbyPanelHolder* hub, void (LobbyPanelHolder::*op)()) {
  auto& button = ui::MakeButton(parent, name, std::move(label));
  Place(&button.GetObject(), at, {240, 100});
  // The listener keeps a handle to the hub instead of the raw pointer, and tests it on each click.
  // A click that arrives once the hub is gone therefore does nothing. The operation is a member
  // pointer copied into the listener.
  button.onClick.AddListener([h = hub->GetHandle<LobbyPanelHolder>(), op] {
    if (auto* p = h.get()) (p->*op)();
  });
  return button;
}

ui::Text& TopText(engine::Object* parent, std::string_view name, engine::Vec2 at) {
  auto& text = ui::MakeText(parent, name);
  Place(&text.GetObject(), at, {240, 60});
  return text;
}

// A horizontal or other bar whose length is its fill amount, which is why the type is set to
// Filled. It starts at 0, so nothing shows as earned until the top bar code sets a share, and it
// takes no raycasts because it is only a display.
ui::Image& Gauge(engine::Object* parent, std::string_view name, engine::Vec2 at) {
  auto& image = ui::MakeImage(parent, name);
  image.type = ui::ImageType::Filled;
  image.SetFillAmount(0);
  image.raycastTarget = false;
  Place(&image.GetObject(), at, {240, 20});
  return image;
}

// An object with a position but no picture or size of its own. It serves as a landing point for
// reward flights or as a node the hub can show and hide.
engine::Handle<engine::Object> Marker(engine::Object* parent, std::string_view name, engine::Vec2 at) {
  engine::Object* o = ui::MakePanel(parent, name);
  Rect(o).SetAnchoredPosition(at);
  return o->GetHandle();
}

// Builds the widgets and stores each in the hub field that the top bar code later writes through.
// The texts stay without content here; UpdateUserInfo fills them from the player's state. A widget
// whose handle is not stored here would be out of reach of those updates.
void BuildTopBar(engine::Object* panel, LobbyPanelHolder& hub) {
  Rect(panel).SetSize({1080, 300});
  hub.NickNameText = H(TopText(panel, "NickNameText", {-380, 90}));
  auto& iconBG = ui::MakeImage(panel, "PreferCard/characterIconBG");
  Place(&iconBG.GetObject(), {-460, 0}, {120, 120});
  hub.characterIconBG = H(iconBG);
  // The portrait is a child of its background, so it moves with it. With its raycast target off,
  // the portrait does not take touches aimed at the background.
  auto& icon = ui::MakeImage(&iconBG.GetObject(), "characterIcon");
  icon.raycastTarget = false;
  hub.characterIcon = H(icon);
  hub.levelText = H(TopText(panel, "Level/levelText", {-300, 20}));
  hub.levelFrame = H(ui::MakeImage(panel, "Level/levelFrame"));
  hub.levelFrame->raycastTarget = false;
  hub.levelGauge = H(Gauge(panel, "Level/levelGauge", {-300, -20}));
  hub.expText = H(TopText(panel, "Level/expText", {-300, -50}));
  hub.DozozLevel_ParticleEnd = Marker(panel, "Level/DozozLevel_ParticleEnd", {-300, 0});
  hub.goldText = H(TopText(panel, "Gold/goldText", {0, 90}));
  // The landing points sit beside the counters they belong to: the gold text is at x 0 and its
  // point at -100, the cash text at 300 and its point at 200. Move a counter and its point
  // together, or rewards will land away from the number that counts up.
  hub.Gold_ParticleEnd = Marker(panel, "Gold/Gold_ParticleEnd", {-100, 90});
  hub.cashText = H(TopText(panel, "Cash/cashText", {300, 90}));
  hub.Cash_ParticleEnd = Marker(panel, "Cash/Cash_ParticleEnd", {200, 90});
  hub.trophyText = H(TopText(panel, "Trophy/trophyText", {0, 20}));
  hub.Trophy_ParticleEnd = Marker(panel, "Trophy/Trophy_ParticleEnd", {-100, 20});
  hub.classText = H(TopText(panel, "Class/classText", {300, 20}));
  hub.classIcon = H(ui::MakeImage(panel, "Class/classIcon"));
  hub.classIcon->raycastTarget = false;
  hub.classGuage = H(Gauge(panel, "Class/classGuage", {300, -20}));
  hub.royalPassText = H(TopText(panel, "SeasonPass/royalPassText", {0, -60}));
  hub.royalPassGauge = H(Gauge(panel, "SeasonPass/royalPassGauge", {0, -90}));
  hub.seasonPassIcon = H(ui::MakeImage(panel, "SeasonPass/seasonPassIcon"));
  hub.seasonPassIcon->raycastTarget = false;
  hub.Stamp_ParticleEnd = Marker(panel, "SeasonPass/Stamp_ParticleEnd", {-100, -60});
  // The four markers from here on are switches rather than landing points. SeasonPassUpdate shows
  // the first two from the screen manager's gold and reward flags, and exactly one of the last
  // two, depending on whether the player holds a season pass ticket.
  hub.seasonPassGoldRecevieObj = Marker(panel, "SeasonPass/seasonPassGoldRecevieObj", {100, -60});
  hub.seasonPassRewardRecevieObj = Marker(panel, "SeasonPass/seasonPassRewardRecevieObj", {120, -60});
  hub.DozozPassCheck = Marker(panel, "SeasonPass/DozozPassCheck", {140, -60});
  hub.DozozPassNotice = Marker(panel, "SeasonPass/DozozPassNotice", {160, -60});
  hub.questIcon = H(ui::MakeImage(panel, "Quest/questIcon"));
  hub.questIcon->raycastTarget = false;
  hub.questGauge = H(Gauge(panel, "Quest/questGauge", {300, -90}));
}

// The buttons are 260 apart and 240 wide, which leaves a gap of 20: x runs -420, -160, 100, 360. A
// fifth at the same pitch would be centred at 620, outside the panel's half width of 540.
void BuildFeatureButtons(engine::Object* panel, LobbyPanelHolder& hub) {
  Rect(panel).SetSize({1080, 120});
  auto& quest = HubButton(panel, "QuestBtn", "퀘스트", {-420, 0}, &hub, &LobbyPanelHolder::OnClickQuest);
  // The order of RedDotList does not matter, because RedDotUpdate picks dots by their type. A dot
  // has to be in this list to be refreshed at all; BuildSideMenu adds one more for the menu
  // button.
  hub.RedDotList.push_back(H(MakeRedDot(&quest.GetObject(), "RedDot", RedDotType::Quest, true)));
  auto& mail = HubButton(panel, "MailBtn", "우편", {-160, 0}, &hub, &LobbyPanelHolder::OnClickMail);
  hub.RedDotList.push_back(H(MakeRedDot(&mail.GetObject(), "RedDot", RedDotType::Mail, true)));
  HubButton(panel, "ProfileBtn", "프로필", {100, 0}, &hub, &LobbyPanelHolder::OnClickProfile);
  HubButton(panel, "ClassProgressBtn", "클래스", {360, 0}, &hub, &LobbyPanelHolder::OnClickClassProgress);
}

void BuildMainPage(engine::Object* page, LobbyPanelHolder& hub) {
  auto& pvp = HubButton(page, "PVPBtn", "대전", {0, -300}, &hub, &LobbyPanelHolder::OnClickPVPBattle);
  hub.PVPBtn = pvp.GetObject().GetHandle();
  auto& mode = HubButton(page, "MazeBtn", "모드", {0, -440}, &hub, &LobbyPanelHolder::OnClickMode);
  hub.MazeBtn = mode.GetObject().GetHandle();
  HubButton(page, "SeasonPassBtn", "시즌패스", {-380, 400}, &hub, &LobbyPanelHolder::OnClickSeasonPass);
  hub.CharacterPos = Marker(page, "CharacterPos", {0, 100});
}

void BuildBoxSlots(engine::Object* panel, LobbyPanelHolder& hub) {
  Rect(panel).SetSize({1080, 220});
  for (int i = 0; i < 4; ++i) {
    auto& slot = MakeCardPackSlot(panel, "CardPackSlot" + std::to_string(i));
    // Spreads four slots evenly around the panel's centre: x is -405, -135, 135 and 405. Each is
    // 240 wide, so neighbours are 30 apart. The slot's place in LobbyCardPackSlotList equals the
    // number in its name.
    Place(&slot.GetObject(), {-405.0f + 270.0f * static_cast<float>(i), 0}, {240, 200});
    hub.LobbyCardPackSlotList.push_back(H(slot));
  }
}

void BuildMenuTabs(engine::Object* panel, LobbyPanelHolder& hub) {
  Rect(panel).SetSize({1080, 160});
  // The labels are indexed by page number, so this array needs an entry for every index below
  // kPageCount, in the order of the pages. Entry 1 goes with the deck page and entry 2 with the
  // main page that BuildLobbyUI fills.
  static const char* const kTabs[] = {"상점", "덱", "로비", "이모티콘", "랭킹"};
  for (int i = 0; i < LobbyPanelHolder::kPageCount; ++i) {
    auto& tab = ui::MakeButton(panel, "Tab" + std::to_string(i), kTabs[i]);
    // Five tabs share the 1080 width at a pitch of 216: x runs -432, -216, 0, 216, 432. A
    // different page count needs a new start and pitch.
    Place(&tab.GetObject(), {-432.0f + 216.0f * static_cast<float>(i), 0}, {200, 140});
    // The index is captured by value, so each tab passes its own page number to OnClick. By
    // reference, all tabs would share a loop variable that has ended.
    tab.onClick.AddListener([h = hub.GetHandle<LobbyPanelHolder>(), i] {
      if (auto* p = h.get()) p->OnClick(i);
    });
    // The tab and its check mark are pushed in the same pass, so entry i of rectList and entry i
    // of checkMark belong to the same page.
    hub.rectList.push_back(H(tab));
    auto* check = ui::MakePanel(&tab.GetObject(), "Check");
    check->SetActive(false);
    hub.checkMark.push_back(check->GetHandle());
  }
  auto& slider = ui::MakeSlider(panel, "TabSlider");
  // The slider takes no input of its own; pages are chosen with the tabs or by scrolling.
  slider.interactable = false;
  hub.tabSlider = H(slider);
}

void BuildModePanel(engine::Object* holder, LobbyPanelHolder& hub) {
  engine::Object* mode = ui::MakeStretchedPanel(holder, "ModeUI");
  ui::MakeImage(mode, "Dim").Rect().Stretch();
  hub.ModeUI = mode->GetHandle();
  auto& maze =
      HubButton(mode, "MazeModeButton", "미로", {-260, 200}, &hub, &LobbyPanelHolder::OnClickMazeBattle);
  hub.MazeModeButton = H(maze);
  hub.Maze_InfoText = H(TopText(mode, "Maze_InfoText", {-260, 100}));
  // The block is a child of its mode button, so it is hidden and moved along with it. The
  // cooperation block below is attached the same way.
  hub.Maze_Block = Marker(&maze.GetObject(), "Maze_Block", {0, 0});
  auto& coop =
      HubButton(mode, "CoopModeButton", "협동", {260, 200}, &hub, &LobbyPanelHolder::OnClickCooperation);
  hub.CoopModeButton = H(coop);
  hub.COOP_InfoText = H(TopText(mode, "COOP_InfoText", {260, 100}));
  hub.COOP_Block = Marker(&coop.GetObject(), "COOP_Block", {0, 0});
  HubButton(mode, "FriendlyBtn", "친선전", {0, -100}, &hub, &LobbyPanelHolder::OnClickFriendly);
  HubButton(mode, "CloseBtn", "닫기", {0, -400}, &hub, &LobbyPanelHolder::OnClickCloseMode);
  // Hidden only after its children are built, so the panel starts closed while the hub already
  // holds handles to everything inside it.
  mode->SetActive(false);
}

void BuildSideMenu(engine::Object* holder, LobbyPanelHolder& hub) {
  engine::Object* side = ui::MakePanel(holder, "SideMenu");
  Rect(side).SetAnchoredPosition({440, 700});
  auto* menu = side->AddComponent<LobbyMenu>();
  // Does for the side menu what HubButton does for the hub: the click goes through a handle to the
  // LobbyMenu component. The operation is copied into the listener, so it outlives the temporary
  // Entry list below.
  auto bind = [menu](ui::Button& button, void (LobbyMenu::*op)()) {
    button.onClick.AddListener([h = menu->GetHandle<LobbyMenu>(), op] {
      if (auto* m = h.get()) (m->*op)();
    });
  };
  auto& open = ui::MakeButton(side, "MenuBtn", "메뉴");
  bind(open, &LobbyMenu::OnClickMenu);
  hub.RedDotList.push_back(H(MakeRedDot(&open.GetObject(), "RedDot", RedDotType::Hamburger, true)));
  menu->MenuBtn = open.GetObject().GetHandle();
  engine::Object* popup = ui::MakePanel(side, "MenuPopup");
  menu->MenuPopup = popup->GetHandle();
  struct Entry {
    const char* name;
    const char* label;
    void (LobbyMenu::*op)();
  };
  float y = -100;
  for (const Entry& e : {Entry{"MailBoxBtn", "우편함", &LobbyMenu::OnClickMailBox},
                         Entry{"SettingBtn", "설정", &LobbyMenu::OnClickSetting},
                         Entry{"BattleRecordBtn", "전적", &LobbyMenu::OnClickBattleRecord},
                         Entry{"RankingBtn", "랭킹", &LobbyMenu::OnClickRanking}}) {
    auto& button = ui::MakeButton(popup, e.name, e.label);
    // Entries are stacked downwards at a pitch of 100, giving y -100, -200, -300 and -400. The
    // order of the list is the order on screen and in MenuBtnList.
    Rect(&button.GetObject()).SetAnchoredPosition({0, y});
    y -= 100;
    // Each entry gets two listeners: this one notes the press, and bind then adds the entry's own
    // operation. The note is registered first, so keep that order when adding an entry.
    button.onClick.AddListener([h = menu->GetHandle<LobbyMenu>()] {
      if (auto* m = h.get()) m->NoteMenuButtonPress();
    });
    bind(button, e.op);
    menu->MenuBtnList.push_back(H(button));
  }
}

#ifdef TAVORIL_DEVELOPMENT
void BuildDeveloperButtons(engine::Object* page, LobbyPanelHolder& hub) {
  engine::Object* dev = ui::MakePanel(page, "DevButtons");
  Rect(dev).SetAnchoredPosition({0, -700});
  // Makes buttons for mazes 201 to 206, since both the label and the click use 200 + i. The x
  // position uses i - 1, so the row starts at -450 and ends at 450.
  for (int i = 1; i <= 6; ++i) {
    auto& button = ui::MakeButton(dev, "MazeTest" + std::to_string(i), "Maze " + std::to_string(200 + i));
    Place(&button.GetObject(), {-450.0f + 180.0f * static_cast<float>(i - 1), 0}, {160, 80});
    button.onClick.AddListener([h = hub.GetHandle<LobbyPanelHolder>(), i] {
      if (auto* p = h.get()) p->OnClickMazeTestEnter(200 + i);
    });
  }
  HubButton(dev, "TestTutorial", "Tutorial", {-200, -100}, &hub, &LobbyPanelHolder::OnClickTestTutorial);
  HubButton(dev, "FrameLog", "FPS", {200, -100}, &hub, &LobbyPanelHolder::OnClickShowFrameLog);
}
#endif

engine::Object* BuildLobbyUI(engine::Object* parent) {
  auto& canvas = ui::MakeCanvas(parent, "LobbyUI");
  engine::Object* holder = ui::MakeStretchedPanel(&canvas.GetObject(), "PanelHolder");
  // The hub component must exist before any of the builders run, because they all write their
  // handles into it.
  auto* hub = holder->AddComponent<LobbyPanelHolder>();

  auto& pages = ui::MakeScrollView(holder, "Pages");
  Rect(&pages.GetObject()).Stretch();
  pages.vertical = false;
  hub->scrollRect = H(pages);
  auto* content = pages.content.get();
  content->SetSize({1080.0f * LobbyPanelHolder::kPageCount, 2400});
  for (int i = 0; i < LobbyPanelHolder::kPageCount; ++i) {
    engine::Object* page = ui::MakePanel(&content->GetObject(), "Page" + std::to_string(i));
    auto& rect = Rect(page);
    // Anchor and pivot are all the top left corner, so a page's x is simply its index times the
    // page width. Page 2 starts at 2160 in a content strip of 1080 times kPageCount, and swiping
    // is horizontal only.
    rect.anchorMin = rect.anchorMax = {0, 1};
    rect.pivot = {0, 1};
    rect.SetAnchoredPosition({1080.0f * static_cast<float>(i), 0});
    rect.SetSize({1080, 2400});
    hub->panels.push_back(rect.GetHandle<ui::RectTransform>());
  }
  // Found by the name given in the loop above, and used without a null check. The pages must
  // therefore be built first, and kPageCount must be at least 3.
  engine::Object* main = content->GetObject().Find("Page2");
  BuildMainPage(main, *hub);
  BuildDeckPage(content->GetObject().Find("Page1"), *hub);
#ifdef TAVORIL_DEVELOPMENT
  BuildDeveloperButtons(main, *hub);
#endif

  // Each bar is built inside a MatchingEffectPanel, whose transform the hub keeps. Moving one of
  // the four panels carries its whole bar along, without touching the layout within the bar.
  engine::Object* top1 = Place(ui::MakePanel(holder, "MatchingEffectPanel_Top1"), {0, 1050}, {1080, 300});
  BuildTopBar(ui::MakePanel(top1, "TopBar"), *hub);
  engine::Object* top2 = Place(ui::MakePanel(holder, "MatchingEffectPanel_Top2"), {0, 830}, {1080, 120});
  BuildFeatureButtons(ui::MakePanel(top2, "FeatureButtons"), *hub);
  engine::Object* bottom1 =
      Place(ui::MakePanel(holder, "MatchingEffectPanel_Bottom1"), {0, -1120}, {1080, 160});
  BuildMenuTabs(ui::MakePanel(bottom1, "Menu"), *hub);
  engine::Object* bottom2 =
      Place(ui::MakePanel(holder, "MatchingEffectPanel_Bottom2"), {0, -900}, {1080, 220});
  BuildBoxSlots(ui::MakePanel(bottom2, "CardPackSlots"), *hub);
  hub->MatchingEffectPanel_Top1 = Rect(top1).GetHandle<ui::RectTransform>();
  hub->MatchingEffectPanel_Top2 = Rect(top2).GetHandle<ui::RectTransform>();
  hub->MatchingEffectPanel_Bottom1 = Rect(bottom1).GetHandle<ui::RectTransform>();
  hub->MatchingEffectPanel_Bottom2 = Rect(bottom2).GetHandle<ui::RectTransform>();

  BuildSideMenu(holder, *hub);
  BuildModePanel(holder, *hub);
  hub->LobbyEtcEffectObject = ui::MakeStretchedPanel(holder, "LobbyEtcEffectObject")->GetHandle();
  // The touch block is added after the pages, bars, side menu and mode panel, and starts inactive
  // so that the lobby accepts input until the hub shows it.
  auto& block = ui::MakeImage(holder, "TouchBlock");
  block.GetObject().SetActive(false);
  hub->TouchBlock = H(block);
  return &canvas.GetObject();
}
REGISTER_TEMPLATE("UI/LobbyUI", BuildLobbyUI);

// A fly effect: the emitting child with one burst, and the attractor that carries it.
// Canvas units a second at which the rewards' particles fly to the top bar.
constexpr float kFlySpeed = 2000;

// The root carries the movement and the child the particles. The two names are parameters because
// the effects share this structure and differ in what they are called.
engine::Object* BuildFlyEffect(engine::Object* parent, std::string_view name, std::string_view emitter) {
  engine::Object* root = engine::Object::Create(std::string(name), parent);
  engine::Object* child = engine::Object::Create(std::string(emitter), root);
  // One burst that the reward sizes, drawn to the top bar far faster than it could live out.
  auto* particles = child->AddComponent<engine::anim::ParticleSystem>();
  // Only the single burst at time 0 emits, as the steady rate is 0 and there is no loop. Start
  // speed 0 leaves all motion to ParticleMovement. At 2000 units a second a lifetime of 3 seconds
  // covers 6000 units, while the diagonal of a 1080 by 2400 page is about 2630, or 1.3 seconds.
  particles->main.duration = 1;
  particles->main.loop = false;
  particles->main.startLifetime = 3;
  particles->main.startSpeed = 0;
  particles->emission.rateOverTime = 0;
  particles->emission.bursts = {{0, 1}};
  root->AddComponent<Effects::ParticleMovement>()->_Speed = kFlySpeed;
  return root;
}
REGISTER_TEMPLATE("UI/UI_CoinAction_01",
                  [](engine::Object* p) { return BuildFlyEffect(p, "UI_CoinAction_01", "Burst"); });
REGISTER_TEMPLATE("UI/UI_CashAction_01",
                  [](engine::Object* p) { return BuildFlyEffect(p, "UI_CashAction_01", "Burst"); });
// The emitter of this effect is named Stamp001, where the others use Burst. Code that looks the
// child up by name has to allow for both.
REGISTER_TEMPLATE("UI/UI_StampAction_01",
                  [](engine::Object* p) { return BuildFlyEffect(p, "UI_StampAction_01", "Stamp001"); });
REGISTER_TEMPLATE("UI/UI_CrownAction_01",
                  [](engine::Object* p) { return BuildFlyEffect(p, "UI_CrownAction_01", "Burst"); });
REGISTER_TEMPLATE("UI/UI_DozozPointAction_01",
                  [](engine::Object* p) { return BuildFlyEffect(p, "UI_DozozPointAction_01", "Burst"); });
REGISTER_TEMPLATE("UI/UI_QuestPointAction_01",
                  [](engine::Object* p) { return BuildFlyEffect(p, "UI_QuestPointAction_01", "Burst"); });

}  // namespace
}  // namespace tavoril
