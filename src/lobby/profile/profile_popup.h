#pragma once
// The profile: avatar, name, UID, class, trophies and level, the current or previous season's
// games and wins, the all-time player-against-player record, card totals and the play count of
// each maze theme. It opens the nickname change.
#include <string>
#include <vector>

#include "engine/core/handle.h"
#include "engine/ui/graphic.h"
#include "engine/ui/selectable.h"
#include "lobby/profile/profile_data_info.h"
#include "ui/popup/ui_popup_base.h"

namespace tavoril {

class ProfilePopup final : public UIPopupBase {
 public:
  static constexpr const char* kTemplateName = "ProfilePopup";
  // Trophies from which a season counts.
  static constexpr int32_t kSeasonTrophy = 4000;

  engine::Handle<engine::ui::Image> CharacterImageBG, UserCharacterImage;
  engine::Handle<engine::ui::Image> ClassIcon, LevelIcon;
  engine::Handle<engine::ui::Text> UID, Level, NicName, Trophy, ClassText;
  engine::Handle<engine::Object> SeasonPossible, SeasonImpossible;
  engine::Handle<engine::ui::Button> CurSeasonBtn, PrevSeasonBtn;
  engine::Handle<engine::Object> CurSeasonOn, PrevSeasonOn;
  engine::Handle<engine::ui::Image> SeasonClassIcon;
  engine::Handle<engine::ui::Text> SeasonClass;
  engine::Handle<engine::Object> SeasonData;
  engine::Handle<engine::ui::Text> SeasonPlay, SeasonWin;
  engine::Handle<engine::ui::Text> PlayDate;
  engine::Handle<engine::ui::Text> PVPWin, PVPWinRate, TrophyCount;
  engine::Handle<engine::ui::Text> CardCount, CollectionCount;
  std::vector<engine::Handle<engine::ui::Text>> MazeThemeNameList, MazeThemePlayCountList;
  ProfileDataInfo infoData;

  static ProfilePopup* ShowProfilePopup(const ProfileDataInfo& info);

  void SetPopup(const ProfileDataInfo& info);
  void UserInfo();
  void UpdateUserNickName(const std::string& NickName);
  void OnClickSeason();
  void OnClickNickNameChange();
  void OnClick_Close() override;

 private:
  void ShowSeason(bool current, bool separators);
};

}  // namespace tavoril
