// "UI/BattleRecordUI", the battle history canvas, and "UI/RecordItem", one of its rows. Child
// names are the ones the screen and its rows bind.
#include <string>

#include "engine/scene/templates.h"
#include "engine/ui/builders.h"
#include "engine/ui/layout_group.h"
#include "lobby/battle_record_item.h"
#include "lobby/battle_record_ui.h"
#include "ui/widget/widget_templates.h"

namespace tavoril {
namespace {

namespace ui = engine::ui;

// Deck's start offset of -165 centres exactly four slots, so changing this count means changing
// that offset as well.
constexpr int kDeckSlots = 4;
// Above the lobby canvas, which stays under it.
constexpr int kSortingOrder = 10;

engine::Object* Panel(engine::Object* parent, std::string_view name, engine::Vec2 at, engine::Vec2 size) {
  engine::Object* panel = ui::MakePanel(parent, name);
  ui::RectOf(*panel).SetAnchoredPosition(at);
  ui::RectOf(*panel).SetSize(size);
  return panel;
}

// Stretches to the parent's rect, and with raycastTarget off it does not take presses meant for
// the buttons. The shown flag sets only the starting state; the returned handle lets the row
// switch it later.
engine::Handle<engine::Object> Backdrop(engine::Object* parent, std::string_view name, bool shown) {
  ui::Image& image = ui::MakeImage(parent, name);
  image.Rect().Stretch();
  image.raycastTarget = false;
  image.GetObject().SetActive(shown);
  return image.GetObject().GetHandle();
}

// The caller gives only the position; size and sprite are left unset here. Raycasts are off so
// that pictures do not take pointer presses.
engine::Handle<ui::Image> Picture(engine::Object* parent, std::string_view name, engine::Vec2 at) {
  ui::Image& image = ui::MakeImage(parent, name);
  image.raycastTarget = false;
  image.Rect().SetAnchoredPosition(at);
  return image.GetHandle<ui::Image>();
}

engine::Handle<ui::Text> Label(engine::Object* parent, std::string_view name, engine::Vec2 at) {
  ui::Text& text = ui::MakeText(parent, name);
  text.Rect().SetAnchoredPosition(at);
  return text.GetHandle<ui::Text>();
}

// Makes the slots in index order, so element i of the result is the icon named prefix plus i:
// "UserIcon0" comes first and "UserIcon3" last.
std::vector<engine::Handle<ItemIcon>> Deck(engine::Object* parent, std::string_view prefix) {
  std::vector<engine::Handle<ItemIcon>> slots;
  for (int i = 0; i < kDeckSlots; ++i) {
    ItemIcon& icon = MakeItemIcon(parent, std::string(prefix) + std::to_string(i));
    // Centres fall at -165, -55, 55 and 165; with icons 100 wide this leaves gaps of 10 and spans
    // 430 of the 460 wide deck panel.
    ui::RectOf(icon.GetObject()).SetAnchoredPosition({-165.0f + 110.0f * static_cast<float>(i), 0});
    ui::RectOf(icon.GetObject()).SetSize({100, 100});
    slots.push_back(icon.GetHandle<ItemIcon>());
  }
  return slots;
}

// Makes a button that calls a no-argument method of owner. T is deduced from both owner and op, so
// the method must be declared in the owner's own class, not inherited from a base.
template <typename T>
ui::Button& Bound(engine::Object* parent, std::string_view name, std::string label, engine::Vec2 at, T& owner,
                  void (T::*op)()) {
  ui::Button& button = ui::MakeButton(parent, name, std::move(label));
  ui::RectOf(button.GetObject()).SetAnchoredPosition(at);
  // The listener holds a handle, not a pointer, and looks the owner up at each press, so a press
  // after the owner is destroyed does nothing.
  button.onClick.AddListener([h = owner.template GetHandle<T>(), op] {
    if (auto* p = h.get()) (p->*op)();
  });
  return button;
}

// Builds one row: backgrounds, a line of labels at y 130, then two 480 wide halves at x -250 and
// 250, which leaves 20 between them. The handles of the parts go onto the BattleRecordItem, so a
// new part that has to change per battle also needs a field there.
engine::Object* BuildRecordItem(engine::Object* parent) {
  engine::Object* root = ui::MakePanel(parent, "RecordItem");
  ui::RectOf(*root).SetSize({1000, 320});
  auto& row = *root->AddComponent<BattleRecordItem>();
  // These four start hidden, so a row that has not been filled shows none of them.
  row.WinBG = Backdrop(root, "WinBG", false);
  row.LossBG = Backdrop(root, "LossBG", false);
  row.CoopBG = Backdrop(root, "CoopBG", false);
  row.CoopBackBG = Backdrop(root, "CoopBackBG", false);
  row.BattleTypeText = Label(root, "BattleTypeText", {-400, 130});
  row.BattleResult = Label(root, "BattleResult", {-250, 130});
  row.Round = Label(root, "Round", {-100, 130});
  row.BattleTime = Label(root, "BattleTime", {100, 130});
  row.PerfectRecordText = Label(root, "PerfectRecordText", {250, 130});

  engine::Object* mine = Panel(root, "UserInfo", {-250, -20}, {480, 240});
  row.UserInfo = mine->GetHandle();
  row.UserCharacterImage = Picture(mine, "UserCharacterImage", {-180, 60});
  row.UserLevelIcon = Picture(mine, "UserLevelIcon", {-60, 80});
  row.UserLevel = Label(mine, "UserLevel", {-60, 80});
  row.UserNicName = Label(mine, "UserNicName", {60, 80});
  row.UserTrophy = Label(mine, "UserTrophy", {60, 30});
  row.UserAddTrophy = Label(mine, "UserAddTrophy", {180, 30});
  row.UserIconList = Deck(Panel(mine, "UserDeck", {0, -60}, {460, 100}), "UserIcon");

  engine::Object* enemySide = Panel(root, "EnemySide", {250, -20}, {480, 240});
  // The base background is the enemy side's default; the coop one waits hidden.
  row.EnemyBaseBG = Backdrop(enemySide, "EnemyBaseBG", true);
  row.EnemyCoopBG = Backdrop(enemySide, "EnemyCoopBG", false);
  row.EnemyCharacterImage = Picture(enemySide, "EnemyCharacterImage", {-180, 60});
  // Shares its position with EnemyCharacterImage, so the two overlap when both show.
  row.MonsterImage = Picture(enemySide, "MonsterImage", {-180, 60});
  engine::Object* enemy = Panel(enemySide, "EnemyUserInfo", {0, 40}, {480, 120});
  row.EnemyUserInfo = enemy->GetHandle();
  row.EnemyLevelIcon = Picture(enemy, "EnemyLevelIcon", {-60, 40});
  row.EnemyUserLevel = Label(enemy, "EnemyUserLevel", {-60, 40});
  row.EnemyUserNicName = Label(enemy, "EnemyUserNicName", {60, 40});
  row.EnemyUserTrophy = Label(enemy, "EnemyUserTrophy", {60, -10});
  // Takes the same rect as EnemyUserInfo, so only one of the two should be active; a new row
  // starts with the player panel.
  engine::Object* maze = Panel(enemySide, "MazeInfo", {0, 40}, {480, 120});
  maze->SetActive(false);
  row.MazeInfo = maze->GetHandle();
  row.MazeDifficulty = Picture(maze, "MazeDifficulty", {-60, 40});
  row.MazeLevel = Label(maze, "MazeLevel", {-60, 40});
  row.MazeName = Label(maze, "MazeName", {60, 40});
  row.EnemyIconList = Deck(Panel(enemySide, "EnemyDeck", {0, -60}, {460, 100}), "EnemyIcon");

  ui::Button& report = ui::MakeButton(root, "ReportBtn", "신고");
  ui::RectOf(report.GetObject()).SetAnchoredPosition({430, 130});
  ui::RectOf(report.GetObject()).SetSize({100, 50});
  // The same handle check as in Bound, but the press goes to the row's own OnClickReport, not to
  // the screen's.
  report.onClick.AddListener([h = row.GetHandle<BattleRecordItem>()] {
    if (auto* p = h.get()) p->OnClickReport();
  });
  return root;
}
// SetBattleRecord asks PrefabConstData for "RecordItem", without the "UI/" prefix used here, so a
// rename has to keep both names in step.
REGISTER_TEMPLATE("UI/RecordItem", BuildRecordItem);

// The BattleRecordUI component sits on the "Screen" child, while the returned object is the canvas
// above it, so a caller has to look below the result for the component. SetBattleRecord resizes
// that child, not the canvas.
engine::Object* BuildBattleRecordUI(engine::Object* parent) {
  ui::Canvas& canvas = ui::MakeCanvas(parent, "BattleRecordUI", kSortingOrder);
  // Sized to the screen when it is filled.
  engine::Object* root = ui::MakePanel(&canvas.GetObject(), "Screen");
  root->AddComponent<ui::Image>();
  auto& screen = *root->AddComponent<BattleRecordUI>();
  // Rows become children of this panel and the layout group stacks them. At their built height of
  // 320 with 10 between, five take 1640 of the 1800, and a sixth would need 1970.
  engine::Object* content = Panel(root, "Content", {0, 0}, {1000, 1800});
  auto* layout = content->AddComponent<ui::VerticalLayoutGroup>();
  layout->spacing = 10;
  screen.content = content->GetHandle();
  Bound(root, "LobbyBtn", "로비", {0, -1050}, screen, &BattleRecordUI::OnClickLobby);

  engine::Object* report = Panel(root, "ReportPopup", {0, 0}, {900, 600});
  report->AddComponent<ui::Image>();
  // No toggle group is set up here to link the two, so switching one on does not clear the other.
  ui::Toggle& first = ui::MakeToggle(report, "report1");
  ui::RectOf(first.GetObject()).SetAnchoredPosition({0, 120});
  ui::Toggle& second = ui::MakeToggle(report, "report2");
  ui::RectOf(second.GetObject()).SetAnchoredPosition({0, 0});
  screen.report1 = first.GetHandle<ui::Toggle>();
  screen.report2 = second.GetHandle<ui::Toggle>();
  Bound(report, "CloseBtn", "닫기", {-160, -200}, screen, &BattleRecordUI::OnClickReportClose);
  Bound(report, "SendBtn", "신고", {160, -200}, screen, &BattleRecordUI::OnClickReportSend);
  // Hidden only now that its children are built; the handle stored next is how OnClickReport
  // brings it up.
  report->SetActive(false);
  screen.ReportPopup = report->GetHandle();

  // Same place and size as ReportPopup, which OnClickReportSend hides as it shows this one.
  engine::Object* done = Panel(root, "ReportCompletePopup", {0, 0}, {900, 600});
  done->AddComponent<ui::Image>();
  Bound(done, "CloseBtn", "확인", {0, -200}, screen, &BattleRecordUI::OnClickReportCompleteClose);
  done->SetActive(false);
  screen.ReportCompletePopup = done->GetHandle();
  return &canvas.GetObject();
}
REGISTER_TEMPLATE("UI/BattleRecordUI", BuildBattleRecordUI);

}  // namespace
}  // namespace tavoril
