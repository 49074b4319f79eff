#pragma once
// The versus intros' panel: both players' names, guilds and classes, written when the intro first
// starts; the cooperation intro puts the partner on the enemy side.
#include <cstdint>
#include <string>

#include "engine/core/handle.h"
#include "engine/core/object.h"
#include "engine/ui/graphic.h"
#include "engine/ui/raw_image.h"

namespace tavoril {

class BattleUI;

class VersusEffect final : public engine::Component {
 public:
  // The avatar cameras' pictures; a camera without a texture leaves its profile empty.
  engine::Handle<engine::ui::RawImage> EnemyProfile, MyProfile;
  engine::Handle<engine::ui::Image> VS_Enemy_ClassIcon, VS_My_ClassIcon;
  engine::Handle<engine::ui::Text> VS_Enemy_NameText, VS_Enemy_GuildNameText, VS_Enemy_CalssValue,
      VS_My_NameText, VS_My_GuildNameText, VS_My_CalssValue;

  std::string MyNickName, MyGuildName, EnemyNickName, EnemyGuildName;
  int32_t MyClassValue = 0, EnemyClassValue = 0;
  // The screen whose portraits the intro stands in for while it plays.
  engine::Handle<BattleUI> Screen;

 protected:
  void Start() override;
};

// The maze boss intro's picture and name; the screen fills them.
class BossRoundEffect final : public engine::Component {
 public:
  engine::Handle<engine::ui::Image> BossImage;
  engine::Handle<engine::ui::Text> BossName;
};

}  // namespace tavoril
