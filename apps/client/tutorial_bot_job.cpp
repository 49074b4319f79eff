/*
 * Plays the tutorial battle from loading the player to the return to the lobby, and turns the
 * result into an exit status. RunTutorialBotJob seeds the random source, starts the managers,
 * loads the tables and the player, asks for the battle scene and then steps the world frame by
 * frame. After each frame the watchers compare the world with what they saw before and log the
 * differences; then the end conditions are tested in a fixed order: popup, lobby, time limit. One
 * optional failure text, shared by set-up and loop, decides the status.
 */
#include "tutorial_bot_job.h"

#include <fmt/format.h>

#include <map>
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "app/sample_texts.h"
#include "app/sound/sound_manager.h"
#include "app/tavoril_app.h"
#include "battle/field/battle_character.h"
#include "battle/flow/battle_manager.h"
#include "client/app_init.h"
#include "data/tbl.h"
#include "engine/core/log.h"
#include "engine/core/random.h"
#include "engine/core/world.h"
#include "engine/io/files.h"
#include "lobby/user_data_handlers.h"
#include "net/network_manager.h"
#include "net/session_manager.h"
#include "protocol/received_message.h"
#include "scene/scene_change_manager.h"
#include "screen_watch.h"
#include "testing/tutorial_autopilot.h"
#include "testing/user_load_reply.h"
#include "tutorial/tutorial_agent.h"
#include "ui/screen/ui_manager.h"
#include "user/user_info_manager.h"

namespace client {

namespace {

namespace NT = NetworkTavoril;
using tavoril::BattleManager;

constexpr const char* kPlayerFile = "tutorial/tutorial_bot_player.json";
// The map scene of the sample's maze row.
constexpr const char* kMapScene = "MazeMap_01";
// ScreenWatch counts its looks, not frames, so a screen is logged after two equal looks ten frames
// apart, and a system popup can be noticed up to ten frames late.
constexpr int kFramesAScreenLook = 10;

bool IsActive(const engine::World& world, std::string_view scene) {
  return world.ActiveScene() && world.ActiveScene()->Name() == scene;
}

// The managers the start-up brings up before sign-in, on a root made in the empty scene (a root
// started outside "AppInit" leaves for no other scene).
void StartManagers(engine::World& world) {
  world.LoadScene(std::string(tavoril::SceneChangeManager::SceneName_Empty));
  engine::Object::Create("AppInit")->AddComponent<tavoril::AppInit>();
  tavoril::NetworkManager::Instance()->InitOnce();
  tavoril::SessionManager::Instance()->Init();
  tavoril::UIManager::Instance()->InitManager();
  tavoril::UIManager::Instance()->LoadingUI_Init();
  tavoril::SoundManager::Instance()->InitSoundManager();
}

// The sample player as the server would send it, applied by the user-data reply's own reading.
std::optional<std::string> LoadPlayer(const std::filesystem::path& sample) {
  // The returned text is the failure; an empty optional means the player is in place.
  const auto text = engine::io::ReadFile(sample / kPlayerFile);
  if (!text) return fmt::format("no player file {}", (sample / kPlayerFile).string());
  tavoril::loopback::UserLoadDescription player;
  int32_t uaid = 0;
  // The text is parsed twice, once for the description and once for the uaid. A missing uaid gives
  // 0, while malformed JSON or a uaid of the wrong type throws and becomes the failure text.
  try {
    player = tavoril::loopback::UserLoadDescriptionFromJson(*text);
    uaid = nlohmann::json::parse(*text).value("uaid", 0);
  } catch (const std::exception& e) {
    return fmt::format("player file {}: {}", kPlayerFile, e.what());
  }
  tavoril::NetworkManager::Instance()->SetUAID(uaid);
  const tavoril::OutgoingMessage reply = tavoril::loopback::BuildUserLoadData(player);
  // A message that does not open leaves the view empty as well, so one test covers both cases.
  const auto message = tavoril::ReceivedMessage::Open(reply.id, reply.payload);
  const auto view = message ? message->As<NT::S2C_User_Load_Data>() : std::nullopt;
  if (!view) return std::string("the player's user data does not read");
  tavoril::UserDataHandlers::ApplyUserLoadData(**view);
  auto& user = *tavoril::UserInfoManager::Instance();
  std::string deck;
  // The deck text serves the log line alone. Empty card slots are skipped, so cards 11, none and
  // 12 read "11 12".
  if (const auto cards = user.GetCurDeckCardList())
    for (const auto& card : *cards)
      if (card) deck += (deck.empty() ? "" : " ") + std::to_string(card->CardID);
  engine::log::Info("player {} ({}), deck {}, tutorial progress {}", user.UserNickName(), uaid, deck,
                    user.tutorialStep);
  return std::nullopt;
}

// Deaths in the fight, seen as a character of the field going from alive to dead.
class DeathWatch {
 public:
  // A death needs two looks: the character alive in the last one and not alive in this one. One
  // that is already dead when first seen is therefore not logged.
  void Look(double gameTime) {
    std::map<const tavoril::BattleCharacter*, bool> now;
    if (BattleManager::Exists()) {
      const BattleManager& battle = *BattleManager::Instance();
      for (const tavoril::BattleCharacter* c : battle.GetBattleCharacterList()) {
        if (auto it = live_.find(c); it != live_.end() && it->second && !c->Live)
          engine::log::Info("death: {} {} (card {}) on cell {}, round {}, at {:.3f} s", c->Enemy ? "bot" : "player",
                            c->CharacterID, c->CharacterGradeID, c->CurrentIndex(), battle.GetCurrnetRound(),
                            gameTime);
        now[c] = c->Live;
      }
    }
    // The whole map is replaced, so characters that left the field are forgotten, and without a
    // battle it becomes empty.
    live_ = std::move(now);
  }

 private:
  // The keys are only compared with the current list's pointers, never followed, since a character
  // may be gone by the next look.
  std::map<const tavoril::BattleCharacter*, bool> live_;
};

// Lists the overlay's parts that exist and are active in the hierarchy, joined by commas, or
// "nothing".
std::string Shown(const tavoril::TutorialBattleUI& overlay) {
  std::vector<std::string> parts;
  auto add = [&parts](const engine::Object* o, std::string what) {
    if (o && o->ActiveInHierarchy()) parts.push_back(std::move(what));
  };
  // A missing text component gives empty speech, which still shows as a pair of quotes if the box
  // is visible.
  const std::string speech = overlay.dec ? overlay.dec->GetText() : std::string();
  add(overlay.DozozBox.get(), fmt::format("the speaker box (\"{}\")", speech));
  add(overlay.UITargetTingImage ? &overlay.UITargetTingImage->GetObject() : nullptr, "the main highlight");
  add(overlay.UITargetTingImage_sub ? &overlay.UITargetTingImage_sub->GetObject() : nullptr, "the secondary highlight");
  add(overlay.UITargetBtnImage ? &overlay.UITargetBtnImage->GetObject() : nullptr, "the button highlight");
  add(overlay.FingerTouch.get(), "the tap finger");
  add(overlay.FingerTargetAndDrag.get(), "the drag finger");
  add(overlay.ResultPopup.get(), "the closing panel");
  add(overlay.SkipPopup.get(), "the skip panel");
  if (parts.empty()) return "nothing";
  std::string out = parts.front();
  for (size_t i = 1; i < parts.size(); ++i) out += ", " + parts[i];
  return out;
}

// What the run was waiting on when it stopped: the scene change, the battle's state and the
// overlay's parts that the autopilot answers.
std::string WhatWaited(const tavoril::TutorialAutopilot* pilot) {
  std::vector<std::string> parts;
  if (tavoril::SceneChangeManager::IsInstancing() && tavoril::SceneChangeManager::Instance()->IsLoading())
    parts.push_back("a scene change still loading");
  if (BattleManager::Exists()) {
    const BattleManager& battle = *BattleManager::Instance();
    parts.push_back(fmt::format("battle state {} ({} state changes queued, card phase {} s, manager {})",
                                NT::EnumNameBattleGameState(battle.m_eCurrentBattleState),
                                battle.m_ConQueueBattleStateCommandPacket.size(), battle.WaitTime,
                                battle.Enabled() ? "on" : "off"));
  }
  const tavoril::TutorialAgent* agent = tavoril::TutorialAgent::Find();
  // The overlay is null both without an agent and with an agent that has no overlay yet; both end
  // in the same words.
  if (const tavoril::TutorialBattleUI* overlay = agent ? agent->tutorialBattleUI.get() : nullptr)
    parts.push_back("the overlay showing " + Shown(*overlay));
  else
    parts.push_back("no tutorial overlay");
  // The last gesture is enough here, because the loop has logged all the gestures before it tests
  // the time limit.
  parts.push_back(pilot && !pilot->gestures.empty() ? "the autopilot's last gesture " + pilot->gestures.back()
                                                    : "no autopilot gesture yet");
  // The overlay and the gesture each add a part in either branch, so the list has at least two
  // entries and front() is valid.
  std::string out = parts.front();
  for (size_t i = 1; i < parts.size(); ++i) out += "; " + parts[i];
  return out;
}

}  // namespace

// A set-up failure returns at once, before the battle scene is asked for. A failure in the loop
// only breaks out, so that the pending screens and the frame count are still logged ahead of it.
int RunTutorialBotJob(engine::World& world, const TutorialBotJobOptions& options) {
  // The seed is set before anything else runs, so that draws made during start-up follow from it
  // too.
  engine::Random::Seed(options.seed);
  tavoril::SampleTexts::UseAsBuiltin(options.sample, options.data / "tutorial_bot_texts");
  StartManagers(world);
  std::optional<std::string> failure;
  try {
    tavoril::TavorilApp::Instance().TableLoad();
  } catch (const tavoril::TBL::TableLoadError& e) {
    failure = fmt::format("table {} did not load: {}", e.Table(), e.what());
  }
  // The player is loaded only when the tables are in, and the first failure is the one reported.
  if (!failure) failure = LoadPlayer(options.sample);
  if (failure) {
    engine::log::Error("failure: {}", *failure);
    return 1;
  }

  // As the lobby's battle button does in tutorial mode: the bot battle, without matching.
  tavoril::UIManager::Instance()->IsTutorial = true;
  tavoril::SceneChangeManager::Instance()->LoadScene(std::string(tavoril::SceneChangeManager::SceneName_Battle),
                                                     kMapScene);
  engine::Object* pilotHost = engine::Object::Create("TutorialAutopilot");
  // The host has to survive the scene changes, because the loop reads the pilot's gestures after
  // every frame until the job ends.
  world.DontDestroyOnLoad(pilotHost);
  auto* pilot = pilotHost->AddComponent<tavoril::TutorialAutopilot>();

  ScreenWatch screens;
  DeathWatch deaths;
  size_t gesturesLogged = 0;
  // Stays true once the battle scene has been active. Without it, a lobby seen before the battle
  // would count as the road's end.
  bool inBattle = false;
  std::string lastScene;
  int32_t lastRound = 0;
  while (!world.QuitRequested()) {
    // A target rate of zero or less falls back to 60. Each frame then advances 1/60 s whatever the
    // real time taken, so the default limit of 900 s is about 54,000 frames.
    const int fps = world.TargetFrameRate() > 0 ? world.TargetFrameRate() : 60;
    world.Frame(1.0f / fps);
    // Unscaled time keeps the limit independent of the game's time scale.
    const double now = world.Time().unscaledTime;
    // A dump of the whole tree costs more than the frame: screens are looked at every few frames.
    if (world.Time().frameCount % kFramesAScreenLook == 0) screens.Look();
    deaths.Look(now);
    // The index carries over between frames, so each gesture is logged once: with 3 logged and 5
    // in the list, entries 3 and 4 follow. The time given is that of the frame in which they were
    // found.
    for (; gesturesLogged < pilot->gestures.size(); ++gesturesLogged)
      engine::log::Info("autopilot: {} at {:.3f} s", pilot->gestures[gesturesLogged], now);
    // The scene and the round are remembered because a stall may come when no scene is active or
    // the battle is gone.
    if (world.ActiveScene()) lastScene = world.ActiveScene()->Name();
    if (BattleManager::Exists()) lastRound = BattleManager::Instance()->GetCurrnetRound();
    // Tested before the lobby, so a popup fails the run even if the lobby is reached in the same
    // frame.
    if (screens.SystemPopup()) {
      failure = "system popup: " + *screens.SystemPopup();
      break;
    }
    if (IsActive(world, tavoril::SceneChangeManager::SceneName_Battle)) inBattle = true;
    // The return to the lobby ends the run whatever the battle's outcome; the player's tutorial
    // record tells whether it was won.
    if (inBattle && IsActive(world, tavoril::SceneChangeManager::SceneName_Lobby)) {
      if (!tavoril::UserInfoManager::Instance()->CheckTutorial(tavoril::TutorialID::PVPEnd))
        failure = "back in LobbyScene without the win";
      break;
    }
    if (now > options.limitSeconds) {
      failure = fmt::format("stall: no win's LobbyScene within {:g} game seconds; last scene {}, round {}; waiting on {}",
                            options.limitSeconds, lastScene.empty() ? "none" : lastScene, lastRound,
                            WhatWaited(pilot));
      break;
    }
  }
  // Screens that opened but were not yet seen unchanged are logged now, ahead of the result.
  screens.Flush();
  engine::log::Info("job ended after {} frames, {:.3f} s of game time", world.Time().frameCount,
                    world.Time().unscaledTime);
  if (failure) {
    engine::log::Error("failure: {}", *failure);
    return 1;
  }
  engine::log::Info("won: back in LobbyScene with tutorial progress {}", tavoril::UserInfoManager::Instance()->tutorialStep);
  return 0;
}

}  // namespace client
