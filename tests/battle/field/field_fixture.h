#pragma once
// What the tests of battle-field parts share: a host that keeps the floating texts the characters
// ask for and answers nothing else, and a fixture that sets it up and clears the pools after.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/assets/resource_manager.h"
#include "app/pool/object_pool_manager.h"
#include "battle/field/battle_field_host.h"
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

}  // namespace tavoril
