/*
 * Sets up a whole battle for tests of result messages, from the popup canvas and packet handlers
 * to the manager with its two users and stones. SetUp ends with one frame and a cleared call
 * record, so a test sees just what its own messages cause. The helpers then read the outcome back
 * as plain strings: UI calls, animator triggers and visible tickers. The singletons outlive a
 * test, so TearDown resets them.
 */
#pragma once
// A battle with a recording screen, two recording soul stones, the player (7, Red) and one other
// participant (8, Blue), tickers that show, and the result messages delivered through the
// receive dispatch as the network hands them over.
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "app/assets/resource_manager.h"
#include "app/pool/object_pool_manager.h"
#include "app/system_def.h"
#include "battle/field/battle_character.h"
#include "battle/flow/battle_manager.h"
#include "battle/flow/battle_zone_handlers.h"
#include "data/tbl.h"
#include "engine/ui/builders.h"
#include "net/network_manager.h"
#include "net/packet_handler.h"
#include "protocol/message_builder.h"
#include "protocol/messages.h"
#include "testing/deliver_message.h"
#include "testing/recording_battle_ui.h"
#include "testing/recording_soul_stone.h"
#include "testing/test_world.h"
#include "ui/popup/popup_manager.h"
#include "ui/popup/ticker.h"
#include "ui/screen/ui_manager.h"
#include "ui/screen/ui_overlay.h"
#include "user/user_info_manager.h"

namespace tavoril {

namespace NT = NetworkTavoril;
using FB = flatbuffers::FlatBufferBuilder;

inline constexpr int32_t kMe = 7;
inline constexpr int32_t kOther = 8;
inline constexpr float kFrame = 0.05f;

struct BattleResultFixture : ::testing::Test {
  engine::TestWorld world;
  UIOverlay overlay;
  engine::Handle<engine::Behaviour> root;
  RecordingBattleUI* ui = nullptr;
  BattleManager* bm = nullptr;
  RecordingSoulStone* myStone = nullptr;
  RecordingSoulStone* otherStone = nullptr;

  // The order matters: popups need the overlay's transforms, which are there once CheckCanvas has
  // succeeded, and the user list and stones are filled in after the set-up frame. A failed
  // assertion here makes gtest skip the test body.
  void SetUp() override {
    PopupManager::Reset();
    root = world.Spawn("AppInit");
    SystemDef::monoCoroutineExcute = root;
    auto* screen = &engine::ui::MakeCanvas(nullptr, "LobbyCanvas");
    ASSERT_TRUE(overlay.CheckCanvas(&root->GetObject()));
    auto& pm = PopupManager::Instance();
    engine::Handle<engine::ui::Canvas> canvas = screen->GetHandle<engine::ui::Canvas>();
    // Captures the handle and asks it on every call, so no raw canvas pointer is stored in the
    // popup manager, which outlives the test's world.
    pm.NowUICanvas = [canvas] { return canvas.get(); };
    pm.Init_PopupManager(overlay.Ticker_TF.get(), overlay.SystemPopup_TF.get());
    PacketHandler::Reset();
    PacketHandler::Instance().InitHandler();
    BattleZoneHandlers::DiscardHeld();
    NetworkManager* net = NetworkManager::Instance();
    net->SetUAID(kMe);
    net->SetBattleTeamType(NT::BattleTeamType_Red);
    SetZone(NT::BattleZoneType_PVP_Matching);
    world.SetFixedDeltaTime(kFrame);
    ui = engine::Object::Create("BattleUI")->AddComponent<RecordingBattleUI>();
    bm = BattleManager::Instance();
    bm->battleUI = ui->GetHandle<BattleUI>();
    world.Step(kFrame);  // the set-up, before the test sets its own values
    bm->SPGaugePoint = 100;
    // The player must come first and the other second, since Me() and Other() go by position and
    // not by id.
    bm->m_BattleUserInfo = {
        {kMe, "나", 1, 1, 100, 100, NT::BattleTeamType_Red, NT::BattleLocationType_South},
        {kOther, "상대", 1, 1, 100, 100, NT::BattleTeamType_Blue, NT::BattleLocationType_North}};
    myStone = engine::Object::Create("MyStone")->AddComponent<RecordingSoulStone>();
    otherStone = engine::Object::Create("EnemyStone")->AddComponent<RecordingSoulStone>();
    bm->MySoulStoneObject = myStone->GetHandle<SoulStoneObject>();
    bm->EnemySoulStoneObject = otherStone->GetHandle<SoulStoneObject>();
    bm->SoulAttackEffectName = "Common_SoulEat_Enemy";
    ui->ClearCalls();
  }
  void TearDown() override {
    BattleZoneHandlers::DiscardHeld();
    PacketHandler::Reset();
    UIManager::Reset();
    ObjectPoolManager::Reset();
    ResourceManager::Reset();
    UserInfoManager::Reset();
    NetworkManager::Reset();
    PopupManager::Reset();
    TBL::ITEMDATA_TABLE::Clear();
    TBL::STRINGTABLEDATA_TABLE::Clear();
    // This static handle would otherwise carry over a root object from a finished test.
    SystemDef::monoCoroutineExcute.reset();
  }

  static void SetZone(NT::BattleZoneType zone) { NetworkManager::Instance()->SetBattleZoneType(zone); }
  // Valid only while the list keeps the order given in SetUp.
  BattleUserInfo& Me() { return bm->m_BattleUserInfo[0]; }
  BattleUserInfo& Other() { return bm->m_BattleUserInfo[1]; }

  // With alliance None the side follows from `enemy`: true gives Enemy, false gives Mine. A
  // character whose alliance really is None therefore cannot be made through this helper.
  BattleCharacter* AddCharacter(bool enemy, AllianceType alliance = AllianceType::None) {
    auto* c = engine::Object::Create("Character")->AddComponent<BattleCharacter>();
    c->Enemy = enemy;
    c->BattleAllianceType =
        alliance != AllianceType::None ? alliance : (enemy ? AllianceType::Enemy : AllianceType::Mine);
    bm->m_listCharacterInfo.push_back(c->GetHandle<BattleCharacter>());
    return c;
  }

  // Starts from the ClearCalls at the end of SetUp, so calls made by the set-up frame do not
  // appear.
  std::vector<std::string> UiArgs(std::string_view call) const {
    std::vector<std::string> out;
    for (auto& c : ui->CallsOf(call)) out.push_back(c.args);
    return out;
  }
  // The animator is used without a check, so the handle has to be alive. Only SetTrigger records
  // count; other animator changes are left out.
  static std::vector<std::string> Triggers(const engine::Handle<engine::anim::Animator>& animator) {
    std::vector<std::string> out;
    for (auto& r : animator->HistoryOf(engine::anim::Animator::Record::Kind::SetTrigger))
      out.push_back(r.name);
    return out;
  }
  std::vector<std::string> Tickers() const {
    std::vector<std::string> out;
    // The list can hold tickers that are gone or switched off, so both are skipped and just the
    // texts on show are returned.
    for (auto& t : PopupManager::Instance().TickerList)
      if (t && t->GetObject().ActiveSelf()) out.push_back(t->text->GetText());
    return out;
  }
};

}  // namespace tavoril
