/*
 * Runs a local battle between two teams described by the simulator tables. Start prepares the map,
 * tables and effect pools, and RefreshSimulateInfos turns the rows into a list of cards for each
 * team. StartSimulate assigns ids, fills the pools, places the cards and switches to Play after a
 * short wait, and ProcessPVEBattleAI steps rounds until one gives a result. ResetSimulate clears
 * the field but keeps the team lists, so the same teams can be started again. The counter starts_
 * ties a delayed switch to the start that asked for it.
 */
#include "devtools/simulate_manager.h"

#include <fmt/format.h>

#include <algorithm>
#include <memory>

#include "app/assets/prefab_const_data.h"
#include "app/assets/resource_manager.h"
#include "app/coroutine_ex.h"
#include "app/pool/object_pool_manager.h"
#include "app/sound/sound_manager.h"
#include "battle/field/battle_character.h"
#include "battle/field/fight/battle_ai_process.h"
#include "battle/field/grid/grid_manager.h"
#include "battle/flow/game_manager.h"
#include "battle/screen/battle_ui.h"
#include "battle/screen/hud.h"
#include "engine/core/log.h"
#include "engine/core/random.h"
#include "engine/core/world.h"
#include "engine/scene/camera.h"
#include "engine/scene/templates.h"
#include "net/network_manager.h"
#include "scene/scene_change_manager.h"
#include "ui/screen/ui_manager.h"
#include "user/user_info_manager.h"

namespace tavoril {

namespace {

namespace NT = NetworkTavoril;

constexpr float kPlayDelay = 1.0f;

// Effects pooled one instance each, the first four before the manager's effect names are set.
constexpr const char* kLeadingEffectPools[] = {"UI_SoulPoint_PJT_01", "UI_Card_Flash_05", "UI_SoulPoint_PJT_02",
                                               "UI_SoulPoint_PJT_03"};
constexpr const char* kTrailingEffectPools[] = {"FX_DropCoin_001", "Common_Victory_Force_01", "Common_Die_Force_02",
                                                "Common_Victory_Enemy_01", "UI_SoulPoint_Atk_01"};

// CharacterDie looks for the last ally only in these zones; Start sets PVE, so the simulator
// counts as one of them.
bool IsMazeOrCoop(NT::BattleZoneType zone) {
  return zone == NT::BattleZoneType_PVE || zone == NT::BattleZoneType_Coop_Friendly ||
         zone == NT::BattleZoneType_Coop_Matching;
}

// The support ids above 0, in order, joined by ",".
std::string SupportString(const TBL::IntList& supports) {
  std::string joined;
  // A row without a support list gives an empty string. The ids 4, 0, 7 give "4,7", the form that
  // SimulateCardInfo::UpdateCharacterTableInfo splits again.
  if (!supports) return joined;
  for (int32_t id : *supports) {
    if (id <= 0) continue;
    if (!joined.empty()) joined += ',';
    joined += std::to_string(id);
  }
  return joined;
}

template <typename Table>
void LoadFromText() {
  const auto text = ResourceManager::Instance().LoadText(Table::Name);
  // A missing asset is reported with the table error type, so callers handle it in the same catch
  // as other load errors.
  if (!text) throw TBL::TableLoadError(std::string(Table::Name), "no text asset");
  Table::LoadFromJson(*text);
}

// Takes an entry at a random place short of the last, so the last entry goes to the last drawer.
int32_t DrawId(std::vector<int32_t>& pool) {
  // The pool must not be empty. For the ids 1, 3, 5 the draw gives index 0 or 1, so 5 stays until
  // it is the only one left.
  const size_t at = pool.size() <= 1 ? 0 : static_cast<size_t>(engine::Random::Range(0, static_cast<int>(pool.size()) - 1));
  const int32_t id = pool[at];
  pool.erase(pool.begin() + static_cast<std::ptrdiff_t>(at));
  return id;
}

}  // namespace

void SimulateManager::Awake() {
  BattleManager::Awake();
  // The scene's manager of the canvases loads the tables at its start, which the set-up reads.
  SetExecutionOrder(0);
}

void SimulateManager::Start() {
  // A given BattleRandomSeed makes the battle's random sequence repeatable; otherwise the seed is
  // itself drawn at random.
  m_BattleRandom.Seed(BattleRandomSeed ? *BattleRandomSeed : static_cast<uint64_t>(engine::Random::Range(0, 0x7fffffff)));
  // A screen assigned beforehand, as the scene builder does, is kept; the search is only for an
  // empty handle.
  if (!battleUI)
    if (auto* ui = engine::World::Current().FindObjectOfType<BattleUI>()) battleUI = ui->GetHandle<BattleUI>();
  SoundManager::Instance()->InitSoundManager();

  NetworkManager& net = *NetworkManager::Instance();
  net.SetBattleZoneType(NT::BattleZoneType_PVE);
  net.SetBattleTeamType(NT::BattleTeamType_Red);
  net.SetLocationType(NT::BattleLocationType_South);
  net.SetBattleMapID(2);
  // The map number is padded to two digits, so MapID 3 loads "MazeMap_03".
  StartRoutine(SceneChangeManager::Instance()->LoadAddScene(fmt::format("MazeMap_{:02}", MapID)));

  GridManager::Instance()->InitializeMapData(MapID, false);
  ConnectGridOccupants();
  if (battleUI) battleUI->RefreshBattleSlotSize(MapID);
  ObjectPoolManager::Instance()->ClearManager();
  if (battleUI && battleUI->UIWorldSlotPanel) battleUI->UIWorldSlotPanel->SetActive(false);

  InlitializeCardInfos();
  // Must come before RefreshSimulateInfos, which builds the teams from the rows loaded here.
  LoadBattleSimulateTable();
  RefreshSimulateInfos();
  PrepareEffectPools();
}

void SimulateManager::ProcessPVEBattleAI() {
  const std::optional<NT::BattleResultType> result = StepLocalRound();
  // No result and the result None both mean the fight goes on. Any other result turns the round
  // processing off and clears the path-finding obstacles.
  if (!result || *result == NT::BattleResultType_None) return;
  m_bEnablePVEAIProcess = false;
  GridManager::Instance()->ClearFindPathObstacleInfo();
}

void SimulateManager::PrepareEffectPools() {
  ObjectPoolManager& pools = *ObjectPoolManager::Instance();
  auto pool = [&](const char* name) {
    // A name without a prefab is skipped, so one absent effect does not stop the rest from being
    // pooled.
    if (auto prefab = PrefabConstData::GetPrefab(name)) pools.AddEffectPool(prefab, true);
  };
  for (const char* name : kLeadingEffectPools) pool(name);
  SoulPointEffectName = "Common_SoulEat_Force";
  SoulPointHitEffectName = "Common_SoulEat_Force_Hit";
  CardReloadEffectName = "UI_Card_Flash_05";
  SoulAttackEffectName = "Common_SoulEat_Enemy";
  BattleRoundSoulAttackEffectName = "Common_SoulEat_Enemy_01";
  for (const char* name : kTrailingEffectPools) pool(name);
}

void SimulateManager::Update() {
  engine::Camera* camera = engine::Camera::Main();
  // Checked each frame, so a main camera that appears later, or has lost its parent, is still
  // attached to the rig. One that already has a parent is left alone.
  if (camera && !camera->GetObject().Parent() && CameraLooAtObject) camera->GetObject().SetParent(CameraLooAtObject.get());
}

void SimulateManager::InlitializeCardInfos() {
  // Loads the card table only when no rows are present. On failure the error is logged and the
  // lists below are still built from whatever rows there are.
  if (TBL::CARDDATA_TABLE::RowsRef().empty()) {
    try {
      LoadFromText<TBL::CARDDATA_TABLE>();
    } catch (const TBL::TableLoadError& e) {
      engine::log::Error("simulator: table {} did not load ({})", e.Table(), e.what());
    }
  }
  // The two lists run in parallel: an index into the names gives the matching id in the other.
  // Assigning them here drops old entries, so a repeated call makes no duplicates, and the
  // obstacle stays at index 0.
  m_ArrCardInfo_Name = {std::string(kObstacleName)};
  m_ArrCardInfo_ID = {SimulateCardInfo::kObstacleID};
  for (const auto& card : TBL::CARDDATA_TABLE::RowsRef()) {
    const TBL::E_CARDTYPE type = card->CardType;
    if (type != TBL::E_CARDTYPE::Character && type != TBL::E_CARDTYPE::Monster && type != TBL::E_CARDTYPE::Trap)
      continue;
    // Traps are marked in the name only: a trap with id 501 is listed as "501(T)" while its id
    // entry remains 501.
    m_ArrCardInfo_Name.push_back(std::to_string(card->CardID) + (type == TBL::E_CARDTYPE::Trap ? "(T)" : ""));
    m_ArrCardInfo_ID.push_back(card->CardID);
  }
}

void SimulateManager::LoadBattleSimulateTable() {
  // Emptied first so that a reload does not mix new rows with the previous ones.
  TBL::BATTLESIMULATEDATA_TABLE::Clear();
  TBL::BATTLESIMULATESUPPORTDATA_TABLE::Clear();
  try {
    LoadFromText<TBL::BATTLESIMULATEDATA_TABLE>();
    LoadFromText<TBL::BATTLESIMULATESUPPORTDATA_TABLE>();
  } catch (const TBL::TableLoadError& e) {
    engine::log::Error("simulator: table {} did not load ({}); both teams stay empty", e.Table(), e.what());
    // The first table may have loaded before the second failed. Both are cleared so that no team
    // is built from cards whose support rows are missing.
    TBL::BATTLESIMULATEDATA_TABLE::Clear();
    TBL::BATTLESIMULATESUPPORTDATA_TABLE::Clear();
  }
}

// Renews the tables and the team lists; characters already on the field are not rebuilt until the
// next start.
void SimulateManager::ReLoadBattleSimulateTable() {
  LoadBattleSimulateTable();
  RefreshSimulateInfos();
}

void SimulateManager::RefreshSimulateInfos() {
  m_BlueTeamInfos.clear();
  m_RedTeamInfos.clear();
  for (const auto& row : TBL::BATTLESIMULATEDATA_TABLE::RowsRef()) {
    // The same condition as IsValidInfo, applied to obstacle rows as well, so an obstacle also
    // needs a grade and level above 0 to reach the list.
    if (row->CharacterID <= 0 || row->Grade <= 0 || row->Level <= 0) continue;
    // Only team type 1 is blue; any other value puts the row in the red team.
    const bool blue = row->TeamType == 1;
    (blue ? m_BlueTeamInfos : m_RedTeamInfos)
        .emplace_back(row->CharacterID, row->Grade, row->Level, row->Position,
                      blue ? NT::BattleTeamType_Blue : NT::BattleTeamType_Red, SupportString(row->SupportApply));
  }
}

void SimulateManager::RefreshCharacterGenderInfo() {
  ResetBattleZoneCharacterGenderInfo();
  // The reset above comes first, so with an empty team the counts stay reset instead of keeping
  // those of an earlier fight.
  if (m_BlueTeamInfos.empty() || m_RedTeamInfos.empty()) return;
  auto count = [](const std::vector<SimulateCardInfo>& team, int32_t gender) {
    return static_cast<int32_t>(std::ranges::count_if(team, [gender](const SimulateCardInfo& m) {
      // Monsters, traps and obstacles do not count. A card without a row is reported as Support by
      // GetCardType and drops out here too.
      if (!m.IsValidInfo() || m.IsObstacle() || m.GetCardType() != TBL::E_CARDTYPE::Character) return false;
      auto card = TBL::CARDDATA_TABLE::FindById(m.m_iID);
      return card && card->Gender == gender;
    }));
  };
  // The order is red before blue and, within a team, gender 1 before gender 2; all four values are
  // integers, so a swap would compile unnoticed.
  SetBattleZoneCharacterGenderInfo(count(m_RedTeamInfos, 1), count(m_RedTeamInfos, 2), count(m_BlueTeamInfos, 1),
                                   count(m_BlueTeamInfos, 2));
}

void SimulateManager::StartSimulate() {
  // A start is refused during a fight or when a team has no entries, before anything is changed.
  if (m_eCurrentBattleState == NT::BattleGameState_Play || m_BlueTeamInfos.empty() || m_RedTeamInfos.empty()) {
    engine::log::Info("simulator: start ignored ({})",
                      m_eCurrentBattleState == NT::BattleGameState_Play ? "the fight is on" : "a team is empty");
    return;
  }
  // Has to precede the placing below, where opposite-gender health buffs ask for the team counts.
  RefreshCharacterGenderInfo();
  m_bEnablePVEAIProcess = true;

  ObjectPoolManager& pools = *ObjectPoolManager::Instance();
  auto idPool = [&](const std::vector<SimulateCardInfo>& team, int32_t first) {
    std::vector<int32_t> ids;
    for (const SimulateCardInfo& m : team) {
      if (!m.IsValidInfo() || m.IsObstacle()) continue;
      // Blue starts at 1 and red at 2 in steps of two, giving 1, 3, 5 and 2, 4, 6, so the teams
      // cannot share an id. The step uses the ids made so far, so skipped members leave no gap.
      ids.push_back(first + 2 * static_cast<int32_t>(ids.size()));
      switch (m.GetCardType()) {
        case TBL::E_CARDTYPE::Character:
        case TBL::E_CARDTYPE::Monster:
          pools.AddCharacterPool(m.m_iID, false);
          break;
        case TBL::E_CARDTYPE::Trap:
          pools.AddTrapPool(m.m_iID, false);
          break;
        default:
          break;
      }
    }
    return ids;
  };
  std::vector<int32_t> blueIds = idPool(m_BlueTeamInfos, 1);
  std::vector<int32_t> redIds = idPool(m_RedTeamInfos, 2);
  // Called once both teams have registered their pools and before any card is placed.
  pools.PreLoadEnd();

  auto place = [&](std::vector<SimulateCardInfo>& team, std::vector<int32_t>& ids, bool red) {
    for (SimulateCardInfo& m : team) {
      // An obstacle only marks its cell and takes no id. The skips here match those in idPool, so
      // there is exactly one id for each DrawId call and the pool cannot run empty.
      if (m.IsObstacle()) {
        GridManager::Instance()->SetMarkObstacleByIndex(m.m_iPositionIndex, true);
        continue;
      }
      if (!m.IsValidInfo()) continue;
      // CreateSimulateBattleCard reads the health, skill points and applied supports from the
      // info, so they must be worked out first. Writing to the stored member is fine on a later
      // start, as the values are computed afresh.
      m.UpdateCharacterTableInfo();
      CreateSimulateBattleCard(DrawId(ids), &m, red);
    }
  };
  place(m_BlueTeamInfos, blueIds, false);
  place(m_RedTeamInfos, redIds, true);

  m_bEnablePVEAIProcessRoundEnd = false;
  // Each start takes a new number and ResetSimulate advances it too. If this start is 1 and a
  // reset makes it 2, the waiting callback still holds 1 and does nothing.
  const uint64_t started = ++starts_;
  // Captures a handle instead of this, because the manager may be gone when the wait ends.
  auto play = [self = GetHandle<SimulateManager>(), started] {
    SimulateManager* m = self.get();
    if (!m || m->starts_ != started) return;
    m->m_eCurrentBattleState = NT::BattleGameState_Play;
    m->m_bEnablePVEAIProcess = true;
  };
  // If the first form reports that it did not start, the wait is started on this manager instead,
  // so Play is still reached.
  if (!CoroutineEx::StartWaitThenCallback(kPlayDelay, play)) CoroutineEx::StartWaitThenCallback(this, kPlayDelay, play);
}

void SimulateManager::CreateSimulateBattleCard(int32_t iCharacterID, const SimulateCardInfo* info, bool bIsRedTeam) {
  if (!info || !info->IsValidInfo()) return;
  auto card = TBL::CARDDATA_TABLE::FindById(info->m_iID);
  if (!card) return;
  const NT::BattleTeamType team = bIsRedTeam ? NT::BattleTeamType_Red : NT::BattleTeamType_Blue;
  if (card->CardType == TBL::E_CARDTYPE::Trap) {
    // The number of traps so far serves as the new trap's index, counting 0, 1, 2 over both teams.
    // The drawn character id is not used for a trap.
    AddBattleTrap(static_cast<int32_t>(m_BattleTrapInfoList.size()), info->m_iID, info->m_iGrade, info->m_iLevel,
                  info->m_iPositionIndex, team, NT::BattleLocationType_South);
    return;
  }
  BattleCharacter* c = CreateCharacter(iCharacterID, info->m_iID, info->m_iGrade, info->m_iLevel);
  if (!c) return;
  // Without a position for the cell the character stays where it was created.
  if (auto at = GridManager::Instance()->GetBattleZoneCellPosition(info->m_iPositionIndex)) c->GetObject().SetPosition(*at);
  c->GetObject().SetActive(true);
  // Red is the player's side.
  c->Enemy = !bIsRedTeam;
  c->BattleAllianceType = bIsRedTeam ? AllianceType::Mine : AllianceType::Enemy;
  c->TeamType = team;
  c->CurrentGridIndex = info->m_iPositionIndex;
  // A character that already has a process keeps it; the process must exist before it is activated
  // on the next line.
  if (!c->BattleAIProcess()) c->SetBattleAIProcess(std::make_unique<BattleAIProcess>());
  c->SetActivePVEAIProcess(true, info->m_iID, info->m_iGrade, info->m_iLevel, 1.0f);
  c->InitializeBattleData();
  if (!ShowCharacterID)
    if (HUD* hud = c->CharacterHUD.get()) hud->SetCharacterID(false, iCharacterID);

  // Emptied first so that the character carries only the supports of this card.
  c->SupportCards.clear();
  for (int32_t id : info->m_SupportApply) {
    auto support = TBL::BATTLESIMULATESUPPORTDATA_TABLE::FindById(id);
    if (!support) continue;
    auto supportCard = TBL::CARDDATA_TABLE::FindById(support->CardID);
    // The applied id names a simulator support row, not a card, so the card is looked up through
    // it, and only cards of type Support are attached.
    if (supportCard && supportCard->CardType == TBL::E_CARDTYPE::Support)
      c->SupportCards.emplace_back(support->CardID, support->Grade, support->Level, TBL::E_CARDTYPE::Support);
  }
  // The hook is optional and runs after SupportCards is filled.
  if (!info->m_SupportApply.empty() && hooks.SetApplySupportCard) hooks.SetApplySupportCard(*c);

  // Set after InitializeBattleData and the support hook, so the totals from
  // UpdateCharacterTableInfo are the ones the character starts with. The refresh calls follow the
  // assignments because they are passed the new values.
  c->MaxHP = c->HP = info->m_iMaxHP;
  c->RefreshCharacterHP(c->HP, c->MaxHP, 0);
  c->MaxSP = info->m_iMaxSP;
  c->SP = info->m_iSP;
  c->RefreshCharacterSP(c->SP, c->MaxSP);
  c->UpdateAttackSpeed();
  // Blue is turned half round about the vertical axis; red keeps its rotation.
  if (!bIsRedTeam) c->GetObject().SetRotation(engine::Quat::Euler(0, 180, 0));
  auto summons = c->DicEffectName.find(BattleCharacter::CH_EFFECT_TYPE::Summons);
  // The summon effect is optional: without a name or a pooled object the character appears without
  // it.
  if (summons != c->DicEffectName.end())
    if (ManagedPrefab* effect = ObjectPoolManager::Instance()->GetEffectObj(summons->second, 0))
      effect->GetObject().SetPosition(c->GetObject().Position());
}

void SimulateManager::CharacterDie(int32_t iDieCharacterID, int32_t /*iPositionIndex*/, bool bIsSuicideBombing,
                                   int32_t iSoulPoint, int32_t uaid) {
  BattleCharacter* dead = FindCharacter(iDieCharacterID);
  if (!dead) return;
  // The death itself is handled before the returns below, which only decide whether the last-ally
  // flag is worked out.
  dead->SetDie(bIsSuicideBombing, iSoulPoint, uaid);
  // IsInstancing is asked first, so Instance is called only when the manager exists.
  const bool tutorial = UIManager::IsInstancing() && UIManager::Instance()->IsTutorial;
  if (tutorial && !(UserInfoManager::IsInstancing() && UserInfoManager::Instance()->CheckTutorial(TutorialID::MazeEnd)))
    return;
  if (!IsMazeOrCoop(NetworkManager::Instance()->BattleZoneType)) return;
  // True when no other character on the player's side is alive. The dying one is left out whatever
  // its Live flag says, and empty handles are skipped. With two allies alive, the first death
  // gives false and the second true.
  dead->LastAllianceCharacter = std::ranges::none_of(m_listCharacterInfo, [dead](const engine::Handle<BattleCharacter>& h) {
    const BattleCharacter* c = h.get();
    return c && c != dead && !c->Enemy && c->Live;
  });
}

void SimulateManager::ResetSimulate() {
  // Cancels a switch to Play that is still waiting; without it a reset during the delay would be
  // followed by a fight on an empty field.
  ++starts_;
  GridManager::Instance()->ClearFindPathObstacleInfo();
  // Characters and traps are released before the pools take their objects back.
  ReleaseAllCharacter();
  if (GameManager* game = GameManager::Existing()) game->ResetCharacterCardInfo();
  DeleteAllBattleTrap();
  ObjectPoolManager::Instance()->ObjectAllReturn();
  // Leaving the Play state is what lets StartSimulate run again.
  m_eCurrentBattleState = NT::BattleGameState_None;
  m_bEnablePVEAIProcess = false;
  m_bCompletePostBattleProcess = false;
}

namespace {

// The simulator's scene: the canvases' manager first (it loads the tables), the battle screen, the
// camera on its rig and the manager.
void BuildSimulateBattleScene(engine::Scene&) {
  engine::Object::Create("GameManager")->AddComponent<GameManager>();
  auto* ui = engine::Object::Create("BattleUI")->AddComponent<BattleUI>();
  auto* rig = engine::Object::Create("CameraRoot");
  // Marked as the main camera so that Update can find it; it gets its parent there, not here.
  engine::Object::Create("Main Camera")->AddComponent<engine::Camera>()->isMain = true;
  auto* manager = engine::Object::Create("SimulateManager")->AddComponent<SimulateManager>();
  // Giving the manager its screen directly spares Start the search through the world.
  manager->battleUI = ui->GetHandle<BattleUI>();
  manager->CameraLooAtObject = rig->GetHandle();
}
REGISTER_SCENE(std::string(SimulateManager::kSceneName), BuildSimulateBattleScene);

}  // namespace

}  // namespace tavoril
