// The client-run round's report to the server: the winning team, the draw and perfect flags.
#include <gtest/gtest.h>

#include <memory>

#include "battle/field/battle_character.h"
#include "battle/flow/battle_manager.h"
#include "testing/recording_battle_ui.h"
#include "tests/battle/field/field_fakes.h"
#include "tests/net/net_fixture.h"
#include "ui/screen/ui_manager.h"

namespace tavoril {
namespace {

namespace NT = NetworkTavoril;

// Plays two client-run rounds and lets a loopback server check the report that follows each one.
// The server's expectations are a script in fixed order: the connection, the load report, a draw,
// then a perfect win for red. The first round has one fallen character on each side; the second
// has five live own characters against a fallen enemy and runs with the screen handle emptied.
struct Report {
  NT::BattleTeamType winTeam;
  bool draw, perfect;
};

// want is captured by value because the check runs when the message arrives, long after this
// function has returned.
void ExpectReport(loopback::GameServer& server, Report want) {
  server.Expect<NT::C2S_Battle_Zone_Pve_Round_End>([want](const NT::C2S_Battle_Zone_Pve_Round_End& m) {
    EXPECT_EQ(m.UAID(), 7);
    EXPECT_EQ(m.WinTeam(), want.winTeam);
    EXPECT_EQ(m.Draw(), want.draw);
    EXPECT_EQ(m.Perfect(), want.perfect);
  });
}

TEST(PveRoundReport, AWipeOnBothSidesIsADrawAndFiveOwnSurvivorsArePerfectWithoutAScreen) {
  NetClient client;
  client.network->SetUAID(7);
  client.network->SetBattleTeamType(NT::BattleTeamType_Red);
  client.network->SetBattleZoneType(NT::BattleZoneType_PVE);
  auto* ui = engine::Object::Create("BattleUI")->AddComponent<RecordingBattleUI>();
  auto* bm = BattleManager::Instance();
  bm->battleUI = ui->GetHandle<BattleUI>();
  client.world.Advance(RecordingBattleUI::kVersusSeconds + 0.6, 0.05f);  // the set-up and its intro
  bm->m_bEnablePVEAIProcess = true;
  // Enemy chooses the side. BattleAllianceType is set along with it because it tells the player's
  // own characters from a partner's.
  auto add = [&](int32_t id, bool enemy, bool live) {
    auto* c = engine::Object::Create("Character")->AddComponent<BattleCharacter>();
    c->CharacterID = id;
    c->Enemy = enemy;
    c->Live = live;
    c->BattleAllianceType = enemy ? AllianceType::Enemy : AllianceType::Mine;
    c->SetBattleAIProcess(std::make_unique<FakeCharacterAI>());
    bm->m_listCharacterInfo.push_back(c->GetHandle<BattleCharacter>());
  };
  auto playRound = [&] {
    bm->AddBattleStateCommandInfo(std::make_unique<BattleStateCommandInfo>(NT::BattleGameState_Play, false));
    client.world.Advance(2.5, 0.05f);
  };

  loopback::GameServer server;
  server.ExpectConnect().Expect<NT::C2S_Battle_Zone_CharacterLoad_Complete>();  // the fight banner's end
  ExpectReport(server, {NT::BattleTeamType_None, true, false});
  ExpectReport(server, {NT::BattleTeamType_Red, false, true});
  server.Start();
  bool connected = false;
  client.network->ReqConnect_ToLoginServer("127.0.0.1", server.Port(), [&] { connected = true; });
  ASSERT_TRUE(client.Pump([&] { return connected; }));

  add(1, false, false);
  add(2, true, false);
  playRound();
  // One update although 2.5 seconds have passed: the first step decides the round, and the driver
  // then rests.
  for (auto& c : bm->m_listCharacterInfo)  // the fallen step too, to show the result
    EXPECT_EQ(static_cast<FakeCharacterAI*>(c->BattleAIProcess())->updates.size(), 1u);

  bm->m_listCharacterInfo.clear();
  bm->battleUI.reset();
  for (int32_t id = 1; id <= 5; ++id) add(id, false, true);
  add(6, true, false);
  playRound();
  EXPECT_TRUE(client.Pump([&] { return server.Done(); }));
  // Comparing with an empty list, rather than testing for emptiness, makes a failure print the
  // server's messages.
  EXPECT_EQ(server.Failures(), std::vector<std::string>{});
  UIManager::Reset();
}

}  // namespace
}  // namespace tavoril
