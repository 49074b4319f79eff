#pragma once
// A battle screen on its canvas, built by the timer, gauge, button and banner builders, driven by
// a battle manager at 0.02 s fixed steps, connected to a loopback server that takes everything it
// sends. Each request is noted with the game time it left at; the server's copy proves it arrived.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "app/assets/prefab_const_data.h"
#include "app/assets/resource_manager.h"
#include "app/services/analytics_event_manager.h"
#include "app/sound/sound_manager.h"
#include "app/tavoril_app.h"
#include "battle/flow/battle_manager.h"
#include "battle/screen/battle_ui.h"
#include "battle/screen/battle_ui_build.h"
#include "data/tbl.h"
#include "engine/io/files.h"
#include "engine/ui/builders.h"
#include "engine/ui/event_system.h"
#include "net/battle_game_user_info.h"
#include "net/net_hooks.h"
#include "protocol/messages.h"
#include "testing/sample_data.h"
#include "tests/net/net_fixture.h"
#include "ui/screen/ui_manager.h"
#include "user/user_info_manager.h"

namespace tavoril {

namespace NT = NetworkTavoril;

struct SentRequest {
  uint16_t id = 0;
  double time = 0;  // scaled game time
  std::vector<uint8_t> payload;
};

template <typename T>
constexpr uint16_t IdOf() {
  return MessageTraits<T>::id;
}

class BattleScreenTest : public ::testing::Test {
 protected:
  static constexpr float kStep = 0.02f;
  static constexpr const char* kCanvas = "BattleCanvas";

  void SetUp() override {
    client.world.SetFixedDeltaTime(kStep);
    if (auto names =
            engine::io::ReadFile(sample::SourceDir() / "sample/content/Table/PREFAB_CONST_DATA.json"))
      PrefabConstData::SetData(*names);
    NetHooks::Sent = [this](uint16_t id, std::span<const uint8_t> payload) {
      sent.push_back({id, engine::Time().time, {payload.begin(), payload.end()}});
    };
    server.AnswerTimeSync(false);
    server.ExpectConnect().ServeUntil(
        [](const loopback::ReceivedFrame&, bool&) { return std::vector<std::vector<uint8_t>>{}; });
    server.Start();
    bool connected = false;
    client.network->ReqConnect_ToLoginServer("127.0.0.1", server.Port(), [&] { connected = true; });
    ASSERT_TRUE(client.Pump([&] { return connected; }));
    client.network->SetUAID(kMyUAID);
  }

  void TearDown() override {
    NetHooks::Sent = nullptr;
    SoundManager::Reset();
    AnalyticsEventManager::Reset();
    UserInfoManager::Reset();
    UIManager::Reset();
    ResourceManager::Reset();
    PrefabConstData::dic.clear();
    TBL::SOUNDDATA_TABLE::Clear();
    TBL::STRINGTABLEDATA_TABLE::Clear();
    TBL::GAMECONSTANTDATA_TABLE::Clear();
    TavorilApp::Instance().InitializeGameConstantData();
  }

  // The screen of a battle in `zone` between the player and one other, set up by the battle's first
  // step (whose versus step plays 0.5 s later); `Screen` may be a derived screen.
  template <typename Screen = BattleUI>
  Screen& MakeScreen(NT::BattleZoneType zone) {
    NetworkManager& net = *client.network;
    net.SetBattleZoneType(zone);
    net.BattleGameUserInfos.clear();
    for (auto [uaid, name] : {std::pair{kMyUAID, "나"}, {kOtherUAID, "상대"}}) {
      BattleGameUserInfo& user = net.BattleGameUserInfos.emplace_back();
      user.UserUAID = uaid;
      user.NickName = name;
      user.Class = 1;
      user.Level = 3;
      user.BattleEnergyMax = user.BattleEnergy = 1000;
      user.TeamType = uaid == kMyUAID ? NT::BattleTeamType_Red : NT::BattleTeamType_Blue;
      user.LocationType = uaid == kMyUAID ? NT::BattleLocationType_South : NT::BattleLocationType_North;
    }
    auto& canvas = engine::ui::MakeCanvas(nullptr, kCanvas);
    auto* screen = canvas.GetObject().template AddComponent<Screen>();
    BuildBattleTimerGaugesAndButtons(&canvas.GetObject(), *screen);
    BuildBattleBanners(&canvas.GetObject(), *screen);
    bm = BattleManager::Instance();
    bm->battleUI = screen->template GetHandle<BattleUI>();
    ui = screen;
    startedAt = Now();
    client.world.Step(kStep);
    bm->SPGaugePoint = 100;
    return *screen;
  }

  BattleUserInfo& Me() { return *bm->GetMyBattleUserInfo(); }

  static std::string PathOf(std::string_view under) {
    return std::string(kCanvas) + "/Panel/SafeArea/" + std::string(under);
  }
  static bool Click(std::string_view under) { return engine::ui::EventSystem::Click(PathOf(under)); }

  std::vector<SentRequest> SentOf(uint16_t id) const {
    std::vector<SentRequest> out;
    for (auto& s : sent)
      if (s.id == id) out.push_back(s);
    return out;
  }
  // Waits until the server holds `count` frames of `id`.
  bool ServerGot(uint16_t id, size_t count) {
    return client.Pump([&] {
      size_t n = 0;
      for (auto& f : server.Received()) n += f.id == id;
      return n >= count;
    });
  }
  size_t ServerCount(uint16_t id) const {
    size_t n = 0;
    for (auto& f : server.Received()) n += f.id == id;
    return n;
  }

  void Steps(int n) {
    for (int i = 0; i < n; ++i) client.world.Step(kStep);
  }
  double Now() const { return engine::Time().time; }

  static constexpr int32_t kMyUAID = 100, kOtherUAID = 200;
  NetClient client;
  loopback::GameServer server;
  std::vector<SentRequest> sent;
  BattleManager* bm = nullptr;
  BattleUI* ui = nullptr;
  double startedAt = 0;  // the game time the battle's first step began at
};

}  // namespace tavoril
