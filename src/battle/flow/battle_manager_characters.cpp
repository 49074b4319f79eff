// BattleManager's population: the participants' records, characters made from the tables, their
// placement when the server names them, the re-entry's restore, a death's bookkeeping and the
// release of every character at a round's end.
#include <algorithm>
#include <span>

#include "app/pool/object_pool_manager.h"
#include "battle/field/battle_character.h"
#include "battle/field/fight/battle_ai_process.h"
#include "battle/field/grid/grid_manager.h"
#include "battle/flow/battle_manager.h"
#include "battle/flow/cards/slot.h"
#include "battle/flow/game_manager.h"
#include "battle/screen/battle_ui.h"
#include "battle/screen/hud.h"
#include "engine/core/world.h"
#include "net/network_manager.h"
#include "protocol/field_reads.h"
#include "ui/screen/ui_manager.h"
#include "user/user_info_manager.h"

namespace tavoril {

namespace {

namespace NT = NetworkTavoril;
using Stat = CharacterStat;

// The class of the boss monsters' cards.
constexpr int32_t kBossCardClass = 8;
// Skill points a character gains per step of its charge, for every character alike.
constexpr float kIncreaseSP = 10;

NT::BattleZoneType ZoneType() { return NetworkManager::Instance()->BattleZoneType; }
int32_t AccountUID() { return NetworkManager::Instance()->AccountUID; }
bool IsMaze(NT::BattleZoneType zone) { return zone == NT::BattleZoneType_PVE; }
bool IsCoop(NT::BattleZoneType zone) {
  return zone == NT::BattleZoneType_Coop_Friendly || zone == NT::BattleZoneType_Coop_Matching;
}
bool IsPvp(NT::BattleZoneType zone) {
  return zone == NT::BattleZoneType_PVP_Friendly || zone == NT::BattleZoneType_PVP_Matching;
}

// Both the character card and the battle card inside it may be absent. An empty record then stands
// in, so callers can read the fields without testing each level.
const NT::CardInfo& BattleCardOf(const NT::CharacterInfo& entry) {
  return RecordOrEmpty(RecordOrEmpty(entry.CharacterCard()).BattleCard());
}

// A half turn about the vertical axis. CreateCharacter sets the rotation back to identity, so this
// has to come after it.
void FaceBackwards(BattleCharacter& c) { c.GetObject().SetRotation(engine::Quat::Euler(0, 180, 0)); }

// Null for an index outside the list or a slot that is gone. RecvRoundInfo relies on this to pass
// over a bad entry and go on with the rest.
Slot* SlotAt(const std::vector<engine::Handle<Slot>>& list, int32_t index) {
  if (index < 0 || static_cast<size_t>(index) >= list.size()) return nullptr;
  return list[index].get();
}

}  // namespace

bool BattleUserInfo::IsMyBattleUserInfo() const { return UAID == AccountUID(); }

// Keeps the list free of duplicates and of ids of 0 or less, in the order first seen. With 3 and 5
// held, adding 5 or 0 changes nothing and adding 7 gives 3, 5, 7.
void BattleUserInfo::AddOnce(std::vector<int32_t>& list, int32_t id) {
  if (id > 0 && std::ranges::find(list, id) == list.end()) list.push_back(id);
}

// ---- Participants ----

BattleUserInfo* BattleManager::GetBattleUserInfo(int32_t uaid) {
  // The result points into m_BattleUserInfo itself, so it should be used at once and not kept
  // while participants are added or removed.
  auto it = std::ranges::find(m_BattleUserInfo, uaid, &BattleUserInfo::UAID);
  return it == m_BattleUserInfo.end() ? nullptr : &*it;
}

BattleUserInfo* BattleManager::GetMyBattleUserInfo() { return GetBattleUserInfo(AccountUID()); }

// The first participant with another account. In co-op that is the partner, not an opponent. The
// maze has no other participant, so it answers null without searching.
BattleUserInfo* BattleManager::GetAnotherBattleUserInfo() {
  if (IsMaze(ZoneType())) return nullptr;
  const int32_t mine = AccountUID();
  auto it = std::ranges::find_if(m_BattleUserInfo, [mine](const BattleUserInfo& u) { return u.UAID != mine; });
  return it == m_BattleUserInfo.end() ? nullptr : &*it;
}

int32_t BattleManager::GetMyEmoticonCount() {
  const BattleUserInfo* mine = GetMyBattleUserInfo();
  return mine ? static_cast<int32_t>(mine->Emoticons.size()) : 0;
}

// 0 means no emoticon: the player has no record, or the index lies outside the list.
int32_t BattleManager::GetMyEmoticonID(int32_t index) {
  const BattleUserInfo* mine = GetMyBattleUserInfo();
  if (!mine || index < 0 || static_cast<size_t>(index) >= mine->Emoticons.size()) return 0;
  return mine->Emoticons[index];
}

// Takes effect only when both the screen and the player's record exist. Called earlier, it does
// nothing and has to be called again.
void BattleManager::InitializeMyBattleUserInfo() {
  const BattleUserInfo* mine = GetMyBattleUserInfo();
  if (battleUI && mine) battleUI->InitializeMyEnergy(mine->NickName, mine->Level, mine->Energy, mine->MaxEnergy);
}

void BattleManager::InitializeEnemyBattleUserInfo() {
  const BattleUserInfo* other = GetAnotherBattleUserInfo();
  if (battleUI && other)
    battleUI->InitializeEnemyEnergy(other->NickName, other->Level, other->Energy, other->MaxEnergy);
}

void BattleManager::SetBattleZoneCharacterGenderInfo(const NT::S2C_Battle_Zone_Character_GenderInfo& m) {
  SetBattleZoneCharacterGenderInfo(m.RedTeamManCount(), m.RedTeamWomanCount(), m.BlueTeamManCount(),
                                   m.BlueTeamWomanCount());
}

void BattleManager::SetBattleZoneCharacterGenderInfo(int32_t redMen, int32_t redWomen, int32_t blueMen,
                                                     int32_t blueWomen) {
  RedTeamManCharacterCount = redMen;
  RedTeamWomanCharacterCount = redWomen;
  BlueTeamManCharacterCount = blueMen;
  BlueTeamWomanCharacterCount = blueWomen;
}

void BattleManager::RecvBattleZoneUserEnter(const NT::S2C_Battle_Zone_User_Enter&) {}

void BattleManager::RecvBattleZoneUserExit(const NT::S2C_Battle_Zone_User_Exit& message) {
  // The participant is only located; leaving changes nothing here.
  (void)GetBattleUserInfo(message.UAID());
}

void BattleManager::RecvBattleZoneLoadComplete(const NT::S2C_Battle_Zone_Load_Complete&) {}

// ---- Creation ----

void BattleManager::TakeTableBuffs(BattleCharacter& character, std::span<const int32_t> buffs) {
  // Ids without a table row are skipped, the others reach the hook in list order.
  if (!hooks.TakeBuff) return;
  for (int32_t id : buffs)
    if (auto row = TBL::BUFFDATA_TABLE::FindById(id)) hooks.TakeBuff(character, *row);
}

// Takes a character from the pool and builds its stats from the grade row plus an optional level
// row. Every table check comes before the pool is asked, so a refusal takes nothing out and
// registers nothing. Null also comes back when the id is already in the fight, which makes a
// repeated message harmless to the list.
BattleCharacter* BattleManager::CreateCharacter(int32_t charId, int32_t cardId, int32_t grade, int32_t level) {
  auto common = TBL::CHARACTERCOMMONDATA_TABLE::FindById(cardId);
  if (!common) return nullptr;
  const bool monster = common->CharacterType == TBL::E_CHARACTERTYPE::MonsterType;
  int32_t gender = 0;
  // Only non-monsters need a card row of the Character type, which also supplies the gender.
  // Monsters keep gender 0.
  if (!monster) {
    auto card = TBL::CARDDATA_TABLE::FindById(cardId);
    if (!card || card->CardType != TBL::E_CARDTYPE::Character) return nullptr;
    gender = card->Gender;
  }
  // Grade and level rows are keyed by the card id plus the grade or the level.
  auto gradeRow = TBL::CHARACTERGRADEDATA_TABLE::FindById(cardId + grade);
  // Card 1200 at grade 3 reads row 1203. Without this row there are no base stats, so creation
  // stops.
  if (!gradeRow) return nullptr;
  TBL::CHARACTERLEVELDATA_TABLE::RowPtr levelRow;
  // Below level 2 there is nothing to add and the grade's values stand alone. A level without a
  // row is treated the same way and does not stop the creation.
  if (level >= 2) levelRow = TBL::CHARACTERLEVELDATA_TABLE::FindById(cardId + level);
  if (FindCharacter(charId) || common->PrefabPath.empty()) return nullptr;
  BattleCharacter* c = ObjectPoolManager::Instance()->GetCharacterObj<BattleCharacter>(cardId);
  if (!c) return nullptr;

  // The object comes from a pool and may carry its last fight. The reset has to precede the
  // assignments and the stat loops below, which add to what is there.
  c->ResetForReuse();
  c->StarCount = grade;
  c->Live = true;
  c->CharacterID = charId;
  c->onStun = false;
  c->SetOnSkill(false);
  c->ShieldHP = 0;
  c->Gender = gender;
  c->State = CharacterState::NONE;
  c->AttackRange = static_cast<float>(gradeRow->Range);
  c->LastCharacter = c->LastAllianceCharacter = false;
  c->InitializeInfo();

  const auto& g = *gradeRow;
  for (auto [stat, value] : {std::pair{Stat::MaxHP, static_cast<float>(g.MaxHP)},
                             {Stat::MaxSP, static_cast<float>(g.MaxSp)},
                             {Stat::StartSP, static_cast<float>(g.StartSp)},
                             {Stat::IncreaseSP, kIncreaseSP},
                             {Stat::MoveSpeed, g.MoveSpeed},
                             {Stat::AttackDamage, static_cast<float>(g.AttackDamage)},
                             {Stat::Amor, static_cast<float>(g.Armor)},
                             {Stat::SkillAmor, static_cast<float>(g.SkillArmor)},
                             {Stat::CriticalStrikeChance, static_cast<float>(g.CriticalStrikeChance)},
                             {Stat::CriticalDamage, g.CriticalDamage},
                             {Stat::AttackSpeed, 1.0f}})
    c->AddOriginStat(stat, value);
  // The origin attack speed is 1 for everybody. The table's value goes into the extended stat,
  // which is the part the attack speed mastery reads later.
  c->AddExtendStat(Stat::AttackSpeed, g.AttackSpeed);
  // A replayed fight gets its buffs from the server's messages instead.
  if (m_bEnablePVEAIProcess && g.BuffList) TakeTableBuffs(*c, *g.BuffList);

  // Level values go on top of the grade's. A grade range of 2 and a level range of 1 give 3, and a
  // health of 500 plus 120 gives 620. The skill point gain per step has no level part.
  if (levelRow) {
    const auto& l = *levelRow;
    c->AttackRange += static_cast<float>(l.Range);
    for (auto [stat, value] : {std::pair{Stat::MaxHP, static_cast<float>(l.MaxHP)},
                               {Stat::MaxSP, static_cast<float>(l.MaxSp)},
                               {Stat::StartSP, static_cast<float>(l.StartSp)},
                               {Stat::MoveSpeed, l.MoveSpeed},
                               {Stat::AttackDamage, static_cast<float>(l.AttackDamage)},
                               {Stat::Amor, static_cast<float>(l.Armor)},
                               {Stat::SkillAmor, static_cast<float>(l.SkillArmor)},
                               {Stat::CriticalStrikeChance, static_cast<float>(l.CriticalStrikeChance)},
                               {Stat::CriticalDamage, l.CriticalDamage}})
      c->AddOriginStat(stat, value);
    c->AddExtendStat(Stat::AttackSpeed, l.AttackSpeed);
    if (m_bEnablePVEAIProcess && l.BuffList) TakeTableBuffs(*c, *l.BuffList);
  }

  // The list holds handles, while the object still belongs to the pool. ReleaseAllCharacter gives
  // it back.
  m_listCharacterInfo.push_back(c->GetHandle<BattleCharacter>());
  // A monster waits hidden until the fight's characters are shown.
  c->GetObject().SetActive(!monster);
  c->AnimationReset();
  if (c->Shadow) c->Shadow->SetActive(shadow);
  // Clears a turn left from an earlier use. PlaceCharacter turns those that must face the other
  // way afterwards.
  c->GetObject().SetRotation(engine::Quat::Identity());
  return c;
}

// Adds the player's own mastery bonuses, in the order the ids are held. PlaceCharacter calls it in
// the maze only, and not for monsters. An id missing from either table is skipped.
void BattleManager::ApplyUserMasterySkillToCharacterStat(BattleCharacter* character) {
  const BattleUserInfo* mine = GetMyBattleUserInfo();
  if (!character || !mine) return;
  BattleCharacter& c = *character;
  for (int32_t id : mine->MasterySkills) {
    auto detail = TBL::MASTERYDETAILDATA_TABLE::FindById(id);
    if (!detail) continue;
    auto mastery = TBL::MASTERYDATA_TABLE::FindById(detail->MasteryNo);
    if (!mastery) continue;
    const float v = detail->ApplyValue;
    // Each reads the value the one before it left, so bonuses of a kind compound.
    auto grow = [&](Stat stat) { c.AddOriginStat(stat, c.GetCharacterStatValue(stat) * v); };
    // Health, attack and both critical stats grow by a share of their present value. With 1000
    // health and two masteries of 0.1, the first gives 1100 and the second 1210.
    switch (mastery->MasteryType) {
      case TBL::E_MASTERYTYPE::CharacterCard_HP_UP:
        grow(Stat::MaxHP);
        break;
      case TBL::E_MASTERYTYPE::CharacterCard_Amor_UP:
        // Armor takes the value as a flat amount, not as a share, and so does skill armor below.
        c.AddOriginStat(Stat::Amor, v);
        break;
      case TBL::E_MASTERYTYPE::CharacterCard_Attack_UP:
        grow(Stat::AttackDamage);
        break;
      case TBL::E_MASTERYTYPE::CharacterCard_SkillAmor_UP:
        c.AddOriginStat(Stat::SkillAmor, v);
        break;
      case TBL::E_MASTERYTYPE::CharacterCard_AttackSpeed_UP:
        // The share is taken from the extended part alone, leaving the origin's 1 out. An extended
        // speed of 0.6 with a value of 0.1 gains 0.06.
        c.AddExtendStat(Stat::AttackSpeed, c.m_arrExtendStat[static_cast<size_t>(Stat::AttackSpeed)] * v);
        c.UpdateAttackSpeed();
        break;
      case TBL::E_MASTERYTYPE::CharacterCard_CriticalChance_UP:
        grow(Stat::CriticalStrikeChance);
        break;
      case TBL::E_MASTERYTYPE::CharacterCard_CriticalDamage_UP:
        grow(Stat::CriticalDamage);
        break;
      default:
        break;
    }
  }
}

// ---- Placement ----

BattleCharacter* BattleManager::PlaceCharacter(const NT::CharacterInfo& entry, int32_t cell, bool monsterIsEnemy) {
  // Shared by both arrival messages. It creates the character, settles its side, switches its own
  // decisions on or off, adds supports and buffs, and writes the message's health and skill points
  // last.
  const NT::CardInfo& card = BattleCardOf(entry);
  const NT::BattleZoneType zone = ZoneType();
  const NetworkManager& net = *NetworkManager::Instance();
  const bool monster = entry.Monster();
  const bool own = entry.UAID() == net.AccountUID;
  // In co-op the partner is an ally: only monsters are enemies.
  bool enemy = IsCoop(zone) ? monster : !own;
  // Outside co-op the side follows the account alone, so a monster recorded under the player's
  // account would count as a friend. RecvCreateCharacter passes true to make every monster an
  // enemy, while RecvEnterCharacter passes false.
  if (monsterIsEnemy && monster) enemy = true;

  BattleCharacter* c = CreateCharacter(entry.CharacterID(), card.CardID(), card.CardGrade(), card.CardLevel());
  // Null covers missing table rows as well as an id already in the fight. Both callers then go on
  // with the next entry.
  if (!c) return nullptr;
  // A cell without a position leaves the character where it stands.
  if (auto at = GridManager::Instance()->GetBattleZoneCellPosition(cell)) c->GetObject().SetPosition(*at);
  c->Enemy = enemy;
  const NT::BattleTeamType ownTeam = net.BattleTeamType;
  // The team is derived from the side, not read from the entry. For a Red player enemies are Blue,
  // and for a player of any other team they are Red.
  c->TeamType = !enemy                             ? ownTeam
                : ownTeam == NT::BattleTeamType_Red ? NT::BattleTeamType_Blue
                                                    : NT::BattleTeamType_Red;
  // Separates the player's own characters from the partner's, which share the team but not the
  // account. A co-op partner's character has the own team and another account, so it becomes
  // Alience.
  c->BattleAllianceType = c->TeamType != ownTeam ? AllianceType::Enemy : own ? AllianceType::Mine : AllianceType::Alience;

  if (IsMaze(zone)) {
    // Uses the entry's own position, not the cell argument, which RecvEnterCharacter fills from a
    // different field.
    c->CurrentGridIndex = entry.PositionIndex();
    if (!monster) ApplyUserMasterySkillToCharacterStat(c);
    // A client-run fight: the character decides for itself. Server-run battles give it none.
    if (!c->BattleAIProcess()) c->SetBattleAIProcess(std::make_unique<BattleAIProcess>());
    // A character that already has a process keeps it and only has it switched on with the new
    // card's values.
    c->SetActivePVEAIProcess(true, card.CardID(), card.CardGrade(), card.CardLevel(), 1.0f);
  } else {
    c->SetActivePVEAIProcess(false, card.CardID(), card.CardGrade(), card.CardLevel(), 1.0f);
  }

  // Everybody starts at full health, whatever its current health was.
  auto takeMessageValues = [&] {
    c->MaxHP = c->HP = entry.MaxHP();
    c->RefreshCharacterHP(c->HP, c->MaxHP, 0);
    // Skill points, unlike health, keep the entry's current value. An entry with 300 of 800 health
    // and 20 of 100 skill points starts at 800 of 800 and 20 of 100.
    c->MaxSP = entry.MaxSP();
    c->SP = entry.SP();
    c->RefreshCharacterSP(c->SP, c->MaxSP);
    c->UpdateAttackSpeed();
  };
  // Monsters need no supports or message buffs and finish here, still hidden.
  // ShowExistingCharacters later activates them and prepares their battle data.
  if (monster) {
    takeMessageValues();
    FaceBackwards(*c);
    return c;
  }
  c->InitializeBattleData();
  // A reused character may still list supports from its last card, so the list is emptied before
  // this entry's supports go in.
  c->SupportCards.clear();
  for (const auto& support : ReadRecords(RecordOrEmpty(entry.CharacterCard()).SupportCards()))
    c->SupportCards.emplace_back(support.CardID(), support.CardGrade(), support.CardLevel(),
                                 TBL::E_CARDTYPE::Support);
  if (!c->SupportCards.empty() && hooks.SetApplySupportCard) hooks.SetApplySupportCard(*c);
  // Outside the maze the buffs come with the message. In the maze CreateCharacter has already
  // taken them from the tables if the client runs the fight, so taking them here too would double
  // them.
  if (!IsMaze(zone)) {
    TakeTableBuffs(*c, ReadValues(entry.BuffList()));
    // The partner is no enemy, so the turn at the end of the method would miss it.
    if (IsCoop(zone) && !own) FaceBackwards(*c);
  }
  // Comes after supports and buffs so that the server's maxima replace whatever those steps left
  // in health and skill points.
  takeMessageValues();
  if (enemy) FaceBackwards(*c);
  return c;
}

// The character's own effect name wins over the Summons entry of its effect list. With neither, or
// with nothing from the pool, no effect is shown.
void BattleManager::PlaySummonEffect(BattleCharacter& character) {
  std::string name = character.SummonEffectName;
  if (name.empty()) {
    auto it = character.DicEffectName.find(BattleCharacter::CH_EFFECT_TYPE::Summons);
    if (it == character.DicEffectName.end()) return;
    name = it->second;
  }
  if (ManagedPrefab* effect = ObjectPoolManager::Instance()->GetEffectObj(name, 0))
    effect->GetObject().SetPosition(character.GetObject().Position());
}

// Wakes the characters already in the list, above all monsters created hidden. Both callers run it
// before placing new ones, so the new ones are not prepared twice.
void BattleManager::ShowExistingCharacters(bool summon) {
  for (auto& handle : m_listCharacterInfo) {
    BattleCharacter* c = handle.get();
    if (!c) continue;
    c->GetObject().SetActive(true);
    c->InitializeBattleData();
    if (summon) PlaySummonEffect(*c);
  }
}

Slot* BattleManager::WorldSlot(int32_t index) const {
  return battleUI ? SlotAt(battleUI->UIWorldSlotList, index) : nullptr;
}

// The first entry decides for the whole message: if it is a monster, the characters already
// present stay as they are. Nothing happens until the player's own participant record exists.
void BattleManager::RecvEnterCharacter(const NT::S2C_Battle_Zone_Enter_Character& message) {
  if (!GetMyBattleUserInfo()) return;
  auto entries = ReadRecords(message.CharacterInfos());
  // With no entry there is no first one to decide on: nothing happens.
  if (entries.empty()) return;
  if (!RecordOrEmpty(entries[0].CreateCharacterInfo()).Monster()) ShowExistingCharacters(true);
  for (const auto& entry : entries) {
    // Health and skill points come from the record's maxima, not from its current values.
    if (BattleCharacter* c = PlaceCharacter(RecordOrEmpty(entry.CreateCharacterInfo()), entry.CurPosition(), false))
      PlaySummonEffect(*c);
  }
}

// Handles two kinds of wave, told apart by the first entry. Monsters stay hidden while their cards
// are revealed slot by slot. Characters bring everybody on the board into view, with a summon
// effect each.
void BattleManager::RecvCreateCharacter(const NT::S2C_Battle_Zone_Create_Character& message) {
  if (!GetMyBattleUserInfo()) return;
  auto entries = ReadRecords(message.CreateCharacterInfos());
  if (entries.empty()) return;
  // Cards left in the enemy slots are cleared before the new ones are written. This waits until
  // the message is known to hold entries, so an empty one leaves the board alone.
  if (battleUI)
    for (auto& handle : battleUI->UIWorldSlotList)
      if (Slot* slot = handle.get(); slot && slot->IsEnemyBattleSlot()) {
        slot->m_CardInfo.Reset();
        slot->SupportCard.reset();
        if (hooks.RefreshCard) hooks.RefreshCard(*slot, false);
      }
  const bool monsterFirst = entries[0].Monster();
  // No effects here, since the loop near the end plays them for the whole list, old and new.
  // Passing true would play them twice for those already present.
  if (!monsterFirst) ShowExistingCharacters(false);

  const NT::BattleZoneType zone = ZoneType();
  const int32_t cells = GridManager::Instance()->MaxTileCount();
  GameManager& game = *GameManager::Instance();
  std::vector<int32_t> revealed;
  bool anyMonster = false;
  for (const auto& entry : entries) {
    const int32_t cell = entry.PositionIndex();
    if (entry.Monster()) {
      // Set before the board test, so even a monster that is passed over keeps the round's fight
      // effect from playing below.
      anyMonster = true;
      // A monster off the board has no slot to show its card: that entry alone is passed over.
      const bool onBoard = cell >= 0 && cell < cells &&
                           (!battleUI || static_cast<size_t>(cell) < battleUI->UIWorldSlotList.size());
      if (!onBoard) continue;
    }
    BattleCharacter* c = PlaceCharacter(entry, cell, true);
    if (!c) continue;
    const NT::CardInfo& card = BattleCardOf(entry);
    Slot* slot = WorldSlot(cell);
    if (entry.Monster()) {
      if (slot) {
        slot->m_CardInfo.SetInfo(card.CardID(), card.CardGrade(), card.CardLevel(), TBL::E_CARDTYPE::Monster);
        slot->SupportCard.reset();
        if (hooks.ShowMonsterCard) hooks.ShowMonsterCard(*slot);
      }
      // The cell is noted only for a monster that was really created. MonsterCardCreateEffect
      // looks the slot up again by itself.
      revealed.push_back(cell);
      continue;
    }
    if (!slot) continue;
    const CardInfo played(card.CardID(), card.CardGrade(), card.CardLevel(), TBL::E_CARDTYPE::Character);
    if (c->Enemy) {
      // Enemy characters are remembered only in PvP. Since Enemy decides here and not the account,
      // a co-op partner's character goes into MyResetDataList beside the player's own.
      if (IsPvp(zone)) game.PartnerResetDataList.push_back({played, slot->GetHandle<Slot>()});
      continue;
    }
    game.MyResetDataList.push_back({played, slot->GetHandle<Slot>()});
    slot->SupportCard.reset();
    if (hooks.RefreshCard) hooks.RefreshCard(*slot, false);
  }

  if (monsterFirst && !revealed.empty()) StartRoutine(MonsterCardCreateEffect(std::move(revealed)));
  if (!monsterFirst)
    for (auto& handle : m_listCharacterInfo)
      if (BattleCharacter* c = handle.get()) PlaySummonEffect(*c);
  // A wave without monsters outside the maze opens the fight. A limit of 0 leaves the time text as
  // it is, and a fraction is cut off, so 30.5 shows as 30.
  if (!anyMonster && !IsMaze(zone) && battleUI) {
    if (BattleRoundLimitTime > 0) battleUI->RefreshBattleTimeText(static_cast<int32_t>(BattleRoundLimitTime));
    battleUI->PlayRoundFightEffect();
  }
}

// Reveals the monsters one after another. The indexes are taken by value because the routine goes
// on after RecvCreateCharacter has returned, when a reference to its list would be dead.
engine::Routine BattleManager::MonsterCardCreateEffect(std::vector<int32_t> slotIndexes) {
  const bool lastRound = IsLastRound();
  for (int32_t index : slotIndexes) {
    // Looked up anew on each pass, since the screen or the card may have gone during the wait. A
    // skipped slot costs no waiting time.
    Slot* slot = WorldSlot(index);
    if (!slot || !slot->m_CardInfo.IsValid()) continue;
    auto row = TBL::CARDDATA_TABLE::FindById(slot->m_CardInfo.m_iCardID);
    if (!row) continue;
    const bool boss = row->CardClassType == kBossCardClass;
    if (hooks.PlayMonsterSlotEffect) hooks.PlayMonsterSlotEffect(*slot, boss);
    // Applies to a boss in the maze's last round only.
    if (boss && lastRound && IsMaze(ZoneType()) && hooks.HideEnemyPlatformCharacter) hooks.HideEnemyPlatformCharacter();
    co_await engine::Seconds(kMonsterRevealInterval);
  }
}

// ---- Re-entry ----

void BattleManager::RecvRoundInfo(const NT::S2C_Battle_Zone_Round_Info& m) {
  // Restores a fight the player comes back to. Slots, reset lists and soul points are written
  // first and the state command is handed over last, so whatever acts on it finds the board
  // already restored.
  GameManager& game = *GameManager::Instance();
  BattleUI* ui = battleUI.get();
  // An index outside the slot lists passes over that entry alone.
  if (ui)
    for (const auto& entry : ReadRecords(m.DeckCards()))
      if (Slot* slot = SlotAt(ui->UISlotList, entry.SlotIndex()))
        RefreshCardDeckSlotInfo(slot, &RecordOrEmpty(entry.BattleCard()));
  auto writeBoard = [&](const NT::BattleCardInfoEx& entry) -> Slot* {
    Slot* slot = WorldSlot(entry.SlotIndex());
    if (!slot) return nullptr;
    // The old support goes first because RefreshCardSlotInfo adds the entry's supports to the
    // slot.
    slot->SupportCard.reset();
    RefreshCardSlotInfo(slot, &RecordOrEmpty(entry.BattleCard()));
    return slot;
  };
  game.MyResetDataList.clear();
  for (const auto& entry : ReadRecords(m.BattleCards())) writeBoard(entry);
  game.PartnerResetDataList.clear();
  for (const auto& entry : ReadRecords(m.EnemyBattleCards()))
    if (Slot* slot = writeBoard(entry)) {
      const auto& card = RecordOrEmpty(RecordOrEmpty(entry.BattleCard()).BattleCard());
      // Only a card whose slot was found is remembered, since each entry pairs the card with a
      // handle to its slot.
      game.PartnerResetDataList.push_back(
          {CardInfo(card.CardID(), card.CardGrade(), card.CardLevel(), TBL::E_CARDTYPE::Character),
           slot->GetHandle<Slot>()});
    }

  auto info = std::make_unique<BattleStateCommandInfo>(m.State(), true);
  if (BattleUserInfo* mine = GetMyBattleUserInfo()) {
    // The screen is given the change, not the total. With 3 held and 10 in the message it gets 7.
    // A total of 0 is stored without a refresh.
    const int32_t before = mine->SoulPoint;
    mine->SoulPoint = m.SoulPoint();
    mine->ChargedSoulPoint = m.ChargedSoulPoint();
    if (mine->SoulPoint > 0 && ui) ui->RefreshMySoulPoint(mine->SoulPoint - before, false);
    if (mine->ChargedSoulPoint > 0 && hooks.UpdateMySoulStoneCharge)
      hooks.UpdateMySoulStoneCharge(mine->ChargedSoulPoint);
  }
  bool showBoard = false;
  switch (m.State()) {
    case NT::BattleGameState_Play:
      info->m_iEnemyDeckSlotCardCount = m.EnemyDeckCardCount();
      info->m_iPassedTime = m.CurPlayTime();
      info->m_iCurrentRound = m.Round();
      break;
    case NT::BattleGameState_Wait:
      // The elapsed time is worked out from what remains: a limit of 30 with 12 left gives 18
      // passed.
      info->m_iWaitTime = static_cast<int32_t>(m.StateLimitTime());
      // Nothing left of the phase restarts its timer.
      info->m_iPassedTime = m.RemainStateLimitTime() > 0 ? m.StateLimitTime() - m.RemainStateLimitTime() : 0;
      info->m_iCurrentRound = m.Round();
      info->m_iEnemyDeckSlotCardCount = m.EnemyDeckCardCount();
      showBoard = true;
      break;
    default:
      info->m_iCurrentRound = m.Round();
      break;
  }
  // The board's panel is shown only in the Wait state, and re-entry in any other state hides it.
  if (ui && ui->UIWorldSlotPanel) ui->UIWorldSlotPanel->SetActive(showBoard);
  // Ownership passes on here, so info must not be used afterwards.
  AddBattleStateCommandInfo(std::move(info));
}

// ---- Death and release ----

void BattleManager::CharacterDie(int32_t charId, int32_t /*positionIndex*/, bool /*suicideBombing*/,
                                 int32_t soulPoint, int32_t uaid) {
  // Marks the death first and then works out whether the character was the last of a side. An
  // unknown id is ignored.
  BattleCharacter* dead = FindCharacter(charId);
  if (!dead) return;
  dead->SetDie(false, soulPoint, uaid);
  const bool tutorial = UIManager::IsInstancing() && UIManager::Instance()->IsTutorial;
  // In the tutorial the last-character flags are left alone unless the MazeEnd check succeeds.
  // Without a UserInfoManager the check counts as failed.
  if (tutorial && !(UserInfoManager::IsInstancing() && UserInfoManager::Instance()->CheckTutorial(TutorialID::MazeEnd)))
    return;
  // The dying character is excluded by its pointer, so the answer does not depend on whether
  // SetDie has already cleared its Live flag. With two enemies, the first death gives false and
  // the second gives true.
  auto noOtherLives = [&](bool enemySide) {
    return std::ranges::none_of(m_listCharacterInfo, [&](const engine::Handle<BattleCharacter>& h) {
      const BattleCharacter* c = h.get();
      return c && c != dead && c->Enemy == enemySide && c->Live;
    });
  };
  if (dead->Enemy) dead->LastCharacter = noOtherLives(true);
  const NT::BattleZoneType zone = ZoneType();
  // Asked whichever side the dead character was on, and only where friends fight together against
  // monsters.
  if (IsMaze(zone) || IsCoop(zone)) dead->LastAllianceCharacter = noOtherLives(false);
}

// Strips each character of buffs and its HUD before it goes back to the pool, so the next user
// does not inherit them. Characters that no longer exist are skipped, and the list is emptied only
// after the walk.
void BattleManager::ReleaseAllCharacter() {
  const bool maze = IsMaze(ZoneType());
  for (auto it = m_listCharacterInfo.rbegin(); it != m_listCharacterInfo.rend(); ++it) {
    BattleCharacter* c = it->get();
    if (!c) continue;
    if (maze) {
      // In the maze both lists are emptied before ReleaseAllApplyBuff runs, and the character's
      // own decisions are switched off so that it does not go on acting once returned.
      c->m_ApplyBuffList.clear();
      c->m_OneApplyBuffList.clear();
      c->SetActivePVEAIProcess(false, 0, 0, 0, 1.0f);
    }
    c->ReleaseAllApplyBuff();
    // The HUD is destroyed, not pooled, and its handle is cleared so the returned character keeps
    // no link to it.
    if (HUD* hud = c->CharacterHUD.get()) engine::Destroy(&hud->GetObject());
    c->CharacterHUD.reset();
    // Objects of other types are not returned and merely drop out of the list.
    if (c->Type == OBJ_TYPE::CHARACTER || c->Type == OBJ_TYPE::MONSTER) c->ReturnObj();
  }
  m_listCharacterInfo.clear();
}

// Leaves out handles whose object is gone, so the result can be shorter than the list. It does not
// look at the Live flag: characters that died but were not yet released are included. The plain
// pointers are meant for use at once, as ReleaseAllCharacter gives the objects back.
std::vector<BattleCharacter*> BattleManager::GetBattleCharacterList() const {
  std::vector<BattleCharacter*> out;
  out.reserve(m_listCharacterInfo.size());
  for (const auto& c : m_listCharacterInfo)
    if (BattleCharacter* live = c.get()) out.push_back(live);
  return out;
}

void BattleManager::SetSkillChecker(const std::vector<int32_t>& cells, bool timed) {
  if (battleUI) battleUI->SetSkillChecker(cells, timed);
}

}  // namespace tavoril
