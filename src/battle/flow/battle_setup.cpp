// BattleManager's set-up when the battle scene has loaded: limits and gauge size from the game
// constants, the participants, the map and its grid, who runs the rounds, then the versus step.
// The two tutorial battles are set up without a server.
#include "app/device_config_manager.h"
#include "app/tavoril_app.h"
#include "battle/field/battle_character.h"
#include "battle/field/grid/grid_manager.h"
#include "battle/flow/battle_manager.h"
#include "battle/flow/battle_tutorial.h"
#include "battle/flow/battle_zone_handlers.h"
#include "battle/flow/character_index.h"
#include "battle/flow/game_manager.h"
#include "battle/screen/battle_ui.h"
#include "data/tbl.h"
#include "engine/core/log.h"
#include "engine/core/random.h"
#include "engine/core/routine.h"
#include "net/network_manager.h"
#include "scene/scene_change_manager.h"
#include "ui/screen/ui_manager.h"
#include "user/user_info_manager.h"

namespace tavoril {

namespace {

namespace NT = NetworkTavoril;

// The starting value for each battle that goes through InitRoundLimits; InitMap replaces it with
// the MaxRound of a maze or co-op map that has a row.
constexpr int32_t kBattleRounds = 21;

bool IsCoopZone(NT::BattleZoneType zone) {
  return zone == NT::BattleZoneType_Coop_Friendly || zone == NT::BattleZoneType_Coop_Matching;
}

int32_t Constant(std::string_view name) { return TavorilApp::Instance().GetGameConstantDataIntValue(name); }

bool ShadowPreference() { return DeviceConfigManager::Instance().GetInt(DeviceConfigKey::Shadow, 1) == 1; }

}  // namespace

void BattleManager::ConnectGridOccupants() {
  // Holds a handle instead of the manager's address, so once the manager is gone the grid's lookup
  // finds no occupant. The lambda is mutable because it keeps its own index, which may change
  // between lookups.
  GridManager::Instance()->SetOccupantLookup([self = GetHandle<BattleManager>(), index = CharacterIndex()](
                                                 int32_t id) mutable -> const IGridOccupant* {
    const BattleManager* battle = self.get();
    return battle ? index.Find(battle->m_listCharacterInfo, id) : nullptr;
  });
}

void BattleManager::Start() {
  // Connected before SetUp, so the grid can already look up characters when its map is
  // initialized.
  ConnectGridOccupants();
  SetUp();
  // The participants, the grid and the screen are there now: what came while the scene loaded
  // can be applied.
  BattleZoneHandlers::DeliverHeld();
}

void BattleManager::SetUp() {
  auto* ui = UIManager::Instance();
  ui->NowUICanvas = GameManager::Instance()->UICanvas;
  // The fight's rolls follow its own seed from here on.
  m_BattleRandom.Seed(BattleRandomSeed ? *BattleRandomSeed
                                       : static_cast<uint64_t>(engine::Random::Range(0, 0x7fffffff)));
  // A tutorial does its whole set-up in InitTutorial, so nothing below runs for it, including the
  // versus step.
  if (ui->IsTutorial) {
    InitTutorial();
    return;
  }
  // Has to come before InitMap: it resets the round count to 21, which would overwrite the
  // MaxRound taken from the map.
  InitData();
  InitMap();
  NetworkManager& net = *NetworkManager::Instance();
  ShowAvatarsOrTouchBlock(net.BattleZoneReEnter);
  m_bEnablePVEAIProcess = net.BattleZoneType == NT::BattleZoneType_PVE;
  StartRoutine(VersusAction());
  // SendBattleAnalytics reports these at the end of the battle, so each battle starts them from
  // zero.
  SoulChargeCount = SoulGiveCount = CardCreateCount = CardDestroyCount = 0;
}

// A re-entry plays no versus effect, so the avatars are switched on directly; a first entry blocks
// touches instead.
void BattleManager::ShowAvatarsOrTouchBlock(bool reEnter) {
  if (!battleUI) return;
  if (reEnter) {
    if (battleUI->EnemyDozoz) battleUI->EnemyDozoz->SetActive(true);
    if (battleUI->UserDozoz) battleUI->UserDozoz->SetActive(true);
  } else if (battleUI->TouchBlock) {
    battleUI->TouchBlock->SetActive(true);
  }
}

void BattleManager::InitRoundLimits(NT::BattleZoneType zone) {
  EnterBurningTime = Constant("BurningTime_Second");
  BattleRoundLimitTime = static_cast<float>(Constant("BattleRound_LimitSec"));
  m_eCurrentBattleState = NT::BattleGameState_None;
  m_iBattleRound = 0;
  m_iMaxBattleRound = kBattleRounds;
  m_eCurrentRoundType = BattleRoundType::Normal;
  // Either co-op zone takes Coop_SG_Value and a maze PVE_SG_Value; any remaining zone type falls
  // to PVP_SG_Value.
  SPGaugePoint = zone == NT::BattleZoneType_PVE ? Constant("PVE_SG_Value")
                 : IsCoopZone(zone)             ? Constant("Coop_SG_Value")
                                                : Constant("PVP_SG_Value");
  // Kept as the table has it: every soul point then goes over the cap, which the log explains.
  if (SPGaugePoint == 0) engine::log::Warn("the soul gauge of battle kind {} holds 0 soul points", static_cast<int>(zone));
}

void BattleManager::InitData() {
  NetworkManager& net = *NetworkManager::Instance();
  InitRoundLimits(net.BattleZoneType);
  m_BattleUserInfo.clear();
  for (const auto& user : net.BattleGameUserInfos) {
    // The reference holds until the next emplace_back, which may move the entries, so it is used
    // within this pass alone.
    BattleUserInfo& info = m_BattleUserInfo.emplace_back(user.UserUAID, user.NickName, user.Class, user.Level,
                                                          user.BattleEnergyMax, user.BattleEnergy, user.TeamType,
                                                          user.LocationType);
    for (int32_t id : user.MasterySkills) info.AddMasterySkill(id);
    for (int32_t id : user.Emoticons) info.AddEmoticon(id);
  }
  // Both run after the loop, when the participant list is complete.
  InitializeMyBattleUserInfo();
  InitializeEnemyBattleUserInfo();
  shadow = ShadowPreference();
}

void BattleManager::InitMap() {
  NetworkManager& net = *NetworkManager::Instance();
  int32_t mapId = net.BattleMapID;
  if (net.BattleZoneType == NT::BattleZoneType_PVE) {
    auto maze = TBL::MAZEMAPDATA_TABLE::FindById(net.BattleMapID);
    if (maze) m_iMaxBattleRound = maze->MaxRound;
    // A maze without a row gives map id 0 and keeps the 21 rounds from InitData. With CommonID 3
    // and MaxRound 10, the grid gets map 3 and the battle 10 rounds.
    mapId = maze ? maze->CommonID : 0;
    if (battleUI && UserInfoManager::IsInstancing())
      battleUI->SetAutoButtonActive(UserInfoManager::Instance()->IsClearedMaze(net.BattleMapID));
  } else {
    if (IsCoopZone(net.BattleZoneType))
      if (auto coop = TBL::COOPMAPDATA_TABLE::FindById(net.BattleMapID)) m_iMaxBattleRound = coop->MaxRound;
    if (battleUI) battleUI->SetAutoButtonActive(true);
  }
  GridManager::Instance()->InitializeMapData(mapId, net.BattleLocationType == NT::BattleLocationType_North);
  if (battleUI) battleUI->RefreshBattleSlotSize(mapId);
}

void BattleManager::InitTutorial() {
  NetworkManager& net = *NetworkManager::Instance();
  IBattleTutorial* tutorial = IBattleTutorial::LiveOrMade();
  tutorial->StartMazeTutorial();
  // The maze tutorial comes first; once MazeEnd is recorded, the battle against the bot is set up
  // instead.
  const bool versusBot = UserInfoManager::IsInstancing() && UserInfoManager::Instance()->CheckTutorial(TutorialID::MazeEnd);
  if (!versusBot) {
    net.SetBattleZoneType(NT::BattleZoneType_PVE);
    net.SetBattleTeamType(NT::BattleTeamType_Red);
    net.SetLocationType(NT::BattleLocationType_South);
    // The maze tutorial has no server participants, so any recorded earlier are dropped.
    net.BattleGameUserInfos.clear();
    if (battleUI) battleUI->RefreshBattleSlotSize(1);
    m_iMaxBattleRound = 4;
    // The maze tutorial's map is laid out for the other side.
    GridManager::Instance()->InitializeMapData(1, true);
    if (battleUI) battleUI->SetAutoButtonActive(false);
    return;
  }
  net.SetBattleZoneType(NT::BattleZoneType_PVP_Matching);
  net.SetBattleTeamType(NT::BattleTeamType_Red);
  net.SetLocationType(NT::BattleLocationType_South);
  // Called directly because InitData, which normally does it, would rebuild the participants from
  // the server's list.
  InitRoundLimits(NT::BattleZoneType_PVP_Matching);
  m_BattleUserInfo.clear();
  // Needs no null check: versusBot is true just when the user manager exists.
  const UserInfoManager* user = UserInfoManager::Instance();
  // The values follow the order used in InitData, so the two equal numbers are the maximum energy
  // and the current energy: 1000 for the player, 600 for the bot.
  m_BattleUserInfo.push_back({net.AccountUID, user->UserNickName(), user->Class(), user->Level(), 1000, 1000,
                              NT::BattleTeamType_Red, NT::BattleLocationType_South});
  m_BattleUserInfo.push_back({0, "튜토리얼봇", 1, 1, 600, 600, NT::BattleTeamType_Blue, NT::BattleLocationType_North});
  InitializeMyBattleUserInfo();
  InitializeEnemyBattleUserInfo();
  shadow = ShadowPreference();
  net.SetBattleMapID(1);
  GridManager::Instance()->InitializeMapData(1, net.BattleLocationType == NT::BattleLocationType_North);
  if (battleUI) battleUI->RefreshBattleSlotSize(1);
  ShowAvatarsOrTouchBlock(net.BattleZoneReEnter);
  if (battleUI) battleUI->SetAutoButtonActive(false);
  // Started last, when the participants, grid and screen are set up.
  tutorial->StartPVPTutorial();
}

engine::Routine BattleManager::VersusAction() {
  // Checks once per frame, so the versus step does not begin behind the loading screen.
  while (SceneChangeManager::IsInstancing() && SceneChangeManager::Instance()->IsLoading())
    co_await engine::NextFrame();
  NetworkManager& net = *NetworkManager::Instance();
  const NT::BattleZoneType zone = net.BattleZoneType;
  // Both point into m_BattleUserInfo and are read again after the half-second wait, so the list
  // must not change in between.
  const BattleUserInfo* mine = nullptr;
  const BattleUserInfo* other = nullptr;
  for (const auto& user : m_BattleUserInfo) {
    if (user.UAID == net.AccountUID) {
      if (!mine) mine = &user;
    } else if (!other) {
      // The first participant with another id is taken as the other side; later ones are ignored.
      other = &user;
    }
  }
  const bool pvp = zone == NT::BattleZoneType_PVP_Friendly || zone == NT::BattleZoneType_PVP_Matching;
  if (zone == NT::BattleZoneType_PVE && !net.BattleZoneReEnter && UIManager::Instance()->IsTutorial) co_return;
  co_await engine::Seconds(0.5);
  // Fetched after the wait, because the screen may have gone in the meantime.
  BattleUI* ui = battleUI.get();
  const std::string myName = mine ? mine->NickName : std::string();
  const int32_t myClass = mine ? mine->Class : 0;
  // Load completion is sent at once on a re-entry and whenever no effect can be played. In a PVP
  // battle with no second participant, other is null, so the chain falls through to the last
  // branch. The branches that play an effect send nothing here.
  if (net.BattleZoneReEnter) {
    net.SendBattleZoneLoadComplete();
  } else if (pvp && other && ui) {
    ui->PlayVersusEffect_PVP(myName, "", myClass, other->NickName, "", other->Class);
  } else if (IsCoopZone(zone) && other && ui) {
    ui->PlayVersusEffect_COOP(myName, "", myClass, other->NickName, "", other->Class);
  } else if (zone == NT::BattleZoneType_PVE && ui) {
    ui->PlayVersusEffect_PVE();
  } else {
    net.SendBattleZoneLoadComplete();
  }
}

}  // namespace tavoril
