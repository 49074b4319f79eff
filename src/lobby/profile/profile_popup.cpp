/*
 * Fills the profile popup from two sources: the record passed in by the profile reply, and the
 * live user data and hub images read by UserInfo. SetPopup stores the record first, then writes
 * the totals, the season block and the maze rows. Later season switches work from the stored copy
 * without asking the server again. Which season is on screen is not kept in a field but read back
 * from the CurSeasonOn marker.
 */
#include "lobby/profile/profile_popup.h"

#include "data/string_util.h"
#include "data/tbl.h"
#include "engine/ui/screen.h"
#include "lobby/box/card_pack_texts.h"
#include "lobby/lobby_panel_holder.h"
#include "lobby/lobby_screens.h"
#include "lobby/lobby_ui_util.h"
#include "ui/popup/popup_manager.h"
#include "user/user_info_manager.h"

namespace tavoril {

using lobby_ui::SetShown;
using lobby_ui::SetSprite;
using lobby_ui::SetText;

namespace {

// An unknown class id gives an empty path, which the callers pass on to SetSprite.
std::string ClassImageOf(int32_t classId) {
  auto row = TBL::CLASSDATA_TABLE::FindById(classId);
  return row ? std::string(row->ImagePath) : std::string();
}

// When the source image is gone, the target keeps the sprite it has.
void CopySprite(const engine::Handle<engine::ui::Image>& to, const engine::Handle<engine::ui::Image>& from) {
  if (auto* source = from.get()) SetSprite(to, source->sprite);
}

}  // namespace

ProfilePopup* ProfilePopup::ShowProfilePopup(const ProfileDataInfo& info) {
  auto* popup = UIPopupBase::ShowPopup<ProfilePopup>(lobby_ui::TemplatePath(kTemplateName), POPUP_TYPE::Normal);
  if (popup) popup->SetPopup(info);
  return popup;
}

void ProfilePopup::SetPopup(const ProfileDataInfo& info) {
  auto& rect = engine::ui::RectOf(GetObject());
  rect.sizeDelta = {static_cast<float>(engine::ui::Screen::Width()), static_cast<float>(engine::ui::Screen::Height())};
  GetObject().GetTransform().localRotation = engine::Quat::Identity();
  // Has to come before ShowSeason, which reads the season figures from this copy.
  infoData = info;

  SetText(PVPWin, StringUtil::Goods(info.PvpWinCount));
  SetText(TrophyCount, StringUtil::Goods(info.TotalTrophyCount));
  SetText(PlayDate, info.dateTime ? StringUtil::Goods(info.dateTime->Day()) : std::string());
  SetText(CardCount, StringUtil::Goods(info.TotalCardCount));
  SetText(CollectionCount, StringUtil::Goods(info.CardCollectionCount));
  SetText(PVPWinRate, StringUtil::Format("{0}%", info.PvpWinRate));
  SetText(SeasonClass, std::string());
  UserInfo();

  ShowSeason(true, true);
  // Decided by the player's present trophies, not by those of either season in the record: 3999
  // shows the "impossible" panel, 4000 the season block.
  const bool seasonal = UserInfoManager::Instance()->m_iTrophy >= kSeasonTrophy;
  SetShown(SeasonPossible, seasonal);
  SetShown(SeasonImpossible, !seasonal);

  // Label row i shows table row i. With four label rows and three themes, the fourth gets an empty
  // name and "0"; themes beyond the last label row are not shown. A theme absent from the reply
  // also reads "0".
  const auto& themes = TBL::MAZETHEMEDATA_TABLE::RowsRef();
  for (size_t i = 0; i < MazeThemeNameList.size(); ++i) {
    const engine::Handle<engine::ui::Text> none;
    const auto& count = i < MazeThemePlayCountList.size() ? MazeThemePlayCountList[i] : none;
    if (i >= themes.size()) {
      SetText(MazeThemeNameList[i], std::string());
      SetText(count, "0");
      continue;
    }
    auto it = info.MazeInfoDic.find(themes[i]->MazeThemeID);
    SetText(count, it != info.MazeInfoDic.end() ? StringUtil::Goods(it->second) : std::string("0"));
    SetText(MazeThemeNameList[i], TableText(themes[i]->MazeMapNameID));
  }
}

void ProfilePopup::UserInfo() {
  // The avatar is copied from the hub's own images; without a hub both pictures stay as they are.
  if (auto* hub = LobbyScreens::Instance().Hub()) {
    CopySprite(UserCharacterImage, hub->characterIcon);
    CopySprite(CharacterImageBG, hub->characterIconBG);
  }
  UserInfoManager& user = *UserInfoManager::Instance();
  SetText(NicName, user.UserName);
  SetText(UID, user.UserUID);
  SetText(ClassText, std::to_string(user.m_iClass));
  SetText(Trophy, std::to_string(user.m_iTrophy));
  SetSprite(ClassIcon, ClassImageOf(user.m_iClass));
  // A level without a table row keeps the previous icon, while the number below is still written.
  if (auto level = TBL::SHURILEVELDATA_TABLE::FindById(user.m_level)) SetSprite(LevelIcon, level->ImagePath);
  SetText(Level, std::to_string(user.m_level));
}

void ProfilePopup::UpdateUserNickName(const std::string& NickName) { SetText(NicName, NickName); }

// The season shown opens with separators; a switch writes plain numbers.
void ProfilePopup::ShowSeason(bool current, bool separators) {
  // These markers double as the switch's state, which OnClickSeason reads back.
  SetShown(CurSeasonOn, current);
  SetShown(PrevSeasonOn, !current);
  const int32_t play = current ? infoData.CurSeasonPlay : infoData.PrevSeasonPlay;
  const int32_t win = current ? infoData.CurSeasonWin : infoData.PrevSeasonWin;
  const int32_t trophy = current ? infoData.CurSeasonTrophy : infoData.PrevSeasonTrophy;
  SetText(SeasonPlay, separators ? StringUtil::Goods(play) : std::to_string(play));
  SetText(SeasonWin, separators ? StringUtil::Goods(win) : std::to_string(win));
  // A previous season that ended on 3500 trophies hides its games and wins, while the current
  // season shows them at any count.
  SetShown(SeasonData, current || trophy >= kSeasonTrophy);
  SetSprite(SeasonClassIcon, ClassImageOf(UserInfoManager::Instance()->GetClass(trophy)));
}

void ProfilePopup::OnClickSeason() {
  // Flips to the other season whichever button was tapped. A missing marker counts as "not
  // current", so the current season is shown.
  const auto* current = CurSeasonOn.get();
  ShowSeason(!(current && current->ActiveSelf()), false);
}

void ProfilePopup::OnClickNickNameChange() { LobbyScreens::Instance().ShowNickNameChangePopup(); }

void ProfilePopup::OnClick_Close() {
  // Emptied so that a later nickname reply does not reach this popup through LobbyScreens.
  LobbyScreens::Instance().UserProfilePopup = {};
  UIPopupBase::OnClick_Close();
}

}  // namespace tavoril
