// The maze tutorial end to end: a player who has just chosen a name signs in against the loopback
// server, the routing loads the maze into the client's own battle scene, and the autopilot plays
// it through the screen alone until the lobby.
#include <fmt/format.h>
#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <string>
#include <vector>

#include "app/assets/prefab_const_data.h"
#include "app/tavoril_app.h"
#include "battle/field/battle_character.h"
#include "battle/flow/battle_manager.h"
#include "battle/flow/cards/card_drag_manager.h"
#include "battle/flow/cards/slot.h"
#include "battle/screen/battle_scene.h"
#include "battle/screen/battle_ui.h"
#include "battle/screen/round_result_effect.h"
#include "data/tbl.h"
#include "engine/core/random.h"
#include "engine/core/world.h"
#include "engine/scene/templates.h"
#include "engine/ui/event_system.h"
#include "scene/scene_change_manager.h"
#include "testing/lobby_fixture.h"
#include "testing/sample_data.h"
#include "testing/tutorial_autopilot.h"
#include "tutorial/tutorial_agent.h"
#include "tutorial/tutorial_battle_ui.h"
#include "ui/screen/ui_manager.h"
#include "user/user_info_manager.h"

namespace tavoril {
namespace {

namespace NT = NetworkTavoril;

constexpr float kFrame = 0.02f;
constexpr int kFrameLimit = 50 * 400;

// The perfect-win effect's template, under the name the battle pools it by; every instance made.
constexpr const char* kPerfectEffect = "Common_Victory_Force_01";
std::vector<engine::Handle<engine::Object>>& PerfectEffects() {
  static std::vector<engine::Handle<engine::Object>> made;
  return made;
}
void GivePerfectEffect() {
  PerfectEffects().clear();
  const std::string path = std::string("Test/Maze/") + kPerfectEffect;
  PrefabConstData::dic[kPerfectEffect] = path;
  engine::Templates::Register(path, [](engine::Object* parent) {
    engine::Object* effect = engine::Object::Create(kPerfectEffect, parent);
    PerfectEffects().push_back(effect->GetHandle());
    return effect;
  });
}

// The game constants as sign-in leaves them (the grade cap among them), read again once the
// fixture has dropped its tables.
struct SampleConstants {
  SampleConstants() = default;
  ~SampleConstants() { TavorilApp::Instance().InitializeGameConstantData(); }
};

struct MazeRun {
  SampleConstants constants;
  LobbyFixture f;
  TutorialAutopilot* pilot = nullptr;
  // What the screen showed, in order.
  std::vector<std::string> keys, roundTexts;
  std::vector<int32_t> gauge{0};
  std::vector<RoundResultType> banners;
  // The perfect-win effects shown, by the round whose end showed them.
  std::map<int32_t, int> perfectEffectsShown;
  std::map<int32_t, std::pair<int32_t, int32_t>> closingBoard;  // cell: (card, grade) as the maze ends
  bool combineRefusedEarly = false;
  // Called once when each round's fight starts, with its round.
  std::function<void(int32_t round, BattleManager&)> onFight;

  bool installed = false;

  ~MazeRun() { sample::UninstallPacks(); }
  MazeRun() {
    TavorilApp::Instance().InitializeGameConstantData();
    GivePerfectEffect();
    engine::Random::Seed(1);
    f.world.RegisterScene("BattleScene", [](engine::Scene&) { BuildBattleSceneObjects(); });
    // The fighters, monsters and effects are the client's own content from the sample's packs.
    installed = sample::InstallPacks(f.world);
    for (const auto& row : TBL::STRINGTABLEDATA_TABLE::RowsRef())
      if (std::string(row->ID).starts_with("Tutorial_Info")) keyOf_[std::string(row->Description)] = std::string(row->ID);
  }

  bool SignInNamed() {
    loopback::UserLoadDescription d;
    d.tutorial = static_cast<int32_t>(TutorialID::CreateNicName);
    f.Script(d);
    if (!f.SignIn()) return false;
    auto host = f.world.Spawn("Autopilot");
    f.world.DontDestroyOnLoad(&host->GetObject());
    pilot = host->GetObject().AddComponent<TutorialAutopilot>();
    return true;
  }

  static bool InLobby() {
    return UIManager::Instance()->currentUI == CurrentUIType::Lobby && !SceneChangeManager::Instance()->IsLoading();
  }

  // Frames until `done` or the lobby, noting what shows.
  bool RunUntil(const std::function<bool()>& done) {
    for (int frame = 0; frame < kFrameLimit; ++frame) {
      f.world.Step(kFrame);
      Note();
      if (done()) return true;
    }
    return false;
  }
  bool RunToLobby() { return RunUntil(InLobby); }

  TutorialBattleUI* Overlay() const {
    TutorialAgent* agent = TutorialAgent::Find();
    return agent ? agent->tutorialBattleUI.get() : nullptr;
  }
  // Looked up, not made: the battle manager goes with its scene.
  static BattleManager* Battle() { return engine::World::Current().FindObjectOfType<BattleManager>(); }
  static BattleUI* Screen() { return Battle() ? Battle()->battleUI.get() : nullptr; }
  std::string Why() const { return ::testing::PrintToString(pilot ? pilot->gestures : std::vector<std::string>{}) + "\n" + f.Screen(); }

  std::vector<std::string> Drags() const {
    std::vector<std::string> drags;
    for (const auto& g : pilot->gestures)
      if (g.starts_with("drag")) drags.push_back(g);
    return drags;
  }

  // The frames the client sent after the user-data load, time syncs left out.
  std::vector<loopback::ReceivedFrame> SentAfterLoad() const {
    std::vector<loopback::ReceivedFrame> after;
    bool loaded = false;
    for (const auto& frame : f.server.Received()) {
      if (frame.id == MessageId<NT::C2S_Time_Sync>()) continue;
      if (loaded) after.push_back(frame);
      loaded = loaded || frame.id == MessageId<NT::C2S_User_Load_Data>();
    }
    return after;
  }

  // The frames sent after the load, the first of which must be the tutorial progress `progress`.
  std::vector<loopback::ReceivedFrame> ExpectProgressFirstAfterLoad(int32_t progress) const {
    std::vector<loopback::ReceivedFrame> sent = SentAfterLoad();
    if (sent.empty()) {
      ADD_FAILURE() << "nothing sent after the load";
      return sent;
    }
    EXPECT_EQ(sent[0].id, MessageId<NT::C2S_User_Tutorial_Update>());
    EXPECT_EQ(flatbuffers::GetRoot<NT::C2S_User_Tutorial_Update>(sent[0].payload.data())->NTutorial(), progress);
    return sent;
  }

 private:
  void Note() {
    TutorialBattleUI* overlay = Overlay();
    BattleUI* screen = Screen();
    if (!overlay || !screen) return;
    if (auto* text = overlay->dec.get())
      if (auto it = keyOf_.find(text->GetText()); it != keyOf_.end() && (keys.empty() || keys.back() != it->second)) {
        keys.push_back(it->second);
        if (it->second == "Tutorial_Info0005") TryEarlyCombine(*screen);
      }
    if (auto* round = screen->RoundText.get())
      if (roundTexts.empty() || roundTexts.back() != round->GetText()) roundTexts.push_back(round->GetText());
    if (gauge.back() != screen->PrevMySoulPointValue) gauge.push_back(screen->PrevMySoulPointValue);
    if (screen->BattleRoundResultEffectObject.get() != lastBanner_) {
      lastBanner_ = screen->BattleRoundResultEffectObject.get();
      if (lastBanner_)
        if (auto* effect = lastBanner_->GetComponent<RoundResultEffect>()) {
          banners.push_back(effect->CurrentResultEffectType);
        }
    }
    // Each time an instance comes on. The first instance is the pool's warm-up, shown as the
    // battle loads: only its later showings count.
    const std::vector<engine::Handle<engine::Object>>& effects = PerfectEffects();
    for (size_t i = 0; i < effects.size(); ++i) {
      const bool on = effects[i] && effects[i]->ActiveInHierarchy();
      const auto seen = effectOn_.find(i);
      if (on && (seen != effectOn_.end() ? !seen->second : i != 0))
        ++perfectEffectsShown[static_cast<int32_t>(overlay->curTutorialStep)];
      effectOn_[i] = on;
    }
    BattleManager& battle = *Battle();
    if (battle.m_eCurrentBattleState == NT::BattleGameState_Play && !inFight_) {
      inFight_ = true;
      if (onFight) onFight(static_cast<int32_t>(overlay->curTutorialStep), battle);
    } else if (battle.m_eCurrentBattleState != NT::BattleGameState_Play) {
      inFight_ = false;
    }
    if (overlay->ResultPopup && overlay->ResultPopup->ActiveSelf() && closingBoard.empty())
      for (int32_t cell = 15; cell <= 19; ++cell)
        if (Slot* slot = overlay->SlotOf(true, cell))
          closingBoard[cell] = {slot->m_CardInfo.m_iCardID, slot->m_CardInfo.m_iCardGrade};
  }

  // The two equal characters of round 1 (one in hand, one on the board) before the combine lesson.
  void TryEarlyCombine(BattleUI& screen) {
    Slot* hand = screen.UISlotList[0].get();
    Slot* cell = screen.UIWorldSlotList[17].get();
    if (!hand || !cell || hand->m_CardInfo.m_iCardID != 1006000 || cell->m_CardInfo.m_iCardID != 1006000) return;
    CardDragManager::Instance()->Combine(hand, cell);
    combineRefusedEarly = hand->m_CardInfo.m_iCardID == 1006000 && cell->m_CardInfo.m_iCardGrade == 1;
  }

  std::map<std::string, std::string> keyOf_;
  std::map<size_t, bool> effectOn_;  // by instance: on at the last look
  engine::Object* lastBanner_ = nullptr;
  bool inFight_ = false;
};

std::vector<std::string> Keys(int from, int to) {
  std::vector<std::string> keys;
  for (int i = from; i <= to; ++i) keys.push_back(fmt::format("Tutorial_Info{:04}", i));
  return keys;
}

TEST(MazeTutorial, TheAutopilotPlaysTheThreeRoundsToTheLobbyAndOnlyTheProgressIsSent) {
  MazeRun run;
  ASSERT_TRUE(run.installed) << "sample packs not built";
  ASSERT_TRUE(run.SignInNamed());
  ASSERT_TRUE(run.RunToLobby()) << run.Why();

  EXPECT_EQ(run.keys, Keys(1, 11));
  const std::string sub = "drag UITargetTingImage -> UITargetTingImage_sub";
  EXPECT_EQ(run.Drags(), (std::vector<std::string>{sub, sub, sub, sub, sub, sub, sub, sub,
                                                   "drag UITargetTingImage -> TrashCan"}));
  EXPECT_EQ(run.roundTexts, (std::vector<std::string>{"1 ROUND", "2 ROUND", "3 ROUND"}));
  EXPECT_EQ(run.gauge, (std::vector<int32_t>{0, 100, 0, 18}));
  EXPECT_TRUE(run.combineRefusedEarly);
  // Every card went where it was guided: the combined character at grade 2.
  EXPECT_EQ(run.closingBoard, (std::map<int32_t, std::pair<int32_t, int32_t>>{
                                  {15, {1006000, 1}}, {16, {1009000, 2}}, {17, {1006000, 1}},
                                  {18, {1003000, 1}}, {19, {1014000, 1}}}));
  EXPECT_EQ(run.banners, (std::vector<RoundResultType>{RoundResultType::Victory, RoundResultType::Perfect,
                                                       RoundResultType::Perfect}));
  // After each Perfect, the effect on each of the five.
  EXPECT_EQ(run.perfectEffectsShown, (std::map<int32_t, int>{{2, 5}, {3, 5}}));

  EXPECT_TRUE(UserInfoManager::Instance()->CheckTutorial(TutorialID::MazeEnd));
  EXPECT_FALSE(UserInfoManager::Instance()->CheckTutorial(TutorialID::SkipTutorial));
  EXPECT_FALSE(TutorialAgent::Instance()->tutorialBattleUI);
  ASSERT_TRUE(run.f.WaitSent(MessageId<NT::C2S_User_Tutorial_Update>()));
  // The battle itself sends nothing: the progress is the first frame after the load, and no
  // battle request follows (what the lobby then sends is its own).
  for (const auto& frame : run.ExpectProgressFirstAfterLoad(1 | 4))
    EXPECT_NE(frame.id & 0xff, NT::MAIN_COMMAND_BATTLE) << frame.id;
}

TEST(MazeTutorial, ARoundWonWithFourAliveShowsVictoryAndFiveShowPerfect) {
  MazeRun run;
  ASSERT_TRUE(run.installed) << "sample packs not built";
  // One of round 2's five falls as the fight starts; round 3 keeps all five.
  run.onFight = [](int32_t round, BattleManager& battle) {
    if (round != 2) return;
    if (BattleCharacter* c = battle.FindCharacter(9)) c->SetDie(false, 0, 0);
  };
  ASSERT_TRUE(run.SignInNamed());
  ASSERT_TRUE(run.RunToLobby()) << run.Why();
  EXPECT_EQ(run.banners, (std::vector<RoundResultType>{RoundResultType::Victory, RoundResultType::Victory,
                                                       RoundResultType::Perfect}));
  EXPECT_EQ(run.perfectEffectsShown, (std::map<int32_t, int>{{3, 5}}));
}

TEST(MazeTutorial, ConfirmingSkipMidStepLeavesForTheLobbyWithoutTheMazeEnd) {
  MazeRun run;
  ASSERT_TRUE(run.installed) << "sample packs not built";
  ASSERT_TRUE(run.SignInNamed());
  ASSERT_TRUE(run.RunUntil([&] { return !run.keys.empty() && run.keys.back() == "Tutorial_Info0005"; })) << run.Why();
  run.pilot->SetEnabled(false);
  TutorialBattleUI* overlay = run.Overlay();
  ASSERT_TRUE(overlay);
  ASSERT_TRUE(engine::ui::EventSystem::Click(overlay->GetObject().Find("SkipBtn")));
  run.f.world.Step(kFrame);
  ASSERT_TRUE(overlay->SkipPopup->ActiveSelf());
  ASSERT_TRUE(engine::ui::EventSystem::Click(overlay->SkipPopup->Find("OkBtn")));
  ASSERT_TRUE(run.RunToLobby()) << run.Why();

  const UserInfoManager& user = *UserInfoManager::Instance();
  EXPECT_TRUE(user.CheckTutorial(TutorialID::SkipTutorial));
  EXPECT_FALSE(user.CheckTutorial(TutorialID::MazeEnd));
  EXPECT_FALSE(TutorialAgent::Instance()->tutorialBattleUI);
  ASSERT_TRUE(run.f.WaitSent(MessageId<NT::C2S_User_Tutorial_Update>()));
  run.ExpectProgressFirstAfterLoad(1 | 2);
}

}  // namespace
}  // namespace tavoril
