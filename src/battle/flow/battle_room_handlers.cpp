/*
 * Handles the server's replies around a battle: entering, leaving, room information, win poses,
 * wait skips and emoticons. An enter or re-enter reply goes through one shared template, which
 * checks the result and the map's scene first, then records the zone and its participants, and
 * last loads the battle scene. That order matters because BattleManager reads the recorded state
 * from NetworkManager when the scene starts. A friendly room's information leads to an enter
 * request, whose reply comes back through the same path. The in-battle messages are read here and
 * applied to the manager through WithBattleManager.
 */
#include "battle/flow/battle_room_handlers.h"

#include <fmt/format.h>

#include <optional>
#include <string>
#include <string_view>

#include "app/services/analytics_event_manager.h"
#include "battle/field/battle_character.h"
#include "battle/flow/battle_handler_support.h"
#include "battle/flow/battle_manager.h"
#include "battle/flow/battle_zone_handlers.h"
#include "battle/screen/battle_ui.h"
#include "data/tbl.h"
#include "engine/core/log.h"
#include "net/network_manager.h"
#include "net/packet_handler.h"
#include "net/social_manager.h"
#include "protocol/messages.h"
#include "scene/scene_change_manager.h"
#include "ui/popup/system_popup.h"
#include "ui/screen/ui_manager.h"
#include "user/user_info_manager.h"

namespace tavoril {

namespace {

namespace NT = NetworkTavoril;
using namespace battle_handlers;

bool IsCoopZone(NT::BattleZoneType zone) {
  return zone == NT::BattleZoneType_Coop_Friendly || zone == NT::BattleZoneType_Coop_Matching;
}

// The map scene of a zone: a maze or co-op map names its battle map, any other zone's map id is
// one; nothing when that battle map has no row.
std::optional<std::string> BattleMapSceneName(NT::BattleZoneType zone, int32_t mapId) {
  // Starts as the zone's own map id, so a maze or co-op map without a row is looked up under that
  // id. Maze 12 with CommonID 3 looks up battle map 3; without a maze row it looks up 12.
  int32_t battleMapId = mapId;
  if (zone == NT::BattleZoneType_PVE) {
    if (auto maze = TBL::MAZEMAPDATA_TABLE::FindById(mapId)) battleMapId = maze->CommonID;
  } else if (IsCoopZone(zone)) {
    if (auto coop = TBL::COOPMAPDATA_TABLE::FindById(mapId)) battleMapId = coop->CoopThemeID;
  }
  auto row = TBL::BATTLEMAPCOMMONDATA_TABLE::FindById(battleMapId);
  if (!row) return std::nullopt;
  return std::string(row->BattleMapSceneName);
}

// The names are string literals, so the returned views stay valid after the call. A value outside
// the listed cases also ends up as None.
std::string_view SocialTypeName(eSocialPlatform platform) {
  switch (platform) {
    case eSocialPlatform::Guest: return "Guest";
    case eSocialPlatform::GooglePlay: return "GooglePlay";
    case eSocialPlatform::AppleLogin: return "AppleLogin";
    case eSocialPlatform::Facebook: return "Facebook";
    case eSocialPlatform::Twitter: return "Twitter";
    case eSocialPlatform::None: break;
  }
  return "None";
}

void SendFirstPlayBattleMode(NT::BattleZoneType zone) {
  const UserInfoManager& user = *UserInfoManager::Instance();
  if (!user.NeedSendFirstBattleModeInfo) return;
  // The social manager is asked just when it already exists; otherwise the event reports None.
  const eSocialPlatform social =
      SocialManager::IsInstancing() ? SocialManager::Instance()->SocialType() : eSocialPlatform::None;
  AnalyticsEventManager::Instance()->SendAE_FirstPlayBattleMode(
      user.Class(), user.Level(), user.CheckTutorial(TutorialID::SkipTutorial), zone, SocialTypeName(social));
}

// The participants of the reply, and the cards of their decks for the battle scene to pool.
void TakeParticipants(const flatbuffers::Vector<flatbuffers::Offset<NT::BattleZoneUserInfo>>* users) {
  auto& cards = UserInfoManager::Instance()->BattleMatchCardList;
  // Cleared before the null check, so a reply without participants does not leave the previous
  // battle's cards behind.
  cards.clear();
  if (!users) return;
  NetworkManager& net = *NetworkManager::Instance();
  for (const auto* user : *users) {
    if (!user) continue;
    net.AddBattleGameUserInfo(user);
    if (const auto* deck = user->DeckInfo())
      for (const auto* entry : *deck)
        if (entry) cards.push_back(entry->Index());
  }
}

// The enter and re-enter replies differ in their refusal text, the re-entry flag and the ticket
// and first-play report, which only a first entry has.
template <typename T>
void EnterBattleZone(const T& m, bool reEnter) {
  // The text is picked at run time, which is why both uses wrap it in fmt::runtime; {0} receives
  // the result code.
  const std::string_view refusal = reEnter ? "Battle Zone ReEnter Fail - [{0}]" : "Battle Zone Enter Fail - [{0}]";
  if (m.Result() != 0) {
    SystemPopup::ShowPopup(fmt::format(fmt::runtime(refusal), m.Result()));
    return;
  }
  // Without a scene to load the zone is refused here, before anything of it is recorded.
  const std::optional<std::string> mapScene = BattleMapSceneName(m.ZoneType(), m.BattleMapID());
  if (!mapScene) {
    engine::log::Warn("battle map {} of zone type {} has no battle map row", m.BattleMapID(),
                      static_cast<int>(m.ZoneType()));
    SystemPopup::ShowPopup(fmt::format(fmt::runtime(refusal), BattleRoomHandlers::kNoBattleMapResult));
    return;
  }
  // CloseMatchingWait is tested before the call because it may not be set, and it matters just
  // when the player is still in the lobby.
  if (UIManager::IsInstancing() && UIManager::Instance()->CurrentUI() == CurrentUIType::Lobby &&
      BattleZoneHandlers::CloseMatchingWait)
    BattleZoneHandlers::CloseMatchingWait();
  NetworkManager& net = *NetworkManager::Instance();
  // These values must be in place before the scene loads: BattleManager's set-up picks its limits,
  // map and side from them.
  net.SetUniqueMapID(m.UniqueMapID());
  net.SetBattleZoneType(m.ZoneType());
  net.SetBattleTeamType(m.TeamType());
  net.SetLocationType(m.LocationType());
  net.SetBattleMapID(m.BattleMapID());
  net.SetBattleMatchingID(0);
  // SetUp and VersusAction read this flag: a re-entry shows the avatars at once and skips the
  // versus effect.
  if (reEnter) net.SetBattleZoneReEnter(true);
  // Decided at compile time for each reply type. For a reply without StTicketInfo the block is
  // dropped, so the template still compiles.
  if constexpr (requires { m.StTicketInfo(); }) {
    if (const auto* ticket = m.StTicketInfo())
      UserInfoManager::Instance()->UpdateUserTicketItemCount(ticket->NID(), ticket->NCount());
  }
  TakeParticipants(m.UserInfo());
  if (!reEnter) SendFirstPlayBattleMode(m.ZoneType());
  // Comes before the load starts; BattleManager::Start calls DeliverHeld at its end to apply what
  // arrived in between.
  BattleZoneHandlers::ExpectBattleScene();
  // The name is present here, since a map without a scene was turned away above.
  SceneChangeManager::Instance()->LoadScene(std::string(SceneChangeManager::SceneName_Battle), *mapScene);
}

const bool registered = PacketHandler::AddRegistrar(&BattleRoomHandlers::Register);

}  // namespace

void BattleRoomHandlers::Register(PacketTable& table) {
  (void)registered;
  AddHandler<NT::S2C_Battle_Zone_Enter>(table, OnBattleZoneEnter);
  AddHandler<NT::S2C_Battle_Zone_ReEnter>(table, OnBattleZoneReEnter);
  AddHandler<NT::S2C_Battle_Zone_Exit>(table, OnBattleZoneExit);
  AddHandler<NT::S2C_Battle_Zone_Get_Room_Info>(table, OnRecvRequestFriendlyBattleZoneInfo);
  AddHandler<NT::S2C_Battle_Zone_Character_WinPose>(table, OnRecvBattleCharacterWinPose);
  AddHandler<NT::S2C_Battle_Zone_Skip_Waittime>(table, OnRecvBattleSkipWaitTime);
  AddHandler<NT::S2C_Battle_Zone_Emoticon_Use>(table, OnRecvBattleZoneEmoticonUse);
}

// The first dereference gives the view, the second the message. EnterBattleZone is done with it
// before returning, so a reference is enough.
void BattleRoomHandlers::OnBattleZoneEnter(const ReceivedMessage& message) {
  if (auto view = Read<NT::S2C_Battle_Zone_Enter>(message)) EnterBattleZone(**view, false);
}

void BattleRoomHandlers::OnBattleZoneReEnter(const ReceivedMessage& message) {
  if (auto view = Read<NT::S2C_Battle_Zone_ReEnter>(message)) EnterBattleZone(**view, true);
}

void BattleRoomHandlers::OnBattleZoneExit(const ReceivedMessage& message) {
  auto view = Read<NT::S2C_Battle_Zone_Exit>(message);
  // A refused exit leaves the player in the current scene.
  if (!view || (*view)->Result() != 0) return;
  SceneChangeManager::Instance()->LoadScene(std::string(SceneChangeManager::SceneName_Lobby));
}

void BattleRoomHandlers::OnRecvRequestFriendlyBattleZoneInfo(const ReceivedMessage& message) {
  auto view = Read<NT::S2C_Battle_Zone_Get_Room_Info>(message);
  if (!view || (*view)->Result() != 0) return;
  NetworkManager& net = *NetworkManager::Instance();
  net.SetUniqueMapID((*view)->UniqueMapID());
  net.SetBattleZoneKeyNumber((*view)->KeyNumber());
  // The reply's id and key go straight into an enter request, so asking for a room's information
  // also joins it; the answer arrives at OnBattleZoneEnter.
  net.SendBattleZoneEnter((*view)->UniqueMapID(), (*view)->KeyNumber());
}

void BattleRoomHandlers::OnRecvBattleCharacterWinPose(const ReceivedMessage& message) {
  auto view = Read<NT::S2C_Battle_Zone_Character_WinPose>(message);
  if (!view) return;
  // The view is captured by copy, so the callback does not depend on this handler's local
  // variable.
  BattleZoneHandlers::WithBattleManager(message.Id(), [view = *view](BattleManager& bm) {
    const auto* poses = view->WinPoseInfos();
    if (!poses) return;
    for (const auto* pose : *poses)
      if (pose)
        if (BattleCharacter* character = bm.FindCharacter(pose->CharID()))
          character->CharacterBattleResultPose(pose->PositionIndex(), pose->SetPoseType());
  });
}

void BattleRoomHandlers::OnRecvBattleSkipWaitTime(const ReceivedMessage& message) {
  auto view = Read<NT::S2C_Battle_Zone_Skip_Waittime>(message);
  if (!view) return;
  // Read out here so that the callback carries three plain values instead of the message.
  const int32_t result = (*view)->Result(), uaid = (*view)->UAID();
  const bool wantSkip = (*view)->WantSkip();
  BattleZoneHandlers::WithBattleManager(message.Id(), [result, uaid, wantSkip](BattleManager& bm) {
    BattleUI* ui = bm.battleUI.get();
    if (!ui) return;
    const NetworkManager& net = *NetworkManager::Instance();
    const bool mine = uaid == net.AccountUID;
    if (result != 0) {
      // A refusal touches just the button of the player who asked, setting it to the state the
      // reply carries.
      if (mine) ui->SetSkipButtonInfo(wantSkip);
      return;
    }
    // The gauge reflects the other player's wish, and just while this player has not asked to
    // skip. In a PVP battle with account 10, a message from 20 with WantSkip true turns the gauge
    // to Warning, and false turns it back to Normal.
    if (net.BattleZoneType == NT::BattleZoneType_PVE || mine || ui->m_bWantSkip) return;
    ui->RefreshTimerGaugeType(wantSkip ? TimerGaugeType::Warning : TimerGaugeType::Normal);
  });
}

void BattleRoomHandlers::OnRecvBattleZoneEmoticonUse(const ReceivedMessage& message) {
  auto view = Read<NT::S2C_Battle_Zone_Emoticon_Use>(message);
  if (!view) return;
  NetworkManager& net = *NetworkManager::Instance();
  const bool mine = (*view)->NUAID() == net.AccountUID;
  // Just the player's own emoticon answers a request from this client. The response is noted under
  // the request's id, not the id of the message received.
  if (mine) {
    const PacketId request = MessageTraits<NT::C2S_Battle_Zone_Emoticon_Use>::id;
    net.SetPacketResponseInfo(static_cast<uint8_t>(MainOf(request)), static_cast<uint8_t>(SubOf(request)), true);
  }
  const int32_t emoticon = (*view)->NEmoticonID();
  BattleZoneHandlers::WithBattleManager(message.Id(), [emoticon, mine](BattleManager& bm) {
    // UseEmoticon governs the display alone; the response above is noted either way.
    if (BattleUI* ui = bm.battleUI.get(); ui && ui->UseEmoticon) ui->PlayEmoticon(emoticon, mine);
  });
}

}  // namespace tavoril
