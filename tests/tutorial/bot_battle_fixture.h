#pragma once
// The tutorial battle against the bot on the client's own battle scene and screen, with the
// sample's tables: a player past the maze and the tour's first step (progress 1|4|8) with a deck
// of the sample's cards, in tutorial mode, the battle scene loaded as the tour's PVP button loads
// it. The sample characters take the replay's character model; the fight's stream and the deal
// follow the seed. The lobby scene is a stand-in that notes its load.
#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "app/assets/prefab_const_data.h"
#include "app/pool/object_pool_manager.h"
#include "app/tavoril_app.h"
#include "battle/flow/battle_manager.h"
#include "battle/flow/cards/slot.h"
#include "battle/screen/battle_scene.h"
#include "battle/screen/battle_ui.h"
#include "data/tbl.h"
#include "engine/core/log.h"
#include "engine/core/random.h"
#include "engine/io/files.h"
#include "engine/scene/templates.h"
#include "scene/scene_change_manager.h"
#include "testing/battle_recording.h"
#include "testing/sample_data.h"
#include "tests/net/net_fixture.h"
#include "tutorial/tutorial_agent.h"
#include "ui/screen/ui_manager.h"
#include "user/card_data_info.h"
#include "user/user_info_manager.h"

namespace tavoril {

struct BotBattle {
  static constexpr float kStep = 0.02f;
  static constexpr int32_t kMyUAID = 7;
  // Six characters and two supports.
  static inline const std::vector<int32_t> kDeck{1001000, 1002000, 1003000, 1004000,
                                                 1006000, 1009000, 2001000, 2002000};

  NetClient client;
  engine::log::Capture log;
  std::vector<std::string> scenesLoaded;

  explicit BotBattle(const std::vector<int32_t>& deck = kDeck, uint64_t seed = 1) {
    engine::ui::Screen::SetSize(1080, 1920);
    client.world.SetFixedDeltaTime(kStep);
    engine::Random::Seed(seed);
    sample::LoadCatalogue();
    TavorilApp::Instance().InitializeGameConstantData();
    if (auto names =
            engine::io::ReadFile(sample::SourceDir() / "sample/content/Table/PREFAB_CONST_DATA.json"))
      PrefabConstData::SetData(*names);
    replay::UseReplayCharacterModels();
    client.network->SetUAID(kMyUAID);
    UserInfoManager& user = *UserInfoManager::Instance();
    user.SetUserNickName("나");
    user.tutorialStep = static_cast<int32_t>(TutorialID::CreateNicName) |
                        static_cast<int32_t>(TutorialID::MazeEnd) |
                        static_cast<int32_t>(TutorialID::LobbyEnd);
    UserInfoManager::DeckCardArray cards{};
    for (size_t i = 0; i < deck.size() && i < cards.size(); ++i) {
      cards[i] = std::make_shared<CardDataInfo>();
      cards[i]->SetCardData(deck[i], 1, 1);
    }
    user.UserDeckCard = {cards};
    user.CurDeckCardIndex = 0;

    if (auto* root = SystemDef::monoCoroutineExcute.get()) client.world.DontDestroyOnLoad(&root->GetObject());
    UIManager& ui = *UIManager::Instance();
    ui.InitManager();
    ui.LoadingUI_Init();
    ui.IsTutorial = true;
    auto& world = client.world;
    world.RegisterScene(std::string(SceneChangeManager::SceneName_Empty), [](engine::Scene&) {});
    world.RegisterScene(std::string(SceneChangeManager::SceneName_Battle), [seed](engine::Scene&) {
      BuildBattleSceneObjects();
      BattleManager::Instance()->BattleRandomSeed = seed;
    });
    world.RegisterScene("MazeMap_01", [](engine::Scene&) {});
    world.RegisterScene(std::string(SceneChangeManager::SceneName_Lobby),
                        [this](engine::Scene&) { scenesLoaded.push_back("LobbyScene"); });
  }
  ~BotBattle() {
    TutorialAgent::Reset();
    SceneChangeManager::Reset();
    ObjectPoolManager::Reset();
    UserInfoManager::Reset();
    UIManager::Reset();
    PrefabConstData::dic.clear();
    sample::ClearAllTables();
    TavorilApp::Instance().InitializeGameConstantData();
  }

  // Loads the battle as the tour's PVP button does and runs until its manager has set it up.
  void Load() {
    SceneChangeManager::Instance()->LoadScene(std::string(SceneChangeManager::SceneName_Battle),
                                              "MazeMap_01");
    ASSERT_TRUE(Run([] { return BattleManager::Exists() && BattleManager::Instance()->battleUI; }, 30));
    Step();
  }

  void Step() { client.world.Step(kStep); }
  bool Run(const std::function<bool()>& done, double seconds) {
    return client.world.RunUntil(done, seconds, kStep);
  }

  TutorialAgent& Agent() const { return *TutorialAgent::Instance(); }
  BattleManager& Manager() const { return *BattleManager::Instance(); }
  BattleUI& Screen() const { return *Manager().battleUI; }
  TutorialBattleUI* Overlay() const { return Agent().tutorialBattleUI.get(); }
  BattleUserInfo& Me() const { return *Manager().GetMyBattleUserInfo(); }
  BattleUserInfo& Bot() const { return *Manager().GetAnotherBattleUserInfo(); }
  Slot& Hand(int32_t i) const { return *Screen().UISlotList[static_cast<size_t>(i)]; }
  Slot& Board(int32_t cell) const { return *Screen().UIWorldSlotList[static_cast<size_t>(cell)]; }
  bool Won() const { return UserInfoManager::Instance()->CheckTutorial(TutorialID::PVPEnd); }
  // The round-2 hint holds the battle until its highlight is pressed.
  bool HintHolds() const { return BattleManager::Exists() && !Manager().Enabled(); }
};

}  // namespace tavoril
