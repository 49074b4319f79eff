#pragma once
// The card info popup of the deck page: one card's art, rating, class, level and copies, its skill
// text and preview video, the stats of a chosen star at its level with the next level's gains, the
// level-up button (alternating each second between the cost and the EXP reward), the preferred-card
// marks and Use. It reads the deck page cell's record live.
#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/handle.h"
#include "engine/ui/graphic.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/selectable.h"
#include "engine/video/video_player.h"
#include "lobby/card_info/card_info_status_icon.h"
#include "ui/popup/ui_popup_base.h"

namespace tavoril {

class ItemIcon;
class LobbyCard;

class NewCardInfoPopup final : public UIPopupBase {
 public:
  static constexpr const char* kTemplate = "NewCardInfoPopup";
  static constexpr float kAlternationSeconds = 1.0f;
  static constexpr int32_t kNoNextLevelFrom = 15;

  static NewCardInfoPopup* ShowCardInfoPopup(LobbyCard* lobbyCard);

  engine::Handle<engine::ui::Image> videoImage;
  engine::Handle<engine::video::VideoPlayer> Video;
  engine::Handle<engine::ui::Image> cover;
  engine::Handle<engine::ui::Image> CardGradeIcon, Card_GradeBG, Card_Image, Card_Frame, Card_RatingFrame;
  engine::Handle<ItemIcon> Card_ClassType;
  std::vector<engine::Handle<engine::ui::Image>> Stars;
  engine::Handle<engine::Object> Star, AllStars;
  engine::Handle<engine::ui::Text> CharacterName, LevelText, GaugeCount;
  engine::Handle<engine::ui::Image> GaugeImage;
  engine::Handle<engine::Object> MAXGauge;
  engine::Handle<engine::ui::Image> RepresentOn, RepresentOff;
  engine::Handle<engine::Object> Info, Skill;
  engine::Handle<engine::ui::RectTransform> SkillInfoBG;
  engine::Handle<engine::ui::Text> Battle_Dec;
  engine::Handle<engine::ui::Text> Info_HP, Info_SP, Info_ATTACK, Info_DEFFENCE, Info_ATTACK_SPEED,
      Info_SKILL_DEFFENCE, Info_CRITICAL, Info_ATTACK_RANGE, Info_CRITICAL_CHANCE, Info_MOVE_SPEED;
  engine::Handle<engine::ui::Text> Info_NextHP, Info_NextATTACK, Info_NextDEFFENCE, Info_NextATTACK_SPEED;
  std::vector<CardInfoStatusIcon> skillStatusIcon;
  engine::Handle<engine::ui::Button> UseBtn;
  engine::Handle<engine::Object> LevelupOnBtn;
  engine::Handle<engine::ui::Text> LevelupOnText;
  engine::Handle<engine::Object> LevelupGoldIcon;
  engine::Handle<engine::ui::Image> LevelupRewardIcon;
  engine::Handle<engine::ui::Text> LevelupOnValueText;
  bool ShowLevelupGoldInfo = true;
  int32_t LevelupGoldCost = 0;
  int32_t LevelupRewardPoint = 0;
  float LevelupOnBtnUpdateTime = 0;
  engine::Handle<engine::Object> LevelupOffBtn;
  engine::Handle<engine::ui::Text> LevelupOffValueText;
  engine::Handle<LobbyCard> CurlobbyCard;
  int star = 1;
  bool NeedVideoPause = false;

  void SetPopup(LobbyCard* lobbyCard);
  void Refresh(bool bInitializeVideo);
  void SetInfoData(int32_t id, int32_t nextId, int starCount);
  void RefreshLevelupButton(bool EnableLevelup, const std::string& ValueText);
  void RefreshLevelupOnButton(bool ShowGoldInfo, int32_t Value);
  void OnClickCardUpgrade();
  void OnClickPreferCard();
  void OnClickStarUP();
  void OnClickUse();
  void OnClickClose();
  void SetVideoPause(bool Pause);

 protected:
  void Awake() override;
  void FixedUpdate() override;
  void OnDestroy() override;

 private:
  void OnVideoPrepared();
  void FillStatusRow(size_t row, int32_t plusStatsId);
  void SetSkillListHeight(size_t count);
};

}  // namespace tavoril
