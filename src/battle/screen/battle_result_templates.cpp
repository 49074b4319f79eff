// The result popup's templates: the popup with its three panels, the changed-quest panel and the
// flash and mark effects. Child names are the ones the popup binds.
#include "battle/screen/battle_result_popup.h"
#include "battle/screen/quest_complete_info.h"
#include "engine/scene/templates.h"
#include "engine/ui/builders.h"
#include "ui/widget/widget_templates.h"

namespace tavoril {

namespace {

using namespace engine::ui;

// Tied to the spacing in BuildBattleResultPopup: the first icon's x of -330 and the step of 220
// centre exactly four icons, so changing this count alone leaves the row off centre.
constexpr int kRewardSlots = 4;
// Sound ids of the sample's sound table.
constexpr int32_t kWinSound = 5;
constexpr int32_t kLoseSound = 6;

// Moves the component's own object and hands back a typed handle, so a builder can create, place
// and bind a field in one expression. T is deduced from the node, so the handle matches the
// field's widget type.
template <typename T>
engine::Handle<T> Placed(T& node, engine::Vec2 at) {
  RectOf(node.GetObject()).SetAnchoredPosition(at);
  return node.template GetHandle<T>();
}

// A picture that never takes a touch: marks, portraits and backdrops of the panels.
engine::Handle<Image> Mark(engine::Object* parent, std::string_view name, engine::Vec2 at, bool shown = true) {
  // The touch flag is cleared so that a mark lying over a button does not take its press.
  Image& image = MakeImage(parent, name);
  image.raycastTarget = false;
  image.GetObject().SetActive(shown);
  return Placed(image, at);
}

engine::Handle<Text> Label(engine::Object* parent, std::string_view name, engine::Vec2 at) {
  return Placed(MakeText(parent, name), at);
}

// Returns the raw object, because callers go on to use it as the parent of further widgets; child
// positions are then offsets within this panel, and moving the panel moves them all.
engine::Object* Panel(engine::Object* parent, std::string_view name, engine::Vec2 at) {
  engine::Object* panel = MakePanel(parent, name);
  RectOf(*panel).SetAnchoredPosition(at);
  return panel;
}

// The starting offset goes into To and the resting zero into From, the reverse of what the
// parameter name suggests. The quest body's slide-out fills the two fields the other way round, so
// keep both in step if the tween's meaning changes.
TweenPosition* SlideIn(engine::Object* object, engine::Vec3 from, float seconds) {
  auto* tween = object->AddComponent<TweenPosition>();
  tween->To = from;
  tween->From = {};
  tween->duration = seconds;
  return tween;
}

void BuildPvpPanel(engine::Object* root, BattleResultPopup& popup) {
  // Shown, so that its slides run from the start; the other results hide it.
  engine::Object* pvp = Panel(root, "PVP", {0, 300});
  popup.PVP = pvp->GetHandle();
  // No handle is kept for this child, so code that needs it has to find it under PVP; keep its
  // name and parent.
  Panel(pvp, "Versus", {0, 0});
  engine::Object* mine = Panel(pvp, "MyInfo", {-250, 0});
  // The enemy side mirrors this with +900 and the same 0.4 seconds, so the two halves close in
  // from opposite sides at the same pace.
  popup.PVP_MyInfoImageTween = SlideIn(mine, {-900, 0, 0}, 0.4f)->GetHandle<TweenPosition>();
  popup.MyDozoz = Mark(mine, "MyDozoz", {0, 150});
  // The win and lose marks share one spot and both start active, so they overlap until one of them
  // is hidden.
  popup.MyWin = Mark(mine, "MyWin", {0, 300});
  popup.MyLose = Mark(mine, "MyLose", {0, 300});
  popup.MyNicName = Label(mine, "MyNicName", {0, -50});
  popup.MyGuildName = Label(mine, "MyGuildName", {0, -100});
  popup.MyGiveup = Mark(mine, "MyGiveup", {0, 50}, false);
  engine::Object* enemy = Panel(pvp, "EnemyInfo", {250, 0});
  popup.PVP_EnemyInfoImageTween = SlideIn(enemy, {900, 0, 0}, 0.4f)->GetHandle<TweenPosition>();
  popup.EnemyDozoz = Mark(enemy, "EnemyDozoz", {0, 150});
  popup.EnemyWin = Mark(enemy, "EnemyWin", {0, 300});
  popup.EnemyLose = Mark(enemy, "EnemyLose", {0, 300});
  popup.EnemyNicName = Label(enemy, "EnemyNicName", {0, -50});
  popup.EnemyGuildName = Label(enemy, "EnemyGuildName", {0, -100});
  popup.EnemyGiveup = Mark(enemy, "EnemyGiveup", {0, 50}, false);
  ItemIcon& trophy = MakeItemIcon(pvp, "TrophyIcon");
  RectOf(trophy.GetObject()).SetAnchoredPosition({0, -200});
  trophy.GetObject().SetActive(false);
  popup.TrophyIcon = trophy.GetHandle<ItemIcon>();
  popup.PVP_PerfectCountText = Label(pvp, "PVP_PerfectCountText", {0, -300});
}

void BuildMazePanel(engine::Object* root, BattleResultPopup& popup) {
  engine::Object* maze = Panel(root, "Maze", {0, 300});
  // Starts hidden, unlike the player-against-player panel, so a maze result has to switch it on.
  maze->SetActive(false);
  popup.Maze = maze->GetHandle();
  popup.MazeName = Label(maze, "MazeName", {0, 350});
  popup.BossImage = Mark(maze, "BossImage", {0, 150});
  popup.MazeWin = Mark(maze, "MazeWin", {0, 250});
  popup.MazeLose = Mark(maze, "MazeLose", {0, 250});
  // This field holds the object rather than its image, so the fresh image handle is followed back
  // to its owner.
  popup.BossClear = Mark(maze, "BossClear", {200, 150}).get()->GetObject().GetHandle();
  popup.UseCardCount = Label(maze, "UseCardCount", {0, -50});
  popup.PlayTime = Label(maze, "PlayTime", {0, -120});
  popup.PVE_PerfectCountText = Label(maze, "PVE_PerfectCountText", {0, -190});
}

void BuildCoopPanel(engine::Object* root, BattleResultPopup& popup) {
  engine::Object* coop = Panel(root, "COOP", {0, 300});
  coop->SetActive(false);
  popup.COOP = coop->GetHandle();
  popup.COOP_MyDozoz = Mark(coop, "COOP_MyDozoz", {-250, 150});
  popup.COOP_PartnerDozoz = Mark(coop, "COOP_PartnerDozoz", {250, 150});
  popup.COOP_MyNicName = Label(coop, "COOP_MyNicName", {-250, -50});
  popup.COOP_MyGuildName = Label(coop, "COOP_MyGuildName", {-250, -100});
  popup.COOP_PartnerNicName = Label(coop, "COOP_PartnerNicName", {250, -50});
  popup.COOP_PartnerGuildName = Label(coop, "COOP_PartnerGuildName", {250, -100});
  popup.COOP_RoundText = Label(coop, "COOP_RoundText", {0, 300});
  popup.COOP_Clear = Mark(coop, "COOP_Clear", {0, 380});
  popup.COOP_LastRound = Mark(coop, "COOP_LastRound", {0, 380});
  popup.COOP_PerfectCountText = Label(coop, "COOP_PerfectCountText", {0, -190});
}

engine::Object* BuildBattleResultPopup(engine::Object* parent) {
  engine::Object* root = MakeStretchedPanel(parent, "BattleResultPopup");
  // The component is added before the panels are built, since each panel builder writes its
  // handles straight into it.
  auto& popup = *root->AddComponent<BattleResultPopup>();
  Image& back = MakeImage(root, "BackGround");
  back.color = {0, 0, 0, 0.7f};
  popup.BackGround = back.GetHandle<Image>();
  BuildPvpPanel(root, popup);
  BuildMazePanel(root, popup);
  BuildCoopPanel(root, popup);
  engine::Object* rewards = Panel(root, "Rewards", {0, -250});
  for (int i = 0; i < kRewardSlots; ++i) {
    ItemIcon& icon = MakeItemIcon(rewards, "Icon" + std::to_string(i));
    // For i = 0 to 3 this gives x = -330, -110, 110 and 330. Icons enter IconList in the same
    // left-to-right order, so its index is also the position on screen.
    RectOf(icon.GetObject()).SetAnchoredPosition({-330.0f + 220.0f * static_cast<float>(i), 0});
    popup.IconList.push_back(icon.GetHandle<ItemIcon>());
  }
  popup.QuestInfo = Panel(root, "QuestInfo", {0, -550})->GetHandle();
  popup.PVP_Win_SoundID = popup.PVE_Win_SoundID = popup.COOP_Win_SoundID = kWinSound;
  popup.Lose_SoundID = kLoseSound;
  // Stored without the "UI/" prefix that the registration below carries; rename both together.
  popup.PVP_WinEffectPrefabName = "UI_WinImage_01";
  Button& close = MakeButton(root, "CloseBtn", "확인");
  RectOf(close.GetObject()).SetAnchoredPosition({0, -900});
  // The slots are filled by position: the close button takes the first and the other three stay
  // empty handles.
  popup.CallbackButtons = UIPopupBase::UIPopupBase_Buttons{close.GetHandle<Button>(), {}, {}, {}};
  return root;
}
// The key is the popup's kTemplate with "UI/" in front, so the two names must change together.
REGISTER_TEMPLATE("UI/BattleResultPopup", BuildBattleResultPopup);

// Slides in, holds, and its body slides out again.
engine::Object* BuildQuestCompleteInfo(engine::Object* parent) {
  engine::Object* root = MakePanel(parent, "QuestCompleteInfo");
  RectOf(*root).sizeDelta = {900, 160};
  auto& info = *root->AddComponent<QuestCompleteInfo>();
  info.TweenPositionEffect_In = SlideIn(root, {-1000, 0, 0}, 0.3f)->GetHandle<TweenPosition>();
  // Texts, gauge and clear mark hang under this body, so they leave with it, while the slide-in
  // moves the root. Separate objects keep the two tweens from driving the same position.
  engine::Object* body = MakeStretchedPanel(root, "Body");
  auto* out = body->AddComponent<TweenPosition>();
  out->To = {};
  out->From = {1000, 0, 0};
  // Counted from the same start as the slide-in, the panel arrives at 0.3 s, rests for 1.2 s,
  // begins to leave at 1.5 s and is gone at 1.8 s.
  out->delay = 1.5f;
  out->duration = 0.3f;
  info.TweenPositionEffect_Out = out->GetHandle<TweenPosition>();
  info.QuestDesc = Label(body, "QuestDesc", {0, 40});
  info.QuestGauge = Mark(body, "QuestGauge", {0, -30});
  // A filled image can be drawn in part, which lets the gauge show progress as a fraction.
  info.QuestGauge->type = ImageType::Filled;
  info.QuestCount = Label(body, "QuestCount", {300, -30});
  info.QuestClear = Mark(body, "QuestClear", {380, 40});
  return root;
}
REGISTER_TEMPLATE("UI/QuestCompleteInfo", BuildQuestCompleteInfo);

engine::Object* BuildEffect(engine::Object* parent, std::string_view name) {
  engine::Object* root = MakePanel(parent, name);
  MakeImage(root, "Image").raycastTarget = false;
  return root;
}
// A builder receives just the parent, so each lambda supplies the name that BuildEffect also
// needs.
REGISTER_TEMPLATE("UI/UI_EndFlash_01", [](engine::Object* p) { return BuildEffect(p, "UI_EndFlash_01"); });
REGISTER_TEMPLATE("UI/UI_EndFlash_02", [](engine::Object* p) { return BuildEffect(p, "UI_EndFlash_02"); });
REGISTER_TEMPLATE("UI/UI_WinImage_01", [](engine::Object* p) { return BuildEffect(p, "UI_WinImage_01"); });
REGISTER_TEMPLATE("UI/UI_LossImage_01", [](engine::Object* p) { return BuildEffect(p, "UI_LossImage_01"); });

}  // namespace
}  // namespace tavoril
