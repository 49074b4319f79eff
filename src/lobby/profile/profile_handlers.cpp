/*
 * Turns the profile reply into a ProfileDataInfo and opens the profile popup with it, and connects
 * the nickname reply to the popups that care about it. Register binds the message handler and
 * installs the hooks together. The hooks look their popup up in LobbyScreens at the moment of the
 * call, so a popup that is not open is skipped. Card totals come from the local collection in
 * UserInfoManager, not from the reply.
 */
#include "lobby/profile/profile_handlers.h"

#include <chrono>
#include <string>
#include <vector>

#include "engine/core/log.h"
#include "lobby/lobby_screens.h"
#include "lobby/profile/create_nickname_popup.h"
#include "lobby/profile/nickname_change_popup.h"
#include "lobby/profile/profile_popup.h"
#include "net/handler_rows.h"
#include "net/net_hooks.h"
#include "protocol/field_reads.h"
#include "user/user_info_manager.h"

namespace tavoril {

namespace {

namespace NT = NetworkTavoril;

// Its initializer hands Register to PacketHandler during static initialization, so no other code
// has to name this handler.
const bool registered = PacketHandler::AddRegistrar(&ProfileHandlers::Register);

// Ticks of 0001-01-01 to 1970-01-01, and the last tick of 9999-12-31.
constexpr int64_t kUnixEpochTicks = 621'355'968'000'000'000;
constexpr int64_t kMaxTicks = 3'155'378'975'999'999'999;

// Converts to float before dividing: 3 wins in 8 battles give 37.5, where integer division would
// give 0.
float WinRate(int32_t wins, int32_t battles) {
  return static_cast<float>(wins) / static_cast<float>(battles) * 100.0f;
}

// The nickname reply reaches the popups of the player's name through these.
void InstallNicknameHooks() {
  NetHooks::SetUserName = [](std::string_view name) { UserInfoManager::Instance()->UserName = std::string(name); };
  NetHooks::AddUserItemInfo = [](const std::vector<ChangedItem>& items) {
    std::vector<UserItemInfo> changes;
    for (const ChangedItem& item : items)
      changes.emplace_back(item.itemId, static_cast<int32_t>(item.count));
    UserInfoManager::Instance()->AddUserItemInfo(changes);
  };
  NetHooks::CreateCompleteNickName = [] {
    if (auto* popup = LobbyScreens::Instance().CreateNickNamePopup.get()) popup->CreateCompleteNickName();
  };
  NetHooks::CreateFail = [] {
    if (auto* popup = LobbyScreens::Instance().CreateNickNamePopup.get()) popup->CreateFail();
  };
  // Refreshes only the label of an open profile; the stored name is replaced by the SetUserName
  // hook.
  NetHooks::UpdateUserNickName = [](std::string_view name) {
    if (auto* popup = LobbyScreens::Instance().UserProfilePopup.get()) popup->UpdateUserNickName(std::string(name));
  };
  NetHooks::RecvNickNameChangeResult = [](int32_t result) {
    if (auto* popup = LobbyScreens::Instance().NickNameChangePopup.get()) popup->RecvNickNameChangeResult(result);
  };
}

void ReadSeason(const NT::UserSeasonInfo* season, int32_t& win, float& rate, int32_t& play, int32_t& trophy) {
  // Without a record the outputs are left untouched, so the caller has to pass fields that already
  // hold 0, as a new ProfileDataInfo does.
  if (!season) {
    engine::log::Warn("profile reply without a season record; shown as 0");
    return;
  }
  win = season->NBattleWinCount();
  play = season->NBattleCount();
  rate = win != 0 ? WinRate(win, play) : 0;
  trophy = season->NTrophyCount();
}

}  // namespace

std::optional<DateTime> DateTimeFromTicks(int64_t ticks) {
  // The range check also keeps the subtraction below from overflowing.
  if (ticks < 0 || ticks > kMaxTicks) return std::nullopt;
  using std::chrono::microseconds;
  // Ten ticks make a microsecond: 15 ticks after the 1970 epoch become 1 microsecond, the
  // remainder being dropped. Earlier times come out negative.
  return DateTime{std::chrono::sys_time<microseconds>(microseconds((ticks - kUnixEpochTicks) / 10))};
}

void ProfileHandlers::Register(PacketTable& table) {
  (void)registered;
  AddHandler<NT::S2C_User_Profile_Load>(table, OnRecvUserProfileLoad);
  InstallNicknameHooks();
}

void ProfileHandlers::OnRecvUserProfileLoad(const ReceivedMessage& message) {
  auto view = message.As<NT::S2C_User_Profile_Load>();
  if (!view) return;
  const NT::S2C_User_Profile_Load& m = **view;
  ProfileDataInfo info;
  ReadSeason(m.StCurrent(), info.CurSeasonWin, info.CurSeasonWinRate, info.CurSeasonPlay, info.CurSeasonTrophy);
  ReadSeason(m.StPrevious(), info.PrevSeasonWin, info.PrevSeasonWinRate, info.PrevSeasonPlay,
             info.PrevSeasonTrophy);
  info.dateTime = DateTimeFromTicks(m.TAccountCreateTime());
  if (!info.dateTime) engine::log::Warn("profile: creation time {} is no date", m.TAccountCreateTime());
  if (const NT::UserPVPInfo* pvp = m.StUserPVPInfo()) {
    info.PvpWinCount = pvp->NBattleWinCount();
    // Zero battles would divide 0 by 0 or worse, so the rate is then set to 0.
    info.PvpWinRate = pvp->NBattleCount() != 0 ? WinRate(pvp->NBattleWinCount(), pvp->NBattleCount()) : 0;
    info.TotalTrophyCount = pvp->NTrophyCount();
  } else {
    engine::log::Warn("profile reply without a player-against-player record; shown as 0");
  }
  // Counts copies and distinct cards in one pass: entries holding 3, 0 and 5 copies give a total
  // of 8 and a collection of 2.
  for (const auto& [id, card] : UserInfoManager::Instance()->CardDataDic) {
    if (!card || card->CardCount <= 0) continue;
    info.TotalCardCount += card->CardCount;
    ++info.CardCollectionCount;
  }
  // Adds instead of assigning, so two records for one theme with 2 and 3 plays show as 5.
  for (const NT::UserMazeInfo& maze : ReadRecords(m.StUserMazeInfoList()))
    info.MazeInfoDic[maze.NThemeID()] += maze.NPlayCount();
  LobbyScreens::Instance().ShowUserProfilePopup(info);
}

}  // namespace tavoril
