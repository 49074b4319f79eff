// The screen frame: the set-up, the board cells and their markers, the hand, the effect cards,
// the tooltip.
#include "battle/screen/battle_ui.h"

#include <fmt/format.h>

#include "app/assets/prefab_const_data.h"
#include "app/assets/resource_manager.h"
#include "app/device_config_manager.h"
#include "app/pool/object_pool_manager.h"
#include "battle/flow/battle_manager.h"
#include "battle/flow/cards/card.h"
#include "battle/flow/cards/card_drag_manager.h"
#include "battle/flow/cards/skill_checker.h"
#include "battle/flow/cards/slot.h"
#include "battle/flow/game_manager.h"
#include "battle/screen/card_info_tooltip.h"
#include "engine/core/world.h"
#include "engine/scene/templates.h"
#include "engine/ui/builders.h"
#include "engine/ui/layout_group.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/screen.h"
#include "net/network_manager.h"
#include "ui/screen/ui_manager.h"
#include "user/user_info_manager.h"

namespace tavoril {

namespace NT = NetworkTavoril;

namespace {

constexpr int kHandSlotCount = 10;
constexpr int kProductionSlotCount = 5;
constexpr int kEffectCardCount = 10;
constexpr float kEffectCardScale = 0.7f;

// The template that a name of the template table points to, built under nothing; null, without
// a message, when the table or the templates lack it.
engine::Object* InstantiateListed(const std::string& name) {
  // Looks the name up with find, since operator[] on a map would add an empty entry for an unknown
  // name.
  auto it = PrefabConstData::dic.find(name);
  if (it == PrefabConstData::dic.end()) return nullptr;
  return ResourceManager::Instance().InstantiatePrefab(it->second);
}

// Checks both steps InstantiateListed relies on, the table entry and the loadable template.
// Callers use it to skip a whole creation loop when no copy could be made.
bool IsListed(const std::string& name) {
  auto it = PrefabConstData::dic.find(name);
  return it != PrefabConstData::dic.end() && ResourceManager::Instance().LoadAsset(it->second, AssetKind::Template);
}

// The local values are written after the parent is set, so they are relative to the new parent:
// the child ends up at its origin, unscaled and unrotated, whatever transform the template
// carried.
void PlaceUnder(engine::Object& child, engine::Object& parent) {
  child.SetParent(&parent, true);
  engine::Transform& t = child.GetTransform();
  t.localPosition = engine::Vec3::Zero();
  t.localScale = engine::Vec3::One();
  t.localRotation = engine::Quat::Identity();
}

// Depth-first search: a child is compared first, then its whole subtree, then the next sibling.
// The root itself is not compared, and when several descendants share the name the first in that
// order wins.
engine::Object* FindDescendant(engine::Object& root, std::string_view name) {
  for (engine::Object* child : root.Children()) {
    if (child->Name() == name) return child;
    if (engine::Object* found = FindDescendant(*child, name)) return found;
  }
  return nullptr;
}

// Searches from the camera's own object downwards, so the avatar model has to sit below its
// camera. A missing camera or model gives an empty handle, which callers store as it is.
engine::Handle<engine::anim::Animator> AnimatorUnder(engine::Camera* camera, std::string_view avatar) {
  if (!camera) return {};
  engine::Object* model = FindDescendant(camera->GetObject(), avatar);
  if (!model) return {};
  return engine::HandleOf(model->GetComponentInChildren<engine::anim::Animator>(true));
}

// The camera draws into a new texture of `size` pixels, which both portraits show.
void AimAtPortraits(engine::Camera& camera, int size, engine::ui::RawImage* start, engine::Object* portrait) {
  camera.SetEnabled(true);
  // The camera and both images receive this same texture object, so one render feeds the opening
  // portrait and the one used during the battle.
  auto texture = std::make_shared<engine::RenderTexture>(
      engine::RenderTexture{size, size, 16, engine::RenderTextureFormat::ARGBHalf, 1});
  camera.targetTexture = texture;
  if (start) start->texture = texture;
  if (portrait) {
    if (auto* image = portrait->GetComponent<engine::ui::RawImage>()) image->texture = texture;
    // The battle portrait is left hidden here. A caller that wants it visible at once has to show
    // it after this call, as SetUpPortraits does for the tutorial and the maze.
    portrait->SetActive(false);
  }
}

bool IsCoop(NT::BattleZoneType zone) {
  return zone == NT::BattleZoneType_Coop_Friendly || zone == NT::BattleZoneType_Coop_Matching;
}

// Decides who owns cell `i`, where `mine` is the number of cells on one side. In co-op with 24
// cells and 8 a side, North gets Alliance for 0 to 7, Enemy for 8 to 15 and Mine for 16 to 23; the
// other player gets Mine and Alliance swapped. Outside co-op only `first` matters: every cell from
// `mine` onwards belongs to the opposite side of the first ones.
WorldSlotType CellType(NT::BattleZoneType zone, bool north, int32_t i, int32_t mine, int32_t total) {
  const bool first = i < mine, last = i >= total - mine;
  if (IsCoop(zone)) {
    if (first) return north ? WorldSlotType::Alliance : WorldSlotType::Mine;
    if (last) return north ? WorldSlotType::Mine : WorldSlotType::Alliance;
    return WorldSlotType::Enemy;
  }
  if (north) return first ? WorldSlotType::Enemy : WorldSlotType::Mine;
  return first ? WorldSlotType::Mine : WorldSlotType::Enemy;
}

// A card id of -1 marks an empty slot; any other id counts as a card.
bool Occupied(const Slot& slot) { return slot.m_CardInfo.m_iCardID != -1; }

void Show(engine::Object* o, bool on) {
  if (o) o->SetActive(on);
}

// True during the tutorial until MazeEnd is recorded. When no UserInfoManager instance exists the
// step counts as not reached, so the answer is still true.
bool InTutorialBeforeMazeEnd() {
  return UIManager::Instance()->IsTutorial &&
         !(UserInfoManager::IsInstancing() && UserInfoManager::Instance()->CheckTutorial(TutorialID::MazeEnd));
}

}  // namespace

// ---- Set-up ----

// The battle manager runs early in every list and expects the screen registered when it starts:
// the screen starts before it.
void BattleUI::Awake() { SetExecutionOrder(kExecutionOrder); }

void BattleUI::Start() {
  BattleManager::Instance()->battleUI = GetHandle<BattleUI>();
  SetUpPortraits();
  // Hand slots need both the panel and a loadable template. If either is absent the slot lists
  // stay empty, while the button search still runs.
  if (engine::ui::Canvas* canvas = UICanvas.get()) {
    if (engine::Object* panel = canvas->GetObject().Find("Panel/SafeArea/Bottom/CardSlotPanel");
        panel && IsListed("CardSlot"))
      CreateHandSlots(*panel);
    FindButtons(*canvas);
  }
  // Before the tutorial's maze step is done, the zone-dependent parts keep the state they already
  // have; none of the show, hide or refresh calls in ArrangeZoneParts run.
  if (!InTutorialBeforeMazeEnd()) ArrangeZoneParts();
  // The touch block is sized to the screen once, here; a later change of screen size is not
  // followed by this code.
  if (engine::Object* block = TouchBlock.get())
    if (auto* rect = block->GetComponent<engine::ui::RectTransform>())
      rect->SetSize({static_cast<float>(engine::ui::Screen::Width()), static_cast<float>(engine::ui::Screen::Height())});
  PreloadCardEffects();
  RefreshTimerGaugeType(TimerGaugeType::Normal);
  Show(MyMenu.get(), false);
  Show(EmoticonMenu.get(), false);
  UseEmoticon = true;
}

void BattleUI::SetUpPortraits() {
  engine::Camera* mine = UserDozozCam.get();
  // Without the player's camera the whole portrait set-up stops, the enemy's side included, and
  // both animator handles stay as they were.
  if (!mine) return;
  AimAtPortraits(*mine, 600, StartUIUserDozoz.get(), UserDozoz.get());
  myAni = AnimatorUnder(mine, "SHR_0001_Dozoz_ingame");
  // Has to follow AimAtPortraits, which has just hidden this portrait.
  if (InTutorialBeforeMazeEnd()) Show(UserDozoz.get(), true);
  const bool maze = NetworkManager::Instance()->BattleZoneType == NT::BattleZoneType_PVE;
  // The maze has no opposing avatar to animate, so enemyAni is not assigned there and its camera
  // is switched off below instead of being given a texture.
  if (!maze) enemyAni = AnimatorUnder(EnemyDozozCam.get(), "SHR_0001_Dozoz_P");
  engine::Camera* enemy = EnemyDozozCam.get();
  if (maze) {
    Show(UserDozoz.get(), true);
    if (enemy) enemy->SetEnabled(false);
  } else if (enemy) {
    AimAtPortraits(*enemy, 400, StartUIEnemyDozoz.get(), EnemyDozoz.get());
  }
}

void BattleUI::CreateHandSlots(engine::Object& panel) {
  // Builds `count` slots under the panel, numbering each by its loop index. A copy that fails is
  // skipped without closing the gap: if number 3 fails, the slot with SlotIndex 4 sits at list
  // position 3, so the two numbers agree only when every copy succeeds.
  auto make = [&](std::string_view format, int count, std::vector<engine::Handle<Slot>>& list) {
    for (int i = 0; i < count; ++i) {
      engine::Object* copy = InstantiateListed("CardSlot");
      Slot* slot = copy ? copy->GetComponent<Slot>() : nullptr;
      if (!slot) continue;
      slot->IsBattleSlot = false;
      slot->BattleSlotType = WorldSlotType::None;
      slot->SlotIndex = i;
      // The pattern arrives as a parameter, not a literal, so fmt needs runtime() to accept it;
      // the check of the pattern then happens when the line runs.
      copy->SetName(fmt::format(fmt::runtime(format), i));
      PlaceUnder(*copy, panel);
      if (auto* image = copy->GetComponent<engine::ui::Image>()) image->SetEnabled(false);
      if (engine::Object* face = copy->Find("Card")) face->GetTransform().localScale = engine::Vec3::One();
      list.push_back(slot->GetHandle<Slot>());
    }
  };
  // Moves finished slots from the panel to their waiting place. With no parent to move to they
  // stay under the panel where `make` put them.
  auto park = [](std::vector<engine::Handle<Slot>>& list, engine::Object* parent) {
    if (!parent) return;
    for (auto& handle : list)
      if (Slot* slot = handle.get()) {
        slot->GetObject().SetParent(parent, true);
        slot->GetTransform().localPosition = engine::Vec3::Zero();
      }
  };
  // The drag manager may be absent; the slots are then still created and listed, only not moved.
  CardDragManager* drag = CardDragManager::Instance();
  make("CardSlot_{}", kHandSlotCount, UISlotList);
  park(UISlotList, drag ? drag->waitingTransform.get() : nullptr);
  make("ProDuctionCardSlot_{}", kProductionSlotCount, UIProductionSlotList);
  park(UIProductionSlotList, drag ? drag->productionCardSlot.get() : nullptr);
}

void BattleUI::FindButtons(engine::ui::Canvas& canvas) {
  engine::Object& root = canvas.GetObject();
  if (engine::Object* bg = root.Find("Panel/SafeArea/Top/Round/bg")) {
    roundBg = engine::HandleOf(bg->GetComponent<engine::ui::Image>());
    bg->SetActive(false);
  }
  // Gives null when the row has no such object or the object has no Button, so each use below
  // tests it first.
  auto button = [&](std::string_view name) -> engine::ui::Button* {
    engine::Object* o = root.Find(fmt::format("Panel/SafeArea/Panel/ButtonGrid/{}", name));
    return o ? o->GetComponent<engine::ui::Button>() : nullptr;
  };
  auto label = [](engine::ui::Button* b) {
    return b ? engine::HandleOf(b->GetObject().GetComponentInChildren<engine::ui::Text>(true)) : engine::Handle<engine::ui::Text>{};
  };
  const auto& config = DeviceConfigManager::Instance();
  if (engine::ui::Button* fps = button("FPS")) {
    FPSBtn = engine::HandleOf(fps);
    FPSBtnText = label(fps);
    // The listener captures a handle, not `this`, and resolves it at each click, so a click
    // arriving after the screen is gone does nothing.
    fps->onClick.AddListener([self = GetHandle<BattleUI>()] {
      if (BattleUI* ui = self.get()) ui->OnClickFPS();
    });
    if (auto* text = FPSBtnText.get()) text->SetText(fmt::format("FPS:{}", config.GetInt("FPS", 30)));
  }
  if (engine::ui::Button* shadow = button("Shadow")) {
    ShadowBtn = engine::HandleOf(shadow);
    ShadowBtnText = label(shadow);
    shadow->onClick.AddListener([self = GetHandle<BattleUI>()] {
      if (BattleUI* ui = self.get()) ui->OnClickShadow();
    });
    // A missing setting counts as 1, so the label starts as On; every stored value other than 1
    // reads Off.
    if (auto* text = ShadowBtnText.get())
      text->SetText(fmt::format("Shadow\n{}", config.GetInt("Shadow", 1) == 1 ? "On" : "Off"));
  }
  CameraRotBtn = engine::HandleOf(button("Camera"));
  AutoButton = engine::HandleOf(button("Auto"));
  GiveupButton = engine::HandleOf(button("Giveup"));
  // The speed and its upper limit are set before RefreshPlayTimeScale runs, so a start always
  // begins from speed 1 and not from a value left on the component.
  m_fPlayTimeScale = 1;
  m_fMaxPlayTimeScale = 1.5f;
  RefreshPlayTimeScale(false);
  engine::Object* speed = PlayTimeScaleButton ? &PlayTimeScaleButton->GetObject() : nullptr;
  // The tutorial offers neither giving up nor a change of speed. Elsewhere the speed button
  // appears only in the maze.
  if (UIManager::Instance()->IsTutorial) {
    if (engine::ui::Button* giveUp = GiveupButton.get()) giveUp->GetObject().SetActive(false);
    Show(speed, false);
  } else {
    Show(speed, NetworkManager::Instance()->BattleZoneType == NT::BattleZoneType_PVE);
  }
}

void BattleUI::ArrangeZoneParts() {
  const NetworkManager& net = *NetworkManager::Instance();
  const NT::BattleZoneType zone = net.BattleZoneType;
  const bool maze = zone == NT::BattleZoneType_PVE;
  Show(EnemyInfoWindow.get(), !maze);
  ShowRoundType(true);
  ShowRoundReward(maze || IsCoop(zone));
  // Stays 0 outside the maze and when the map has no row in the table; the value is passed on
  // either way.
  int32_t maxRound = 0;
  if (maze)
    if (auto row = TBL::MAZEMAPDATA_TABLE::FindById(net.BattleMapID)) maxRound = row->MaxRound;
  ShowPVEBossRoundInfo(maze, maxRound);
  if (engine::ui::Button* bubble = SoulPointButton.get()) bubble->GetObject().SetActive(!maze);
  if (!maze) {
    // The same button carries two captions: soul support in co-op, soul charging against another
    // player. In the maze the button is hidden and its caption left alone.
    if (auto* caption = SoulPointButtonText.get()) caption->SetText(IsCoop(zone) ? "소울지원" : "소울차징");
    if (auto* ready = SoulPointButtonOn.get()) ready->GetObject().SetActive(false);
  }
  // Player against player counts soul charges; the maze and cooperation count characters placed.
  const bool charges = !maze && !IsCoop(zone);
  // Exactly one of the two lamp groups is shown, for both sides alike, and only the shown group is
  // refreshed below.
  for (auto* o : {SoulChargeArrangeObject.get(), EnemySoulChargeArrangeObject.get()}) Show(o, charges);
  for (auto* o : {BattleArrangeObject.get(), EnemyBattleArrangeObject.get()}) Show(o, !charges);
  if (charges) {
    RefreshSoulChargeArrange();
    RefreshEnemySoulChargeArrange();
  } else {
    RefreshBattleArrange();
    RefreshEnemyBattleArrange();
  }
}

// A name enters CardEffectNameList only once its asset has loaded and been pooled, so positions
// there count loaded effects, not preload entries. With the preload list A, empty, B, effect B
// gets index 1. Keep this in mind when reordering the list, since effects are picked by index.
void BattleUI::PreloadCardEffects() {
  for (const std::string& name : CardEffectPreLoadList) {
    if (name.empty()) continue;
    auto asset = ResourceManager::Instance().LoadAsset(name, AssetKind::Template, CacheCategory::None);
    if (!asset) continue;
    ObjectPoolManager::Instance()->AddEffectPool(asset, true);
    CardEffectNameList.push_back(name);
  }
}

// ---- Board ----

void BattleUI::RefreshBattleSlotSize(int32_t mapId) {
  // The old board is cleared and both counts zeroed before the lookup, so an unknown map id leaves
  // an empty board, and MarkerIndices then returns nothing instead of indices of the former map.
  ClearBoard();
  MyWorldSlotCount = 0;
  TotalWorldSlotCount = 0;
  BattleMapCommonDataTB = TBL::BATTLEMAPCOMMONDATA_TABLE::FindById(mapId);
  if (!BattleMapCommonDataTB) return;
  MyWorldSlotCount = BattleMapCommonDataTB->BattleSlotCount;
  TotalWorldSlotCount = BattleMapCommonDataTB->RowCount * BattleMapCommonDataTB->ColumnCount;
  const engine::Scene* scene = engine::World::Current().ActiveScene();
  // Having no active scene counts as a normal battle, so effect cards are made then too.
  if (!scene || scene->Name() != GameManager::kSimulateBattleScene) CreateEffectCards();
  if (TotalWorldSlotCount >= 1 && IsListed("CardBattleSlot")) {
    CreateCells();
    CreateMarkers();
  }
  // LayOutGrids dereferences the map row without a test; the early return above is what guarantees
  // it.
  LayOutGrids();
}

// Cells, markers, effect cards and pivots of an earlier board go, so a map built again does not
// stack a second board on the first.
void BattleUI::ClearBoard() {
  // Takes any list of component handles. It destroys the whole object that owns the component,
  // skips handles whose object is already gone, and empties the list so no stale handle remains.
  auto drop = [](auto& list) {
    for (auto& handle : list)
      if (auto* c = handle.get()) engine::Destroy(&c->GetObject());
    list.clear();
  };
  drop(UIWorldSlotList);
  drop(SkillCheckerList);
  drop(AttackRangeCheckerList);
  drop(CardEffectList);
  // Pivots are held as plain objects, not components, so `drop` does not fit them.
  for (auto& pivot : EffectPosPivotList)
    if (engine::Object* o = pivot.get()) engine::Destroy(o);
  EffectPosPivotList.clear();
  effectIndex = 0;
}

void BattleUI::CreateEffectCards() {
  // Effect cards and pivots become siblings of the cell panel, not its children, because a grid
  // layout on that panel would arrange its children as if they were cells.
  engine::Object* board = UIWorldSlotPanel ? UIWorldSlotPanel->Parent() : nullptr;
  if (!board) return;
  if (engine::Templates::Has(tempcard))
    for (int i = 0; i < kEffectCardCount; ++i) {
      engine::Object* copy = engine::Templates::Instantiate(tempcard);
      Card* card = copy ? copy->GetComponent<Card>() : nullptr;
      if (!card) continue;
      copy->SetParent(board, true);
      copy->SetActive(false);
      copy->GetTransform().localScale = engine::Vec3::One() * kEffectCardScale;
      if (auto* rect = card->rectTransform.get()) rect->GetTransform().localRotation = engine::Quat::Identity();
      CardEffectList.push_back(card->GetHandle<Card>());
    }
  // One pivot per row, named and listed by row number from 0, so a row number is also its index in
  // EffectPosPivotList.
  for (int32_t r = 0; r < BattleMapCommonDataTB->RowCount; ++r) {
    engine::Object* pivot = engine::ui::MakePanel(nullptr, std::to_string(r));
    EffectPosPivotList.push_back(pivot->GetHandle());
    PlaceUnder(*pivot, *board);
    engine::ui::RectOf(*pivot).SetSize({1, 1});
  }
}

void BattleUI::CreateCells() {
  engine::Object* panel = UIWorldSlotPanel.get();
  if (!panel) return;
  const NetworkManager& net = *NetworkManager::Instance();
  const bool north = net.BattleLocationType == NT::BattleLocationType_North;
  const int32_t columns = BattleMapCommonDataTB->ColumnCount;
  int32_t line = BattleMapCommonDataTB->RowCount - 1;
  for (int32_t i = 0; i < TotalWorldSlotCount; ++i) {
    engine::Object* copy = InstantiateListed("CardBattleSlot");
    if (Slot* slot = copy ? copy->GetComponent<Slot>() : nullptr) {
      slot->SlotIndex = i;
      slot->lineIndex = line;
      copy->SetName(fmt::format("WorldCardSlot_{}", i));
      PlaceUnder(*copy, *panel);
      // The North player sees the board turned round: the grid shows its cells last to first.
      if (north) copy->SetAsFirstSibling();
      slot->BattleSlotType = CellType(net.BattleZoneType, north, i, MyWorldSlotCount, TotalWorldSlotCount);
      // The list keeps cell order for both players. Only the order of the children on the panel is
      // reversed for North, so code that indexes this list uses the cell number unmirrored.
      UIWorldSlotList.push_back(slot->GetHandle<Slot>());
    }
    // Stands outside the test above so that a cell that could not be made still counts towards its
    // row and later cells keep the right line.
    if ((i + 1) % columns == 0) --line;
  }
}

// Markers are added in display order for both players and never reversed, unlike the cells.
// MarkerIndices makes up for this by mirroring the cell number for North.
void BattleUI::CreateMarkers() {
  engine::Object* skillPanel = SkillCheckerPanel.get();
  engine::Object* attackPanel = AttackRangeCheckerPanel.get();
  for (int32_t i = 0; i < TotalWorldSlotCount; ++i) {
    if (skillPanel && engine::Templates::Has(SkillChecker))
      if (engine::Object* copy = engine::Templates::Instantiate(SkillChecker)) {
        // The type is written with its namespace because the class has a string member called
        // SkillChecker that hides the type's name here; AttackRangeChecker below is the same case.
        if (auto* marker = copy->GetComponent<tavoril::SkillChecker>())
          SkillCheckerList.push_back(marker->GetHandle<tavoril::SkillChecker>());
        PlaceUnder(*copy, *skillPanel);
        copy->SetActive(true);
      }
    if (attackPanel && engine::Templates::Has(AttackRangeChecker))
      if (engine::Object* copy = engine::Templates::Instantiate(AttackRangeChecker)) {
        if (auto* marker = copy->GetComponent<tavoril::AttackRangeChecker>()) {
          AttackRangeCheckerList.push_back(marker->GetHandle<tavoril::AttackRangeChecker>());
          PlaceUnder(*copy, *attackPanel);
        }
      }
  }
}

// All three grids get the same position, cell size and spacing. That is what makes marker k lie
// over the k-th displayed cell, so a change to one grid has to be made to all.
void BattleUI::LayOutGrids() {
  const TBL::BATTLEMAPCOMMONDATA& map = *BattleMapCommonDataTB;
  for (engine::Object* grid : {UIWorldSlotPanel.get(), SkillCheckerPanel.get(), AttackRangeCheckerPanel.get()}) {
    if (!grid) continue;
    grid->GetTransform().localPosition = {map.SlotPos_X, map.SlotPos_Y, map.SlotPos_Z};
    if (auto* layout = grid->GetComponent<engine::ui::GridLayoutGroup>()) {
      layout->cellSize = {map.SlotSizeWidth, map.SlotSizeHeight};
      layout->spacing = {map.SlotSpacing_X, map.SlotSpacing_Y};
    }
  }
}

// ---- Markers ----

std::vector<int32_t> BattleUI::MarkerIndices(const std::vector<int32_t>& cells) const {
  // Turns server cell numbers into marker positions, keeping their order and any duplicates. On a
  // board of 24 cells, cell 5 gives 5 for the one side and 23 - 5 = 18 for North. A number off the
  // board is dropped singly, but a list longer than the board is refused whole.
  std::vector<int32_t> out;
  if (cells.empty() || !BattleMapCommonDataTB || static_cast<int64_t>(cells.size()) > TotalWorldSlotCount)
    return out;
  const bool north = NetworkManager::Instance()->BattleLocationType == NT::BattleLocationType_North;
  const int32_t last = BattleMapCommonDataTB->RowCount * BattleMapCommonDataTB->ColumnCount - 1;
  for (int32_t cell : cells) {
    const int32_t index = north ? last - cell : cell;
    if (index >= 0 && index < TotalWorldSlotCount) out.push_back(index);
  }
  return out;
}

void BattleUI::SetSkillChecker(const std::vector<int32_t>& cells, bool timed) {
  // MarkerIndices checks against the board's cell count; the list can be shorter, for instance
  // when the template or panel is absent, hence the second bound here.
  for (int32_t k : MarkerIndices(cells))
    if (k < static_cast<int32_t>(SkillCheckerList.size()))
      if (auto* marker = SkillCheckerList[k].get()) marker->SetChecker(timed);
}

// As the overload above, with the colour passed on to each marker.
void BattleUI::SetSkillChecker(const std::vector<int32_t>& cells, float r, float g, float b, float a, bool timed) {
  for (int32_t k : MarkerIndices(cells))
    if (k < static_cast<int32_t>(SkillCheckerList.size()))
      if (auto* marker = SkillCheckerList[k].get()) marker->SetChecker(timed, r, g, b, a);
}

void BattleUI::SetAttackRangeChecker(const std::vector<int32_t>& cells) {
  for (int32_t k : MarkerIndices(cells))
    if (k < static_cast<int32_t>(AttackRangeCheckerList.size()))
      if (auto* marker = AttackRangeCheckerList[k].get()) marker->SetAttackRangeChecker(true);
}

// Only the image is disabled; the marker objects stay active in the grid, so the remaining ones
// keep their places and can be lit again.
void BattleUI::RemoveSkillChecker() {
  for (auto& handle : SkillCheckerList)
    if (auto* marker = handle.get())
      if (auto* image = marker->image.get()) image->SetEnabled(false);
}

void BattleUI::RemoveAttackRangeChecker() {
  for (auto& handle : AttackRangeCheckerList)
    if (auto* marker = handle.get()) marker->SetAttackRangeChecker(false);
}

// ---- Cards ----

int32_t BattleUI::GetArrangement() const {
  // Counts slots, not card types: a card of any type on one of the player's own cells adds one.
  int32_t count = 0;
  for (const auto& handle : UIWorldSlotList)
    if (const Slot* slot = handle.get(); slot && slot->IsMyBattleSlot() && Occupied(*slot)) ++count;
  return count;
}

bool BattleUI::IsLastCharacterCard(const CardInfo& card) const {
  // An invalid card or one of another type is never the last character, whatever the board holds.
  if (!card.IsValid() || card.m_eCardType != TBL::E_CARDTYPE::Character) return false;
  // The total is not tied to the card passed in, which is expected to be among those counted.
  // Alone in the hand with an empty board it makes 1, so the answer is true; one card on the board
  // as well makes 2 and the answer is false. Production slots are not counted.
  int32_t characters = GetArrangement();
  for (const auto& handle : UISlotList)
    if (const Slot* slot = handle.get();
        slot && Occupied(*slot) && slot->m_CardInfo.m_eCardType == TBL::E_CARDTYPE::Character)
      ++characters;
  return characters < 2;
}

// Hands out cards in rotation without tracking whether one is still in use: with ten cards, the
// eleventh call returns the first again. An empty pool, as in the simulator's scene, gives an
// empty handle.
engine::Handle<Card> BattleUI::GetEffectCard() {
  if (CardEffectList.empty()) return {};
  // Guards against an index beyond the current list before it is used; the wrap below prepares the
  // next call.
  if (effectIndex >= static_cast<int32_t>(CardEffectList.size())) effectIndex = 0;
  engine::Handle<Card> card = CardEffectList[effectIndex];
  if (++effectIndex >= static_cast<int32_t>(CardEffectList.size())) effectIndex = 0;
  return card;
}

// Each slot's card information is emptied before RefreshCard, so the refresh works from the empty
// state. Production slots are not touched.
void BattleUI::ResetCard() {
  for (auto* list : {&UIWorldSlotList, &UISlotList})
    for (auto& handle : *list)
      if (Slot* slot = handle.get()) {
        slot->ResetCardInfo();
        slot->RefreshCard(false);
      }
}

void BattleUI::ResetSlotPointerEffect() {
  for (auto& handle : UIWorldSlotList)
    if (Slot* slot = handle.get()) slot->ResetPointerEffect();
}

// ---- Tooltip and menus ----

void BattleUI::ShowCardInfoTooltip(int32_t cardId, int32_t grade, const std::vector<int32_t>& supportCardIds,
                                   float verticalPosition) {
  engine::Object* root = BattleEtcEffectObject.get();
  if (!root) return;
  // A tooltip made earlier is refilled and shown again, so at most one live tooltip is kept.
  if (engine::Object* shown = CardInfoTooltipObject.get()) {
    if (auto* tooltip = shown->GetComponent<CardInfoTooltip>()) {
      tooltip->SetCardInfoTooltipInfo(cardId, grade, supportCardIds, verticalPosition);
      tooltip->SetVisible(true);
    }
    // Returns even if the existing object has no CardInfoTooltip component, so no second object is
    // created beside it.
    return;
  }
  engine::Object* made = InstantiateListed("CardInfoTooltip");
  if (!made) return;
  // Remembering the handle here is what sends the next call down the reuse path above. Once the
  // object is destroyed the handle yields null and a new tooltip is made.
  CardInfoTooltipObject = made->GetHandle();
  PlaceUnder(*made, *root);
  // A new tooltip draws itself when it starts.
  if (auto* tooltip = made->GetComponent<CardInfoTooltip>())
    tooltip->SetCardInfoTooltipInfo(cardId, grade, supportCardIds, verticalPosition);
}

bool BattleUI::IsShowCardInfoTooltip() const {
  // Tests the tooltip's own active flag, not whether its parents are active too. Before the first
  // use there is no object and the answer is false.
  const engine::Object* tooltip = CardInfoTooltipObject.get();
  return tooltip && tooltip->ActiveSelf();
}

void BattleUI::CloseCardInfoTooltip() {
  // The tooltip is hidden, not destroyed, and the handle is kept for the next ShowCardInfoTooltip.
  if (engine::Object* shown = CardInfoTooltipObject.get())
    if (auto* tooltip = shown->GetComponent<CardInfoTooltip>()) tooltip->SetVisible(false);
}

void BattleUI::CloseDozozMenuUI() {
  if (engine::ui::Image* bg = DozozMenuBG.get()) bg->GetObject().SetActive(false);
  // Closes the avatar menu and the emoticon menu together, touching only those that are open, so
  // calling this with everything closed is harmless.
  for (engine::Object* menu : {MyMenu.get(), EmoticonMenu.get()})
    if (menu && menu->ActiveSelf()) menu->SetActive(false);
}

}  // namespace tavoril
