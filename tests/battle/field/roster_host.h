#pragma once
// A field host for the rules of client-run fights: it knows the characters it was given, finds
// them by id, and keeps the trap state changes reported to it.
#include <gtest/gtest.h>

#include <cstdint>
#include <utility>
#include <vector>

#include "app/assets/resource_manager.h"
#include "app/pool/object_pool_manager.h"
#include "battle/field/battle_character.h"
#include "battle/field/battle_field_host.h"
#include "battle/field/grid/grid_manager.h"
#include "data/tbl.h"
#include "testing/test_world.h"

namespace tavoril {

struct RosterHost final : IBattleFieldHost {
  bool IsEnablePVEAIProcess() const override { return simulated; }
  engine::Object* HUDRoot() const override { return nullptr; }
  void CharacterDie(int32_t, int32_t, bool, int32_t, int32_t) override {}
  int32_t GetCurrentRoundSoulPointPerPawn() const override { return 0; }
  void AddTeamDeathCount(bool) override {}
  BattleCharacter* GetCharacter(int32_t id) const override {
    for (BattleCharacter* c : roster)
      if (c->CharacterID == id) return c;
    return nullptr;
  }
  std::vector<BattleCharacter*> GetBattleCharacterList() const override { return roster; }
  void BattleTrapChangeState(int32_t trapId, NetworkTavoril::BattleTrapStateType state) override {
    trapChanges.emplace_back(trapId, state);
  }

  bool simulated = true;
  std::vector<BattleCharacter*> roster;
  std::vector<std::pair<int32_t, NetworkTavoril::BattleTrapStateType>> trapChanges;
};

// A 6 x 5 grid of 2 x 2 cells at the origin; characters are placed on it and listed by the host.
class RosterFixture : public ::testing::Test {
 protected:
  void SetUp() override {
    TBL::BATTLEMAPCOMMONDATA_TABLE::LoadFromJson(
        R"([{"ID": 1, "RowCount": 6, "ColumnCount": 5, "CellWidth": 2, "CellHeight": 2}])");
    grid = GridManager::Instance();
    grid->InitializeMapData(1, false);
    BattleFieldHost::Set(&host);
  }
  void TearDown() override {
    BattleFieldHost::Set(nullptr);
    ObjectPoolManager::Reset();
    ResourceManager::Reset();
    TBL::BATTLEMAPCOMMONDATA_TABLE::Clear();
  }

  // A live character on `cell` (none for -1), recorded there as the cell's occupant.
  BattleCharacter* Spawn(int32_t id, int32_t cell,
                         NetworkTavoril::BattleTeamType team = NetworkTavoril::BattleTeamType_Red) {
    auto* c = engine::Object::Create("Fighter")->AddComponent<BattleCharacter>();
    c->CharacterID = id;
    c->TeamType = team;
    c->RefreshCharacterHP(1000, 1000, 0);
    c->RefreshCharacterSP(0, 100);
    if (cell >= 0) {
      c->SetPosition(cell);
      grid->SetLocatedCharacterIDByIndex(cell, id);
    }
    host.roster.push_back(c);
    return c;
  }

  engine::TestWorld world;
  RosterHost host;
  GridManager* grid = nullptr;
};

}  // namespace tavoril
