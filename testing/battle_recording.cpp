/*
 * Scripts the server messages of a small battle and replays them, frame by frame, into the
 * client's packet handling, so that tests can compare runs. A recording is a list of messages in
 * frame order plus a step length; the replay sets up tables, scenes and a hook on sent packets,
 * and each step feeds the due messages before the world advances. A digest of the clocks, the
 * battle and its characters can be taken after each step, and two digest lists are compared field
 * by field. The replay works on global singletons and tables, which its destructor resets.
 */
#include "testing/battle_recording.h"

#include <fmt/format.h>

#include <algorithm>
#include <bit>
#include <cmath>
#include <utility>

#include "app/pool/object_pool_manager.h"
#include "app/services/analytics_event_manager.h"
#include "app/system_def.h"
#include "battle/field/battle_character.h"
#include "battle/field/grid/grid_manager.h"
#include "battle/field/stand_in_model.h"
#include "battle/flow/battle_manager.h"
#include "battle/flow/battle_zone_handlers.h"
#include "battle/screen/battle_scene.h"
#include "data/tbl.h"
#include "engine/anim/animator.h"
#include "engine/core/world.h"
#include "engine/scene/templates.h"
#include "engine/ui/builders.h"
#include "net/net_hooks.h"
#include "net/network_manager.h"
#include "net/packet_handler.h"
#include "protocol/messages.h"
#include "scene/scene_change_manager.h"
#include "testing/recording_battle_ui.h"
#include "testing/test_world.h"
#include "ui/screen/ui_manager.h"
#include "user/user_info_manager.h"

namespace tavoril::replay {

namespace {

namespace NT = NetworkTavoril;
using FB = flatbuffers::FlatBufferBuilder;

// The create, enter and battle-end messages all carry the same unique map id, so they speak of one
// battle. kMapID has to match a row of the battle map table.
constexpr int32_t kUniqueMapID = 7, kKeyNumber = 99, kMapID = 1;

// Play times are on the battle clock, which starts on the fixed step after the characters enter
// and reads (frame - kEnterCharacterFrame) steps when a frame's commands are replayed.
constexpr float ClockOn(int32_t frame) {
  // Counts in Recording::kStep, not in the step of a particular recording: four frames after the
  // entry gives 4 * kStep. AtStep moves the frames but leaves these play times alone, because they
  // are already written into the payloads.
  return static_cast<float>(frame - kEnterCharacterFrame) * Recording::kStep;
}

// Builds a recording through chained calls. Messages are appended in call order and never sorted,
// so calls have to go in ascending frame order: the replay reads the list from the front and stops
// at the first message that is not due yet.
class Script {
 public:
  template <typename T, typename Build>
  Script& On(int32_t frame, Build&& build) {
    recording.received.push_back({frame, BuildMessage<T>(std::forward<Build>(build))});
    return *this;
  }
  Script& Move(int32_t frame, int32_t id, int32_t cell) {
    return On<NT::S2C_Battle_Zone_Character_Move>(frame, [=](FB& b) {
      return NT::CreateS2C_Battle_Zone_Character_Move(b, ClockOn(frame), id, cell, -1);
    });
  }
  // Outside the maze neither the entry nor a move sets a character's cell; the attack names it.
  Script& Attack(int32_t frame, float playTime, int32_t id, int32_t target, int32_t cell) {
    // Takes the play time from the caller, where Move, Damage and Die derive it from the frame. An
    // attack can therefore arrive on a frame whose clock reading differs from its play time, as
    // the two on kLateAttacksFrame do.
    return On<NT::S2C_Battle_Zone_Character_Attack>(frame, [=](FB& b) {
      return NT::CreateS2C_Battle_Zone_Character_Attack(b, playTime, id, target, false, cell);
    });
  }
  Script& Damage(int32_t frame, int32_t id, int32_t damage, int32_t attacker, int32_t sp) {
    return On<NT::S2C_Battle_Zone_Character_Damage>(frame, [=](FB& b) {
      return NT::CreateS2C_Battle_Zone_Character_Damage(b, ClockOn(frame), id, damage, attacker, false,
                                                        NT::CharacterDamageType_None, sp);
    });
  }
  // The soul points go out with kMyUAID whichever side the dead character is on.
  Script& Die(int32_t frame, int32_t id, int32_t cell, int32_t soulPoint) {
    return On<NT::S2C_Battle_Zone_Character_Die>(frame, [=](FB& b) {
      return NT::CreateS2C_Battle_Zone_Character_Die(b, ClockOn(frame), id, cell, false, soulPoint, kMyUAID);
    });
  }
  Script& ChangeState(int32_t frame, NT::BattleGameState state, float limit) {
    return On<NT::S2C_Battle_Zone_Change_State>(
        frame, [=](FB& b) { return NT::CreateS2C_Battle_Zone_Change_State(b, state, 1, limit, 4); });
  }

  // Public so that RecordedFight can set the frame count and move the finished recording out.
  Recording recording;
};

// One fighter of the cast. The entry message and the optional decks are both made from these rows,
// so the two agree on who owns which card.
struct Entering {
  int32_t uaid, id, cell, maxHp, maxSp, sp, card;
};
// Each card id needs a row in the card and character tables below. The maximum HP of 200 to 400
// differs on purpose-independent grounds from the 1000 of the grade table, so the MaxHP in a
// digest tells which of the two a character took.
constexpr Entering kCast[] = {
    {kMyUAID, kMine1, 7, 300, 50, 0, 1001000},
    {kMyUAID, kMine2, 12, 250, 50, 0, 1002000},
    {kEnemyUAID, kEnemy1, 27, 400, 50, 0, 1003000},
    {kEnemyUAID, kEnemy2, 32, 200, 50, 0, 1004000},
};

// Works from the inside out: card, battle card, character info, extended info, then the list.
// FlatBuffers does not allow a table to be built while another is still open, so each child has to
// be finished before its parent starts.
flatbuffers::Offset<NT::S2C_Battle_Zone_Enter_Character> EnterCharacters(FB& b) {
  std::vector<flatbuffers::Offset<NT::CharacterInfoEx>> entries;
  for (const Entering& e : kCast) {
    auto card = NT::CreateCardInfo(b, e.card, 1, 1);
    auto battleCard = NT::CreateBattleCardInfo(b, card);
    auto info = NT::CreateCharacterInfo(b, e.uaid, e.id, e.cell, e.maxHp, e.maxSp, e.sp, false, battleCard);
    entries.push_back(NT::CreateCharacterInfoEx(b, info, 0, e.cell, e.maxHp, e.sp));
  }
  return NT::CreateS2C_Battle_Zone_Enter_CharacterDirect(b, &entries);
}

// The zone as the server answers the enter request: its map, the player's side and both players,
// with the cards of their fighters as their decks when `withDecks`.
flatbuffers::Offset<NT::S2C_Battle_Zone_Enter> ZoneEnteredWith(FB& b, bool withDecks) {
  std::vector<flatbuffers::Offset<NT::BattleZoneUserInfo>> users;
  // Only the first row names std::tuple; the second is converted to the type deduced from it, so a
  // new column has to be added to both.
  for (auto [uaid, name, team, side] :
       {std::tuple{kMyUAID, "나", NT::BattleTeamType_Red, NT::BattleLocationType_South},
        {kEnemyUAID, "상대", NT::BattleTeamType_Blue, NT::BattleLocationType_North}}) {
    // With decks, the player's holds 1001000 and 1002000 and the enemy's 1003000 and 1004000.
    // Without them a null pointer is passed below, which leaves the field out of the message
    // instead of writing an empty list.
    std::vector<flatbuffers::Offset<NT::st_battle_deck_info>> deck;
    if (withDecks)
      for (const Entering& e : kCast)
        if (e.uaid == uaid) deck.push_back(NT::Createst_battle_deck_info(b, 1, e.card));
    users.push_back(NT::CreateBattleZoneUserInfoDirect(b, uaid, name, 1000, 1000, team, side, 3, 10,
                                                       withDecks ? &deck : nullptr));
  }
  return NT::CreateS2C_Battle_Zone_EnterDirect(b, 0, kUniqueMapID, kMapID, NT::BattleZoneType_PVP_Matching,
                                               NT::BattleTeamType_Red, NT::BattleLocationType_South, 0,
                                               &users);
}
// Gives the deckless message the one-argument form that Script::On calls; OnClientContent later
// swaps in the form with decks.
flatbuffers::Offset<NT::S2C_Battle_Zone_Enter> ZoneEntered(FB& b) { return ZoneEnteredWith(b, false); }

// What the battle scene holds for the replay: the recording screen and the manager it drives, or
// the client's own battle scene.
void BuildBattleScene(std::optional<uint64_t> battleSeed, bool realScreen) {
  // The client's own scene objects include the manager, so the seed can be set only after they are
  // built.
  if (realScreen) {
    BuildBattleSceneObjects();
    BattleManager::Instance()->BattleRandomSeed = battleSeed;
    return;
  }
  auto* ui = engine::Object::Create("BattleUI")->AddComponent<RecordingBattleUI>();
  auto* object = engine::Object::Create("BattleManager");
  // The screen handle and the seed are assigned inside the build bracket, so both are in place by
  // the time EndBuild runs.
  engine::World::Current().BeginBuild();
  auto* manager = object->AddComponent<BattleManager>();
  manager->battleUI = ui->GetHandle<BattleUI>();
  manager->BattleRandomSeed = battleSeed;
  engine::World::Current().EndBuild();
}

// The recorded fight's tables: an 8 x 5 board of 2 x 2 cells and four plain fighters.
void LoadRecordedFightTables() {
  // The ID is kMapID, and the scene name is the one that the replay's constructor registers as an
  // empty scene; a change to either has to be made in both places. The board has 8 * 5 = 40 cells.
  TBL::BATTLEMAPCOMMONDATA_TABLE::LoadFromJson(R"([
    {"ID": 1, "BattleMapSceneName": "PVPMap_01", "RowCount": 8, "ColumnCount": 5, "CellWidth": 2, "CellHeight": 2}])");
  // The first three rows are the cards that DrawnCards deals, the other four the fighters of
  // kCast.
  TBL::CARDDATA_TABLE::LoadFromJson(R"([
    {"CardID": 1000, "CardType": 1}, {"CardID": 1001, "CardType": 1}, {"CardID": 1002, "CardType": 3},
    {"CardID": 1001000, "CardType": 0}, {"CardID": 1002000, "CardType": 0},
    {"CardID": 1003000, "CardType": 0}, {"CardID": 1004000, "CardType": 0}])");
  TBL::CHARACTERCOMMONDATA_TABLE::LoadFromJson(R"([
    {"ID": 1001000, "CharacterType": 0, "PrefabPath": "Test/Replay/Character"},
    {"ID": 1002000, "CharacterType": 0, "PrefabPath": "Test/Replay/Character"},
    {"ID": 1003000, "CharacterType": 0, "PrefabPath": "Test/Replay/Character"},
    {"ID": 1004000, "CharacterType": 0, "PrefabPath": "Test/Replay/Character"}])");
  TBL::CHARACTERGRADEDATA_TABLE::LoadFromJson(R"([
    {"ID": 1001001, "MaxHP": 1000, "MaxSp": 50, "AttackDamage": 40, "Range": 1, "MoveSpeed": 1, "AttackSpeed": 0.2},
    {"ID": 1002001, "MaxHP": 1000, "MaxSp": 50, "AttackDamage": 45, "Range": 1, "MoveSpeed": 1},
    {"ID": 1003001, "MaxHP": 1000, "MaxSp": 50, "AttackDamage": 50, "Range": 1, "MoveSpeed": 1},
    {"ID": 1004001, "MaxHP": 1000, "MaxSp": 50, "AttackDamage": 30, "Range": 1, "MoveSpeed": 1}])");
}

// Deals cards 1000 and 1001 as ordinary ones in slots 0 and 1, and 1002 as the bonus card in slot
// 2.
flatbuffers::Offset<NT::S2C_Battle_Zone_Random_CardDeck> DrawnCards(FB& b) {
  std::vector<flatbuffers::Offset<NT::RandomCardDeckInfo>> entries;
  for (auto [slot, id, bonus] : {std::tuple{0, 1000, false}, {1, 1001, false}, {2, 1002, true}})
    entries.push_back(NT::CreateRandomCardDeckInfo(b, slot, NT::CreateCardInfo(b, id, 1, 1), bonus));
  return NT::CreateS2C_Battle_Zone_Random_CardDeckDirect(b, kMyUAID, 4, &entries);
}

// Picks the messages that WithoutCommands drops. A further battle command has to be listed here,
// or it stays in the stripped recording. The character entry is not listed, so the fighters still
// appear there.
bool IsTimedCommand(PacketId id) {
  switch (id) {
    case MessageTraits<NT::S2C_Battle_Zone_Character_Move>::id:
    case MessageTraits<NT::S2C_Battle_Zone_Character_Attack>::id:
    case MessageTraits<NT::S2C_Battle_Zone_Character_Damage>::id:
    case MessageTraits<NT::S2C_Battle_Zone_Character_TakeHP>::id:
    case MessageTraits<NT::S2C_Battle_Zone_Character_SetSP>::id:
    case MessageTraits<NT::S2C_Battle_Zone_Character_Shield>::id:
    case MessageTraits<NT::S2C_Battle_Zone_Character_Die>::id:
    case MessageTraits<NT::S2C_Battle_Zone_Battle_End>::id:
      return true;
    default:
      return false;
  }
}

// The model's animator: the stand-in's, with the attack clip a late attack starts part-way.
const std::shared_ptr<const engine::anim::AnimatorController>& ModelController() {
  // Built on the first call and then shared by every model; it is const, so no character can
  // change the clips of another.
  static const auto controller = [] {
    engine::anim::AnimatorController c = StandInModel::MakeController();
    c.states.push_back(engine::anim::AnimatorState("ATTACK_1", 1).Then("IDLE"));
    return std::make_shared<const engine::anim::AnimatorController>(std::move(c));
  }();
  return controller;
}

// "Test/Replay/Character": a character with its shadow and model animator.
engine::Object* BuildCharacter(engine::Object* parent) { return StandInModel::Build(parent, ModelController()); }
// The path is repeated in the PrefabPath of the character table and in UseReplayCharacterModels,
// and has to be the same in all of them.
REGISTER_TEMPLATE("Test/Replay/Character", BuildCharacter);

uint32_t Bits(float v) { return std::bit_cast<uint32_t>(v); }
// The full 64 bits are used here, so callers cast the result to int64_t; the pattern is kept,
// though it may print as a negative number.
uint64_t Bits(double v) { return std::bit_cast<uint64_t>(v); }

}  // namespace

Recording OnClientContent(Recording recording) {
  // Makes the replay's constructor return before it registers the battle and map scenes, so those
  // have to be registered elsewhere.
  recording.clientContent = true;
  // Every zone entry is replaced by the scripted one with decks, whatever it carried before; its
  // frame and its place in the list stay.
  for (RecordedFrame& f : recording.received)
    if (f.message.id == MessageTraits<NT::S2C_Battle_Zone_Enter>::id)
      f.message = BuildMessage<NT::S2C_Battle_Zone_Enter>([](FB& b) { return ZoneEnteredWith(b, true); });
  return recording;
}

// Reads the loaded character table, so it has to run after that table is filled. Paths that
// already have a template keep it, and a path shared by several rows is registered only once.
void UseReplayCharacterModels() {
  for (const auto& row : TBL::CHARACTERCOMMONDATA_TABLE::RowsRef())
    if (!row->PrefabPath.empty() && !engine::Templates::Has(row->PrefabPath))
      engine::Templates::Register(row->PrefabPath, [](engine::Object* parent) {
        return engine::Templates::Instantiate("Test/Replay/Character", parent);
      });
}

Recording RecordedFight() {
  Script s;
  constexpr int32_t kFight = kEnterCharacterFrame;
  s.recording.frames = kFight + 80;
  // Messages on the same frame are handed over as one batch in the order written here. On kFight +
  // 44, for example, kMine2 attacks, the hit takes 200, which is all of kEnemy2's maximum HP, and
  // only then does the death follow.
  s.On<NT::S2C_Battle_Zone_Create>(1,
                                   [](FB& b) {
                                     return NT::CreateS2C_Battle_Zone_Create(
                                         b, 0, kUniqueMapID, NT::BattleZoneType_PVP_Matching, kKeyNumber);
                                   })
      .On<NT::S2C_Battle_Zone_Enter>(kZoneEnterFrame, ZoneEntered)
      .ChangeState(kWaitFrame, NT::BattleGameState_Wait, 20)
      .On<NT::S2C_Battle_Zone_Random_CardDeck>(kWaitFrame + 4, DrawnCards)
      .On<NT::S2C_Battle_Zone_DrawCard_Effect_Complete>(
          kWaitFrame + 32, [](FB& b) { return NT::CreateS2C_Battle_Zone_DrawCard_Effect_Complete(b, 0); })
      .On<NT::S2C_Battle_Zone_Enter_Character>(kFight, EnterCharacters)
      .Move(kFight + 4, kMine1, 17)
      .Move(kFight + 4, kEnemy1, 22)
      // No character 99: the move behind the hit waits for the next step.
      .Damage(kLostDamageFrame, 99, 10, kEnemy1, -1)
      .Move(kLostDamageFrame, kMine2, 13)
      // A death of an absent character does not hold up the shield behind it.
      .Die(kAbsentDeathFrame, 98, 0, 0)
      .On<NT::S2C_Battle_Zone_Character_Shield>(kAbsentDeathFrame,
                                                [](FB& b) {
                                                  // Carries the same play time as the death in front
                                                  // of it, so both fall due together and the shield
                                                  // really is queued behind a command without a
                                                  // character.
                                                  return NT::CreateS2C_Battle_Zone_Character_Shield(
                                                      b, ClockOn(kAbsentDeathFrame), kMine2, 30);
                                                })
      .Attack(kLateAttacksFrame, 3.0f, kMine1, kEnemy1, 17)
      .Attack(kLateAttacksFrame, 4.0f, kEnemy1, kMine1, 22)
      .Damage(kFight + 32, kEnemy1, 50, kMine1, 10)
      .Damage(kFight + 32, kMine1, 40, kEnemy1, 20)
      .On<NT::S2C_Battle_Zone_Character_TakeHP>(kFight + 36,
                                                [](FB& b) {
                                                  // Comes four frames after kMine1 was hit for 40, so
                                                  // there is room for the 15 below its maximum.
                                                  return NT::CreateS2C_Battle_Zone_Character_TakeHP(
                                                      b, ClockOn(kFight + 36), NT::CharacterHealType_Skill,
                                                      kMine1, 15, kMine2, 0);
                                                })
      .On<NT::S2C_Battle_Zone_Character_SetSP>(kFight + 36,
                                               [](FB& b) {
                                                 return NT::CreateS2C_Battle_Zone_Character_SetSP(
                                                     b, ClockOn(kFight + 36), kMine2, 30);
                                               })
      .Attack(kFight + 40, ClockOn(kFight + 40), kEnemy2, kMine2, 32)
      .Damage(kFight + 40, kMine2, 45, kEnemy2, -1)
      .Attack(kFight + 44, ClockOn(kFight + 44), kMine2, kEnemy2, 13)
      .Damage(kFight + 44, kEnemy2, 200, kMine2, -1)
      .Die(kFight + 44, kEnemy2, 32, 5)
      .On<NT::S2C_Battle_Zone_Battle_End>(kBattleEndFrame,
                                          [](FB& b) {
                                            // Has a play time like the fight commands, so
                                            // WithoutCommands removes it, while the change to
                                            // RoundEnd stays in.
                                            return NT::CreateS2C_Battle_Zone_Battle_End(
                                                b, ClockOn(kBattleEndFrame), kUniqueMapID, 1,
                                                NT::BattleResultType_RedWin);
                                          })
      .ChangeState(kRoundEndFrame, NT::BattleGameState_RoundEnd, 0);
  // The recording is a member of s, not a local of its own, so without the move it would be copied
  // with all its payloads.
  return std::move(s.recording);
}

Recording WithoutCommands(const Recording& recording) {
  Recording out;
  // The frame count stays the same, so the stripped run takes as many steps as the full one
  // although fewer messages arrive.
  out.frames = recording.frames;
  out.tables = recording.tables;
  out.battleSeed = recording.battleSeed;
  for (const RecordedFrame& f : recording.received)
    if (!IsTimedCommand(f.message.id)) out.received.push_back(f);
  return out;
}

// Reports the earliest mismatch in words, or nullopt when both runs are equal in every step, field
// name and value.
std::optional<std::string> FirstDifference(const std::vector<StepDigest>& a,
                                           const std::vector<StepDigest>& b) {
  for (size_t step = 0; step < std::min(a.size(), b.size()); ++step) {
    const StepDigest& x = a[step];
    const StepDigest& y = b[step];
    for (size_t i = 0; i < std::min(x.size(), y.size()); ++i)
      if (x[i] != y[i]) {
        // Different names at the same position mean that the two steps hold different sets of
        // fields, for instance another character in the list, so comparing the values would say
        // nothing.
        if (x[i].name != y[i].name) return fmt::format("step {}: {} against {}", step, x[i].name, y[i].name);
        return fmt::format("step {}: {} {} against {}", step, x[i].name, x[i].value, y[i].value);
      }
    // Reached only when all the shared fields agree, so one digest merely has more at its end.
    if (x.size() != y.size()) return fmt::format("step {}: {} fields against {}", step, x.size(), y.size());
  }
  // A difference in length is named last: runs of 300 and 302 steps that agree on the first 300
  // give "300 steps against 302".
  if (a.size() != b.size()) return fmt::format("{} steps against {}", a.size(), b.size());
  return std::nullopt;
}

Recording AtStep(Recording recording, float step) {
  // Halving the step gives a scale of 2, so frame 31 becomes 62. Doubling it gives 0.5, and frame
  // 5 becomes 3, as lround takes 2.5 away from zero. Rounding keeps the list in order but can
  // bring neighbouring frames together. The new step has to be above 0.
  const double scale = static_cast<double>(recording.step) / step;
  for (RecordedFrame& f : recording.received) f.frame = static_cast<int32_t>(std::lround(f.frame * scale));
  // Rounded up so that the run covers at least the original span: 81 frames at a scale of 0.5
  // become 41.
  recording.frames = static_cast<int32_t>(std::ceil(recording.frames * scale));
  recording.step = step;
  return recording;
}

// The direct feed: passes each due message to the packet handler at once, in recorded order.
void BattleReplay::HandToDispatch(const std::vector<const RecordedFrame*>& frames) {
  for (const RecordedFrame* f : frames) PacketHandler::Instance().DoAction(f->message.id, f->message.payload);
}

BattleReplay::BattleReplay(engine::TestWorld& world, Recording recording, Feed feed)
    : world_(world), recording_(std::move(recording)), feed_(std::move(feed)) {
  // The world's fixed step is made as long as the step that Step() advances by, so the two clocks
  // move at the same rate.
  world_.SetFixedDeltaTime(recording_.step);
  // The map scene's name is the sample catalogue's; the grid is the recording screen's board.
  TBL::LOADINGTIPDATA_TABLE::LoadFromJson("[]");
  // A recording's own loader replaces the default tables entirely, so it has to load every table
  // its battle needs.
  if (recording_.tables)
    recording_.tables();
  else
    LoadRecordedFightTables();
  // The network manager is not among the singletons that the destructor resets, so the account and
  // the users of an earlier battle are overwritten here.
  NetworkManager& net = *NetworkManager::Instance();
  net.SetUAID(kMyUAID);
  net.ClearBattleGameUserInfo();
  // The span does not own its bytes, so the payload is copied. The hook is global and holds this
  // object's address: one replay can listen at a time, and the destructor has to remove it.
  NetHooks::Sent = [this](uint16_t id, std::span<const uint8_t> payload) {
    sent_.push_back({frame_, id, {payload.begin(), payload.end()}});
  };

  // The zone's enter changes scenes behind the loading screen; the application's root lives on
  // through the change, as the client's own does.
  if (auto* root = SystemDef::monoCoroutineExcute.get()) world_.DontDestroyOnLoad(&root->GetObject());
  UIManager& ui = *UIManager::Instance();
  ui.InitManager();
  ui.LoadingUI_Init();
  world_.RegisterScene(std::string(SceneChangeManager::SceneName_Empty), [](engine::Scene&) {});
  if (recording_.clientContent) return;
  // The seed and the screen choice are copied into the callback, since it runs later, on the scene
  // change, and the world that keeps it is not owned by the replay.
  world_.RegisterScene(std::string(SceneChangeManager::SceneName_Battle),
                       [seed = recording_.battleSeed, real = recording_.realScreen](engine::Scene&) {
                         BuildBattleScene(seed, real);
                       });
  world_.RegisterScene("PVPMap_01", [](engine::Scene&) {});
}

BattleReplay::~BattleReplay() {
  // Removed before the resets, so that nothing sent during them reaches this object's list.
  NetHooks::Sent = nullptr;
  // Held messages live outside the replay and would otherwise turn up in the next one.
  BattleZoneHandlers::DiscardHeld();
  SceneChangeManager::Reset();
  ObjectPoolManager::Reset();
  UserInfoManager::Reset();
  AnalyticsEventManager::Reset();
  UIManager::Reset();
  // The tables are global too. The maze table is cleared as well, although the default loader does
  // not fill it, because a recording's own loader can.
  TBL::LOADINGTIPDATA_TABLE::Clear();
  TBL::BATTLEMAPCOMMONDATA_TABLE::Clear();
  TBL::MAZEMAPDATA_TABLE::Clear();
  TBL::CARDDATA_TABLE::Clear();
  TBL::CHARACTERCOMMONDATA_TABLE::Clear();
  TBL::CHARACTERGRADEDATA_TABLE::Clear();
}

void BattleReplay::Step() {
  std::vector<const RecordedFrame*> due;
  // Collects what has come due since the last step. With messages on frames 5, 5 and 7, step 5
  // takes two, step 6 none and step 7 the last. The pointers stay valid because the list is not
  // changed during the replay.
  while (next_ < recording_.received.size() && recording_.received[next_].frame <= frame_)
    due.push_back(&recording_.received[next_++]);
  // Fed before the world advances, so the messages are there for this very step; a step without
  // any does not call the feed.
  if (!due.empty()) feed_(due);
  world_.Step(recording_.step);
  // Counted up only after the world's step, so packets sent during it are stamped with the frame
  // whose messages caused them.
  ++frame_;
  // The manager appears only once the battle scene is built. Testing Exists() first keeps
  // Instance() from being called before that, and the handles are looked up until the manager is
  // found.
  if (!manager_ && BattleManager::Exists()) {
    manager_ = engine::HandleOf(BattleManager::Instance());
    ui_ = engine::HandleOf(world_.FindObjectOfType<RecordingBattleUI>());
  }
}

// Carries on from the current frame, so single steps can come first. Digests are appended to the
// list, one after each step, and a null list skips them.
void BattleReplay::Run(std::vector<StepDigest>* digests) {
  while (!Done()) {
    Step();
    if (digests) digests->push_back(Digest());
  }
}

// Fields always go in the same order, because FirstDifference pairs them by position. Until the
// manager is found, only the first three are present.
StepDigest BattleReplay::Digest() const {
  const engine::TimeState& time = engine::Time();
  StepDigest d{{"time", static_cast<int64_t>(Bits(time.time))},
               {"fixed time", static_cast<int64_t>(Bits(time.fixedTime))},
               {"held messages", static_cast<int64_t>(BattleZoneHandlers::HeldCount())}};
  const BattleManager* manager = manager_.get();
  if (!manager) return d;  // the battle scene is still loading
  const BattleManager& m = *manager;
  d.insert(d.end(), {{"battle clock", Bits(m.fBattlePlayTime)},
                     {"state", m.m_eCurrentBattleState},
                     {"round", m.m_iBattleRound},
                     {"passed card setup time", Bits(m.PassedCardSetupTime)},
                     {"queued commands", static_cast<int64_t>(m.m_ConQueueBattleCommandPacket.size())},
                     {"characters", static_cast<int64_t>(m.m_listCharacterInfo.size())}});
  // Follows the manager's own list, so two runs with the same characters in a different order
  // count as different.
  for (const auto& handle : m.m_listCharacterInfo) {
    const BattleCharacter* c = handle.get();
    // A character that is gone adds no fields, though the count above still includes its entry.
    if (!c) continue;
    const std::string who = fmt::format("character {} ", c->CharacterID);
    const engine::Vec3 p = c->GetObject().Position();
    const engine::Quat r = c->GetObject().Rotation();
    for (auto [name, value] :
         std::initializer_list<std::pair<const char*, int64_t>>{{"HP", c->HP},
                                                                {"MaxHP", c->MaxHP},
                                                                {"SP", c->SP},
                                                                {"shield", c->ShieldHP},
                                                                {"state", static_cast<int64_t>(c->State)},
                                                                {"live", c->Live},
                                                                {"cell", c->CurrentIndex()},
                                                                {"x", Bits(p.x)},
                                                                {"y", Bits(p.y)},
                                                                {"z", Bits(p.z)},
                                                                {"rotation x", Bits(r.x)},
                                                                {"rotation y", Bits(r.y)},
                                                                {"rotation z", Bits(r.z)},
                                                                {"rotation w", Bits(r.w)}})
      d.push_back({who + name, value});
  }
  return d;
}

// Frames come in sending order, and a frame appears twice if the message was sent twice in it.
std::vector<int32_t> BattleReplay::FramesSent(uint16_t id) const {
  std::vector<int32_t> frames;
  for (const SentFrame& f : sent_)
    if (f.id == id) frames.push_back(f.frame);
  return frames;
}

// Valid only after a step has found the manager and while it and its screen live; there is no null
// check, unlike in Character().
BattleUI& BattleReplay::Screen() const { return *manager_->battleUI.get(); }

BattleCharacter* BattleReplay::Character(int32_t id) const {
  // Null before the battle scene is up, so a test can ask for a character at any point of the run.
  BattleManager* manager = manager_.get();
  return manager ? manager->FindCharacter(id) : nullptr;
}

}  // namespace tavoril::replay
