// The battle screen's frame built from its canvas template: the set-up by zone and side, the board
// cells, the markers, the hand and the effect cards.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/assets/prefab_const_data.h"
#include "battle/field/battle_character.h"
#include "battle/field/grid/grid_manager.h"
#include "battle/flow/battle_manager.h"
#include "battle/flow/cards/card.h"
#include "battle/flow/cards/skill_checker.h"
#include "battle/flow/cards/slot.h"
#include "battle/flow/game_manager.h"
#include "battle/screen/battle_card_info_popup.h"
#include "battle/screen/battle_scene.h"
#include "battle/screen/battle_ui.h"
#include "battle/screen/card_info_tooltip.h"
#include "battle/screen/versus_effect.h"
#include "app/pool/managed_prefab.h"
#include "app/pool/object_pool_manager.h"
#include "data/tbl.h"
#include "engine/anim/animator.h"
#include "engine/core/log.h"
#include "engine/scene/templates.h"
#include "engine/ui/builders.h"
#include "engine/ui/event_system.h"
#include "engine/ui/layout_group.h"
#include "net/network_manager.h"
#include "testing/test_world.h"
#include "ui/popup/popup_manager.h"
#include "ui/screen/ui_manager.h"

namespace tavoril {
namespace {

namespace NT = NetworkTavoril;
constexpr float kStep = 0.02f;

// A 3 x 5 board (five cells a side) and a 1-round maze, the screen's templates listed.
struct FrameScene {
  // A member, so it outlives the destructor's body, which still asks for the network manager's
  // instance.
  engine::TestWorld world;
  BattleUI* ui = nullptr;

  // Any scene name but the default takes the path that builds the screen by hand in an empty
  // scene.
  explicit FrameScene(NT::BattleZoneType zone, NT::BattleLocationType side = NT::BattleLocationType_South,
                      std::string sceneName = "BattleScene") {
    world.SetFixedDeltaTime(kStep);
    // 3 x 5 = 15 cells. The tables have to be filled before the scene loads, since the board is
    // sized and placed from this row.
    TBL::BATTLEMAPCOMMONDATA_TABLE::LoadFromJson(R"([
      {"ID": 1, "RowCount": 3, "ColumnCount": 5, "BattleSlotCount": 5, "SlotSizeWidth": 140,
       "SlotSizeHeight": 90, "SlotSpacing_X": 10, "SlotSpacing_Y": 10, "SlotPos_Y": 40}])");
    TBL::MAZEMAPDATA_TABLE::LoadFromJson(R"([{"MazeID": 1, "CommonID": 1, "MaxRound": 7}])");
    for (const char* name : {"CardSlot", "CardBattleSlot", "CardInfoTooltip"})
      PrefabConstData::dic[name] = std::string("UI/") + name;
    // The zone, the side and the map are set before the scene loads, because the screen's set-up
    // arranges itself by them.
    NetworkManager& net = *NetworkManager::Instance();
    net.SetBattleZoneType(zone);
    net.SetLocationType(side);
    net.SetBattleMapID(1);
    if (sceneName == "BattleScene") {
      world.LoadScene(sceneName);  // the client's own
      ui = world.FindObjectOfType<BattleUI>();
    } else {
      // An empty scene brings no screen, so one is made from the template and its canvas handed to
      // the game manager.
      world.RegisterScene(sceneName, [](engine::Scene&) {});
      world.LoadScene(sceneName);
      auto* game = GameManager::Instance();
      ui = engine::Templates::InstantiateAs<BattleUI>(std::string(kBattleUITemplate));
      game->UICanvas = ui->UICanvas;
    }
    world.Step(kStep);  // the set-up, which brings the battle manager
    world.Step(kStep);  // the manager's set-up, which builds the board
  }
  // Puts back what lies outside the scene. Tests that build several scenes in a loop rely on this
  // between passes.
  ~FrameScene() {
    PrefabConstData::dic.clear();
    TBL::BATTLEMAPCOMMONDATA_TABLE::Clear();
    TBL::MAZEMAPDATA_TABLE::Clear();
    NetworkManager& net = *NetworkManager::Instance();
    net.SetBattleZoneType(NT::BattleZoneType_None);
    net.SetLocationType(NT::BattleLocationType_None);
    net.SetBattleMapID(0);
  }

  // In the order of the cells' own indices, which for the North player is the reverse of the order
  // shown.
  std::vector<WorldSlotType> CellTypes() const {
    std::vector<WorldSlotType> types;
    for (auto& cell : ui->UIWorldSlotList) types.push_back(cell->BattleSlotType);
    return types;
  }
  // The numbers are the markers' places on the display, not server cells: for North, cell 3 lights
  // marker 11.
  std::vector<int> LitSkillMarkers() const {
    std::vector<int> lit;
    for (size_t k = 0; k < ui->SkillCheckerList.size(); ++k)
      if (ui->SkillCheckerList[k]->image->Enabled()) lit.push_back(static_cast<int>(k));
    return lit;
  }
};

// An empty handle counts as not shown, so parts that a zone doesn't have need no separate check.
bool Shown(const engine::Handle<engine::Object>& o) { return o && o->ActiveSelf(); }

TEST(BattleUIFrame, SetUpArrangesCellsWindowBubbleAndLampsByZoneAndSide) {
  using W = WorldSlotType;
  constexpr W M = W::Mine, E = W::Enemy, A = W::Alliance;
  struct Case {
    NT::BattleZoneType zone;
    NT::BattleLocationType side;
    // In a duel or a maze the middle row goes with the last one: the enemy's for South, mine for
    // North. In co-op it is the enemy's for both sides, with me and my ally at the two ends.
    std::vector<W> bands;  // the type of cells 0-4, 5-9, 10-14
    bool enemyWindow, bubble;
    std::string caption;
    bool soulChargeLamps;
  };
  const NT::BattleLocationType S = NT::BattleLocationType_South, N = NT::BattleLocationType_North;
  for (const Case& c : std::initializer_list<Case>{
           {NT::BattleZoneType_PVP_Friendly, S, {M, E, E}, true, true, "소울차징", true},
           {NT::BattleZoneType_PVP_Friendly, N, {E, M, M}, true, true, "소울차징", true},
           {NT::BattleZoneType_PVP_Matching, S, {M, E, E}, true, true, "소울차징", true},
           {NT::BattleZoneType_PVP_Matching, N, {E, M, M}, true, true, "소울차징", true},
           {NT::BattleZoneType_PVE, S, {M, E, E}, false, false, "", false},
           {NT::BattleZoneType_PVE, N, {E, M, M}, false, false, "", false},
           {NT::BattleZoneType_Coop_Friendly, S, {M, E, A}, true, true, "소울지원", false},
           {NT::BattleZoneType_Coop_Friendly, N, {A, E, M}, true, true, "소울지원", false},
           {NT::BattleZoneType_Coop_Matching, S, {M, E, A}, true, true, "소울지원", false},
           {NT::BattleZoneType_Coop_Matching, N, {A, E, M}, true, true, "소울지원", false}}) {
    SCOPED_TRACE(testing::Message() << "zone " << c.zone << " side " << c.side);
    // Each row gets a scene of its own, torn down at the end of the pass, so no arrangement
    // carries over.
    FrameScene scene(c.zone, c.side);
    BattleUI& ui = *scene.ui;
    ASSERT_EQ(ui.UIWorldSlotList.size(), 15u);
    std::vector<W> expected;
    // Spreads each band over its five cells: {M, E, E} becomes five of mine followed by ten of the
    // enemy's.
    for (W band : c.bands) expected.insert(expected.end(), 5, band);
    EXPECT_EQ(scene.CellTypes(), expected);
    EXPECT_EQ(Shown(ui.EnemyInfoWindow), c.enemyWindow);
    EXPECT_EQ(ui.SoulPointButton->GetObject().ActiveSelf(), c.bubble);
    // Zones without the bubble have an empty caption in the table, which is not compared.
    if (c.bubble) {
      EXPECT_EQ(ui.SoulPointButtonText->GetText(), c.caption);
      EXPECT_FALSE(ui.SoulPointButtonOn->GetObject().ActiveSelf());
    }
    EXPECT_EQ(Shown(ui.SoulChargeArrangeObject), c.soulChargeLamps);
    EXPECT_EQ(Shown(ui.EnemySoulChargeArrangeObject), c.soulChargeLamps);
    // One of the two sets of lamps shows, never both: the battle lamps take the place of the soul
    // charge lamps in mazes and co-op.
    EXPECT_EQ(Shown(ui.BattleArrangeObject), !c.soulChargeLamps);
    EXPECT_EQ(Shown(ui.EnemyBattleArrangeObject), !c.soulChargeLamps);
    // The grid shows the North player's board from the last cell to the first.
    engine::Object& grid = *ui.UIWorldSlotPanel;
    // The name carries the cell's index, so the first child tells which end the grid starts from:
    // 14 for North, 0 for South.
    EXPECT_EQ(grid.Child(0)->Name(), c.side == N ? "WorldCardSlot_14" : "WorldCardSlot_0");
  }
}

TEST(BattleUIFrame, SetUpMakesTheHandAndProductionSlotsAndFindsTheCanvasParts) {
  FrameScene scene(NT::BattleZoneType_PVP_Matching);
  BattleUI& ui = *scene.ui;
  // Ten hand slots and five production slots, numbered from 0 in list order; the hand's names
  // carry the same number as their index.
  ASSERT_EQ(ui.UISlotList.size(), 10u);
  ASSERT_EQ(ui.UIProductionSlotList.size(), 5u);
  for (int i = 0; i < 10; ++i) {
    EXPECT_EQ(ui.UISlotList[i]->SlotIndex, i);
    EXPECT_EQ(ui.UISlotList[i]->GetObject().Name(), "CardSlot_" + std::to_string(i));
    EXPECT_FALSE(ui.UISlotList[i]->IsBattleSlot);
  }
  // The capital D inside the name is how the set-up spells it; a lookup by name has to match it
  // exactly.
  EXPECT_EQ(ui.UIProductionSlotList[4]->GetObject().Name(), "ProDuctionCardSlot_4");
  EXPECT_FALSE(ui.roundBg->GetObject().ActiveSelf());
  // The screen and the battle manager have to know each other by now, since the manager drives
  // this screen.
  EXPECT_EQ(BattleManager::Instance()->battleUI.get(), &ui);
  EXPECT_TRUE(ui.UseEmoticon);
  EXPECT_FALSE(Shown(ui.MyMenu));
  // Each avatar camera draws into its own half-float texture, which its portraits show.
  ASSERT_TRUE(ui.UserDozozCam->targetTexture);
  // My picture is 600 wide and the other player's 400, so the two cameras can't share one texture.
  const engine::RenderTexture& mine = *ui.UserDozozCam->targetTexture;
  EXPECT_EQ(mine.width, 600);
  EXPECT_EQ(mine.depth, 16);
  EXPECT_EQ(mine.format, engine::RenderTextureFormat::ARGBHalf);
  EXPECT_EQ(mine.antiAliasing, 1);
  // Compares the pointers: the portraits show the camera's own texture and not a copy, so they
  // follow what it draws.
  EXPECT_EQ(ui.StartUIUserDozoz->texture, ui.UserDozozCam->targetTexture);
  EXPECT_EQ(ui.UserDozoz->GetComponent<engine::ui::RawImage>()->texture, ui.UserDozozCam->targetTexture);
  ASSERT_TRUE(ui.EnemyDozozCam->targetTexture);
  EXPECT_EQ(ui.EnemyDozozCam->targetTexture->width, 400);
  EXPECT_TRUE(ui.myAni);
  EXPECT_TRUE(ui.enemyAni);
}

TEST(BattleUIFrame, AMazeSwitchesTheOtherAvatarOffAndShowsMine) {
  FrameScene scene(NT::BattleZoneType_PVE);
  BattleUI& ui = *scene.ui;
  EXPECT_FALSE(ui.EnemyDozozCam->Enabled());
  // A camera that is switched off gets no texture either, so whoever shows the other avatar's
  // picture has to accept an empty one.
  EXPECT_FALSE(ui.EnemyDozozCam->targetTexture);
  EXPECT_FALSE(ui.enemyAni);
  EXPECT_TRUE(Shown(ui.UserDozoz));
}

TEST(BattleUIFrame, TheSlotsEffectsArePooledAtSetUp) {
  FrameScene scene(NT::BattleZoneType_PVP_Matching);
  BattleUI& ui = *scene.ui;
  // Slots pick their effects by position in this list, so its length and order matter as well as
  // its names.
  ASSERT_EQ(ui.CardEffectNameList.size(), 6u);  // what the slots index
  EXPECT_EQ(ui.CardEffectNameList, ui.CardEffectPreLoadList);
  // Keeps all six out at the same time, so their return to the pools can be checked together
  // below.
  std::vector<engine::Handle<ManagedPrefab>> taken;
  for (const std::string& name : ui.CardEffectNameList) {
    SCOPED_TRACE(name);
    ManagedPrefab* effect = ObjectPoolManager::Instance()->GetEffectObj(name, 0);
    ASSERT_TRUE(effect);
    EXPECT_TRUE(effect->ListPool);
    taken.push_back(effect->GetHandle<ManagedPrefab>());
  }
  // Long enough for each effect to finish. An object back in its pool is inactive, which is what
  // the next line looks for.
  scene.world.Advance(1.1f, kStep);  // each plays once and goes back to its pool
  for (auto& effect : taken) EXPECT_FALSE(effect->GetObject().ActiveSelf());
}

// The versus intro shows the avatar cameras' pictures, and the portraits get them back when it
// closes; a camera without a texture leaves its picture empty.
TEST(BattleUIFrame, TheVersusIntroShowsTheAvatarCamerasPictures) {
  for (NT::BattleZoneType zone : {NT::BattleZoneType_PVP_Matching, NT::BattleZoneType_PVE}) {
    SCOPED_TRACE(zone);
    FrameScene scene(zone);
    BattleUI& ui = *scene.ui;
    // The scene lists only the three slot and tooltip templates, so the intro's has to be added
    // before it is played. The scene's destructor clears it again.
    PrefabConstData::dic["Intro_PVP"] = "UI/Intro_PVP";
    // Holds on to the textures themselves, to compare with what the intro and the portraits show
    // later.
    const std::shared_ptr<engine::RenderTexture> mine = ui.UserDozozCam->targetTexture,
                                                 other = ui.EnemyDozozCam->targetTexture;
    ASSERT_TRUE(mine);
    EXPECT_EQ(static_cast<bool>(other), zone != NT::BattleZoneType_PVE);
    // Emptied on purpose: if my portrait has its picture back at the end, it was the closing that
    // put it there.
    ui.UserDozoz->GetComponent<engine::ui::RawImage>()->texture = nullptr;
    // Starts listening before the intro plays, so a complaint about a missing animator parameter
    // is caught.
    engine::log::Capture log;
    ui.PlayVersusEffect_PVP("나", "", 1, "상대", "", 1);
    scene.world.Step(kStep);
    ASSERT_TRUE(ui.IsPlayVersusEffect_PVP());
    auto& versus = *ui.VersusEffectObject_PVP->GetComponent<VersusEffect>();
    EXPECT_EQ(versus.MyProfile->texture, mine);
    // In a maze both sides are empty, so this checks that the intro accepts a missing picture.
    EXPECT_EQ(versus.EnemyProfile->texture, other);
    EXPECT_FALSE(ui.UserDozoz->ActiveSelf());
    // The intro's trigger reaches the avatars' animators.
    EXPECT_FALSE(log.Contains("no parameter 'Start'")) << log.All();
    EXPECT_TRUE(ui.myAni->HasParameter("Start", engine::anim::AnimatorParameterType::Trigger));
    ASSERT_TRUE(scene.world.RunUntil([&] { return !ui.IsPlayVersusEffect_PVP(); }, 5, kStep));
    EXPECT_TRUE(ui.UserDozoz->ActiveSelf());
    EXPECT_EQ(ui.UserDozoz->GetComponent<engine::ui::RawImage>()->texture, mine);
    EXPECT_EQ(ui.EnemyDozoz->GetComponent<engine::ui::RawImage>()->texture, other);
  }
}

#ifdef TAVORIL_DEVELOPMENT
// A developer control: the reset empties every cell and every hand slot.
TEST(BattleUIFrame, TheResetButtonEmptiesEveryCellAndHandSlot) {
  FrameScene scene(NT::BattleZoneType_PVP_Matching);
  BattleUI& ui = *scene.ui;
  ASSERT_FALSE(ui.UIWorldSlotList.empty());
  ASSERT_FALSE(ui.UISlotList.empty());
  // Fills both lists first, so that an empty slot afterwards can only be the button's work.
  for (auto* list : {&ui.UIWorldSlotList, &ui.UISlotList})
    for (auto& slot : *list) slot->m_CardInfo.SetInfo(1001000, 1, 1, TBL::E_CARDTYPE::Character);
  ASSERT_TRUE(engine::ui::EventSystem::Click(ui.GetObject().Find("Panel/SafeArea/Panel/ButtonGrid/ResetCard")));
  for (auto* list : {&ui.UIWorldSlotList, &ui.UISlotList})
    for (auto& slot : *list) EXPECT_FALSE(slot->m_CardInfo.IsValid()) << slot->SlotIndex;
}
#endif

// The console and the board reset are developer controls: a release client's screen has neither.
TEST(BattleUIFrame, DeveloperControlsAreBuiltOnlyInADevelopmentBuild) {
  FrameScene scene(NT::BattleZoneType_PVP_Matching);
  engine::Object& screen = scene.ui->GetObject();
  for (const char* control : {"Console", "ResetCard"}) {
    SCOPED_TRACE(control);
    // Searches the built screen and doesn't rely on the button's handler, so the control's very
    // presence is tested.
    const bool built = screen.Find(std::string("Panel/SafeArea/Panel/ButtonGrid/") + control) != nullptr;
#ifdef TAVORIL_DEVELOPMENT
    EXPECT_TRUE(built);
#else
    EXPECT_FALSE(built);
#endif
  }
  // Built in both kinds of client. It also proves that the path above is right; with a wrong one,
  // a release build's check would pass without testing anything.
  EXPECT_NE(screen.Find("Panel/SafeArea/Panel/ButtonGrid/Auto"), nullptr);
}

// The battle's set-up tells the path finder about its characters: a walker's cell can be passed
// through, a standing one's cannot.
TEST(BattleUIFrame, TheSetUpLetsPathsPassThroughAWalkersCell) {
  FrameScene scene(NT::BattleZoneType_PVP_Matching);
  BattleManager* battle = BattleManager::Instance();
  GridManager* grid = GridManager::Instance();
  // Cells apart, so that a path has steps to take.
  TBL::BATTLEMAPCOMMONDATA_TABLE::Clear();
  // The scene's own row gives no cell size. This one spaces the cells 2 apart, and the grid has to
  // be initialized again to take it up.
  TBL::BATTLEMAPCOMMONDATA_TABLE::LoadFromJson(R"([
    {"ID": 1, "RowCount": 3, "ColumnCount": 5, "BattleSlotCount": 5, "CellWidth": 2, "CellHeight": 2}])");
  grid->InitializeMapData(1, false);
  // The middle column is walled but for its middle cell, where the walker is.
  const int32_t rows = grid->Rows(), columns = grid->Columns(), wall = columns / 2, middle = rows / 2;
  // With fewer rows or columns the wall would have no gap between two blocked cells or no free
  // column on both sides.
  ASSERT_GE(rows, 3);
  ASSERT_GE(columns, 3);
  for (int32_t row = 0; row < rows; ++row)
    if (row != middle) grid->SetMarkObstacleByIndex(grid->GetGridIndex(row, wall), true);
  // The grid knows the walker only as the number 77 in a cell. The manager's list links that
  // number to the character whose state decides.
  auto* walker = engine::Object::Create("Walker")->AddComponent<BattleCharacter>();
  walker->CharacterID = 77;
  battle->m_listCharacterInfo.push_back(walker->GetHandle<BattleCharacter>());
  grid->SetLocatedCharacterIDByIndex(grid->GetGridIndex(middle, wall), 77);
  // Only the walking flag changes between the passes; the wall and the mark in the gap stay, so
  // the result depends on the flag alone.
  for (bool walking : {true, false}) {
    SCOPED_TRACE(walking);
    walker->FindMovePosition = walking;
    // From the left edge to the right edge of the middle row. The wall leaves no way but through
    // the walker's cell, so a path exists exactly when that cell can be passed.
    EXPECT_EQ(grid->GetFindPath(grid->GetGridIndex(middle, 0), grid->GetGridIndex(middle, columns - 1)).has_value(),
              walking);
  }
}

TEST(BattleUIFrame, NorthMarkersMirrorTheServerCellsAndAListLongerThanTheBoardLightsNothing) {
  FrameScene scene(NT::BattleZoneType_PVP_Matching, NT::BattleLocationType_North);
  BattleUI& ui = *scene.ui;
  ASSERT_EQ(ui.SkillCheckerList.size(), 15u);
  // Cells 0 and 14 trade places when mirrored, so this pair lights the same two markers either
  // way; the single cell below shows the mirroring.
  ui.SetSkillChecker({0, 14}, false);
  EXPECT_EQ(scene.LitSkillMarkers(), (std::vector<int>{0, 14}));
  // Marker 14 lies at the last display place, over cell 0, which the grid shows last.
  engine::Object& grid = *ui.UIWorldSlotPanel;
  EXPECT_EQ(grid.Child(14), &ui.UIWorldSlotList[0]->GetObject());
  EXPECT_EQ(grid.Child(0), &ui.UIWorldSlotList[14]->GetObject());

  // Clears the markers in between, so that the next list is checked on its own.
  ui.RemoveSkillChecker();
  // 14 - 3 = 11: the North player sees server cell 3 at display place 11.
  ui.SetSkillChecker({3}, false);
  EXPECT_EQ(scene.LitSkillMarkers(), (std::vector<int>{11}));
  ui.RemoveSkillChecker();
  // Sixteen entries for fifteen cells. Each entry is a valid cell; it is the length that makes the
  // whole list be refused.
  ui.SetSkillChecker(std::vector<int32_t>(16, 1), false);
  EXPECT_TRUE(scene.LitSkillMarkers().empty());

  // The attack range markers are mirrored by the same rule: 14 - 1 = 13.
  ui.SetAttackRangeChecker({1});
  EXPECT_TRUE(ui.AttackRangeCheckerList[13]->AttackRangeSlotImage->Enabled());
  ui.RemoveAttackRangeChecker();
  EXPECT_FALSE(ui.AttackRangeCheckerList[13]->AttackRangeSlotImage->Enabled());
}

TEST(BattleUIFrame, TheLastCharacterCountsMyCellsAndMyHand) {
  FrameScene scene(NT::BattleZoneType_PVP_Matching);
  BattleUI& ui = *scene.ui;
  using TBL::E_CARDTYPE;
  CardInfo character, support;
  // The two cards asked about. Neither is on the board yet; the character shares its ID, 7, with
  // the one placed next.
  character.SetInfo(7, 1, 1, E_CARDTYPE::Character);
  support.SetInfo(30, 1, 1, E_CARDTYPE::Support);
  // Cell 2 lies in South's own band, 0-4, and cell 12 in the enemy's, so only the first of these
  // two counts as mine.
  ui.UIWorldSlotList[2]->SetCardInfo(7, 1, 1, E_CARDTYPE::Character);
  ui.UIWorldSlotList[12]->SetCardInfo(8, 1, 1, E_CARDTYPE::Character);  // the other side's
  // A support is not a character, so it can't be the last one, however few characters are left.
  EXPECT_FALSE(ui.IsLastCharacterCard(support));
  EXPECT_TRUE(ui.IsLastCharacterCard(character));
  // A second character in the hand is enough, though the board still holds one of mine.
  ui.UISlotList[4]->SetCardInfo(8, 1, 1, E_CARDTYPE::Character);
  EXPECT_FALSE(ui.IsLastCharacterCard(character));
}

TEST(BattleUIFrame, EffectCardsComeInTurnAndASecondBoardReplacesTheFirst) {
  FrameScene scene(NT::BattleZoneType_PVP_Matching);
  BattleUI& ui = *scene.ui;
  ASSERT_EQ(ui.CardEffectList.size(), 10u);
  EXPECT_EQ(ui.EffectPosPivotList.size(), 3u);
  const engine::Handle<Card> first = ui.GetEffectCard();
  // Nine more calls use up the ten cards, so the next one starts over with the first. A card is
  // therefore handed out again after ten, whether or not its effect is over.
  for (int i = 0; i < 9; ++i) ui.GetEffectCard();
  EXPECT_EQ(ui.GetEffectCard().get(), first.get());  // the 11th

  ui.RefreshBattleSlotSize(1);
  // The children are counted after a step, by which time those of the replaced board have gone.
  scene.world.Step(kStep);
  EXPECT_EQ(ui.UIWorldSlotList.size(), 15u);
  EXPECT_EQ(ui.UIWorldSlotPanel->ChildCount(), 15u);
  EXPECT_EQ(ui.SkillCheckerPanel->ChildCount(), 15u);
  EXPECT_EQ(ui.CardEffectList.size(), 10u);
  // 3 + 10 + 3 = 16. A second board that only added to the first would leave more under this
  // parent.
  EXPECT_EQ(ui.UIWorldSlotPanel->Parent()->ChildCount(), 3u + 10u + 3u);  // grids, cards, pivots

  // A map without a row leaves the screen with no board, so the calls below have to cope with
  // empty lists.
  ui.RefreshBattleSlotSize(99);  // no such map: no board
  scene.world.Step(kStep);
  EXPECT_EQ(ui.TotalWorldSlotCount, 0);
  EXPECT_TRUE(ui.UIWorldSlotList.empty());
  ui.SetSkillChecker({0}, false);
  // With no cards to take in turn it gives an empty handle, which callers have to check.
  EXPECT_FALSE(ui.GetEffectCard());
}

TEST(BattleUIFrame, TheSimulatorsSceneBuildsCellsAndMarkersButNoEffectCards) {
  FrameScene scene(NT::BattleZoneType_PVP_Matching, NT::BattleLocationType_South,
                   std::string(GameManager::kSimulateBattleScene));
  BattleUI& ui = *scene.ui;
  // Called by the test itself, to have a board to look at in this scene.
  ui.RefreshBattleSlotSize(1);
  EXPECT_EQ(ui.UIWorldSlotList.size(), 15u);
  EXPECT_EQ(ui.SkillCheckerList.size(), 15u);
  // The effect cards and their pivots depend on the scene, while the cells and the markers don't.
  EXPECT_TRUE(ui.CardEffectList.empty());
  EXPECT_TRUE(ui.EffectPosPivotList.empty());
}

TEST(BattleUIFrame, TheGridsTakeTheMapsPlaceAndCellSize) {
  FrameScene scene(NT::BattleZoneType_PVP_Matching);
  BattleUI& ui = *scene.ui;
  // The three grids lie over one another, so place, cell size and spacing have to agree, or a
  // marker would not cover its cell. A step to the next cell is 140 + 10 across and 90 + 10 down.
  for (engine::Object* grid : {ui.UIWorldSlotPanel.get(), ui.SkillCheckerPanel.get(), ui.AttackRangeCheckerPanel.get()}) {
    auto* layout = grid->GetComponent<engine::ui::GridLayoutGroup>();
    EXPECT_EQ(layout->cellSize, (engine::Vec2{140, 90}));
    EXPECT_EQ(layout->spacing, (engine::Vec2{10, 10}));
    EXPECT_EQ(grid->GetTransform().localPosition.y, 40);
  }
}


// The tooltip's cards: a character, a support, a trap and a monster.
struct TooltipTables {
  // Card 40 names a text that the string table lacks, and card 2001000 has no name at all; the
  // popup test uses both gaps. The icon of support 31 comes from grade row 32.
  TooltipTables() {
    TBL::CARDDATA_TABLE::LoadFromJson(R"([
      {"CardID": 1001000, "CardType": 0, "CardName": "Card_Knight", "CardSkillInfo": "Skill_Knight",
       "CardClassType": 2},
      {"CardID": 31, "CardType": 1, "CardName": "Card_Shield", "CardRating": 3},
      {"CardID": 40, "CardType": 3, "CardName": "Card_Trap"},
      {"CardID": 2001000, "CardType": 2}])");
    TBL::MONSTERDATA_TABLE::LoadFromJson(R"([{"MonsterID": 2001000, "MonsterName": "Mon_Slime", "MonsterInfo": "Mon_SlimeInfo"}])");
    TBL::CARDCLASSDATA_TABLE::LoadFromJson(R"([{"CardClassID": 2, "ImagePath": "Class/Warrior"}])");
    TBL::CARDRATINGFRAMEDATA_TABLE::LoadFromJson(R"([{"ID": 3, "BattleCardRatingBG": "Rating/BG3"}])");
    TBL::SUPPORTGRADEDATA_TABLE::LoadFromJson(R"([{"ID": 32, "ImagePath": "Support/Shield"}])");
    TBL::STRINGTABLEDATA_TABLE::LoadFromJson(R"([
      {"ID": "Card_Knight", "Description": "기사"}, {"ID": "Skill_Knight", "Description": "돌진"},
      {"ID": "Card_Shield", "Description": "방패"}, {"ID": "Mon_Slime", "Description": "슬라임"},
      {"ID": "Mon_SlimeInfo", "Description": "끈적한 괴물"}])");
  }
  // The tables are static and outlive the test. Tests declare this before their scene, so the
  // scene is destroyed first and the rows are still there while it goes.
  ~TooltipTables() {
    for (auto clear : {&TBL::CARDDATA_TABLE::Clear, &TBL::MONSTERDATA_TABLE::Clear, &TBL::CARDCLASSDATA_TABLE::Clear,
                       &TBL::CARDRATINGFRAMEDATA_TABLE::Clear, &TBL::SUPPORTGRADEDATA_TABLE::Clear,
                       &TBL::STRINGTABLEDATA_TABLE::Clear})
      clear();
  }
};

TEST(CardInfoTooltip, ItsHeightAndPlaceFollowTheSupportsShown) {
  TooltipTables tables;
  FrameScene scene(NT::BattleZoneType_PVP_Matching);
  BattleUI& ui = *scene.ui;
  EXPECT_FALSE(ui.IsShowCardInfoTooltip());
  // The last argument places the tooltip. At 100 with a height of 200 it comes to rest at y = 200,
  // which is 100 plus half the height.
  ui.ShowCardInfoTooltip(31, 1, {}, 100);
  scene.world.Step(kStep);  // a new tooltip draws itself when it starts
  ASSERT_TRUE(ui.IsShowCardInfoTooltip());
  auto& tooltip = *ui.CardInfoTooltipObject->GetComponent<CardInfoTooltip>();
  EXPECT_EQ(tooltip.GetObject().Parent(), ui.BattleEtcEffectObject.get());
  EXPECT_EQ(tooltip.CardInfo_BG->Rect().sizeDelta, (engine::Vec2{804, 200}));
  EXPECT_FALSE(tooltip.SupportListObject->ActiveSelf());
  EXPECT_EQ(tooltip.CardNameText->GetText(), "방패");
  const float alone = tooltip.GetTransform().localPosition.y;
  EXPECT_FLOAT_EQ(alone, 200);

  // From here on the open tooltip is filled again at once, with no step in between, as it has
  // already started.
  ui.ShowCardInfoTooltip(40, 1, {31}, 100);  // a trap takes no supports
  EXPECT_EQ(tooltip.CardInfo_BG->Rect().sizeDelta, (engine::Vec2{804, 200}));

  // The 0 stands for no card and is dropped, so one support remains and the background grows from
  // 200 to 320.
  ui.ShowCardInfoTooltip(1001000, 2, {0, 31}, 100);
  EXPECT_EQ(tooltip.SupportList, std::vector<int32_t>{31});
  EXPECT_EQ(tooltip.CardInfo_BG->Rect().sizeDelta, (engine::Vec2{804, 320}));
  // Half of the 120 that it grew by: 100 + 320 / 2 = 260, so the tooltip gets taller without
  // reaching further down.
  EXPECT_FLOAT_EQ(tooltip.GetTransform().localPosition.y, alone + 60);
  EXPECT_EQ(tooltip.DescText->GetText(), "돌진");
  EXPECT_EQ(tooltip.CardClassType->sprite, "Class/Warrior");
  ASSERT_TRUE(tooltip.SupportListObject->ActiveSelf());
  std::vector<bool> slots;
  for (auto& bg : tooltip.SupportBGList) slots.push_back(bg->GetObject().ActiveSelf());
  // The tooltip has three places for supports. The unused ones are switched off, so nothing of an
  // earlier card is left showing.
  EXPECT_EQ(slots, (std::vector<bool>{true, false, false}));
  // The background follows the support's rating of 3, while its icon and name are looked up by the
  // card.
  EXPECT_EQ(tooltip.SupportBGList[0]->sprite, "Rating/BG3");
  EXPECT_EQ(tooltip.SupportIconList[0]->sprite, "Support/Shield");
  EXPECT_EQ(tooltip.SupportNameList[0]->GetText(), "방패");

  ui.CloseCardInfoTooltip();
  EXPECT_FALSE(ui.IsShowCardInfoTooltip());
}

TEST(CardInfoTooltip, AMonsterAfterACardShowsNoneOfTheCardsIcons) {
  TooltipTables tables;
  FrameScene scene(NT::BattleZoneType_PVE);
  BattleUI& ui = *scene.ui;
  ui.ShowCardInfoTooltip(1001000, 1, {}, 100);
  scene.world.Step(kStep);
  auto& tooltip = *ui.CardInfoTooltipObject->GetComponent<CardInfoTooltip>();
  // Makes sure that the class icon was on, or the check after the switch would prove nothing.
  ASSERT_TRUE(tooltip.CardClassType->GetObject().ActiveSelf());
  // Since the object is reused, the monster has to switch off what the card switched on.
  ui.ShowCardInfoTooltip(2001000, 1, {}, 100);  // the same tooltip, reused
  EXPECT_EQ(tooltip.MonsterCardNameText->GetText(), "슬라임");
  EXPECT_FALSE(tooltip.CardClassType->GetObject().ActiveSelf());
  EXPECT_FALSE(tooltip.RankImage->GetObject().ActiveSelf());
}

TEST(CardInfoTooltip, HoldingABoardCellOpensItAndLiftingClosesIt) {
  TooltipTables tables;
  FrameScene scene(NT::BattleZoneType_PVP_Matching);
  BattleUI& ui = *scene.ui;
  Slot& cell = *ui.UIWorldSlotList[2];
  cell.SetCardInfo(1001000, 2, 1, TBL::E_CARDTYPE::Character);
  CardInfo shield(31, 1, 1, TBL::E_CARDTYPE::Support);
  // The card in the cell is the character with one support, so the tooltip opened by holding has
  // to pass that support on.
  cell.AddSupportCard(&shield);
  cell.RefreshCard(false);
  scene.world.Step(kStep);  // the board's layout
  // Read after the layout step, because the grid gives the cell its place there.
  const engine::Vec3 centre = cell.GetObject().Position();
  const engine::Vec2 at{centre.x, centre.y};
  // Lists what lies under the point, topmost or not, to explain a failed press in the message.
  auto hits = [&] {
    std::string names;
    for (engine::Object* hit : engine::ui::EventSystem::RaycastAll(at)) names += hit->Name() + " ";
    return names;
  };
  // The press usually lands on a picture inside the cell, so this climbs the parents until it
  // meets the cell or runs out.
  auto onTheCell = [&] {
    for (engine::Object* o = engine::ui::EventSystem::Raycast(at); o; o = o->Parent())
      if (o == &cell.GetObject()) return true;
    return false;
  };
  // Until the first card phase the battle's touch block takes every press.
  ASSERT_TRUE(Shown(ui.TouchBlock));
  EXPECT_EQ(engine::ui::EventSystem::Raycast(at), ui.TouchBlock.get()) << "hit: " << hits();
  // The normal round starts the card phase and lifts the touch block, after which the same point
  // reaches the cell.
  ui.StartNormalRound();
  ASSERT_TRUE(onTheCell()) << "hit: " << hits();

  // Queued input is handled by the following step, so nothing has happened yet when these calls
  // return.
  engine::ui::EventSystem::QueuePointerMove(at);
  engine::ui::EventSystem::QueuePointerDown(at);
  // After 0.06 s of holding the tooltip is still closed, and after 0.12 s it is open, so a short
  // tap shows nothing.
  scene.world.Advance(0.06f, kStep);
  EXPECT_FALSE(ui.IsShowCardInfoTooltip());
  scene.world.Advance(0.06f, kStep);
  ASSERT_TRUE(ui.IsShowCardInfoTooltip());
  auto& tooltip = *ui.CardInfoTooltipObject->GetComponent<CardInfoTooltip>();
  EXPECT_EQ(tooltip.DescText->GetText(), "돌진");
  EXPECT_EQ(tooltip.SupportList, std::vector<int32_t>{31});
  EXPECT_EQ(tooltip.CardInfo_BG->Rect().sizeDelta, (engine::Vec2{804, 320}));
  // Lifting at the same place closes the tooltip within one step.
  engine::ui::EventSystem::QueuePointerUp(at);
  scene.world.Step(kStep);
  EXPECT_FALSE(ui.IsShowCardInfoTooltip());
}

TEST(CardInfoTooltip, AMonsterShowsItsOwnNameLineInWhiteAndItsDescription) {
  TooltipTables tables;
  FrameScene scene(NT::BattleZoneType_PVE);
  BattleUI& ui = *scene.ui;
  // A support is passed along, but a monster takes none, so its list stays hidden.
  ui.ShowCardInfoTooltip(2001000, 1, {31}, 0);
  scene.world.Step(kStep);
  auto& tooltip = *ui.CardInfoTooltipObject->GetComponent<CardInfoTooltip>();
  // The monster's name has a text line of its own. Just one of the two name lines may be on, or
  // the names would overlap.
  EXPECT_TRUE(tooltip.MonsterCardNameText->GetObject().ActiveSelf());
  EXPECT_FALSE(tooltip.CardNameText->GetObject().ActiveSelf());
  EXPECT_EQ(tooltip.MonsterCardNameText->GetText(), "슬라임");
  EXPECT_EQ(tooltip.MonsterCardNameText->color, engine::Color::White());
  EXPECT_EQ(tooltip.DescText->GetText(), "끈적한 괴물");
  EXPECT_FALSE(tooltip.SupportListObject->ActiveSelf());
}

TEST(BattleCardInfoPopup, GrowsARowPerSupportCardAndHidesThemWhenItCloses) {
  TooltipTables tables;
  engine::TestWorld world;
  auto* popup = engine::Templates::InstantiateAs<BattleCardInfoPopup>("UI/BattleCardInfoPopup");
  // The template comes with a single row; the others are added as they are needed.
  ASSERT_EQ(popup->itemList.size(), 1u);
  auto* slot = world.CreateObject("Slot")->AddComponent<Slot>();
  slot->SetCardInfo(1001000, 1, 1, TBL::E_CARDTYPE::Character);
  // The support cards are optional and absent in a fresh slot, so the map has to be created before
  // it can be filled.
  slot->SupportCard.emplace();
  for (int32_t id : {31, 40, 2001000}) (*slot->SupportCard)[id].SetInfo(id, 1, 1, TBL::E_CARDTYPE::Support);
  popup->SetPopup(slot);
  ASSERT_EQ(popup->itemList.size(), 3u);
  EXPECT_EQ(popup->Name->GetText(), "기사");
  std::vector<std::string> names;
  for (auto& row : popup->itemList) names.push_back(row->name->GetText());
  // Card 31 has a translated name. The name of 40 is missing from the string table, so its key is
  // shown, and 2001000 has no name, which gives an empty text.
  EXPECT_EQ(names, (std::vector<std::string>{"방패", "Card_Trap", ""}));
  // An added row has to hang under the scroll view's content like the first, or it wouldn't scroll
  // with the list.
  EXPECT_EQ(popup->itemList[2]->GetObject().Parent(), &popup->ScrollView->content->GetObject());
  // Switching the popup off is enough to hide the rows, so a later opening doesn't start with
  // those of the previous slot.
  popup->GetObject().SetActive(false);
  for (auto& row : popup->itemList) EXPECT_FALSE(row->GetObject().ActiveSelf());
}

TEST(BattleCardInfoPopup, OpensThroughThePopupManagerForASlotAndClosesByItsButton) {
  TooltipTables tables;
  FrameScene scene(NT::BattleZoneType_PVP_Matching);
  PrefabConstData::dic["BattleCardInfoPopup"] = "UI/BattleCardInfoPopup";
  PopupManager& popups = PopupManager::Instance();
  // The popup manager asks for the canvas through this hook. It holds a handle of its own and not
  // the scene, and is removed again at the end of the test.
  popups.NowUICanvas = [canvas = scene.ui->UICanvas] { return canvas.get(); };
  Slot& cell = *scene.ui->UIWorldSlotList[2];
  cell.SetCardInfo(1001000, 2, 1, TBL::E_CARDTYPE::Character);
  CardInfo shield(31, 1, 1, TBL::E_CARDTYPE::Support);
  cell.AddSupportCard(&shield);

  BattleCardInfoPopup* popup = BattleCardInfoPopup::ShowBattleCardInfoPopup(&cell);
  ASSERT_TRUE(popup);
  ASSERT_FALSE(popups.PopupList.empty());
  EXPECT_EQ(popups.PopupList.back().get(), popup);
  EXPECT_TRUE(popup->GetObject().ActiveInHierarchy());
  EXPECT_EQ(engine::ui::RectOf(popup->GetObject()).sizeDelta, (engine::Vec2{100000, 100000}));
  EXPECT_EQ(popup->Name->GetText(), "기사");
  EXPECT_TRUE(popup->card->GetObject().ActiveSelf());
  ASSERT_EQ(popup->itemList.size(), 1u);
  EXPECT_EQ(popup->itemList[0]->name->GetText(), "방패");
  EXPECT_TRUE(popup->itemList[0]->GetObject().ActiveSelf());

  // The close button is pressed after the opening has played, and closing takes time too, hence
  // the second wait.
  scene.world.Advance(0.5f, kStep);  // the opening animation
  EXPECT_TRUE(engine::ui::EventSystem::Click(popup->GetObject().Find("CloseButton")));
  scene.world.Advance(0.5f, kStep);
  EXPECT_FALSE(popup->GetObject().ActiveSelf());
  EXPECT_FALSE(popup->itemList[0]->GetObject().ActiveSelf());

  // The same popup again for an empty cell: its face and name stay, no row shows.
  Slot& empty = *scene.ui->UIWorldSlotList[3];
  // The closed popup was kept, so the same pointer comes back and no second one is built.
  EXPECT_EQ(BattleCardInfoPopup::ShowBattleCardInfoPopup(&empty), popup);
  EXPECT_EQ(popup->Name->GetText(), "기사");
  EXPECT_FALSE(popup->itemList[0]->GetObject().ActiveSelf());
  // The popup manager is a single instance that later tests share, so the template entry, the open
  // popups and the canvas hook are taken back here.
  PrefabConstData::dic.erase("BattleCardInfoPopup");
  popups.RemovePopupAll();
  popups.NowUICanvas = nullptr;
}

TEST(CardEffectItem, ColoursItsValuesAndBackByWhatItIsGiven) {
  engine::TestWorld world;
  engine::Object* row = engine::ui::MakePanel(nullptr, "CardEffectItem");
  // Kept inactive while its parts are assigned: the component wakes when the row is switched on,
  // and by then its texts have to be in place.
  row->SetActive(false);
  auto* item = row->AddComponent<CardEffectItem>();
  item->Name = engine::HandleOf(&engine::ui::MakeText(row, "Name"));
  item->GradeEffectValue = engine::HandleOf(&engine::ui::MakeText(row, "GradeEffectValue"));
  item->LevelEffectValue = engine::HandleOf(&engine::ui::MakeText(row, "LevelEffectValue"));
  item->BackBG = engine::HandleOf(&engine::ui::MakeImage(row, "BackBG"));
  row->SetActive(true);  // it wakes
  // Waking alone colours the level value red, before any value is given.
  EXPECT_EQ(item->LevelEffectValue->color, (engine::Color{1, 0, 0, 1}));

  const engine::Color orange{1, 156 / 255.0f, 0, 1}, red{1, 0, 0, 1}, blue{109 / 255.0f, 196 / 255.0f, 1, 1};
  struct Case {
    std::string value1, value2;
    bool checkColor;
    std::string grade, level;
    engine::Color gradeColor, back;
  };
  // The first value turns orange when colours are checked and red when not. The blue background
  // also needs a second value: "5" with an empty one stays white. An empty first value reads "0".
  for (const Case& c : std::initializer_list<Case>{{"12", "3", true, "12", "3", orange, blue},
                                                   {"", "", false, "0", "", red, engine::Color::White()},
                                                   {"5", "", true, "5", "", orange, engine::Color::White()}}) {
    SCOPED_TRACE(c.value1 + "/" + c.value2);
    // Hidden and filled with an old text, so the call has to show the row itself and overwrite the
    // level value even with an empty one.
    row->SetActive(false);
    item->LevelEffectValue->SetText("old");
    item->SetEffectItem("공격력", c.value1, c.value2, c.checkColor);
    EXPECT_TRUE(row->ActiveSelf());
    EXPECT_EQ(item->Name->GetText(), "공격력");
    EXPECT_EQ(item->GradeEffectValue->GetText(), c.grade);
    EXPECT_EQ(item->GradeEffectValue->color, c.gradeColor);
    EXPECT_EQ(item->LevelEffectValue->GetText(), c.level);
    EXPECT_EQ(item->BackBG->color, c.back);
  }
}

}  // namespace
}  // namespace tavoril
