// BattleManager's replay of the server's battle commands: every queued command is applied when it
// is taken, in order; how late it is (its play time against the battle clock) goes to the
// character, which starts clips part-way or drops floating numbers for it.
#include <fmt/format.h>

#include "battle/field/battle_character.h"
#include "battle/field/grid/grid_manager.h"
#include "battle/flow/battle_manager.h"
#include "battle/screen/battle_ui.h"
#include "engine/core/log.h"
#include "protocol/messages.h"

namespace tavoril {

namespace {

namespace NT = NetworkTavoril;

// The pointer leads into the message the command holds, so use it only while that command lives.
// It is null when the command carries no message.
template <typename T>
const T* Read(const BattleCommandInfo& command) {
  return command.m_BattleCommandPacketInfo ? command.m_BattleCommandPacketInfo->Get<T>() : nullptr;
}

// The id of the character a command is for; none for those that name no character.
std::optional<int32_t> CharacterOf(const BattleCommandInfo& c) {
  // Each case must read the same message type as its case in ApplyBattleCommand. An id found here
  // proves that the message reads as that type, and several cases there rely on it by using their
  // own read without a null test.
  switch (c.m_eBattleCommand) {
    case BattleCommand::WAIT:
      if (auto* m = Read<NT::S2C_Battle_Zone_Character_Wait>(c)) return m->CharID();
      break;
    case BattleCommand::MOVE:
      if (auto* m = Read<NT::S2C_Battle_Zone_Character_Move>(c)) return m->CharID();
      break;
    case BattleCommand::ATTACK:
      if (auto* m = Read<NT::S2C_Battle_Zone_Character_Attack>(c)) return m->CharID();
      break;
    case BattleCommand::TAKEDAMAGE:
      if (auto* m = Read<NT::S2C_Battle_Zone_Character_Damage>(c)) return m->CharID();
      break;
    case BattleCommand::TAKEHP:
      if (auto* m = Read<NT::S2C_Battle_Zone_Character_TakeHP>(c)) return m->CharID();
      break;
    case BattleCommand::SETSP:
      if (auto* m = Read<NT::S2C_Battle_Zone_Character_SetSP>(c)) return m->CharID();
      break;
    case BattleCommand::TAKEBUFF:
      if (auto* m = Read<NT::S2C_Battle_Zone_Character_TakeBuff>(c)) return m->CharID();
      break;
    case BattleCommand::SHOTPROJECTTILE:
      if (auto* m = Read<NT::S2C_Battle_Zone_Character_ShotProjectTile>(c)) return m->CharID();
      break;
    case BattleCommand::TAKESKILLDAMAGE:
      if (auto* m = Read<NT::S2C_Battle_Zone_Character_SkillDamage>(c)) return m->CharID();
      break;
    case BattleCommand::SKILLCANCEL:
      if (auto* m = Read<NT::S2C_Battle_Zone_Character_SkillCancel>(c)) return m->CharID();
      break;
    case BattleCommand::SKILLPLAY:
      if (auto* m = Read<NT::S2C_Battle_Zone_Character_SkillPlay>(c)) return m->CharID();
      break;
    case BattleCommand::JUMP:
      if (auto* m = Read<NT::S2C_Battle_Zone_Character_Jump>(c)) return m->CharID();
      break;
    case BattleCommand::COMA:
      if (auto* m = Read<NT::S2C_Battle_Zone_Character_Coma>(c)) return m->CharID();
      break;
    case BattleCommand::SHIELD:
      if (auto* m = Read<NT::S2C_Battle_Zone_Character_Shield>(c)) return m->CharID();
      break;
    case BattleCommand::SKILLSHOTPROJECTTILE:
      if (auto* m = Read<NT::S2C_Battle_Zone_Character_SkillShotProjectTile>(c)) return m->CharID();
      break;
    case BattleCommand::DASH:
      if (auto* m = Read<NT::S2C_Battle_Zone_Character_Dash>(c)) return m->CharacterID();
      break;
    case BattleCommand::SKILLACTIONCELL:
      if (auto* m = Read<NT::S2C_Battle_Zone_Character_Skill_Action_Cell>(c)) return m->CharacterID();
      break;
    default:
      break;
  }
  return std::nullopt;
}

// The default is true, so a kind newly added to the enum counts as naming a character. Unless
// CharacterOf gets a case for it too, its commands are dropped as if their character were absent.
bool NamesACharacter(BattleCommand kind) {
  switch (kind) {
    case BattleCommand::DIE:
    case BattleCommand::BATTLESTART:
    case BattleCommand::BATTLEEND:
    case BattleCommand::SKILLAPPLYCELLLIST:
    case BattleCommand::BATTLETRAPCHANGESTATE:
    case BattleCommand::NONE:
      return false;
    default:
      return true;
  }
}

float PlayTimeOf(const BattleCommandInfo& c) {
  // Every battle command table begins with PlayTime; read it from the message, as the server sent it.
  if (!c.m_BattleCommandPacketInfo) return c.m_fPlayTime;
  // The payload is read as a plain flatbuffers table, which avoids a switch over the message
  // types. Field index 0 is the first field of the schema, so PlayTime has to stay first in each
  // command table. A field left out of the buffer reads as 0.
  auto payload = c.m_BattleCommandPacketInfo->Payload();
  auto* table = flatbuffers::GetRoot<flatbuffers::Table>(payload.data());
  return table->GetField<float>(flatbuffers::FieldIndexToOffset(0), 0.0f);
}

}  // namespace

// A linear search by id that gives null when nobody matches. The replay passes the result on
// unchanged as attacker, target or healer, so the character's methods can receive null for one
// that is gone.
BattleCharacter* BattleManager::FindCharacter(int32_t charId) const {
  for (auto& c : m_listCharacterInfo)
    if (c && c->CharacterID == charId) return c.get();
  return nullptr;
}

// Drains the queue in one call unless a command names a character that is not there. That command
// is already off the queue when the call returns, so each call on a filled queue removes at least
// one entry, which the loop in FinishRoundCommands needs to come to an end.
void BattleManager::ProcessBattleCommandPacket() {
  while (!m_ConQueueBattleCommandPacket.empty()) {
    // Moved out before the pop, because pop_front may clear or shift the storage and a reference
    // to the front would then dangle.
    BattleCommandInfo command = std::move(m_ConQueueBattleCommandPacket.front());
    m_ConQueueBattleCommandPacket.pop_front();
    const BattleCommand kind = command.m_eBattleCommand;
    // Negative for a late command: play time 3.0 against a clock of 3.25 gives -0.25. It is worked
    // out anew for each command, since a BATTLESTART or BATTLEEND earlier in the same drain sets
    // the clock back to 0 and the following commands count from there.
    const float delay = PlayTimeOf(command) - fBattlePlayTime;
    BattleCharacter* character = nullptr;
    // Kinds that name no character go on with a null one, so their cases in ApplyBattleCommand
    // must not touch `ch`.
    if (NamesACharacter(kind)) {
      auto id = CharacterOf(command);
      character = id ? FindCharacter(*id) : nullptr;
      if (!character) {
        // The rest waits for the next step; this one is lost.
        engine::log::Info("battle command {} for absent character {}", static_cast<int32_t>(kind), id.value_or(-1));
        return;
      }
    }
    ApplyBattleCommand(command, character, delay);
  }
}

// For kinds that name a character, `ch` is not null and the message is known to read as the case's
// type, because ProcessBattleCommandPacket has already taken the id from it. The other kinds get a
// null `ch` and test their message themselves. Calling this by another way has to keep both
// conditions.
void BattleManager::ApplyBattleCommand(const BattleCommandInfo& c, BattleCharacter* ch, float delay) {
  switch (c.m_eBattleCommand) {
    case BattleCommand::WAIT:
      ch->SetWait(Read<NT::S2C_Battle_Zone_Character_Wait>(c)->PosIndex());
      break;
    case BattleCommand::MOVE:
      ch->SetMove(Read<NT::S2C_Battle_Zone_Character_Move>(c)->MoveIndex());
      break;
    case BattleCommand::ATTACK: {
      auto* m = Read<NT::S2C_Battle_Zone_Character_Attack>(c);
      // An index of -1 means the attack brings no position. Any other cell is set before the
      // attack starts, so that the character strikes from the cell the server names.
      if (m->PositionIndex() != -1) ch->SetPosition(m->PositionIndex());
      BattleCharacter* target = FindCharacter(m->TargetID());
      if (m->SpecialAttack())
        ch->SetSpecialAttack(target, delay);
      else
        ch->SetAttack(target, delay);
      break;
    }
    // A death goes by id to CharacterDie and not through `ch`, so a missing character does not
    // stop the drain here as it does for the kinds that name one.
    case BattleCommand::DIE: {
      auto* m = Read<NT::S2C_Battle_Zone_Character_Die>(c);
      if (m) CharacterDie(m->CharID(), m->PositionIndex(), m->SuicideBombing(), m->SoulPoint(), m->UAID());
      break;
    }
    case BattleCommand::TAKEDAMAGE: {
      auto* m = Read<NT::S2C_Battle_Zone_Character_Damage>(c);
      ch->SetTakeDamage(m->Damage(), FindCharacter(m->AttackCharID()), m->Critical(), m->DamageType(),
                        m->SP(), false);
      break;
    }
    case BattleCommand::TAKEHP: {
      auto* m = Read<NT::S2C_Battle_Zone_Character_TakeHP>(c);
      ch->SetTakeHP(m->HealType(), m->HP(), FindCharacter(m->ActionCharID()), m->ActionID(), delay);
      break;
    }
    case BattleCommand::SETSP:
      ch->SetSP(Read<NT::S2C_Battle_Zone_Character_SetSP>(c)->SP());
      break;
    case BattleCommand::TAKESKILLDAMAGE: {
      auto* m = Read<NT::S2C_Battle_Zone_Character_SkillDamage>(c);
      ch->SetTakeSkillDamage(m->Damage(), FindCharacter(m->AttackCharID()), m->SkillID(), delay,
                             m->DamageType(), m->CellSkill(), m->SP());
      break;
    }
    case BattleCommand::COMA: {
      auto* m = Read<NT::S2C_Battle_Zone_Character_Coma>(c);
      ch->SetComa(m->RevivalTime(), m->RevivalHP(), m->RevivalBuffID());
      break;
    }
    case BattleCommand::SHIELD:
      ch->SetShield(Read<NT::S2C_Battle_Zone_Character_Shield>(c)->ShieldHP());
      break;
    case BattleCommand::TAKEBUFF:
      if (auto* m = Read<NT::S2C_Battle_Zone_Character_TakeBuff>(c)) ch->TakeBuff(m->BuffID(), m->BuffValue(), m->Take());
      break;
    case BattleCommand::SHOTPROJECTTILE: {
      auto* m = Read<NT::S2C_Battle_Zone_Character_ShotProjectTile>(c);
      if (m->SpecialAttack())
        ch->ShotSpecialProjecttile(m->Speed(), delay);
      else
        ch->ShotProjecttile(m->Speed(), delay);
      break;
    }
    case BattleCommand::SKILLCANCEL: {
      auto* m = Read<NT::S2C_Battle_Zone_Character_SkillCancel>(c);
      // What a cancel does here is put the character back on the server's cell, both as its
      // current index and as its move. A dead character, or an index of -1, leaves everything as
      // it is.
      if (m->PositionIndex() != -1 && ch->Live) {
        ch->SetCurrentIndex(m->PositionIndex());
        ch->SetCharacterMove(m->PositionIndex());
      }
      break;
    }
    case BattleCommand::SKILLPLAY: {
      auto* m = Read<NT::S2C_Battle_Zone_Character_SkillPlay>(c);
      ch->SetSkillPlay(FindCharacter(m->TargetCharID()), delay);
      break;
    }
    case BattleCommand::JUMP: {
      auto* m = Read<NT::S2C_Battle_Zone_Character_Jump>(c);
      ch->SetJump(m->JumpIndex(), m->JumpDurationTime());
      break;
    }
    // Restarts the battle clock in the middle of a drain. StepPlay adds its step after the replay,
    // so with a step of 0.02 the clock stands at 0.02 when that step is over.
    case BattleCommand::BATTLESTART:
      fBattlePlayTime = 0;
      break;
    // The clock is reset and the countdown closed for any end command, but the result effect and
    // RecvBattleEndCommand need the end to be that of the current round. FinishRoundCommands
    // therefore has to replay it before the round-end state takes a new round number.
    case BattleCommand::BATTLEEND: {
      fBattlePlayTime = 0;
      auto* m = Read<NT::S2C_Battle_Zone_Battle_End>(c);
      if (m && m->BattleRound() == m_iBattleRound) {
        if (hooks.PlayBattelRoundResultEffect) hooks.PlayBattelRoundResultEffect(m->BattleResult());
        RecvBattleEndCommand = true;
      }
      if (battleUI) battleUI->CloseRoundLimitTimeCountDown();
      break;
    }
    case BattleCommand::SKILLAPPLYCELLLIST: {
      auto* m = Read<NT::S2C_Battle_Zone_Skill_ApplyCell_List>(c);
      // A message without a cell list leaves the marks alone, while a list that is present but
      // empty is still passed on.
      if (!m || !m->ApplyCellList() || !battleUI) break;
      const int32_t cells = GridManager::Instance()->MaxTileCount();
      std::vector<int32_t> marked;
      // Cells outside the grid are dropped one by one and the rest kept: on a board of 56 cells
      // the list 3, 56, -1, 10 marks 3 and 10.
      for (int32_t cell : *m->ApplyCellList())
        if (cell >= 0 && cell < cells) marked.push_back(cell);
      battleUI->SetSkillChecker(marked, true);
      break;
    }
    case BattleCommand::SKILLSHOTPROJECTTILE:
      ch->ShotSkillProjecttile(Read<NT::S2C_Battle_Zone_Character_SkillShotProjectTile>(c)->Speed(), delay);
      break;
    case BattleCommand::BATTLETRAPCHANGESTATE: {
      auto* m = Read<NT::S2C_Battle_Zone_ChangeState_BattleTrap>(c);
      if (m) BattleTrapChangeState(m->TrapID(), m->TrapState());
      break;
    }
    case BattleCommand::DASH: {
      auto* m = Read<NT::S2C_Battle_Zone_Character_Dash>(c);
      ch->Dash(m->DashPositionIndex(), m->DashDurationTime(), m->DashAfterPositionIndex());
      break;
    }
    case BattleCommand::SKILLACTIONCELL: {
      auto* m = Read<NT::S2C_Battle_Zone_Character_Skill_Action_Cell>(c);
      ch->PlayCellSkillEffect(m->CellIndex(), m->SkillID());
      break;
    }
    default:
      break;
  }
}

}  // namespace tavoril
