// A client-fought maze round in the client's own battle scene: the screen takes the recording
// screen's place, builds the board for the map and the fighters carry their overhead bars.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "app/assets/prefab_const_data.h"
#include "app/pool/object_pool_manager.h"
#include "battle/field/battle_character.h"
#include "battle/flow/battle_manager.h"
#include "battle/flow/cards/slot.h"
#include "battle/screen/battle_ui.h"
#include "battle/screen/hud.h"
#include "testing/battle_recording.h"
#include "testing/maze_round.h"
#include "tests/net/net_fixture.h"

namespace tavoril {
namespace {

constexpr int32_t kA = 1, kM = 51;

TEST(BattleUIInMaze, TheClientsOwnScreenCarriesTheRoundAndItsFightersBars) {
  for (const char* name : {"CardSlot", "CardBattleSlot", "HUD", "CardInfoTooltip"})
    PrefabConstData::dic[name] = std::string("UI/") + name;
  replay::MazeCast cast;
  cast.own = {{kA, 7, 200}};
  cast.monsters = {{kM, 17, 100}};
  replay::Recording recording = replay::MazeRound(cast);
  recording.realScreen = true;
  NetClient client;
  {
    replay::BattleReplay battle(client.world, recording);
    float lowestBar = 1;
    while (!battle.Done()) {
      battle.Step();
      if (const BattleCharacter* a = battle.Character(kA); a && a->CharacterHUD) {
        const HUD& bar = *a->CharacterHUD;
        ASSERT_TRUE(bar.CurrentHPImage);
        EXPECT_FLOAT_EQ(bar.CurrentHPImage->FillAmount(), static_cast<float>(a->HP) / static_cast<float>(a->MaxHP));
        lowestBar = std::min(lowestBar, bar.CurrentHPImage->FillAmount());
      }
    }
    BattleUI& screen = battle.Screen();
    EXPECT_EQ(screen.UIWorldSlotList.size(), 40u);
    EXPECT_EQ(screen.SkillCheckerList.size(), 40u);
    EXPECT_EQ(screen.UISlotList.size(), 10u);
    EXPECT_EQ(screen.EffectPosPivotList.size(), 8u);
    EXPECT_LT(lowestBar, 1.0f);  // the monster's hits showed on the bar
    const BattleCharacter* m = battle.Character(kM);
    ASSERT_NE(m, nullptr);
    EXPECT_EQ(m->HP, 0);
    ASSERT_TRUE(m->CharacterHUD);
    EXPECT_FALSE(m->CharacterHUD->GetObject().ActiveSelf());  // gone with its character
  }
  ObjectPoolManager::Reset();
  PrefabConstData::dic.clear();
}

}  // namespace
}  // namespace tavoril
