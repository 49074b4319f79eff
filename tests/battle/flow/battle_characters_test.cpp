// BattleManager's population side: characters made from the tables, placed by the enter and
// create messages (delivered through the receive dispatch), the participants' records, the
// re-entry's restore, deaths and the round's release.
#include <fmt/format.h>
#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <initializer_list>
#include <string>
#include <tuple>
#include <utility>
#include <vector>

#include "app/pool/object_pool_manager.h"
#include "battle/field/battle_character.h"
#include "battle/field/grid/grid_manager.h"
#include "battle/flow/battle_manager.h"
#include "battle/flow/battle_zone_handlers.h"
#include "battle/flow/cards/slot.h"
#include "battle/flow/game_manager.h"
#include "data/tbl.h"
#include "engine/core/world.h"
#include "engine/scene/templates.h"
#include "net/network_manager.h"
#include "net/packet_handler.h"
#include "protocol/field_reads.h"
#include "protocol/message_builder.h"
#include "protocol/messages.h"
#include "testing/deliver_message.h"
#include "testing/recording_battle_ui.h"
#include "testing/test_world.h"
#include "ui/screen/ui_manager.h"
#include "user/user_info_manager.h"

namespace tavoril {
namespace {

namespace NT = NetworkTavoril;
using FB = flatbuffers::FlatBufferBuilder;
using Stat = CharacterStat;
// The same step serves as the world's fixed delta and as the argument of Step and Advance, so one
// Step(kStep) is one fixed tick. The tolerances on reveal spacing and on the restarted card phase
// are written in terms of it and follow if it changes.
constexpr float kStep = 0.05f;

// Only kMe and kEnemy get a record in SetUp. kPartner has none, so a test entering with it also
// shows that placement does not need the owner's record.
constexpr int32_t kMe = 7, kPartner = 8, kEnemy = 9;
// The ids end in three zeros because the row keys are made by addition: grade 1 of the knight is
// 1001000 + 1 = 1001001, and level 2 of the archer is 1002000 + 2 = 1002002.
constexpr int32_t kKnight = 1001000;   // a character card
constexpr int32_t kArcher = 1002000;   // a character card with level rows
constexpr int32_t kSupport = 2001000;  // a card whose CARDDATA row is not a character's
constexpr int32_t kSlime = 3001000;    // a monster without a CARDDATA row
constexpr int32_t kGolem = 3002000;    // a boss monster

// The smallest object the creation code can work on: a root carrying the BattleCharacter component
// and a child named Shadow. Monsters are built from it too, since their rows name the same path.
engine::Object* BuildCharacter(engine::Object* parent) {
  auto* root = engine::Object::Create("Character", parent);
  root->AddComponent<BattleCharacter>()->Type = OBJ_TYPE::CHARACTER;
  engine::Object::Create("Shadow", root);
  return root;
}
// The path has to match the PrefabPath of the CHARACTERCOMMONDATA rows in SetUp letter for letter,
// as it is the only link between a table row and this builder.
REGISTER_TEMPLATE("Test/Battle/Character", BuildCharacter);

// One character entry of the enter and create messages.
struct Entry {
  // The defaults describe a valid own knight, so a test names only what it varies. Two entries
  // left at their defaults would share the id 1, and the second would be passed over as a repeat.
  int32_t uaid = kMe;
  int32_t id = 1;
  int32_t cell = 0;
  int32_t card = kKnight, grade = 1, level = 1;
  bool monster = false;
  // These maxima differ on purpose from the knight's table row (1000 HP, 50 SP), so an assertion
  // can tell which source a value came from.
  int32_t maxHp = 500, maxSp = 40, sp = 5;
  std::vector<int32_t> buffs = {};
  // Each support card is its card id, grade and level, in that order.
  std::vector<std::array<int32_t, 3>> supports = {};
  bool noCard = false;  // the entry's card record left out
};

// Flatbuffers cannot start a table inside another, so the support cards, their vector and the card
// record are finished first and passed on as offsets. With noCard the offset stays null, and a
// null offset is not written, so the reader sees the field as absent rather than as an empty
// record.
flatbuffers::Offset<NT::CharacterInfo> Write(FB& b, const Entry& e) {
  flatbuffers::Offset<NT::BattleCardInfo> card;
  if (!e.noCard) {
    std::vector<flatbuffers::Offset<NT::CardInfo>> supports;
    for (auto [id, grade, level] : e.supports) supports.push_back(NT::CreateCardInfo(b, id, grade, level));
    card = NT::CreateBattleCardInfo(b, NT::CreateCardInfo(b, e.card, e.grade, e.level), b.CreateVector(supports));
  }
  return NT::CreateCharacterInfo(b, e.uaid, e.id, e.cell, e.maxHp, e.maxSp, e.sp, e.monster, card,
                                 b.CreateVector(e.buffs));
}

// The extended entry repeats the cell and adds a current HP. The default of 1 lies far from any
// maximum used here, so a character that took its health from this field would stand out.
void EnterCharacters(const std::vector<Entry>& entries, int32_t curHp = 1) {
  Deliver<NT::S2C_Battle_Zone_Enter_Character>([&](FB& b) {
    std::vector<flatbuffers::Offset<NT::CharacterInfoEx>> list;
    for (const Entry& e : entries) list.push_back(NT::CreateCharacterInfoEx(b, Write(b, e), 0, e.cell, curHp, 0));
    return NT::CreateS2C_Battle_Zone_Enter_Character(b, b.CreateVector(list));
  });
}

// Takes the same entries as EnterCharacters, but this message carries the plain record, with no
// current HP or second cell.
void CreateCharacters(const std::vector<Entry>& entries) {
  Deliver<NT::S2C_Battle_Zone_Create_Character>([&](FB& b) {
    std::vector<flatbuffers::Offset<NT::CharacterInfo>> list;
    for (const Entry& e : entries) list.push_back(Write(b, e));
    return NT::CreateS2C_Battle_Zone_Create_Character(b, b.CreateVector(list));
  });
}

// Every test gets its own world, while the network, packet, pool, UI and user singletons and the
// tables are global, so SetUp fills them and TearDown empties them. Tests go through the message
// helpers or call the manager directly, then read the characters, the recording UI and the hook
// logs.
class BattleCharactersTest : public ::testing::Test {
 protected:
  void SetUp() override {
    world.SetFixedDeltaTime(kStep);
    // The handlers are registered anew on a fresh dispatcher, because Deliver reaches the battle
    // code through the receive dispatch.
    PacketHandler::Reset();
    PacketHandler::Instance().InitHandler();
    BattleZoneHandlers::DiscardHeld();
    NetworkManager& net = *NetworkManager::Instance();
    // Own UAID, team and zone come before any message, since placement derives side, alliance and
    // facing from them. A test that needs another zone calls SetZone before it delivers.
    net.SetUAID(kMe);
    net.SetBattleTeamType(NT::BattleTeamType_Red);
    SetZone(NT::BattleZoneType_PVP_Matching);
    // 8 rows of 5 columns give 40 cells, so 0 to 39 are on the board. Tests use 99 for a cell
    // outside it.
    TBL::BATTLEMAPCOMMONDATA_TABLE::LoadFromJson(R"([
      {"ID": 1, "RowCount": 8, "ColumnCount": 5, "CellWidth": 2, "CellHeight": 2}])");
    // The first argument names the row with ID 1, so the map table has to be loaded before this
    // call.
    GridManager::Instance()->InitializeMapData(1, false);
    TBL::CHARACTERCOMMONDATA_TABLE::LoadFromJson(R"([
      {"ID": 1001000, "CharacterType": 0, "PrefabPath": "Test/Battle/Character"},
      {"ID": 1002000, "CharacterType": 0, "PrefabPath": "Test/Battle/Character"},
      {"ID": 2001000, "CharacterType": 0, "PrefabPath": "Test/Battle/Character"},
      {"ID": 1003000, "CharacterType": 0, "PrefabPath": ""},
      {"ID": 3001000, "CharacterType": 1, "PrefabPath": "Test/Battle/Character"},
      {"ID": 3002000, "CharacterType": 1, "PrefabPath": "Test/Battle/Character"}])");
    // CardType 0 is a character, 1 a support card and 2 a monster, and CardClassType 8 is what
    // marks the golem as a boss. The slime is left out on purpose: tests rely on it to show that
    // monsters are created without a row here.
    TBL::CARDDATA_TABLE::LoadFromJson(R"([
      {"CardID": 1001000, "CardType": 0, "Gender": 2},
      {"CardID": 1002000, "CardType": 0, "Gender": 1},
      {"CardID": 1003000, "CardType": 0},
      {"CardID": 2001000, "CardType": 1},
      {"CardID": 3002000, "CardType": 2, "CardClassType": 8}])");
    // 1003001 and 2001001 exist so that those cards are refused for their empty path and their
    // card type, not for a missing grade row. 1002002 is missing here but present in the level
    // table, so mixing up the two tables would show.
    TBL::CHARACTERGRADEDATA_TABLE::LoadFromJson(R"([
      {"ID": 1001001, "MaxHP": 1000, "StartSp": 5, "MaxSp": 50, "AttackDamage": 100, "Armor": 10, "SkillArmor": 4,
       "Range": 2, "MoveSpeed": 0.6, "AttackSpeed": 0.25, "CriticalStrikeChance": 10, "CriticalDamage": 1.5,
       "BuffList": [501, 599]},
      {"ID": 1002001, "MaxHP": 800, "MaxSp": 40, "AttackDamage": 50, "Range": 3, "AttackSpeed": 0.5},
      {"ID": 1002003, "MaxHP": 900, "MaxSp": 40, "AttackDamage": 60, "Range": 3},
      {"ID": 1003001, "MaxHP": 100},
      {"ID": 2001001, "MaxHP": 100},
      {"ID": 3001001, "MaxHP": 300, "MaxSp": 10},
      {"ID": 3002001, "MaxHP": 3000, "MaxSp": 10}])");
    // The rows with 7777 HP are traps: level 1 must read no level row, and any 7777 in a stat
    // means that one was read.
    TBL::CHARACTERLEVELDATA_TABLE::LoadFromJson(R"([
      {"ID": 1001001, "MaxHP": 7777},
      {"ID": 1002001, "MaxHP": 7777},
      {"ID": 1002002, "MaxHP": 100, "AttackDamage": 5, "Range": 1, "AttackSpeed": 0.1, "BuffList": [502]}])");
    // 598 and 599 are named by tests and by a BuffList but have no row, which covers buff ids that
    // cannot be found.
    TBL::BUFFDATA_TABLE::LoadFromJson(R"([
      {"ID": 501, "ApplyValue": 0.1}, {"ID": 502, "ApplyValue": 0.2}, {"ID": 504, "ApplyValue": 0.4}])");
    TBL::MASTERYDATA_TABLE::LoadFromJson(R"([
      {"ID": 1, "MasteryNo": 1, "MasteryType": 1}, {"ID": 2, "MasteryNo": 2, "MasteryType": 2},
      {"ID": 3, "MasteryNo": 3, "MasteryType": 8}])");
    // Details point to their mastery by MasteryNo. 11 and 12 share number 1, so their bonuses
    // stack, while 41 names number 4, which has no mastery row.
    TBL::MASTERYDETAILDATA_TABLE::LoadFromJson(R"([
      {"ID": 11, "MasteryNo": 1, "ApplyValue": 0.1}, {"ID": 12, "MasteryNo": 1, "ApplyValue": 0.1},
      {"ID": 21, "MasteryNo": 2, "ApplyValue": 5}, {"ID": 31, "MasteryNo": 3, "ApplyValue": 0.5},
      {"ID": 41, "MasteryNo": 4, "ApplyValue": 0.5}])");

    ui = engine::Object::Create("BattleUI")->AddComponent<RecordingBattleUI>();
    bm = BattleManager::Instance();
    // The UI is attached before the first step, because the manager's set-up in that step already
    // calls it.
    bm->battleUI = ui->GetHandle<BattleUI>();
    // The log reads character:buff, so "3:501" is buff 501 taken by character 3. Setting the hook
    // before any character exists means no early buff is missed.
    bm->hooks.TakeBuff = [this](BattleCharacter& c, const TBL::BUFFDATA& buff) {
      taken.push_back(fmt::format("{}:{}", c.CharacterID, buff.ID));
    };
    bm->hooks.PlayMonsterSlotEffect = [this](Slot& slot, bool boss) {
      reveals.push_back(fmt::format("{}{}", slot.SlotIndex, boss ? "B" : ""));
      revealTimes.push_back(engine::Time().time);
    };
    // The manager's set-up fills its participant list from the network records, so it has to run
    // before the values below, which it would otherwise overwrite. The UI calls it makes are
    // cleared, so tests count from zero.
    world.Step(kStep);  // the set-up, before a test sets its own values
    ui->ClearCalls();
    // The fraction shows how the time text is made: "60" means it is cut off, where rounding would
    // give "61".
    bm->BattleRoundLimitTime = 60.7f;
    // The own record comes first, and tests rely on index 0 being it and on the enemy's being the
    // second.
    bm->m_BattleUserInfo = {{kMe, "me", 1, 10, 1000, 1000, NT::BattleTeamType_Red, NT::BattleLocationType_South},
                            {kEnemy, "them", 2, 12, 900, 900, NT::BattleTeamType_Blue, NT::BattleLocationType_North}};
  }
  // This runs while the world still exists, since a fixture's members are destroyed only after
  // TearDown. Pools and singletons therefore let go of their state before the objects disappear.
  void TearDown() override {
    BattleZoneHandlers::DiscardHeld();
    PacketHandler::Reset();
    ObjectPoolManager::Reset();
    NetworkManager::Reset();
    UIManager::Reset();
    UserInfoManager::Reset();
    for (auto clear : {&TBL::BATTLEMAPCOMMONDATA_TABLE::Clear, &TBL::CHARACTERCOMMONDATA_TABLE::Clear,
                       &TBL::CARDDATA_TABLE::Clear, &TBL::CHARACTERGRADEDATA_TABLE::Clear,
                       &TBL::CHARACTERLEVELDATA_TABLE::Clear, &TBL::BUFFDATA_TABLE::Clear,
                       &TBL::MASTERYDATA_TABLE::Clear, &TBL::MASTERYDETAILDATA_TABLE::Clear})
      clear();
  }
  static void SetZone(NT::BattleZoneType zone) { NetworkManager::Instance()->SetBattleZoneType(zone); }
  BattleCharacter* Character(int32_t id) const { return bm->GetCharacter(id); }
  // Facing is a yaw of 180 degrees, with a small tolerance because Euler angles are computed back
  // from the rotation.
  static bool FacesBackwards(const BattleCharacter* c) {
    return std::abs(c->GetObject().Rotation().EulerAngles().y - 180) < 0.01f;
  }

  // Declared first and so destroyed last. ui and bm are plain pointers to components living in
  // this world and are not freed here.
  engine::TestWorld world;
  RecordingBattleUI* ui = nullptr;
  BattleManager* bm = nullptr;
  // reveals and revealTimes grow together, one item for each played effect, so a test that clears
  // one must clear the other to keep their indexes paired.
  std::vector<std::string> taken, reveals;
  std::vector<double> revealTimes;
};

// ---- CreateCharacter ----

TEST_F(BattleCharactersTest, GradeAndLevelRowsAreKeyedByTheCardIdPlusTheGradeOrTheLevel) {
  struct Case {
    int32_t card, grade, level;
    bool created;
    float maxHp, range, attackSpeedExtend;
  };
  int32_t id = 0;
  // Worked case for level 2: the grade row gives 800 HP, range 3 and 0.5 attack speed, the level
  // row adds 100, 1 and 0.1, and the result is 900, 4 and 0.6.
  for (auto c : std::initializer_list<Case>{
           {kArcher, 1, 1, true, 800, 3, 0.5f},       // level 1 reads no level row (1002001 has one)
           {kArcher, 1, 2, true, 900, 4, 0.6f},       // level 2: the row 1002002 adds its bonus
           {kArcher, 1, 3, true, 800, 3, 0.5f},       // no row 1002003: no bonus, still created
           {kArcher, 3, 1, true, 900, 3, 0},          // grade 3 reads 1002003
           {kArcher, 2, 1, false, 0, 0, 0}}) {        // no grade row 1002002: nothing
    SCOPED_TRACE(fmt::format("grade {} level {}", c.grade, c.level));
    // The id rises with every case because the earlier characters stay in the battle, and an id
    // already taken would be refused.
    BattleCharacter* made = bm->CreateCharacter(++id, c.card, c.grade, c.level);
    ASSERT_EQ(made != nullptr, c.created);
    if (!made) continue;
    EXPECT_FLOAT_EQ(made->GetCharacterStatValue(Stat::MaxHP), c.maxHp);
    EXPECT_FLOAT_EQ(made->AttackRange, c.range);
    // The rows' attack speed goes into the extend part on top of an origin of 1, so 0.5 in the
    // table means a speed of 1.5 in all.
    EXPECT_FLOAT_EQ(made->m_arrExtendStat[static_cast<size_t>(Stat::AttackSpeed)], c.attackSpeedExtend);
    EXPECT_FLOAT_EQ(made->m_arrOriginStat[static_cast<size_t>(Stat::AttackSpeed)], 1.0f);
    // No table row carries this value: creation itself sets it to 10 for every card.
    EXPECT_FLOAT_EQ(made->GetCharacterStatValue(Stat::IncreaseSP), 10);
    EXPECT_EQ(made->StarCount, c.grade);
  }
}

TEST_F(BattleCharactersTest, AFreshCharacterTakesEveryGradeValueAndWaitsUnplaced) {
  BattleCharacter* c = bm->CreateCharacter(4, kKnight, 1, 1);
  ASSERT_NE(c, nullptr);
  // Attack speed is the one value that differs from its row, being 1 + 0.25 = 1.25. The first pair
  // is spelled out because it fixes the element type for the braced ones after it.
  for (auto [stat, value] : {std::pair{Stat::MaxHP, 1000.0f}, {Stat::MaxSP, 50.0f}, {Stat::StartSP, 5.0f},
                             {Stat::IncreaseSP, 10.0f}, {Stat::MoveSpeed, 0.6f}, {Stat::AttackDamage, 100.0f},
                             {Stat::Amor, 10.0f}, {Stat::SkillAmor, 4.0f}, {Stat::CriticalStrikeChance, 10.0f},
                             {Stat::CriticalDamage, 1.5f}, {Stat::AttackSpeed, 1.25f}})
    EXPECT_FLOAT_EQ(c->GetCharacterStatValue(stat), value) << static_cast<int>(stat);
  EXPECT_EQ(c->State, CharacterState::NONE);
  EXPECT_EQ(c->Gender, 2);
  EXPECT_FALSE(c->LastCharacter);
  // A character is active as soon as it is made, while a monster starts hidden.
  EXPECT_TRUE(c->GetObject().ActiveSelf());
  EXPECT_EQ(bm->m_listCharacterInfo.size(), 1u);
}

TEST_F(BattleCharactersTest, OnlyCharacterCardsAndMonstersAreCreatedAndIdsStayUnique) {
  // The three refusals all use id 1, and the slime then gets the same id, which shows that a
  // failed creation registers nothing.
  EXPECT_EQ(bm->CreateCharacter(1, kSupport, 1, 1), nullptr);  // its card is not a character's
  EXPECT_EQ(bm->CreateCharacter(1, 1003000, 1, 1), nullptr);   // no template path
  EXPECT_EQ(bm->CreateCharacter(1, 4444000, 1, 1), nullptr);   // no common row
  BattleCharacter* slime = bm->CreateCharacter(1, kSlime, 1, 1);
  ASSERT_NE(slime, nullptr);  // a monster needs no card row
  EXPECT_FALSE(slime->GetObject().ActiveSelf());
  EXPECT_EQ(slime->Gender, 0);

  // A taken id is refused whatever the card, and the first owner stays as it was: still one entry,
  // still the slime with its 300 HP.
  EXPECT_EQ(bm->CreateCharacter(1, kKnight, 1, 1), nullptr);
  EXPECT_EQ(bm->m_listCharacterInfo.size(), 1u);
  EXPECT_FLOAT_EQ(slime->GetCharacterStatValue(Stat::MaxHP), 300);
  // A second hidden monster of the same pool is another object.
  BattleCharacter* other = bm->CreateCharacter(2, kSlime, 1, 1);
  ASSERT_NE(other, nullptr);
  // A hidden monster is inactive just like a released object, so the pool must not take inactivity
  // to mean free. Otherwise both ids would share one object.
  EXPECT_NE(other, slime);
  EXPECT_EQ(slime->CharacterID, 1);
}

// With the flag off, buffs listed in the tables are left alone. With it on, the knight takes 501
// from its grade row and the archer takes 502 from its level row.
TEST_F(BattleCharactersTest, TableBuffsAreTakenOnlyWhenTheClientRunsTheFight) {
  bm->CreateCharacter(1, kKnight, 1, 1);
  bm->CreateCharacter(2, kArcher, 1, 2);
  EXPECT_TRUE(taken.empty());
  bm->m_bEnablePVEAIProcess = true;
  bm->CreateCharacter(3, kKnight, 1, 1);
  bm->CreateCharacter(4, kArcher, 1, 2);
  EXPECT_EQ(taken, (std::vector<std::string>{"3:501", "4:502"}));  // 599 has no buff row
}

// The character is first marked in as many ways as possible: enemy side, facing, cell, buffs,
// support cards, a dash and a death with soul points. It is then released and taken again, and any
// state that survived would leak into another character's fight.
TEST_F(BattleCharactersTest, APooledCharacterIsResetWholeBeforeItIsTakenAgain) {
  EnterCharacters({{.uaid = kEnemy, .id = 5, .cell = 30, .buffs = {504}}});
  BattleCharacter* first = Character(5);
  ASSERT_NE(first, nullptr);
  first->m_ApplyBuffList.push_back({});
  first->SupportCards.emplace_back(kSupport, 1, 1, TBL::E_CARDTYPE::Support);
  first->SetDashPosition(engine::Vec3{1, 0, 1});
  bm->CharacterDie(5, 30, false, 3, kMe);
  bm->ReleaseAllCharacter();
  EXPECT_FALSE(first->GetObject().ActiveSelf());

  BattleCharacter* again = bm->CreateCharacter(6, kKnight, 1, 1);
  // This must be the same object, or the checks below would only look at a fresh one and prove
  // nothing about the reset. It holds because both cards use the same template path.
  ASSERT_EQ(again, first);
  EXPECT_TRUE(again->Live);
  EXPECT_FALSE(again->Enemy);
  EXPECT_EQ(again->TeamType, NT::BattleTeamType_None);
  EXPECT_EQ(again->BattleAllianceType, AllianceType::None);
  EXPECT_FALSE(again->InitBattleData);  // steps only once placed
  EXPECT_TRUE(again->m_ApplyBuffList.empty());
  EXPECT_TRUE(again->SupportCards.empty());
  EXPECT_FALSE(again->IsCurrentDash());
  EXPECT_EQ(again->DeadSoulPoint(), 0);
  EXPECT_EQ(again->CurrentIndex(), -1);
  EXPECT_EQ(again->State, CharacterState::NONE);
  EXPECT_FALSE(FacesBackwards(again));
}

// ---- Placement ----

TEST_F(BattleCharactersTest, EnterPlacesEachSideWithItsTeamAllianceAndFacing) {
  // The columns are kept apart because they do not follow from each other: the co-op partner is no
  // enemy and is on the own team, yet faces backwards like the other side.
  struct Case {
    NT::BattleZoneType zone;
    int32_t uaid;
    bool monster;
    bool enemy;
    NT::BattleTeamType team;
    AllianceType alliance;
    bool backwards;
  };
  using Z = NT::BattleZoneType;
  for (auto c : std::initializer_list<Case>{
           {Z::BattleZoneType_PVP_Matching, kMe, false, false, NT::BattleTeamType_Red, AllianceType::Mine, false},
           {Z::BattleZoneType_PVP_Matching, kEnemy, false, true, NT::BattleTeamType_Blue, AllianceType::Enemy, true},
           {Z::BattleZoneType_Coop_Matching, kPartner, false, false, NT::BattleTeamType_Red, AllianceType::Alience,
            true},
           {Z::BattleZoneType_Coop_Friendly, kMe, false, false, NT::BattleTeamType_Red, AllianceType::Mine, false},
           {Z::BattleZoneType_Coop_Matching, 0, true, true, NT::BattleTeamType_Blue, AllianceType::Enemy, true}}) {
    SCOPED_TRACE(fmt::format("zone {} uaid {}", static_cast<int>(c.zone), c.uaid));
    // Placement reads the zone when the message arrives, so it is set first.
    SetZone(c.zone);
    EnterCharacters({{.uaid = c.uaid, .id = 1, .cell = 12, .card = c.monster ? kSlime : kKnight,
                      .monster = c.monster}});
    BattleCharacter* placed = Character(1);
    ASSERT_NE(placed, nullptr);
    EXPECT_EQ(placed->Enemy, c.enemy);
    EXPECT_EQ(placed->TeamType, c.team);
    EXPECT_EQ(placed->BattleAllianceType, c.alliance);
    EXPECT_EQ(FacesBackwards(placed), c.backwards);
    EXPECT_EQ(placed->GetObject().Position(), *GridManager::Instance()->GetBattleZoneCellPosition(12));
    // Each case reuses id 1. Without the release the next message would count as a repeat, and the
    // character of the case before would be checked again.
    bm->ReleaseAllCharacter();
  }
}

// Three sources compete for the knight's health: the table's 1000, the message's maximum of 640
// and its current HP of 12. Both HP and MaxHP follow the 640.
TEST_F(BattleCharactersTest, HealthAndSkillPointsComeFromTheMessagesMaxima) {
  EnterCharacters({{.id = 1, .cell = 3, .maxHp = 640, .maxSp = 30, .sp = 6},
                   {.uaid = 0, .id = 2, .cell = 33, .card = kSlime, .monster = true, .maxHp = 300, .maxSp = 10,
                    .sp = 2}},
                  /*curHp=*/12);
  for (auto [id, hp, maxSp, sp] : {std::tuple{1, 640, 30, 6}, {2, 300, 10, 2}}) {
    BattleCharacter* c = Character(id);
    ASSERT_NE(c, nullptr);
    EXPECT_EQ(c->HP, hp);
    EXPECT_EQ(c->MaxHP, hp);
    EXPECT_EQ(c->MaxSP, maxSp);
    EXPECT_EQ(c->SP, sp);
  }
  EXPECT_TRUE(Character(1)->InitBattleData);
}

// Buffs named by the message are taken even though the client does not run the fight, while the
// knight's table buff 501 is not. 598 has no row and is skipped without stopping the rest.
TEST_F(BattleCharactersTest, TheMessagesBuffsAndSupportCardsGoToReplayedCharacters) {
  std::vector<int32_t> supported;
  bm->hooks.SetApplySupportCard = [&](BattleCharacter& c) { supported.push_back(c.CharacterID); };
  EnterCharacters({{.id = 1, .cell = 3, .buffs = {504, 598}, .supports = {{kSupport, 2, 3}}},
                   {.id = 2, .cell = 4, .card = kArcher, .buffs = {}}});
  EXPECT_EQ(taken, (std::vector<std::string>{"1:504"}));
  // The support hook runs for the character that brought support cards and not for the archer,
  // which has none.
  EXPECT_EQ(supported, (std::vector<int32_t>{1}));
  ASSERT_EQ(Character(1)->SupportCards.size(), 1u);
  EXPECT_EQ(Character(1)->SupportCards[0].m_iCardGrade, 2);
  // The message carries only id, grade and level, so the type has to come from the card's CARDDATA
  // row.
  EXPECT_EQ(Character(1)->SupportCards[0].m_eCardType, TBL::E_CARDTYPE::Support);
}

TEST_F(BattleCharactersTest, AnEnterRepeatingTheFieldPlacesOnlyTheNewAndShowsHiddenMonsters) {
  CreateCharacters({{.uaid = 0, .id = 9, .cell = 30, .card = kSlime, .monster = true}});
  ASSERT_NE(Character(9), nullptr);
  EXPECT_FALSE(Character(9)->GetObject().ActiveSelf());
  EnterCharacters({{.id = 1, .cell = 3}});
  BattleCharacter* first = Character(1);
  // An odd value that no message sends: if the repeated entry placed the character again, its HP
  // would go back to 500.
  first->HP = 17;
  EnterCharacters({{.id = 1, .cell = 5}, {.id = 2, .cell = 6}});
  EXPECT_EQ(bm->m_listCharacterInfo.size(), 3u);
  EXPECT_EQ(Character(1), first);
  EXPECT_EQ(first->HP, 17);
  // The enter messages never name monster 9, yet it is shown and begins to step, so an enter also
  // wakes what an earlier create message left hidden.
  EXPECT_TRUE(Character(9)->GetObject().ActiveSelf());
  EXPECT_TRUE(Character(9)->InitBattleData);
}

TEST_F(BattleCharactersTest, WithoutTheOwnRecordOrWithNoEntryNothingIsPlaced) {
  CreateCharacters({});
  EnterCharacters({});
  EXPECT_EQ(ui->CountOf("PlayRoundFightEffect"), 0u);
  // This removes the own record. Even the own characters below, valid in every other way, are then
  // not placed.
  bm->m_BattleUserInfo.erase(bm->m_BattleUserInfo.begin());
  EnterCharacters({{.id = 1}});
  CreateCharacters({{.id = 2}});
  EXPECT_TRUE(bm->m_listCharacterInfo.empty());
}

TEST_F(BattleCharactersTest, AnEntryWithoutItsCardRecordIsRefusedAndTheRestPlaced) {
  // The faulty entry stands first, so the test also shows that the loop goes on after a refusal.
  EnterCharacters({{.id = 1, .noCard = true}, {.id = 2, .cell = 4}});
  EXPECT_EQ(Character(1), nullptr);
  EXPECT_NE(Character(2), nullptr);
}

// No step lies between the message and the checks: the character exists at once, while the change
// of state waits in the queue for the manager to take it.
TEST_F(BattleCharactersTest, TheEnterHandlerQueuesPlayAndPlacesAtOnce) {
  EnterCharacters({{.id = 1, .cell = 3}});
  EXPECT_NE(Character(1), nullptr);
  ASSERT_EQ(bm->m_ConQueueBattleStateCommandPacket.size(), 1u);
  EXPECT_EQ(bm->m_ConQueueBattleStateCommandPacket.front()->m_eBattleGameState, NT::BattleGameState_Play);
  EXPECT_FALSE(bm->m_ConQueueBattleStateCommandPacket.front()->IsReEnterInfo());
}

TEST_F(BattleCharactersTest, MazeCharactersTakeTheirCellAndTheOwnMasteryBonuses) {
  SetZone(NT::BattleZoneType_PVE);
  // Set before the message, as the bonuses go in during placement. 1000 HP becomes 1000 x 1.1 x
  // 1.1 = 1210 and armour becomes 10 + 5 = 15. 31 is of a type without effect on these stats, 41
  // has no mastery row and 99 no detail row.
  bm->m_BattleUserInfo[0].MasterySkills = {11, 12, 21, 31, 41, 99};
  EnterCharacters({{.id = 1, .cell = 7}, {.uaid = 0, .id = 2, .cell = 30, .card = kSlime, .monster = true}});
  BattleCharacter* knight = Character(1);
  ASSERT_NE(knight, nullptr);
  EXPECT_EQ(knight->CurrentIndex(), 7);
  // Two 10 % HP bonuses compound; armour adds flat; the skill damage bonus and rows missing do nothing here.
  EXPECT_FLOAT_EQ(knight->GetCharacterStatValue(Stat::MaxHP), 1210);
  EXPECT_FLOAT_EQ(knight->GetCharacterStatValue(Stat::Amor), 15);
  EXPECT_FLOAT_EQ(Character(2)->GetCharacterStatValue(Stat::MaxHP), 300);  // monsters get none
}

// ---- The create message ----

TEST_F(BattleCharactersTest, CreatedMonstersRevealTheirCardsOneByOneAndShowNoBanner) {
  SetZone(NT::BattleZoneType_PVE);
  bm->m_iBattleRound = bm->m_iMaxBattleRound = 5;
  int hidden = 0;
  bm->hooks.HideEnemyPlatformCharacter = [&] { ++hidden; };
  CreateCharacters({{.uaid = 0, .id = 1, .cell = 30, .card = kSlime, .monster = true},
                    {.uaid = 0, .id = 2, .cell = 99, .card = kSlime, .monster = true},  // off the board
                    {.uaid = 0, .id = 3, .cell = 31, .card = kGolem, .monster = true},
                    {.uaid = 0, .id = 4, .cell = 32, .card = kSlime, .monster = true}});
  EXPECT_EQ(Character(2), nullptr);
  for (int32_t id : {1, 3, 4}) {
    ASSERT_NE(Character(id), nullptr);
    EXPECT_TRUE(Character(id)->Enemy);
    EXPECT_FALSE(Character(id)->GetObject().ActiveSelf());
  }
  // The world slot with the same index as the monster's cell receives its card, so cell 31 fills
  // slot 31.
  Slot* golem = ui->UIWorldSlotList[31].get();
  EXPECT_EQ(golem->m_CardInfo.m_iCardID, kGolem);
  EXPECT_EQ(golem->m_CardInfo.m_eCardType, TBL::E_CARDTYPE::Monster);
  // One second is enough for three reveals, which need at most two waits of 0.35 s.
  world.Advance(1.0f, kStep);
  // The slimes' card has no card row: no effect and no wait for it.
  EXPECT_EQ(reveals, (std::vector<std::string>{"31B"}));
  // Once for the whole message, not once for each monster.
  EXPECT_EQ(hidden, 1);
  EXPECT_EQ(ui->CountOf("PlayRoundFightEffect"), 0u);

  reveals.clear();
  revealTimes.clear();
  // The slime now gets a card row, so all three monsters have an effect to wait for. The release
  // below is needed because ids 1, 3 and 4 are still taken.
  TBL::CARDDATA_TABLE::Clear();
  TBL::CARDDATA_TABLE::LoadFromJson(R"([{"CardID": 3001000, "CardType": 2}, {"CardID": 3002000, "CardType": 2,
    "CardClassType": 8}])");
  bm->ReleaseAllCharacter();
  CreateCharacters({{.uaid = 0, .id = 1, .cell = 30, .card = kSlime, .monster = true},
                    {.uaid = 0, .id = 3, .cell = 31, .card = kGolem, .monster = true},
                    {.uaid = 0, .id = 4, .cell = 32, .card = kSlime, .monster = true}});
  world.Advance(1.0f, kStep);
  EXPECT_EQ(reveals, (std::vector<std::string>{"30", "31B", "32"}));
  ASSERT_EQ(revealTimes.size(), 3u);
  // Each waits for the first frame at or past 0.3 s.
  for (size_t i = 1; i < revealTimes.size(); ++i) {
    // With steps of 0.05 s, a wait of 0.3 s may end up to one step late, so the gap lies between
    // 0.3 and 0.35 s. The small margin absorbs floating-point error.
    EXPECT_GE(revealTimes[i] - revealTimes[i - 1], 0.3 - 1e-4);
    EXPECT_LT(revealTimes[i] - revealTimes[i - 1], 0.3 + kStep + 1e-4);
  }
}

TEST_F(BattleCharactersTest, CreatedCharactersFillTheRoundResetListsAndStartTheFight) {
  GameManager& game = *GameManager::Instance();
  Slot* enemySlot = ui->UIWorldSlotList[35].get();
  // A leftover card on a slot that the message does not name, so only the clearing of the enemy
  // side can remove it. The empty support card on slot 3 likewise has to go, as the new entry
  // brings none.
  enemySlot->m_CardInfo.SetInfo(kKnight, 1, 1, TBL::E_CARDTYPE::Character);
  Slot* mine = ui->UIWorldSlotList[3].get();
  mine->SupportCard.emplace();
  CreateCharacters({{.id = 1, .cell = 3}, {.uaid = kEnemy, .id = 2, .cell = 30, .card = kArcher}});
  EXPECT_FALSE(enemySlot->m_CardInfo.IsValid());  // the enemy side is emptied first
  ASSERT_EQ(game.MyResetDataList.size(), 1u);
  EXPECT_EQ(game.MyResetDataList[0].CardSlot.get(), mine);
  EXPECT_EQ(game.MyResetDataList[0].m_CardInfo.m_iCardID, kKnight);
  EXPECT_FALSE(mine->SupportCard.has_value());
  ASSERT_EQ(game.PartnerResetDataList.size(), 1u);
  EXPECT_EQ(game.PartnerResetDataList[0].CardSlot.get(), ui->UIWorldSlotList[30].get());
  EXPECT_EQ(ui->CallsOf("RefreshBattleTimeText").back().args, "60");
  EXPECT_EQ(ui->CountOf("PlayRoundFightEffect"), 1u);

  // In co-op the partner's characters are no enemies, and no enemy card is kept for the round.
  game.MyResetDataList.clear();
  game.PartnerResetDataList.clear();
  SetZone(NT::BattleZoneType_Coop_Matching);
  CreateCharacters({{.uaid = kPartner, .id = 3, .cell = 13}, {.uaid = kEnemy, .id = 4, .cell = 36}});
  // In co-op even the entry with kEnemy's UAID goes into the own list: the zone decides who is an
  // enemy, not the id or the cell.
  EXPECT_EQ(game.MyResetDataList.size(), 2u);
  EXPECT_TRUE(game.PartnerResetDataList.empty());
}

// ---- Participants ----

TEST_F(BattleCharactersTest, ParticipantListsKeepPositiveIdsOnceTheNetworkRecordKeepsAll) {
  BattleUserInfo user(kMe, "me", 1, 1, 10, 10, NT::BattleTeamType_Red, NT::BattleLocationType_South);
  // The participant's lists keep ids above zero, each once and in order of arrival, so 3, 0, -2,
  // 3, 5 becomes 3, 5.
  for (int32_t id : {3, 0, -2, 3, 5}) {
    user.AddMasterySkill(id);
    user.AddEmoticon(id);
  }
  EXPECT_EQ(user.MasterySkills, (std::vector<int32_t>{3, 5}));
  EXPECT_EQ(user.Emoticons, (std::vector<int32_t>{3, 5}));
  EXPECT_TRUE(user.IsMyBattleUserInfo());

  FB b;
  b.Finish(NT::CreateBattleZoneUserInfo(b, kEnemy, b.CreateString("them"), 900, 800, NT::BattleTeamType_Blue,
                                        NT::BattleLocationType_North, 2, 12,
                                        b.CreateVector(std::vector{NT::Createst_battle_deck_info(b, 1, kKnight, 3)}),
                                        b.CreateVector(std::vector<int32_t>{3, 0, 3}),
                                        b.CreateVector(std::vector<int32_t>{-1})));
  // GetRoot reads inside the builder's buffer without copying, so b has to stay alive until the
  // record is built.
  BattleGameUserInfo record(*flatbuffers::GetRoot<NT::BattleZoneUserInfo>(b.GetBufferPointer()));
  EXPECT_EQ(record.MasterySkills, (std::vector<int32_t>{3, 0, 3}));
  EXPECT_EQ(record.Emoticons, (std::vector<int32_t>{-1}));
  ASSERT_EQ(record.CardDeckList.size(), 1u);
  EXPECT_EQ(record.CardDeckList[0].CardID, kKnight);
  EXPECT_EQ(record.CardDeckList[0].CardLevel, 3);

  // The battle's set-up filters them as it copies the network's records.
  NetworkManager::Instance()->BattleGameUserInfos = {record};
  // The old manager must be gone before Instance is called again, hence the step after Destroy.
  // The new one then reads the network records in its own first step, so both the records and the
  // UI are in place before that.
  world.Destroy(&bm->GetObject());
  world.Step(kStep);
  ui->ClearCalls();
  bm = BattleManager::Instance();
  bm->battleUI = ui->GetHandle<BattleUI>();
  world.Step(kStep);
  ASSERT_EQ(bm->m_BattleUserInfo.size(), 1u);
  EXPECT_EQ(ui->CountOf("InitializeMyEnergy"), 0u);  // no own record here
  ASSERT_EQ(ui->CountOf("InitializeEnemyEnergy"), 1u);
  EXPECT_EQ(ui->CallsOf("InitializeEnemyEnergy")[0].args, "them,12,800,900");
  EXPECT_EQ(bm->m_BattleUserInfo[0].MasterySkills, (std::vector<int32_t>{3}));
  EXPECT_TRUE(bm->m_BattleUserInfo[0].Emoticons.empty());

  record.Reset();
  EXPECT_TRUE(record.MasterySkills.empty());
  EXPECT_EQ(record.UserUAID, 0);
}

TEST_F(BattleCharactersTest, EmoticonLookUpsAndTheOtherParticipant) {
  bm->m_BattleUserInfo[0].Emoticons = {40, 41};
  // An index outside the list gives 0, which cannot be an emoticon, as ids of zero or less are
  // never added.
  for (auto [index, id] : {std::pair{-1, 0}, {0, 40}, {1, 41}, {2, 0}}) EXPECT_EQ(bm->GetMyEmoticonID(index), id);
  EXPECT_EQ(bm->GetMyEmoticonCount(), 2);
  EXPECT_EQ(bm->GetAnotherBattleUserInfo()->UAID, kEnemy);
  SetZone(NT::BattleZoneType_PVE);
  // The enemy's record is still in the list, but the maze has no other participant, so the look-up
  // gives null and the enemy's energy is not drawn.
  EXPECT_EQ(bm->GetAnotherBattleUserInfo(), nullptr);
  bm->InitializeEnemyBattleUserInfo();
  bm->InitializeMyBattleUserInfo();
  EXPECT_EQ(ui->CountOf("InitializeEnemyEnergy"), 0u);
  EXPECT_EQ(ui->CountOf("InitializeMyEnergy"), 1u);
}

TEST_F(BattleCharactersTest, TheGenderCountsAndTheParticipantMessagesThroughTheirHandlers) {
  // Four different numbers, so that a swap of team or gender would show.
  Deliver<NT::S2C_Battle_Zone_Character_GenderInfo>(
      [](FB& b) { return NT::CreateS2C_Battle_Zone_Character_GenderInfo(b, 1, 2, 3, 4); });
  EXPECT_EQ(bm->RedTeamManCharacterCount, 1);
  EXPECT_EQ(bm->RedTeamWomanCharacterCount, 2);
  EXPECT_EQ(bm->BlueTeamManCharacterCount, 3);
  EXPECT_EQ(bm->BlueTeamWomanCharacterCount, 4);
  Deliver<NT::S2C_Battle_Zone_User_Enter>([](FB& b) { return NT::CreateS2C_Battle_Zone_User_Enter(b, kEnemy); });
  Deliver<NT::S2C_Battle_Zone_User_Exit>([](FB& b) { return NT::CreateS2C_Battle_Zone_User_Exit(b, kEnemy); });
  Deliver<NT::S2C_Battle_Zone_Load_Complete>([](FB& b) { return NT::CreateS2C_Battle_Zone_Load_Complete(b, 0); });
  // Neither message changes the list: the participant who left keeps the record, which other code
  // may still look up.
  EXPECT_EQ(bm->m_BattleUserInfo.size(), 2u);
}

// ---- Re-entry ----

struct RoundInfo {
  NT::BattleGameState state;
  // Passed time is worked out from limit and remain in the card phase, and taken from playTime
  // during the fight.
  float limit = 30, remain = 0, playTime = 0;
  int32_t soulPoint = 0, charges = 0;
  std::vector<std::pair<int32_t, int32_t>> hand = {}, board = {}, enemyBoard = {};  // slot, card
};

// The round number is fixed at 4, which the tests read back. The three card lists are finished
// before the message table is begun, and the message takes the board before the hand.
void SendRoundInfo(const RoundInfo& r) {
  Deliver<NT::S2C_Battle_Zone_Round_Info>([&](FB& b) {
    auto cards = [&](const std::vector<std::pair<int32_t, int32_t>>& list) {
      std::vector<flatbuffers::Offset<NT::BattleCardInfoEx>> out;
      for (auto [slot, card] : list)
        out.push_back(NT::CreateBattleCardInfoEx(
            b, slot, NT::CreateBattleCardInfo(b, NT::CreateCardInfo(b, card, 1, 1))));
      return b.CreateVector(out);
    };
    auto board = cards(r.board), hand = cards(r.hand), enemy = cards(r.enemyBoard);
    return NT::CreateS2C_Battle_Zone_Round_Info(b, r.state, 4, r.limit, r.remain, r.playTime, 6, r.soulPoint, board,
                                               hand, enemy, static_cast<uint8_t>(r.charges));
  });
}

TEST_F(BattleCharactersTest, AReEntryRestartsTheCardPhaseAtWhatIsLeftOfIt) {
  struct Case {
    RoundInfo info;
    float passed;
    bool boardShown;
  };
  // In the card phase, 30 s with 12 left means 18 have passed. With 0 left the subtraction would
  // give 30 and end the phase at once, so it starts over from 0. The board is shown only in this
  // phase.
  for (auto c : std::initializer_list<Case>{{{NT::BattleGameState_Wait, 30, 12}, 18, true},
                                            {{NT::BattleGameState_Wait, 30, 0}, 0, true},  // nothing left: from 0
                                            {{NT::BattleGameState_Play, 30, 5, 7.5f}, 7.5f, false},
                                            {{NT::BattleGameState_RoundEnd, 30, 5, 7.5f}, 0, false}}) {
    SCOPED_TRACE(static_cast<int>(c.info.state));
    bm->m_ConQueueBattleStateCommandPacket.clear();
    SendRoundInfo(c.info);
    ASSERT_EQ(bm->m_ConQueueBattleStateCommandPacket.size(), 1u);
    const BattleStateCommandInfo& info = *bm->m_ConQueueBattleStateCommandPacket.front();
    EXPECT_TRUE(info.IsReEnterInfo());
    EXPECT_EQ(info.m_eBattleGameState, c.info.state);
    EXPECT_FLOAT_EQ(info.m_iPassedTime, c.passed);
    EXPECT_EQ(info.m_iCurrentRound, 4);
    EXPECT_EQ(ui->UIWorldSlotPanel->ActiveSelf(), c.boardShown);
  }
  bm->m_ConQueueBattleStateCommandPacket.clear();
  SendRoundInfo({NT::BattleGameState_Wait, 30, 0});
  // The step lets the manager consume the queued command. The passed time then holds at most the
  // tick just run, and the length of the phase comes from the message's limit.
  world.Step(kStep);
  EXPECT_LT(bm->PassedCardSetupTime, 2 * kStep);
  EXPECT_EQ(bm->CardSetupTime, 30);
}

TEST_F(BattleCharactersTest, AReEntryWritesTheSlotsItNamesAndPassesOverIndexesOutsideThem) {
  GameManager& game = *GameManager::Instance();
  // A stale entry that the re-entry has to drop.
  game.MyResetDataList.push_back({});
  // The bad indexes stand before or between good ones (10 before 9 in the hand, -1 before 3, 40
  // before 31), so the test also shows that one bad index does not end the loop.
  SendRoundInfo({.state = NT::BattleGameState_Wait,
                 .soulPoint = 4,
                 .charges = 2,
                 .hand = {{0, kKnight}, {10, kArcher}, {9, kArcher}},
                 .board = {{-1, kKnight}, {3, kKnight}},
                 .enemyBoard = {{40, kKnight}, {31, kArcher}}});
  auto cards = [](const std::vector<engine::Handle<Slot>>& slots) {
    std::vector<int32_t> ids;
    for (auto& slot : slots) ids.push_back(slot->m_CardInfo.m_iCardID);
    return ids;
  };
  // An empty slot has the card id -1, so comparing whole lists also proves that no other slot was
  // written. Own and enemy cards share the one list of world slots.
  std::vector<int32_t> hand(ui->UISlotList.size(), -1), board(ui->UIWorldSlotList.size(), -1);
  hand[0] = kKnight;
  hand[9] = kArcher;
  board[3] = kKnight;
  board[31] = kArcher;
  EXPECT_EQ(cards(ui->UISlotList), hand);
  EXPECT_EQ(cards(ui->UIWorldSlotList), board);
  EXPECT_TRUE(game.MyResetDataList.empty());
  ASSERT_EQ(game.PartnerResetDataList.size(), 1u);
  EXPECT_EQ(game.PartnerResetDataList[0].CardSlot.get(), ui->UIWorldSlotList[31].get());
  EXPECT_EQ(game.PartnerResetDataList[0].m_CardInfo.m_iCardID, kArcher);
  EXPECT_EQ(bm->m_BattleUserInfo[0].SoulPoint, 4);
  EXPECT_EQ(bm->m_BattleUserInfo[0].ChargedSoulPoint, 2);
  EXPECT_EQ(ui->CallsOf("RefreshMySoulPoint").back().args, "4,false");
}

// ---- Death and release ----

TEST_F(BattleCharactersTest, ADeathMarksTheLastOfASideOutsideTheTutorialsMaze) {
  SetZone(NT::BattleZoneType_PVE);
  EnterCharacters({{.id = 1, .cell = 3}, {.id = 2, .cell = 4}, {.uaid = 0, .id = 3, .cell = 30, .card = kSlime,
                   .monster = true}, {.uaid = 0, .id = 4, .cell = 31, .card = kSlime, .monster = true}});
  // Two characters stand on each side, so the first monster's death leaves one and sets no flag.
  // The second leaves none and sets LastCharacter.
  bm->CharacterDie(3, 30, false, 2, kMe);
  EXPECT_EQ(Character(3)->State, CharacterState::DIE);
  EXPECT_EQ(Character(3)->DeadSoulPoint(), 2);
  EXPECT_FALSE(Character(3)->LastCharacter);
  bm->CharacterDie(4, 31, false, 2, kMe);
  EXPECT_TRUE(Character(4)->LastCharacter);
  bm->CharacterDie(1, 3, false, 0, 0);
  EXPECT_FALSE(Character(1)->LastAllianceCharacter);
  bm->CharacterDie(99, 0, false, 0, 0);  // no such character: nothing

  // In the tutorial before its maze is done neither flag is set.
  UIManager::Instance()->IsTutorial = true;
  // Character 2 is the last of its side, as 1 has already died, so only the tutorial keeps the
  // flag from being set.
  bm->CharacterDie(2, 4, false, 0, 0);
  EXPECT_EQ(Character(2)->State, CharacterState::DIE);
  EXPECT_FALSE(Character(2)->LastAllianceCharacter);
}

TEST_F(BattleCharactersTest, ReleaseGivesEveryCharacterBackAndDropsItsDisplayAndMazeBuffs) {
  SetZone(NT::BattleZoneType_PVE);
  EnterCharacters({{.id = 1, .cell = 3}, {.uaid = 0, .id = 2, .cell = 30, .card = kSlime, .monster = true}});
  // The pointer is taken before the release because the look-up no longer finds the character
  // afterwards. It stays valid, as the object goes back to its pool inactive instead of being
  // destroyed.
  BattleCharacter* knight = Character(1);
  knight->m_ApplyBuffList.push_back({});
  knight->m_OneApplyBuffList.push_back(TBL::E_BUFFTYPE::Stun);
  bm->ReleaseAllCharacter();
  EXPECT_TRUE(bm->m_listCharacterInfo.empty());
  EXPECT_FALSE(knight->GetObject().ActiveSelf());
  EXPECT_TRUE(knight->m_ApplyBuffList.empty());
  EXPECT_TRUE(knight->m_OneApplyBuffList.empty());
  EXPECT_EQ(knight->CharacterHUD.get(), nullptr);
}

}  // namespace
}  // namespace tavoril
