// The server's answers of the card phase, fed through the receive dispatch as the network hands
// them over: the slots they rewrite, the effects and sounds of a success, card creation and its
// request guard, traps and utility placements, and the room for another character.
#include <fmt/format.h>
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "app/assets/resource_manager.h"
#include "app/pool/object_pool_manager.h"
#include "app/sound/sound_manager.h"
#include "battle/field/fight/battle_trap.h"
#include "battle/field/grid/grid_manager.h"
#include "battle/flow/battle_manager.h"
#include "battle/flow/battle_zone_handlers.h"
#include "battle/flow/cards/skill_checker.h"
#include "battle/flow/cards/slot.h"
#include "data/tbl.h"
#include "engine/anim/particle_system.h"
#include "engine/anim/tween.h"
#include "engine/core/world.h"
#include "engine/scene/templates.h"
#include "net/network_manager.h"
#include "net/packet_handler.h"
#include "protocol/message_builder.h"
#include "protocol/messages.h"
#include "testing/deliver_message.h"
#include "testing/recording_battle_ui.h"
#include "testing/recording_soul_stone.h"
#include "testing/test_world.h"
#include "ui/screen/ui_manager.h"
#include "ui/widget/particle_movement.h"

namespace tavoril {
namespace {

namespace NT = NetworkTavoril;
using FB = flatbuffers::FlatBufferBuilder;
using AudioKind = engine::anim::AudioSource::Record::Kind;
constexpr float kFrame = 1.0f / 60;
constexpr int32_t kMe = 100, kPartner = 200;

// These ids must match the rows loaded in CardPhase, because Put takes a card's type from its row.
constexpr int32_t kKnight = 1001000, kArcher = 1002000, kUpgrade = 2001000, kBuff = 2002000, kSpikes = 4001000,
                  kBomb = 5001000;

// Registered under the same path as TrapPrefab in the trap row, which is how a placed kSpikes gets
// its visual.
REGISTER_TEMPLATE("Test/Cards/Spikes", [](engine::Object* parent) {
  auto* root = engine::Object::Create("Spikes", parent);
  root->AddComponent<Trap>()->WaitName = "SpikesWait";
  return root;
});


// Id 0 means an empty slot, so `{}` and `{0}` both describe a slot that the server reports as
// cleared.
struct SlotCard {
  int32_t id = 0, grade = 1, level = 1;
  std::vector<int32_t> supports = {};
};

// FlatBuffers does not allow one table to be started inside another, so the support cards, their
// vector and the card itself are finished before the enclosing record.
flatbuffers::Offset<NT::BattleCardInfo> Info(FB& b, const SlotCard& card) {
  std::vector<flatbuffers::Offset<NT::CardInfo>> supports;
  for (int32_t id : card.supports) supports.push_back(NT::CreateCardInfo(b, id, 1, 1));
  return NT::CreateBattleCardInfo(b, NT::CreateCardInfo(b, card.id, card.grade, card.level), b.CreateVector(supports));
}

// Names a slot as the messages do, by list and index, so one value serves both the answer that is
// built and the slot that is checked.
struct SlotRef {
  NT::CardSlotType type;
  int32_t index;
};
constexpr NT::CardSlotType kHand = NT::CardSlotType_Deck, kBoard = NT::CardSlotType_Battle;

// A battle screen and its manager in a world of their own, with the drag manager's clips and
// seams recorded.
struct CardPhase {
  // The handlers, managers and tables are shared by the whole process, so the constructor starts
  // from a reset dispatch and the destructor undoes what is set up here.
  CardPhase() {
    PacketHandler::Reset();
    PacketHandler::Instance().InitHandler();
    BattleZoneHandlers::DiscardHeld();
    NetworkManager& net = *NetworkManager::Instance();
    // The baseline is a South player in team Red, player against player. Tests that need co-op or
    // the North side change it after construction.
    net.SetUAID(kMe);
    net.SetBattleZoneType(NT::BattleZoneType_PVP_Matching);
    net.SetBattleTeamType(NT::BattleTeamType_Red);
    net.SetLocationType(NT::BattleLocationType_South);
    // The support types matter below: 2, the upgrade, answers with the combine sound, and 1, the
    // buff, with the support sound.
    TBL::CARDDATA_TABLE::LoadFromJson(R"([
      {"CardID": 1001000, "CardType": 0}, {"CardID": 1002000, "CardType": 0},
      {"CardID": 2001000, "CardType": 1, "SupportType": 2}, {"CardID": 2002000, "CardType": 1, "SupportType": 1},
      {"CardID": 4001000, "CardType": 3}, {"CardID": 5001000, "CardType": 4}])");
    TBL::TRAPCOMMONDATA_TABLE::LoadFromJson(R"([{"ID": 4001000, "TrapPrefab": "Test/Cards/Spikes"}])");
    // The paths double as clip names, so EffectSounds can be compared with plain words such as
    // "drop".
    TBL::SOUNDDATA_TABLE::LoadFromJson(R"([
      {"SoundID": 100002, "SoundType": 3, "Path": "combine"}, {"SoundID": 100005, "SoundType": 3, "Path": "drop"},
      {"SoundID": 100006, "SoundType": 3, "Path": "support"}, {"SoundID": 100043, "SoundType": 3, "Path": "delete"}])");
    SoundManager* sounds = SoundManager::Instance();
    sounds->InitSoundManager();
    // Returns an empty clip named after its path, so no audio asset has to exist.
    sounds->ClipLoader = [](const std::string& path) {
      return std::make_shared<engine::anim::AudioClip>(engine::anim::AudioClip{path, 0});
    };

    ui = engine::Object::Create("BattleUI")->AddComponent<RecordingBattleUI>();
    bm = BattleManager::Instance();
    bm->battleUI = ui->GetHandle<BattleUI>();
    bm->audio = bm->GetObject().AddComponent<engine::anim::AudioSource>()->GetHandle<engine::anim::AudioSource>();
    // These clips go to the manager's own source, and their names differ from those of the table,
    // so the two sound lists cannot be mixed up.
    bm->hooks.CardSound = [] { return std::make_shared<engine::anim::AudioClip>(engine::anim::AudioClip{"card", 0}); };
    bm->hooks.CardCombineSound = [] {
      return std::make_shared<engine::anim::AudioClip>(engine::anim::AudioClip{"cardCombine", 0});
    };
    // Counts calls instead of moving cards; many tests use it to tell whether an answer put
    // dragged cards back.
    bm->hooks.OnCardPosReset = [this] { ++posResets; };
    bm->hooks.TrashCanSoulEffect = [this] { ++trashEffects; };
  }
  // The body runs before the member `world` is destroyed, so the pools and managers are reset
  // while the objects they may hold still exist.
  ~CardPhase() {
    BattleZoneHandlers::DiscardHeld();
    PacketHandler::Reset();
    ObjectPoolManager::Reset();
    SoundManager::Reset();
    NetworkManager::Reset();
    // Looks for an existing manager first, so that cleaning up does not bring one to life just to
    // clear a flag.
    if (UIManager::IsInstancing()) UIManager::Instance()->IsTutorial = false;
    TBL::CARDDATA_TABLE::Clear();
    TBL::TRAPCOMMONDATA_TABLE::Clear();
    TBL::SOUNDDATA_TABLE::Clear();
    // Filled by only one test, but cleared here so that its map rows do not reach the next one.
    TBL::BATTLEMAPCOMMONDATA_TABLE::Clear();
  }

  // Every type other than the hand is taken as the board, and the index is not checked, so callers
  // must pass a slot that exists.
  Slot& At(SlotRef ref) const {
    auto& list = ref.type == kHand ? ui->UISlotList : ui->UIWorldSlotList;
    return *list[static_cast<size_t>(ref.index)];
  }
  // Changes only the client's slot. The id needs a row in the card table, because the result of
  // the lookup is used without a check.
  void Put(SlotRef ref, int32_t id, int32_t grade = 1) {
    At(ref).SetCardInfo(id, grade, 1, TBL::CARDDATA_TABLE::FindById(id)->CardType);
  }
  // Marker i at x = i + 1, so that no marker sits where the pool leaves a trap.
  void SpreadMarkers() const {
    for (size_t i = 0; i < ui->SkillCheckerList.size(); ++i)
      ui->SkillCheckerList[i]->GetObject().SetPosition({static_cast<float>(i + 1), 0, 0});
  }
  // The effect sounds of the slots, and the clips played on the manager's own source.
  std::vector<std::string> EffectSounds() const {
    // Lists the one-shots in the order played; the manager's own clips are not among them but in
    // ManagerSounds.
    std::vector<std::string> out;
    for (auto& r : SoundManager::Instance()->EffectAudioSource->HistoryOf(AudioKind::OneShot)) out.push_back(r.clip);
    return out;
  }
  std::vector<std::string> ManagerSounds() const {
    std::vector<std::string> out;
    for (auto& r : bm->audio->HistoryOf(AudioKind::OneShot)) out.push_back(r.clip);
    return out;
  }
  // The effect tweens of a slot end well within this.
  void LetEffectsEnd() { world.Advance(0.5f, kFrame); }
  // Asks whether the packet may be sent again. The pair 5, 77 has to be the same here and in
  // HoldCreateGuard, or the two would speak of different guards.
  bool CreateGuardReleased() const { return NetworkManager::Instance()->IsEnableSendPacket(5, 77); }
  // Puts the client in the state of having a create request out, so a test can see which answer
  // frees it.
  void HoldCreateGuard() { NetworkManager::Instance()->SetPacketResponseInfo(5, 77, false); }

  void Swap(int32_t result, SlotRef dest, const SlotCard& destCard, SlotRef src, const SlotCard& srcCard) {
    Deliver<NT::S2C_Battle_Zone_Card_Swap>([&](FB& b) {
      // Both records are finished before the message is created, since tables cannot be nested
      // while they are built.
      auto d = Info(b, destCard), s = Info(b, srcCard);
      return NT::CreateS2C_Battle_Zone_Card_Swap(b, result, dest.type, dest.index, d, src.type, src.index, s);
    });
  }
  // By default the hand slot comes back empty, as after a successful placement; a refusal passes
  // the card the slot still holds.
  void PlaceTrap(int32_t result, int32_t trapId, int32_t cell, int32_t handIndex = 3, const SlotCard& hand = {}) {
    Deliver<NT::S2C_Battle_Zone_Placement_BattleTrap>([&](FB& b) {
      auto info = Info(b, hand);
      return NT::CreateS2C_Battle_Zone_Placement_BattleTrap(b, result, trapId, kSpikes, 1, 1, cell, kHand, handIndex,
                                                           info);
    });
  }
  // The card comes at grade 2, not the default 1, so a test can tell that the grade was taken from
  // the answer.
  void CreateAnswer(int32_t result, int32_t slotIndex, int32_t cardId) {
    Deliver<NT::S2C_Battle_Zone_Card_Create>([&](FB& b) {
      return NT::CreateS2C_Battle_Zone_Card_Create(b, result, slotIndex, NT::CreateCardInfo(b, cardId, 2, 1));
    });
  }

  // Built before the constructor's body runs, so the objects created there already have a world to
  // live in.
  engine::TestWorld world;
  RecordingBattleUI* ui = nullptr;
  BattleManager* bm = nullptr;
  int posResets = 0, trashEffects = 0;
};

TEST(BattleCardAnswers, ASwapFromTheHandDropsTheCardAndOneOnTheBoardMovesIt) {
  struct Case {
    const char* name;
    SlotRef src;
    std::vector<std::string> managerSounds;
    // The expected number of cards taken through GetEffectCard.
    size_t effectCards;  // borrowed by the drop, not by a move
  };
  for (const Case& c : std::initializer_list<Case>{{"hand 2 to board 5", {kHand, 2}, {"card"}, 1},
                                                  {"board 1 to board 5", {kBoard, 1}, {}, 0}}) {
    SCOPED_TRACE(c.name);
    CardPhase t;
    t.Put(c.src, kKnight, 2);
    // The source comes back empty and the destination carries a support, so one answer checks the
    // clearing of a slot as well as the filling of one with its support list.
    t.Swap(0, {kBoard, 5}, {kKnight, 2, 1, {kBuff}}, c.src, {0});
    EXPECT_EQ(t.At({kBoard, 5}).m_CardInfo.m_iCardID, kKnight);
    ASSERT_TRUE(t.At({kBoard, 5}).SupportCard);
    EXPECT_EQ(t.At({kBoard, 5}).SupportCard->count(kBuff), 1u);
    EXPECT_FALSE(t.At(c.src).m_CardInfo.IsValid());
    EXPECT_EQ(t.ManagerSounds(), c.managerSounds);
    EXPECT_EQ(t.ui->CountOf("GetEffectCard"), c.effectCards);
    // The drop sound belongs to the end of the slot effect, so it is checked only once the tweens
    // are over. The manager's "card" clip is there as soon as the answer is handled.
    t.LetEffectsEnd();
    EXPECT_EQ(t.EffectSounds(), std::vector<std::string>{"drop"});
    EXPECT_EQ(t.posResets, 1);
  }
}

TEST(BattleCardAnswers, ARefusedSwapRewritesTheSlotsFromTheAnswerWithoutEffects) {
  CardPhase t;
  t.Put({kBoard, 5}, kArcher);
  t.Put({kBoard, 1}, kKnight);
  t.Put({kBoard, 7}, kKnight);
  // The server returns what the slots hold: an unknown card or an absent record leaves a slot.
  t.Swap(3, {kBoard, 5}, {kKnight, 3}, {kBoard, 1}, {999});
  // An offset of 0 leaves a FlatBuffers field out, so neither slot has a record here. The source
  // index 40 also lies past the last cell, 39, and has to be tolerated.
  Deliver<NT::S2C_Battle_Zone_Card_Swap>([](FB& b) {
    return NT::CreateS2C_Battle_Zone_Card_Swap(b, 3, kBoard, 7, 0, kBoard, 40, 0);
  });
  // Cell 5 held an archer of grade 1 and now shows a knight of grade 3: a refused answer is still
  // the server's word on what the slot holds.
  EXPECT_EQ(t.At({kBoard, 5}).m_CardInfo.m_iCardID, kKnight);
  EXPECT_EQ(t.At({kBoard, 5}).m_CardInfo.m_iCardGrade, 3);
  // Card 999 has no row in the table, so the knight stays where it was.
  EXPECT_EQ(t.At({kBoard, 1}).m_CardInfo.m_iCardID, kKnight);
  EXPECT_EQ(t.At({kBoard, 7}).m_CardInfo.m_iCardID, kKnight);
  t.LetEffectsEnd();
  EXPECT_TRUE(t.EffectSounds().empty());
  EXPECT_EQ(t.ui->CountOf("GetEffectCard"), 0u);
  // One reset for each of the two refused answers, the one without records included.
  EXPECT_EQ(t.posResets, 2);
}

TEST(BattleCardAnswers, ASupportShowsCombineForAnUpgradeAndAddSupportOtherwise) {
  struct Case {
    int32_t added;
    const char* sound;
  };
  // The added card alone picks the sound. 777 has no row, so its support type cannot be found and
  // it is shown like an ordinary support.
  for (auto [added, sound] : std::initializer_list<Case>{{kUpgrade, "combine"}, {kBuff, "support"}, {777, "support"}}) {
    SCOPED_TRACE(added);
    CardPhase t;
    t.Put({kBoard, 5}, kKnight);
    t.Put({kHand, 0}, kBuff);
    Deliver<NT::S2C_Battle_Zone_Card_AddSupport>([&](FB& b) {
      // The destination lists the same two supports in each case, so a difference in sound can
      // come only from `added`.
      auto d = Info(b, {kKnight, 1, 1, {kBuff, kUpgrade}}), s = Info(b, {0});
      return NT::CreateS2C_Battle_Zone_Card_AddSupport(b, 0, kBoard, 5, d, kHand, 0, s, added);
    });
    ASSERT_TRUE(t.At({kBoard, 5}).SupportCard);
    EXPECT_EQ(t.At({kBoard, 5}).SupportCard->size(), 2u);
    EXPECT_FALSE(t.At({kHand, 0}).m_CardInfo.IsValid());
    t.LetEffectsEnd();
    EXPECT_EQ(t.EffectSounds(), std::vector<std::string>{sound});
    // In player against player this answer leaves the arrangement lamps alone, since adding a
    // support changes no number of characters.
    EXPECT_EQ(t.ui->CountOf("RefreshBattleArrange"), 0u);
  }
}

TEST(BattleCardAnswers, ACombinePlaysItsEffectAndTheCombineSoundOnlyOnSuccess) {
  for (int32_t result : {0, 5}) {
    SCOPED_TRACE(result);
    CardPhase t;
    // Co-op is chosen for the lamp checks at the end; the slots and sounds do not need it.
    NetworkManager::Instance()->SetBattleZoneType(NT::BattleZoneType_Coop_Matching);
    t.Put({kBoard, 5}, kKnight);
    t.Put({kHand, 4}, kKnight);
    Deliver<NT::S2C_Battle_Zone_Card_Combine>([&](FB& b) {
      // On success the target rises to grade 2 and the hand card is gone. On a refusal the server
      // repeats what both slots held before.
      auto d = Info(b, {kKnight, result == 0 ? 2 : 1}), s = Info(b, {result == 0 ? 0 : kKnight});
      return NT::CreateS2C_Battle_Zone_Card_Combine(b, result, kBoard, 5, d, kHand, 4, s);
    });
    EXPECT_EQ(t.At({kBoard, 5}).m_CardInfo.m_iCardGrade, result == 0 ? 2 : 1);
    EXPECT_EQ(t.At({kHand, 4}).m_CardInfo.IsValid(), result != 0);
    t.LetEffectsEnd();
    EXPECT_EQ(t.EffectSounds(), result == 0 ? std::vector<std::string>{"combine"} : std::vector<std::string>{});
    EXPECT_EQ(t.ManagerSounds(), result == 0 ? std::vector<std::string>{"cardCombine"} : std::vector<std::string>{});
    // Co-op: both arrangement lamps, whatever the result.
    EXPECT_EQ(t.ui->CountOf("RefreshBattleArrange"), 1u);
    EXPECT_EQ(t.ui->CountOf("RefreshEnemyBattleArrange"), 1u);
  }
}

TEST(BattleCardAnswers, ARefusedDeleteRewritesTheSlotAndCountsNothing) {
  for (int32_t result : {4, 0}) {
    SCOPED_TRACE(result);
    CardPhase t;
    t.Put({kHand, 6}, kArcher);
    Deliver<NT::S2C_Battle_Zone_Card_Delete>([&](FB& b) {
      // The archer was put down at grade 1 and the refusal reports grade 2, so seeing 2 afterwards
      // proves that the slot was rewritten and not just left alone.
      auto info = Info(b, {result == 0 ? 0 : kArcher, 2});
      return NT::CreateS2C_Battle_Zone_Card_Delete(b, result, kHand, 6, info);
    });
    bool done = result == 0;
    EXPECT_EQ(t.At({kHand, 6}).m_CardInfo.IsValid(), !done);
    if (!done) {
      EXPECT_EQ(t.At({kHand, 6}).m_CardInfo.m_iCardGrade, 2);
    }
    // The counter, the trash effect, the animator trigger and the sound go together: all of them
    // happen on success and none on a refusal.
    EXPECT_EQ(t.bm->CardDestroyCount, done ? 1 : 0);
    EXPECT_EQ(t.trashEffects, done ? 1 : 0);
    EXPECT_EQ(t.ui->myAni->HistoryOf(engine::anim::Animator::Record::Kind::SetTrigger).size(), done ? 1u : 0u);
    // Checked without letting time pass, because the delete sound does not wait for a tween.
    EXPECT_EQ(t.EffectSounds(), done ? std::vector<std::string>{"delete"} : std::vector<std::string>{});
    // Cards go back to their places after either result, so a refused card does not stay where it
    // was dragged.
    EXPECT_EQ(t.posResets, 1);
  }
}

// Without an animation nothing would come later to free the guard, so these paths have to free it
// themselves, or the player could not ask for another card.
TEST(BattleCardAnswers, ACreateThatCannotBeShownCountsAndReleasesTheGuardAtOnce) {
  struct Case {
    const char* name;
    int32_t result, slot, card;
    bool occupied, tutorial;
    int32_t counted;
    bool released;
  };
  // Counting follows the server's result and not the display: each accepted create counts 1, shown
  // or not, and only the refusal counts 0. In the tutorial the guard stays held although the card
  // cannot be shown.
  for (const Case& c : std::initializer_list<Case>{
           {"occupied slot", 0, 4, kKnight, true, false, 1, true},
           {"card without a row", 0, 4, 999, false, false, 1, true},
           {"slot beyond the hand", 0, 10, kKnight, false, false, 1, true},
           {"refused", 7, 4, kKnight, false, false, 0, true},
           {"occupied slot in the tutorial", 0, 4, kKnight, true, true, 1, false}}) {
    SCOPED_TRACE(c.name);
    CardPhase t;
    UIManager::Instance()->IsTutorial = c.tutorial;
    if (c.occupied) t.Put({kHand, 4}, kArcher);
    // Held before the answer arrives, so a released guard afterwards can only be the work of the
    // handler.
    t.HoldCreateGuard();
    t.CreateAnswer(c.result, c.slot, c.card);
    EXPECT_EQ(t.bm->CardCreateCount, c.counted);
    EXPECT_EQ(t.CreateGuardReleased(), c.released);
    // The new card is not written over the archer already lying in the slot.
    if (c.occupied) {
      EXPECT_EQ(t.At({kHand, 4}).m_CardInfo.m_iCardID, kArcher);
    }
  }
}

TEST(BattleCardAnswers, ACreatedCardReleasesTheGuardHalfASecondAfterItsAnimation) {
  CardPhase t;
  t.Put({kHand, 0}, kArcher);
  std::vector<std::string> animated;
  // Replaces the real animation with a tween of known length. It runs for slots that already hold
  // a card, here slot 0.
  t.bm->hooks.StaySlotAnimation = [&](Slot& slot) {
    animated.push_back(fmt::format("stay {}", slot.SlotIndex));
    return engine::anim::DoScale(&slot.GetObject(), engine::Vec3::One(), 0.5f);
  };
  // This tween lasts one second and is the one that the release of the guard waits for. Its two
  // flags are recorded to show that a plain create passes false for both.
  t.bm->hooks.DrawSlotAnimation = [&](Slot& slot, engine::Vec2, bool bonus, bool lost) {
    animated.push_back(fmt::format("create {} {} {}", slot.SlotIndex, bonus, lost));
    return engine::anim::DoScale(&slot.GetObject(), engine::Vec3::One(), 1.0f);
  };
  t.HoldCreateGuard();
  t.CreateAnswer(0, 3, kKnight);
  EXPECT_EQ(t.At({kHand, 3}).m_CardInfo.m_iCardID, kKnight);
  EXPECT_EQ(t.At({kHand, 3}).m_CardInfo.m_iCardGrade, 2);
  // Both hooks have run before any time passes, the resting cards first and then the new one.
  EXPECT_EQ(animated, (std::vector<std::string>{"stay 0", "create 3 false false"}));
  EXPECT_EQ(t.bm->CardCreateCount, 1);
  // One second of animation plus half a second of delay puts the release at 1.5 seconds: at 1.4
  // the guard is still held, and at 1.6 it is free.
  t.world.Advance(1.4f, kFrame);
  EXPECT_FALSE(t.CreateGuardReleased());
  EXPECT_EQ(t.posResets, 0);
  t.world.Advance(0.2f, kFrame);
  EXPECT_TRUE(t.CreateGuardReleased());
  // The reset of the card positions comes along with the release, not with the arrival of the
  // answer.
  EXPECT_EQ(t.posResets, 1);
  auto triggers = t.ui->myAni->HistoryOf(engine::anim::Animator::Record::Kind::SetTrigger);
  ASSERT_EQ(triggers.size(), 1u);
  EXPECT_EQ(triggers[0].name, "Create");
}

TEST(BattleCardAnswers, ACreateAnswerWithoutABattleScreenReleasesTheGuard) {
  CardPhase t;
  // The handler finds no screen to show the card on, so there is no animation to wait for and the
  // guard opens at once.
  t.bm->battleUI.reset();
  t.HoldCreateGuard();
  t.CreateAnswer(0, 3, kKnight);
  EXPECT_TRUE(t.CreateGuardReleased());
}

TEST(BattleCardAnswers, TrapsArePlacedOncePerIdAtTheirMarkerMirroredForTheNorthSide) {
  CardPhase t;
  t.SpreadMarkers();
  struct Case {
    NT::BattleLocationType side;
    int32_t cell;
    float markerX;
  };
  // The North side mirrors the cell to 39 - cell. Cell 0 takes marker 39, which stands at x = 40,
  // while for the South cell 0 takes marker 0 at x = 1 and cell 12 marker 12 at x = 13.
  for (auto [side, cell, markerX] : std::initializer_list<Case>{
           {NT::BattleLocationType_North, 0, 40}, {NT::BattleLocationType_South, 0, 1}, {NT::BattleLocationType_South, 12, 13}}) {
    SCOPED_TRACE(fmt::format("side {} cell {}", static_cast<int>(side), cell));
    NetworkManager::Instance()->SetLocationType(side);
    t.PlaceTrap(0, 9, cell, 3, {kSpikes});
    // Trap id 9 is already in the list, so the repeated answer adds neither an entry nor a second
    // visual.
    t.PlaceTrap(0, 9, cell);  // the same trap again
    ASSERT_EQ(t.bm->m_BattleTrapInfoList.size(), 1u);
    const BattleTrap& trap = t.bm->m_BattleTrapInfoList[0];
    // The list keeps the server's cell as it came; only the choice of the marker is mirrored.
    EXPECT_EQ(trap.m_iPositionIndex, cell);
    EXPECT_EQ(trap.m_eTeamType, NT::BattleTeamType_Red);
    ASSERT_TRUE(trap.m_trap);
    EXPECT_FLOAT_EQ(trap.m_trap->GetObject().Position().x, markerX);
    EXPECT_EQ(trap.m_trap->CurrentState, NT::BattleTrapStateType_Wait);
    // Taken before the list is emptied. The object can still be asked afterwards because the pool
    // switches it off and keeps it instead of destroying it.
    engine::Object* visual = &trap.m_trap->GetObject();
    t.bm->DeleteAllBattleTrap();
    EXPECT_TRUE(t.bm->m_BattleTrapInfoList.empty());
    EXPECT_FALSE(visual->ActiveSelf());  // back in its pool
  }
}

TEST(BattleCardAnswers, ATrapAnswerRefreshesItsHandSlotWhateverTheResult) {
  CardPhase t;
  t.Put({kHand, 3}, kSpikes);
  // A refusal adds no trap, but its record still goes into hand slot 3, which changes from grade 1
  // to 2.
  t.PlaceTrap(6, 9, 4, 3, {kSpikes, 2});
  EXPECT_TRUE(t.bm->m_BattleTrapInfoList.empty());
  EXPECT_EQ(t.At({kHand, 3}).m_CardInfo.m_iCardGrade, 2);
  // The same trap id is accepted now, which shows that the refused answer left no trace in the
  // list.
  t.PlaceTrap(0, 9, 4, 3, {0});
  EXPECT_EQ(t.bm->m_BattleTrapInfoList.size(), 1u);
  EXPECT_FALSE(t.At({kHand, 3}).m_CardInfo.IsValid());
  EXPECT_EQ(t.posResets, 2);
}

TEST(BattleCardAnswers, ATrapBeyondTheMarkersIsKeptUnplaced) {
  CardPhase t;
  t.SpreadMarkers();
  // There are markers for cells 0 to 39 only. The trap is listed with its visual all the same, so
  // later messages can still find it by its id.
  t.PlaceTrap(0, 9, 45);
  ASSERT_EQ(t.bm->m_BattleTrapInfoList.size(), 1u);
  ASSERT_TRUE(t.bm->m_BattleTrapInfoList[0].m_trap);
  // SpreadMarkers starts at x = 1, so 0 can only mean that no marker was used.
  EXPECT_FLOAT_EQ(t.bm->m_BattleTrapInfoList[0].m_trap->GetObject().Position().x, 0);
}

TEST(BattleCardAnswers, ServerTrapsAreAddedAndTheirReplayedStateReachesTheVisual) {
  CardPhase t;
  // Ids 1, 1 and 2 give two traps. The first record of an id wins, so trap 1 stays on cell 5 and
  // the record for cell 6 is dropped.
  Deliver<NT::S2C_Battle_Zone_Create_BattleTrap>([](FB& b) {
    std::vector<flatbuffers::Offset<NT::BattleTrapInfo>> traps{
        NT::CreateBattleTrapInfo(b, 1, kSpikes, 1, 1, 5, NT::BattleTeamType_Blue),
        NT::CreateBattleTrapInfo(b, 1, kSpikes, 1, 1, 6, NT::BattleTeamType_Blue),
        NT::CreateBattleTrapInfo(b, 2, kSpikes, 2, 1, 7, NT::BattleTeamType_Blue)};
    return NT::CreateS2C_Battle_Zone_Create_BattleTrap(b, b.CreateVector(traps));
  });
  ASSERT_EQ(t.bm->m_BattleTrapInfoList.size(), 2u);
  EXPECT_EQ(t.bm->m_BattleTrapInfoList[0].m_iPositionIndex, 5);
  EXPECT_TRUE(t.bm->m_bPrevProcessBattleTrap);
  Trap* second = t.bm->m_BattleTrapInfoList[1].m_trap.get();
  ASSERT_TRUE(second);
  // Unlike a trap placed from the hand, which waits at once, one announced by the server has no
  // state until a state change has been processed.
  EXPECT_EQ(second->CurrentState, NT::BattleTrapStateType_None);
  Deliver<NT::S2C_Battle_Zone_ChangeState_BattleTrap>(
      [](FB& b) { return NT::CreateS2C_Battle_Zone_ChangeState_BattleTrap(b, 0, 2, NT::BattleTrapStateType_Wait); });
  // No trap has id 77, so replaying this change must pass over it without touching the others.
  Deliver<NT::S2C_Battle_Zone_ChangeState_BattleTrap>(
      [](FB& b) { return NT::CreateS2C_Battle_Zone_ChangeState_BattleTrap(b, 0, 77, NT::BattleTrapStateType_Wait); });
  // Replays the state changes received so far; the checks after it see their effect on the
  // visuals.
  t.bm->ProcessBattleCommandPacket();
  EXPECT_EQ(second->CurrentState, NT::BattleTrapStateType_Wait);
  // Only trap 2 was addressed, so the first one keeps its initial state.
  EXPECT_EQ(t.bm->m_BattleTrapInfoList[0].m_trap->CurrentState, NT::BattleTrapStateType_None);
}

TEST(BattleCardAnswers, AUtilityPlacementCountsItsUseOnlyOnSuccess) {
  for (int32_t result : {0, 2}) {
    SCOPED_TRACE(result);
    // No effect is named for the bomb in this test, so nothing flies and a success counts within
    // the answer itself.
    CardPhase t;
    t.Put({kHand, 1}, kBomb);
    Deliver<NT::S2C_Battle_Zone_Placement_UtilCard>([&](FB& b) {
      auto info = Info(b, {result == 0 ? 0 : kBomb});
      return NT::CreateS2C_Battle_Zone_Placement_UtilCard(b, result, kBomb, 12, kHand, 1, info);
    });
    auto used = t.ui->CallsOf("AddUsedUtilCard");
    EXPECT_EQ(used.size(), result == 0 ? 1u : 0u);
    if (!used.empty()) {
      EXPECT_EQ(used[0].args, std::to_string(kBomb));
    }
    EXPECT_EQ(t.At({kHand, 1}).m_CardInfo.IsValid(), result != 0);
    // Other than for swaps, only a refusal resets the card positions here; a successful placement
    // leaves them alone.
    EXPECT_EQ(t.posResets, result == 0 ? 0 : 1);
  }
}

REGISTER_TEMPLATE("Test/Cards/BombBlast", [](engine::Object* parent) { return engine::Object::Create("BombBlast", parent); });
// The same effect with particles and their mover, which fly it to the stone.
engine::Object* BuildBombFlight(engine::Object* parent) {
  auto* root = engine::Object::Create("BombFlight", parent);
  // One burst of four particles without speed of their own, so any travel comes from the mover.
  // Their lifetime of three seconds covers the time that the test lets pass.
  auto* ps = root->AddComponent<engine::anim::ParticleSystem>();
  ps->main.duration = 1;
  ps->main.loop = false;
  ps->main.startSpeed = 0;
  ps->main.startLifetime = 3;
  ps->emission.rateOverTime = 0;
  ps->emission.bursts = {{0, 4}};
  root->AddComponent<Effects::ParticleMovement>();
  return root;
}
REGISTER_TEMPLATE("Test/Cards/BombFlight", BuildBombFlight);

// The manager's own flight: an effect with a particle mover flies to the player's stone, which
// shows the soul point hit on arrival, and only then does the use count.
TEST(BattleCardAnswers, AUtilityEffectThatFliesToTheSoulStoneCountsItsUseOnArrival) {
  struct Case {
    const char* name;
    const char* effect;
    int32_t cell;
    bool stone;
    bool countedAtOnce;
  };
  // The count waits only if there is something that flies, somewhere to fly to and a cell to start
  // from. If one of the three is missing it happens at once, so no use is lost.
  for (const Case& c : std::initializer_list<Case>{{"mover and stone", "BombFlight", 12, true, false},
                                                  {"no mover", "BombBlast", 12, true, true},
                                                  {"no stone", "BombFlight", 12, false, true},
                                                  {"a cell off the grid", "BombFlight", 400, true, true}}) {
    SCOPED_TRACE(c.name);
    CardPhase t;
    // Eight rows of five columns make 40 cells, so cell 12 lies on the grid and cell 400 does not.
    // The table has to be loaded before the grid is set up from map 1.
    TBL::BATTLEMAPCOMMONDATA_TABLE::LoadFromJson(R"([
      {"ID": 1, "RowCount": 8, "ColumnCount": 5, "CellWidth": 2, "CellHeight": 2}])");
    GridManager::Instance()->InitializeMapData(1, false);
    // The effect is put into the pool under its template, and the manager then finds it by the
    // name given for the bomb's card id.
    ObjectPoolManager::Instance()->AddEffectPool(
        ResourceManager::Instance().LoadAsset(std::string("Test/Cards/") + c.effect, AssetKind::Template), false);
    t.bm->m_UtilEffectName[kBomb] = c.effect;
    t.bm->SoulPointHitEffectName = "SoulHit";
    RecordingSoulStone* stone = nullptr;
    if (c.stone) {
      stone = engine::Object::Create("MyStone")->AddComponent<RecordingSoulStone>();
      // Placed away from the grid's origin, so that the particles have a distance to cover before
      // they arrive.
      stone->GetObject().SetPosition({0, 0, 30});
      t.bm->MySoulStoneObject = stone->GetHandle<SoulStoneObject>();
    }
    Deliver<NT::S2C_Battle_Zone_Placement_UtilCard>([&](FB& b) {
      return NT::CreateS2C_Battle_Zone_Placement_UtilCard(b, 0, kBomb, c.cell, kHand, 1, Info(b, {0}));
    });
    EXPECT_EQ(t.ui->CountOf("AddUsedUtilCard"), c.countedAtOnce ? 1u : 0u);
    // The rest needs a flight. It also uses `stone`, which is null in the case without one, and
    // that case ends here.
    if (c.countedAtOnce) continue;
    t.world.Advance(3, kFrame);
    EXPECT_EQ(t.ui->CountOf("AddUsedUtilCard"), 1u);
    // A single hit is shown although four particles arrive, and the use has also counted just
    // once.
    EXPECT_EQ(stone->ArgsOf("ShowPlatformCharacterEffect"), std::vector<std::string>{"SoulHit,false"});
  }
}

TEST(BattleCardAnswers, ThePartnersBoardIsShownOnlyInCoop) {
  struct Case {
    const char* name;
    NT::BattleZoneType zone;
    int32_t uaid;
    NT::CardSlotType type;
    bool shown;
  };
  // The first case is the only one that meets every condition: co-op, another user's id and board
  // slots. Each of the others breaks exactly one of them.
  for (const Case& c : std::initializer_list<Case>{
           {"partner in co-op", NT::BattleZoneType_Coop_Friendly, kPartner, kBoard, true},
           {"own message", NT::BattleZoneType_Coop_Friendly, kMe, kBoard, false},
           {"hand slots", NT::BattleZoneType_Coop_Matching, kPartner, kHand, false},
           {"player against player", NT::BattleZoneType_PVP_Matching, kPartner, kBoard, false}}) {
    SCOPED_TRACE(c.name);
    CardPhase t;
    NetworkManager::Instance()->SetBattleZoneType(c.zone);
    Deliver<NT::S2C_Battle_Zone_Card_Changed>([&](FB& b) {
      // Slot 40 lies past the last cell, 39. It comes along in every case to show that it is
      // passed over without spoiling the valid slot 25.
      std::vector<flatbuffers::Offset<NT::BattleCardInfoEx>> cards{
          NT::CreateBattleCardInfoEx(b, 25, Info(b, {kArcher})), NT::CreateBattleCardInfoEx(b, 40, Info(b, {kKnight}))};
      return NT::CreateS2C_Battle_Zone_Card_Changed(b, c.uaid, c.type, b.CreateVector(cards));
    });
    EXPECT_EQ(t.At({kBoard, 25}).m_CardInfo.IsValid(), c.shown);
    EXPECT_EQ(t.ui->CountOf("RefreshEnemyBattleArrange"), c.shown ? 1u : 0u);
  }
}

TEST(BattleCardAnswers, CheckArrangementHoldsCoopToItsBatchCount) {
  // One fixture serves all the cases, so each of them sets every value that CheckArrangement
  // depends on.
  CardPhase t;
  struct Case {
    const char* name;
    NT::BattleZoneType zone;
    bool ownUser;
    int32_t arranged;
    bool allowed;
  };
  // With a batch count of 2 and a maximum of 5, two characters fill a co-op player's share but not
  // the board. Player against player ignores the batch count, so two are fine there and only five
  // are too many.
  for (const Case& c : std::initializer_list<Case>{
           {"co-op at the batch count", NT::BattleZoneType_Coop_Matching, true, 2, false},
           {"co-op below it", NT::BattleZoneType_Coop_Friendly, true, 1, true},
           {"co-op without the own record", NT::BattleZoneType_Coop_Matching, false, 2, true},
           {"player against player", NT::BattleZoneType_PVP_Matching, true, 2, true},
           {"board full", NT::BattleZoneType_PVP_Matching, true, 5, false}}) {
    SCOPED_TRACE(c.name);
    NetworkManager::Instance()->SetBattleZoneType(c.zone);
    t.bm->MaxArrangement = 5;
    t.bm->CoopModeCharacterBatchCount = 2;
    t.bm->m_BattleUserInfo.clear();
    BattleUserInfo user;
    // With the partner's id the list is not empty but has no record of the player, and then the
    // batch count is not applied: two arranged are still allowed.
    user.UAID = c.ownUser ? kMe : kPartner;
    t.bm->m_BattleUserInfo.push_back(user);
    t.ui->arrangement = c.arranged;
    EXPECT_EQ(t.bm->CheckArrangement(), c.allowed);
  }
}

}  // namespace
}  // namespace tavoril
