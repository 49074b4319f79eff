#pragma once
// What the tests of battle-field parts share: a host that keeps the floating texts the characters
// ask for and answers nothing else, a fixture that sets it up and clears the pools after, and the
// board of a client-run fight.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "app/assets/resource_manager.h"
#include "app/pool/object_pool_manager.h"
#include "battle/field/battle_field_host.h"
#include "battle/field/grid/grid_manager.h"
#include "data/tbl.h"
#include "net/network_manager.h"
#include "testing/test_world.h"

namespace tavoril {

// A replayed battle's host that answers nothing.
struct NeutralFieldHost : IBattleFieldHost {
  bool IsEnablePVEAIProcess() const override { return false; }
  engine::Object* HUDRoot() const override { return nullptr; }
  void CharacterDie(int32_t, int32_t, bool, int32_t, int32_t) override {}
  int32_t GetCurrentRoundSoulPointPerPawn() const override { return 0; }
  void AddTeamDeathCount(bool) override {}
};

struct QuietFieldHost final : NeutralFieldHost {
  struct Text {
    std::string text;
    HUDTextStyle style;
    engine::Vec3 at;
  };
  void PrintHUDText(const std::string& text, HUDTextStyle style, engine::Vec3 at) override {
    texts.push_back({text, style, at});
  }
  std::vector<Text> texts;
};

// The ways a pooled flight can leave before it lands: given back to its pool, reset with all of
// them (as at a round's end), or gone with its scene.
struct FlightEnd {
  const char* what;
  std::function<void(engine::Object& flight)> end;
};
inline std::vector<FlightEnd> EarlyFlightEnds(engine::TestWorld& world) {
  return {{"given back to its pool", [](engine::Object& flight) { flight.GetComponent<ManagedPrefab>()->ReturnObj(); }},
          {"the pools reset", [](engine::Object&) { ObjectPoolManager::Instance()->ObjectAllReturn(); }},
          {"gone with its scene", [&world](engine::Object& flight) { world.DestroyImmediate(&flight); }}};
}

class FieldFixture : public ::testing::Test {
 protected:
  void SetUp() override { BattleFieldHost::Set(&host); }
  void TearDown() override {
    BattleFieldHost::Set(nullptr);
    ObjectPoolManager::Reset();
    ResourceManager::Reset();
  }

  engine::TestWorld world;
  QuietFieldHost host;
};

// A client-run fight's board, 6 rows of 5 cells of 2 x 2 world units from the world origin, in a maze
// zone, with `host` answering for the battle. Tests clear the tables they load beyond the map.
template <typename Host>
class FightBoardFixture : public ::testing::Test {
 protected:
  static constexpr int32_t kMap = 1;

  void SetUp() override {
    TBL::BATTLEMAPCOMMONDATA_TABLE::LoadFromJson(
        R"([{"ID": 1, "RowCount": 6, "ColumnCount": 5, "CellWidth": 2, "CellHeight": 2}])");
    grid = GridManager::Instance();
    grid->InitializeMapData(kMap, false);
    NetworkManager::Instance()->SetBattleZoneType(NetworkTavoril::BattleZoneType_PVE);
    BattleFieldHost::Set(&host);
  }
  void TearDown() override {
    BattleFieldHost::Set(nullptr);
    NetworkManager::Instance()->SetBattleZoneType(NetworkTavoril::BattleZoneType_None);
    ObjectPoolManager::Reset();
    ResourceManager::Reset();
    TBL::BATTLEMAPCOMMONDATA_TABLE::Clear();
  }

  engine::TestWorld world;
  Host host;
  GridManager* grid = nullptr;
};

}  // namespace tavoril
