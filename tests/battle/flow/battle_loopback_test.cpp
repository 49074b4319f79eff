// A replayed round as the server sends it: frames over the loopback server, drained by the network
// layer, applied by BattleManager at its fixed steps.
#include <gtest/gtest.h>

#include "battle/field/battle_character.h"
#include "battle/field/grid_manager.h"
#include "battle/flow/battle_manager.h"
#include "data/tbl.h"
#include "testing/recording_battle_ui.h"
#include "tests/net/net_fixture.h"

namespace tavoril {
namespace {

namespace NT = NetworkTavoril;
using FB = flatbuffers::FlatBufferBuilder;
constexpr float kStep = 0.125f;

TEST(BattleLoopback, ABurstReplaysFromItsStateChangeAndTheRoundIsReportedOnce) {
  NetClient client;
  client.world.SetFixedDeltaTime(kStep);
  TBL::BATTLEMAPCOMMONDATA_TABLE::LoadFromJson(R"([
    {"ID": 1, "RowCount": 8, "ColumnCount": 5, "CellWidth": 2, "CellHeight": 2}])");
  client.network->SetBattleZoneType(NT::BattleZoneType_PVP_Matching);
  client.network->SetBattleMapID(1);
  auto* ui = engine::Object::Create("BattleUI")->AddComponent<RecordingBattleUI>();
  auto* bm = BattleManager::Instance();
  bm->battleUI = ui->GetHandle<BattleUI>();
  client.world.Step(kStep);  // the set-up
  std::vector<BattleCharacter*> characters;
  for (auto [id, cell] : {std::pair{1, 0}, {2, 10}}) {
    auto* c = engine::Object::Create(fmt::format("Character{}", id))->AddComponent<BattleCharacter>();
    c->CharacterID = id;
    c->SetPosition(cell);
    bm->m_listCharacterInfo.push_back(c->GetHandle<BattleCharacter>());
    characters.push_back(c);
  }

  loopback::GameServer server;
  server.ExpectConnect()
      .Reply<NT::S2C_Battle_Zone_Change_State>(
          [](FB& b) { return NT::CreateS2C_Battle_Zone_Change_State(b, NT::BattleGameState_Play, 1, 0, 3); })
      .Reply<NT::S2C_Battle_Zone_Character_Move>(
          [](FB& b) { return NT::CreateS2C_Battle_Zone_Character_Move(b, 0.5f, 2, 15, 10); })
      .Reply<NT::S2C_Battle_Zone_Character_Damage>([](FB& b) {
        return NT::CreateS2C_Battle_Zone_Character_Damage(b, 0.5f, 99, 10, 1, false, NT::CharacterDamageType_None, 0);
      })
      .Reply<NT::S2C_Battle_Zone_Character_Move>(
          [](FB& b) { return NT::CreateS2C_Battle_Zone_Character_Move(b, 0.6f, 1, 3, 0); })
      .Reply<NT::S2C_Battle_Zone_Change_State>(
          [](FB& b) { return NT::CreateS2C_Battle_Zone_Change_State(b, NT::BattleGameState_RoundEnd, 1, 0, 0); })
      .Expect<NT::C2S_Battle_Zone_Round_Result_Complete>();
  server.Start();
  bool ended = false;
  client.network->ReqConnect_ToLoginServer("127.0.0.1", server.Port(), [&] { ended = true; });
  ASSERT_TRUE(client.Pump([&] { return ended && bm->m_ConQueueBattleStateCommandPacket.size() == 2; }));
  ASSERT_EQ(bm->m_ConQueueBattleCommandPacket.size(), 3u);

  client.world.Step(kStep);
  EXPECT_EQ(bm->m_eCurrentBattleState, NT::BattleGameState_Play);
  EXPECT_EQ(ui->EnemyCardCountText->GetText(), "3/10");
  EXPECT_TRUE(engine::Approximately(characters[1]->MovePosition(),
                                    *GridManager::Instance()->GetBattleZoneCellPosition(15)));
  EXPECT_FALSE(characters[0]->IsFindMovePosition());  // behind the lost damage: next step

  client.world.Advance(2, kStep);  // RoundEnd came first; the move waits for the next Play
  EXPECT_EQ(bm->m_eCurrentBattleState, NT::BattleGameState_RoundEnd);
  EXPECT_FALSE(characters[0]->IsFindMovePosition());
  EXPECT_EQ(bm->m_ConQueueBattleCommandPacket.size(), 1u);
  EXPECT_TRUE(client.Pump([&] { return server.Done(); }));
  EXPECT_TRUE(server.Failures().empty());
  size_t reports = 0;
  for (auto& f : server.Received()) reports += f.id == MessageTraits<NT::C2S_Battle_Zone_Round_Result_Complete>::id;
  EXPECT_EQ(reports, 1u);
  TBL::BATTLEMAPCOMMONDATA_TABLE::Clear();
}

}  // namespace
}  // namespace tavoril
