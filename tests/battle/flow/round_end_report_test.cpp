// When the client tells the loopback server that it has finished presenting a round: a round
// result from the server, its sequence on the virtual clock, the round end report back.
#include <gtest/gtest.h>

#include "battle/field/battle_character.h"
#include "battle/field/stones/soul_stone_object.h"
#include "battle/flow/battle_manager.h"
#include "testing/recording_battle_ui.h"
#include "testing/recording_soul_stone.h"
#include "tests/net/net_fixture.h"
#include "ui/screen/ui_manager.h"

namespace tavoril {
namespace {

namespace NT = NetworkTavoril;
using FB = flatbuffers::FlatBufferBuilder;
// Measures how long the client presents a round before it reports the end to the server. A
// loopback server sends the round result after the connection and then expects the report; the
// virtual clock decides when the report falls due, while real time only carries the messages. One
// helper plays the exchange with a new client and server for each case, and the test supplies
// zones, results and waits.
constexpr int32_t kMe = 7;
constexpr int32_t kOther = 8;

struct Case {
  const char* name;
  NT::BattleZoneType zone;
  NT::BattleResultType result;
  double seconds;
};

// Brackets the wait from both sides: at 0.1 seconds before c.seconds the report must not have
// come, and at 0.1 after it must. For 3.5 the two looks are at 3.4 and 3.6.
void ReportComesAfter(const Case& c) {
  SCOPED_TRACE(c.name);
  NetClient client;
  client.network->SetUAID(kMe);
  client.network->SetBattleTeamType(NT::BattleTeamType_Red);
  client.network->SetBattleZoneType(c.zone);
  auto* ui = engine::Object::Create("BattleUI")->AddComponent<RecordingBattleUI>();
  auto* bm = BattleManager::Instance();
  bm->battleUI = ui->GetHandle<BattleUI>();
  // The set-up and its intro, whose load report goes nowhere before the connection.
  client.world.Advance(RecordingBattleUI::kVersusSeconds + 0.6, 0.05f);
  bm->m_BattleUserInfo = {
      {kMe, "나", 1, 1, 100, 100, NT::BattleTeamType_Red, NT::BattleLocationType_South},
      {kOther, "상대", 1, 1, 100, 100, NT::BattleTeamType_Blue, NT::BattleLocationType_North}};
  bm->m_BattleUserInfo[1].ChargedSoulPoint = 1;  // the winner's stone has a part, and nothing to strike with
  bm->SoulAttackEffectName = "Common_SoulEat_Enemy";  // the pool has none
  for (bool enemy : {false, true}) {
    auto* ch = engine::Object::Create("Character")->AddComponent<BattleCharacter>();
    ch->Enemy = enemy;
    bm->m_listCharacterInfo.push_back(ch->GetHandle<BattleCharacter>());
  }

  const NT::BattleResultType result = c.result;
  loopback::GameServer server;
  server.ExpectConnect()
      .Reply<NT::S2C_Battle_Zone_Round_Result>([result](FB& b) {
        std::vector<flatbuffers::Offset<NT::BattleRoundResultInfo>> list{
            NT::CreateBattleRoundResultInfo(b, kMe, 80, 0),
            NT::CreateBattleRoundResultInfo(b, kOther, 70, 0)};
        return NT::CreateS2C_Battle_Zone_Round_ResultDirect(b, true, result, &list);
      })
      .Expect<NT::C2S_Battle_Zone_Round_End_Complete>(
          [](const NT::C2S_Battle_Zone_Round_End_Complete& m) { EXPECT_EQ(m.UAID(), kMe); });
  server.Start();
  bool connected = false;
  client.network->ReqConnect_ToLoginServer("127.0.0.1", server.Port(), [&] { connected = true; });
  // The call to StopBurningTimeEffect shows that the result has been handled, so the wait is
  // measured from here. A connection alone would be too early a start.
  ASSERT_TRUE(client.Pump([&] { return connected && ui->CountOf("StopBurningTimeEffect") == 1; }));

  client.world.Advance(c.seconds - 0.1, 0.05f);
  // Gives a report sent too soon 100 milliseconds of real time to reach the server. Without this
  // pause the next check could pass merely because the message was still on its way.
  client.Pump([] { return false; }, std::chrono::milliseconds(100));
  EXPECT_FALSE(server.Done());
  client.world.Advance(0.2, 0.05f);
  EXPECT_TRUE(client.Pump([&] { return server.Done(); }));
  EXPECT_TRUE(server.Failures().empty());
  UIManager::Reset();
}

// The client plays red, so BlueWin is its loss. Only the zone separates the two waits after a
// loss; a draw in co-op takes one second like the rest.
TEST(RoundEndReport, ComesOneSecondAfterAWinDrawOrPvpLossAndThreeAndAHalfAfterAnotherLoss) {
  for (const Case& c : std::initializer_list<Case>{
           {"pvp win", NT::BattleZoneType_PVP_Matching, NT::BattleResultType_RedWin, 1},
           {"pvp draw", NT::BattleZoneType_PVP_Friendly, NT::BattleResultType_Draw, 1},
           {"pvp loss", NT::BattleZoneType_PVP_Matching, NT::BattleResultType_BlueWin, 1},
           {"maze loss", NT::BattleZoneType_PVE, NT::BattleResultType_BlueWin, 3.5},
           {"co-op loss", NT::BattleZoneType_Coop_Matching, NT::BattleResultType_BlueWin, 3.5},
           {"co-op draw", NT::BattleZoneType_Coop_Matching, NT::BattleResultType_Draw, 1}})
    ReportComesAfter(c);
}

}  // namespace
}  // namespace tavoril
