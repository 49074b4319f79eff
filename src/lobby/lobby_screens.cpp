/*
 * Opens, covers and tears down the lobby's screens, relays matching results to whichever of them
 * is showing, and plays rewards flying into the top-bar counters. Install connects this to the
 * callbacks of UIManager and BattleZoneHandlers, which stay unconnected until it has run. Canvases
 * and popups are held through handles that can go empty, so methods look them up again on use and
 * skip what is gone. Goods kept by KeepForLobby wait in itemList until LobbyItemRewardAction
 * credits them to the player first and animates them second, because the counters work back from
 * the new totals.
 */
#include "lobby/lobby_screens.h"

#include <algorithm>
#include <string>

#include "app/assets/prefab_const_data.h"
#include "app/assets/resource_manager.h"
#include "battle/flow/battle_zone_handlers.h"
#include "data/string_util.h"
#include "data/tbl.h"
#include "engine/anim/particle_system.h"
#include "engine/core/log.h"
#include "engine/core/world.h"
#include "engine/scene/camera.h"
#include "lobby/battle_record_ui.h"
#include "lobby/card_info/card_level_up_ui.h"
#include "lobby/cooperation/cooperation_ui.h"
#include "lobby/cooperation/friendly_matching_popup.h"
#include "lobby/lobby_panel_holder.h"
#include "lobby/lobby_ui_util.h"
#include "lobby/mastery/mastery.h"
#include "lobby/mastery/mastery.h"
#include "lobby/maze/maze.h"
#include "lobby/option/game_option.h"
#include "lobby/profile/create_nickname_popup.h"
#include "lobby/profile/nickname_change_popup.h"
#include "lobby/profile/profile_popup.h"
#include "lobby/season_pass/season_open_popup.h"
#include "net/network_manager.h"
#include "ui/screen/ui_manager.h"
#include "ui/widget/particle_movement.h"
#include "user/user_info_manager.h"

namespace tavoril {

namespace {

namespace NT = NetworkTavoril;

constexpr const char* kLobbyUI = "LobbyUI";

// Dereferences the instance without a check, so code that may run while no manager exists asks
// UIManager::IsInstancing() first, as Hub and InLobby do.
UIManager& UI() { return *UIManager::Instance(); }

void DropKeptGoods() { LobbyScreens::Instance().itemList.reset(); }

// An opener that was never installed costs a warning, not a call through an empty std::function,
// which would throw.
void RunOrLog(const std::function<void()>& opener, const char* screen) {
  if (opener)
    opener();
  else
    engine::log::Warn("{} is not built yet", screen);
}

// How a reward of one item type flies: its effect, the emitting child, the burst size by count
// and the top-bar counter it ends in.
struct Flight {
  const char* effect;
  const char* emitter;
  int (*burst)(int32_t count);
  // Target, counter and value are pointers to members, so one constant row serves whichever hub
  // and user state exist when the effect plays or lands.
  engine::Handle<engine::Object> LobbyPanelHolder::*target;
  void (LobbyPanelHolder::*counter)(int32_t add, int32_t now, std::function<void()> end);
  int32_t UserInfoManager::*value;
};

// Steps by amount, upper bounds included: 200 gives 10 particles, 201 gives 20 and 1001 gives 30.
// Gold and cash share it.
int CoinBurst(int32_t count) { return count <= 200 ? 10 : count <= 1000 ? 20 : 30; }
int StampBurst(int32_t count) { return count <= 1 ? 1 : count <= 5 ? 5 : 10; }
int CrownBurst(int32_t count) { return count <= 10 ? 5 : count <= 20 ? 10 : 20; }

// Returns the row for an item type, or null for types with no counter to fly to. The rows are
// function statics, so the pointer stays valid in a callback that fires long after the effect
// started.
const Flight* FlightOf(int32_t itemType) {
  using H = LobbyPanelHolder;
  using U = UserInfoManager;
  static const Flight gold{"UI_CoinAction_01",   "Burst",    CoinBurst, &H::Gold_ParticleEnd,
                           &H::GoldUpdateAction, &U::m_iGold};
  static const Flight cash{"UI_CashAction_01",   "Burst",     CoinBurst, &H::Cash_ParticleEnd,
                           &H::CashUpdateAction, &U::m_iJewel};
  static const Flight stamp{"UI_StampAction_01",   "Stamp001",      StampBurst, &H::Stamp_ParticleEnd,
                            &H::StampUpdateAction, &U::m_iRoyalPass};
  static const Flight crown{"UI_CrownAction_01",    "Burst",      CrownBurst, &H::Trophy_ParticleEnd,
                            &H::TrophyUpdateAction, &U::m_iTrophy};
  switch (static_cast<UserItemType>(itemType)) {
    case UserItemType::Gold:
      return &gold;
    case UserItemType::Cash:
      return &cash;
    case UserItemType::RoyalPassPoint:
      return &stamp;
    case UserItemType::Trophy:
      return &crown;
    default:
      return nullptr;
  }
}

}  // namespace

// Fills the callback slots. The lambdas fetch the singleton and the hub when called rather than
// capturing them, so they keep working after the lobby has been deleted and built again.
void LobbyScreens::Install() {
  UIManager& ui = UI();
  ui.deleteLobbyUI = [] { LobbyScreens::Instance().DeleteLobbyUI(); };
  ui.lobbyLoadComplete = [] { LobbyScreens::Instance().OnLobbyLoadComplete(); };
  ui.lobbyItemRewardAction = [] { LobbyScreens::Instance().LobbyItemRewardAction(); };
  ui.lobbyClear = DropKeptGoods;
  ui.lobbyUserDataRefresh = [] {
    if (auto* hub = LobbyScreens::Instance().Hub()) hub->UpdateUserInfo();
  };
  BattleZoneHandlers::CloseMatchingWait = [] { LobbyScreens::Instance().CloseMatchingWaitUI(); };
  // A friendly room can be waiting in the standalone popup or in the one inside the cooperation
  // screen, so the failure goes to each that exists.
  BattleZoneHandlers::BattleZoneCreateFailed = [] {
    LobbyScreens& screens = LobbyScreens::Instance();
    if (auto* popup = screens.friendlyMatchingPopup.get()) popup->RecvBattleEntryFail();
    if (auto* screen = screens.CooperationModeUI.get())
      if (auto* popup = screen->CooperationFriendlyMatchingPopup.get()) popup->RecvBattleEntryFail();
  };
  CardLevelUpUI::InstallScreens();
  openMazeUI = &Maze::SetMazeUI;
  openCooperationUI = &CooperationUI::SetCooperationUI;
  openFriendlyMatchingPopup = &FriendlyMatchingPopup::SetFriendlyMatchingPopup;
  showSeasonOpenPopup = [](const SeasonOpenData& data) { SeasonOpenPopup::ShowSeasonOpenPopup(data); };
}

// Null when the UI manager is gone, when no holder is registered, or when the registered holder is
// of another class; callers must check the result.
LobbyPanelHolder* LobbyScreens::Hub() const {
  if (!UIManager::IsInstancing()) return nullptr;
  return dynamic_cast<LobbyPanelHolder*>(UI().LobbyUIPanelHolder.get());
}

bool LobbyScreens::InLobby() const {
  return UIManager::IsInstancing() && UI().currentUI == CurrentUIType::Lobby;
}

// ---- the lobby canvas

void LobbyScreens::SetLobbyUI() {
  UIManager& ui = UI();
  if (auto* canvas = lobbyUICanvas_.get()) {
    // Undoes both ways of hiding the lobby: the season notice disables just the canvas, while
    // CoverLobby and SetMasteryUI deactivate the whole object. Restoring one alone could leave the
    // lobby invisible.
    canvas->SetEnabled(true);
    canvas->GetObject().SetActive(true);
  } else if (auto prefab = PrefabConstData::GetPrefab(kLobbyUI)) {
    engine::Object* screen = ResourceManager::Instance().InstantiatePrefab(prefab);
    auto* made = screen ? screen->GetComponent<engine::ui::Canvas>() : nullptr;
    if (!made) {
      engine::log::Error("{} made no canvas", kLobbyUI);
      if (screen) engine::Destroy(screen);
    } else {
      screen->SetActive(true);
      lobbyUICanvas_ = engine::HandleOf(made);
      if (auto* camera = engine::Camera::Main()) made->worldCamera = engine::HandleOf(camera);
      // A holder that is already registered is kept; the new screen's hub goes in only when the
      // slot is empty.
      if (!ui.LobbyUIPanelHolder)
        if (engine::Object* holder = screen->Find("PanelHolder"))
          ui.LobbyUIPanelHolder = engine::HandleOf<PanelHolder>(holder->GetComponent<LobbyPanelHolder>());
    }
  }
  // Runs on each path, so after a failed build the current canvas becomes an empty handle.
  ui.NowUICanvas = lobbyUICanvas_;
}

// Destroys the lobby and maze canvases and empties the handles that go with them.
// LobbyUIPanelHolder must be emptied too, since SetLobbyUI fills it only when it is empty.
void LobbyScreens::DeleteLobbyUI() {
  if (auto* canvas = lobbyUICanvas_.get()) engine::Destroy(&canvas->GetObject());
  lobbyUICanvas_ = {};
  if (auto* canvas = MazeUICanvas.get()) engine::Destroy(&canvas->GetObject());
  MazeUICanvas = {};
  MazeUI = {};
  questUI = {};
  questPopup = {};
  // The mastery screen goes with its scene.
  MasteryUICanvas = {};
  MasteryUI = {};
  if (UIManager::IsInstancing()) UI().LobbyUIPanelHolder = {};
}

void LobbyScreens::OnLobbyLoadComplete() {
  if (!openData) return;
  // Copied out and cleared before showing, so a later lobby load does not present the same notice
  // again.
  const SeasonOpenData data = *openData;
  openData.reset();
  if (!showSeasonOpenPopup) {
    engine::log::Warn("the season-open notice is not built yet");
    return;
  }
  showSeasonOpenPopup(data);
  if (auto* canvas = lobbyUICanvas_.get()) canvas->SetEnabled(false);
}

// ---- relays

void LobbyScreens::UpdateUserData() { UI().UpdateUserData(); }

// Matching replies can arrive after the player has left the lobby; outside it there is no effect
// to stop and the call does nothing.
void LobbyScreens::CloseMatchingWaitUI() {
  if (!InLobby()) return;
  if (auto* hub = Hub()) hub->StopMatchingEffect();
}

namespace {
// Covers the two matchmaking queues; for other zone types the callers leave the wait overlay and
// the touch block as they are.
bool IsMatchingZone(NT::BattleZoneType zoneType) {
  return zoneType == NT::BattleZoneType_PVP_Matching || zoneType == NT::BattleZoneType_Coop_Matching;
}
}  // namespace

void LobbyScreens::DestroyMatchingWaitObject(NT::BattleZoneType zoneType) {
  if (!InLobby() || !IsMatchingZone(zoneType)) return;
  if (auto* hub = Hub()) hub->DestroyMatchingWaitObject();
}

void LobbyScreens::ShowTouchBlock(NT::BattleZoneType zoneType, bool show) {
  if (!InLobby() || !IsMatchingZone(zoneType)) return;
  if (auto* hub = Hub())
    if (auto* block = hub->TouchBlock.get()) block->GetObject().SetActive(show);
}

void LobbyScreens::SetCooperationFriendlyMatchingCreateRoomID(int32_t roomId) {
  auto* screen = CooperationModeUI.get();
  if (screen && screen->GetObject().ActiveInHierarchy())
    screen->SetCreateFriendlyMatchingRoomID(roomId);
  else
    NetworkManager::Instance()->SendBattleMatchingExit();  // the room's screen went before it came
}

void LobbyScreens::SetCooperationFriendlyMatchingExit() {
  auto* screen = CooperationModeUI.get();
  if (screen && screen->GetObject().ActiveInHierarchy()) screen->SetFriendlyMatchingExit();
}

// Returns whether an active cooperation screen took the message, so the caller learns when nobody
// handled it.
bool LobbyScreens::SetCooperationFriendlyMatchingComplete() {
  auto* screen = CooperationModeUI.get();
  if (!screen || !screen->GetObject().ActiveInHierarchy()) return false;
  screen->SetFriendlyMatchingComplete();
  return true;
}

void LobbyScreens::CreateNickname() { RunOrLog(showCreateNicknamePopup, "the first-nickname popup"); }
void LobbyScreens::SetMazeUI() { RunOrLog(openMazeUI, "the maze screen"); }
void LobbyScreens::SetCooperationUI() { RunOrLog(openCooperationUI, "the cooperation screen"); }
void LobbyScreens::SetFriendlyMatchingPopup() {
  RunOrLog(openFriendlyMatchingPopup, "the friendly room popup");
}
void LobbyScreens::ShowGameOptionUI() { RunOrLog(openGameOptionUI, "the options popup"); }

namespace {
// The screen manager's own popups go on its overlay, which survives scene changes, with their
// placement kept.
void ParentToScreenManager(UIPopupBase& popup) {
  if (auto* anchor = UI().Popup_TF.get()) popup.GetObject().SetParent(anchor, true);
}
}  // namespace

void LobbyScreens::OpenCreateNicknamePopup() {
  auto* popup = CreateNicknamePopup::ShowCreateNicknamePopup();
  if (!popup) return;
  Instance().CreateNickNamePopup = popup->GetHandle<CreateNicknamePopup>();
  ParentToScreenManager(*popup);
}

// One popup at a time: while the handle is live, further requests are ignored.
void LobbyScreens::ShowNickNameChangePopup() {
  if (NickNameChangePopup) return;
  auto* popup = NickNameChangePopup::ShowNickNameChangePopup();
  if (!popup) return;
  // Needs the full qualification because the member of the same name hides the class here; the
  // call above works without it, since lookup before :: ignores data members.
  NickNameChangePopup = popup->GetHandle<::tavoril::NickNameChangePopup>();
  ParentToScreenManager(*popup);
}

void LobbyScreens::ShowUserProfilePopup(const ProfileDataInfo& info) {
  if (UserProfilePopup) return;
  if (auto* popup = ProfilePopup::ShowProfilePopup(info)) UserProfilePopup = popup->GetHandle<ProfilePopup>();
}

void LobbyScreens::OpenGameOptionUI() {
  auto* popup = GameOption::ShowGameOptionUI();
  if (!popup) return;
  Instance().GameOptionUI = popup->GetHandle<GameOption>();
  // Unlike the nickname popups, this one hangs under the lobby canvas rather than on the manager's
  // overlay; with no lobby canvas it keeps the parent it was made with.
  if (auto* canvas = Instance().lobbyUICanvas_.get()) popup->GetObject().SetParent(&canvas->GetObject(), true);
}

// Result 0 is success, 3 means the account already has game data, and other values are shown as a
// number, so 7 ends in "[7]". Nothing is shown unless the options popup is open.
void LobbyScreens::OnRecvGuestLinkResult(int32_t result) {
  const std::string message = result == 0   ? std::string("계정연동이 정상적으로 처리되었습니다.")
                              : result == 3 ? std::string("이미 게임 정보가 있는 계정과는 연동이 불가능합니다.")
                                            : StringUtil::Format("계정연동 실패 - [{0}]", result);
  auto* option = GameOptionUI.get();
  if (!option || !option->IsShow) return;
  if (result == 0) option->RefreshUI();
  option->ShowMessage(message);
}

void LobbyScreens::SetBattleRecordUI(const std::vector<BattleRecordInfoData>& list) {
  if (!ShowScreen(BattleRecordUI::kTemplate, battleRecordUIcanvas, battleRecordUI)) return;
  UI().NowUICanvas = battleRecordUIcanvas;
  battleRecordUI->SetBattleRecord(list);
}

// ---- screens

void LobbyScreens::ShowCanvas(engine::ui::Canvas& canvas) {
  canvas.SetEnabled(true);
  canvas.GetObject().SetActive(true);
}

// Builds a screen from its template and returns its root. The caller's handle is written only on
// success; a prefab whose root has no canvas is destroyed and null is returned.
engine::Object* LobbyScreens::MakeScreenCanvas(const std::string& name, engine::Handle<engine::ui::Canvas>& canvas) {
  auto prefab = PrefabConstData::GetPrefab(name);
  engine::Object* screen = prefab ? ResourceManager::Instance().InstantiatePrefab(prefab) : nullptr;
  auto* made = screen ? screen->GetComponent<engine::ui::Canvas>() : nullptr;
  if (!made) {
    if (screen) engine::Destroy(screen);
    return nullptr;
  }
  screen->SetActive(true);
  made->SetEnabled(true);
  if (auto* camera = engine::Camera::Main()) made->worldCamera = engine::HandleOf(camera);
  canvas = engine::HandleOf(made);
  return screen;
}

// Drops a canvas that came without its screen component, and empties the handle so that it no
// longer names an object being destroyed.
void LobbyScreens::DiscardScreen(const std::string& name, engine::Handle<engine::ui::Canvas>& canvas) {
  engine::log::Error("{} made no canvas with its screen", name);
  if (auto* made = canvas.get()) engine::Destroy(&made->GetObject());
  canvas = {};
}

// Closes the mode panel before hiding the lobby, so the panel is not still open when the lobby is
// shown again.
void LobbyScreens::CoverLobby(engine::ui::Canvas* screen) {
  if (auto* hub = Hub()) lobby_ui::SetShown(hub->ModeUI, false);
  if (auto* lobby = lobbyUICanvas_.get()) lobby->GetObject().SetActive(false);
  UI().NowUICanvas = engine::HandleOf(screen);
}

void LobbyScreens::SetMasteryUI(std::vector<MasteryInfoData> list) {
  UIManager& ui = UI();
  // Read before ShowScreen, which fills the handle; afterwards a new screen could not be told from
  // a reused one.
  const bool fresh = !MasteryUICanvas;
  if (!ShowScreen(Mastery::kTemplateName, MasteryUICanvas, MasteryUI)) return;
  // In the tutorial only its overlay reaches the screen.
  if (fresh && ui.IsTutorial)
    if (auto* raycaster = MasteryUI->raycaster.get()) raycaster->SetEnabled(false);
  ui.NowUICanvas = MasteryUICanvas;
  MasteryUI->MasteryInfoList = std::move(list);
  MasteryUI->Refresh();
  // Hidden last, so a mastery screen that fails to open leaves the lobby in view.
  if (auto* lobby = lobbyUICanvas_.get()) lobby->GetObject().SetActive(false);
}

// ---- reward effects

void LobbyScreens::AddRewardActionData(UserItemInfo item, engine::Vec3 position) {
  rewardActionList.emplace_back(item, position);
}

void LobbyScreens::RewardAction() {
  // The queue is emptied before anything plays, so rewards added from a callback wait for the next
  // call instead of changing the list under the loop.
  std::vector<RewardActionData> queued = std::move(rewardActionList);
  rewardActionList.clear();
  for (size_t i = 0; i < queued.size(); ++i) {
    std::function<void()> completion;
    // Just the last entry carries the full refresh: with three rewards, the one at index 2 does.
    if (i + 1 == queued.size()) completion = [] { UIManager::Instance()->UpdateUserData(); };
    PlayItemRewardActionEffect(queued[i].itemInfo, queued[i].EffectPos, std::move(completion));
  }
}

void LobbyScreens::PlayItemRewardActionEffect(UserItemInfo item, engine::Vec3 position,
                                              std::function<void()> completion) {
  auto row = TBL::ITEMDATA_TABLE::FindById(item.ItemID);
  const Flight* flight = row ? FlightOf(row->ItemType) : nullptr;
  if (!flight) {
    if (completion) completion();
    return;
  }
  const int32_t count = item.ItemCount;
  // The player's state already holds the reward: the counter counts from the value before it.
  auto arrive = [flight, count, completion = std::move(completion)] {
    if (auto* hub = LobbyScreens::Instance().Hub()) {
      const int32_t now = UserInfoManager::Instance()->*flight->value;
      (hub->*flight->counter)(count, now - count, {});
    }
    if (completion) completion();
  };
  if (count <= 0) {
    arrive();
    return;
  }
  auto* hub = Hub();
  engine::Object* target = hub ? (hub->*flight->target).get() : nullptr;
  auto prefab = PrefabConstData::GetPrefab(flight->effect);
  // Without a target on the top bar the effect is not even created, and the check below falls back
  // to updating at once.
  engine::Object* effect = prefab && target ? ResourceManager::Instance().InstantiatePrefab(prefab) : nullptr;
  engine::Object* emitter = effect ? effect->Find(flight->emitter) : nullptr;
  auto* attractor = effect ? effect->GetComponent<Effects::ParticleMovement>() : nullptr;
  auto* particles = emitter ? emitter->GetComponentInChildren<engine::anim::ParticleSystem>(true) : nullptr;
  if (!particles || !attractor) {
    engine::log::Warn("reward of item {} cannot fly ({}); its counter updates at once", item.ItemID,
                      flight->effect);
    if (effect) engine::Destroy(effect);
    arrive();
    return;
  }
  effect->SetPosition(position);
  effect->GetTransform().localScale = engine::Vec3::One();
  if (!particles->emission.bursts.empty()) particles->emission.bursts.front().count = flight->burst(count);
  // The callback is handed over here and must not be used afterwards; the earlier exits call it
  // themselves, so completion runs on those paths too.
  attractor->InitAttractorMove(target->GetHandle(), true, std::move(arrive));
}

// Appends, so goods from several calls add up until the lobby takes them or lobbyClear drops them.
void LobbyScreens::KeepForLobby(const std::vector<UserItemInfo>& items) {
  if (items.empty()) return;
  // A battle may come before the lobby was ever shown (a resumed one), so the clear is hooked here too.
  UI().lobbyClear = DropKeptGoods;
  if (!itemList) itemList.emplace();
  itemList->insert(itemList->end(), items.begin(), items.end());
}

void LobbyScreens::LobbyItemRewardAction() {
  if (!itemList) return;
  // Taken out and reset first, so a repeated call cannot credit the same goods twice.
  std::vector<UserItemInfo> items = std::move(*itemList);
  itemList.reset();
  auto* hub = Hub();
  engine::Vec3 start{};
  if (hub) {
    // Rewards set off from the button of the mode just played; without a hub the start stays at
    // the origin and the counters are skipped.
    const bool maze = UI().prevGameType == PlayGameType::MAZE;
    if (auto* button = (maze ? hub->MazeBtn : hub->PVPBtn).get()) start = button->Position();
  }
  // Every kind lands as it would outside a battle; only the counters of the top bar fly.
  std::vector<UserItemInfo> known;
  // Items without a table row are dropped here, which is what lets the check below dereference
  // FindById directly.
  for (const UserItemInfo& item : items)
    if (TBL::ITEMDATA_TABLE::FindById(item.ItemID)) known.push_back(item);
  // Must come before the flights, because each counter subtracts its reward from the total it
  // reads on landing.
  UserInfoManager::Instance()->AddReward(known);
  if (hub && std::ranges::any_of(known, [](const UserItemInfo& item) {
        return TBL::ITEMDATA_TABLE::FindById(item.ItemID)->ItemType ==
               static_cast<int32_t>(UserItemType::SeasonPassTier);
      }))
    hub->SeasonPassUpdate();
  for (size_t i = 0; i < known.size(); ++i) {
    // The level bar, the quest box and the mastery icon have no flight: the last one redraws them.
    std::function<void()> completion;
    if (i + 1 == known.size()) completion = [] { UIManager::Instance()->UpdateUserData(); };
    PlayItemRewardActionEffect(known[i], start, std::move(completion));
  }
}

}  // namespace tavoril
