/*
 * Works out a simulated card's health and skill points from its tables. UpdateCharacterTableInfo
 * starts from the grade row, adds the level row, then walks the support list and sends each
 * support's buffs through ApplySupportBuff and ApplyBuff. The health decrease is only summed
 * during that walk and is applied once at the end, to the total of everything else.
 */
#include "devtools/simulate_card_info.h"

#include <charconv>
#include <optional>
#include <string_view>
#include <utility>

#include "battle/field/battle_field_host.h"

namespace tavoril {

namespace {

// The whole text as a decimal integer, else none.
std::optional<int32_t> ParseId(std::string_view text) {
  int32_t value = 0;
  const char* end = text.data() + text.size();
  auto [at, error] = std::from_chars(text.data(), end, value);
  // Both tests are needed: the error catches empty, non-numeric and overflowing text, and the end
  // check rejects trailing characters, so "12a" gives none rather than 12.
  if (error != std::errc() || at != end) return std::nullopt;
  return value;
}

// The battle's count of the other gender in that team: a man counts the women, anyone else the men.
int32_t OppositeGenderCount(NetworkTavoril::BattleTeamType team, int32_t gender) {
  const IBattleFieldHost* host = BattleFieldHost::Current();
  if (!host) return 0;
  return host->TeamGenderCount(team == NetworkTavoril::BattleTeamType_Red, gender == 1);
}

}  // namespace

SimulateCardInfo::SimulateCardInfo(int32_t id, int32_t grade, int32_t level, int32_t position,
                                   NetworkTavoril::BattleTeamType team, std::string supportList)
    : m_iID(id),
      m_iGrade(grade),
      m_iLevel(level),
      m_iPositionIndex(position),
      m_eTeamType(team),
      m_strSupportList(std::move(supportList)) {}

// Assigning a default object also resets the support list and the applied ids, not just the
// numbers.
void SimulateCardInfo::Initialize() { *this = SimulateCardInfo(); }

TBL::E_CARDTYPE SimulateCardInfo::GetCardType() const {
  auto card = TBL::CARDDATA_TABLE::FindById(m_iID);
  return card ? card->CardType : TBL::E_CARDTYPE::Support;
}

void SimulateCardInfo::UpdateCharacterTableInfo() {
  auto card = TBL::CARDDATA_TABLE::FindById(m_iID);
  // This and the next two returns come before any write, so a trap or a card with a missing row
  // keeps the values it had.
  if (!card || card->CardType == TBL::E_CARDTYPE::Trap) return;
  if (!TBL::CHARACTERCOMMONDATA_TABLE::FindById(m_iID)) return;
  // Rows are keyed by card id plus grade: id 1200 with grade 3 reads row 1203. Level rows below
  // use id plus level in the same way.
  auto grade = TBL::CHARACTERGRADEDATA_TABLE::FindById(m_iID + m_iGrade);
  if (!grade) return;
  // Must be set before the support buffs run, because the opposite-gender buff reads it.
  m_iGender = card->Gender;
  m_iMaxHP = m_iHP = grade->MaxHP;
  m_iMaxSP = grade->MaxSp;
  m_iSP = grade->StartSp;
  // Level 1 has no addition; from level 2 the row's values are added to those of the grade, and a
  // missing row adds nothing.
  if (m_iLevel >= 2)
    if (auto level = TBL::CHARACTERLEVELDATA_TABLE::FindById(m_iID + m_iLevel)) {
      m_iMaxHP += level->MaxHP;
      m_iHP += level->MaxHP;
      m_iMaxSP += level->MaxSp;
      m_iSP += level->StartSp;
    }

  // Cleared so that another call on the same card does not add its supports on top of the earlier
  // ones.
  m_SupportApply.clear();
  m_fApplyHPDecreaseValue = 0;
  std::string_view rest = m_strSupportList;
  while (!rest.empty()) {
    const size_t comma = rest.find(',');
    const std::string_view part = rest.substr(0, comma);
    // Moves past the comma before the id is checked, so the continue below cannot repeat a part.
    // "12,,x,7" yields 12 and 7.
    rest = comma == std::string_view::npos ? std::string_view() : rest.substr(comma + 1);
    const std::optional<int32_t> id = ParseId(part);
    if (!id || *id <= 0) continue;
    m_SupportApply.push_back(*id);
    ApplySupportBuff(*id, true);
    ApplySupportBuff(*id, false);
  }
  // Comes last so that it also scales the health added by buffs. The sum is a factor on the
  // maximum: 0.75 on 1000 leaves 750, with any fraction cut off. A sum of 0 means no such buff was
  // found and changes nothing.
  if (m_fApplyHPDecreaseValue > 0) m_iMaxHP = m_iHP = static_cast<int32_t>(m_fApplyHPDecreaseValue * static_cast<float>(m_iMaxHP));
}

// The id names a row of the simulator's support table, which supplies the card, grade and level
// for the other lookups. Without a grade row the level's buffs are skipped too; missing lists and
// missing buff rows are passed over.
void SimulateCardInfo::ApplySupportBuff(int32_t iSupportID, bool bIsDeBuff) {
  auto support = TBL::BATTLESIMULATESUPPORTDATA_TABLE::FindById(iSupportID);
  if (!support) return;
  auto grade = TBL::SUPPORTGRADEDATA_TABLE::FindById(support->CardID + support->Grade);
  if (!grade) return;
  auto applyAll = [&](const TBL::IntList& buffs) {
    if (!buffs) return;
    for (int32_t id : *buffs)
      if (auto buff = TBL::BUFFDATA_TABLE::FindById(id)) ApplyBuff(*buff, bIsDeBuff);
  };
  applyAll(grade->BuffList);
  if (support->Level >= 2)
    if (auto level = TBL::SUPPORTLEVELDATA_TABLE::FindById(support->Level + support->CardID)) applyAll(level->BuffList);
}

void SimulateCardInfo::ApplyBuff(const TBL::BUFFDATA& buff, bool bIsDeBuff) {
  using TBL::E_BUFFTYPE;
  if (bIsDeBuff) {
    // Added as a float, before the integer cast below, because the value is a factor whose
    // fraction matters.
    if (buff.BuffType == E_BUFFTYPE::HPDecrease) m_fApplyHPDecreaseValue += buff.ApplyValue;
    return;
  }
  const auto value = static_cast<int32_t>(buff.ApplyValue);
  switch (buff.BuffType) {
    case E_BUFFTYPE::RoundStartSetSP:
      // Raises only the current points; the maximum stays as the tables gave it.
      m_iSP += value;
      break;
    case E_BUFFTYPE::OppositeGenderHpUp:
      // The bonus grows with the count: 3 members of the other gender and a value of 50 add 150.
      // Health is filled to the new maximum.
      if (buff.ValueType == 1)
        if (const int32_t n = OppositeGenderCount(m_eTeamType, m_iGender); n > 0) m_iMaxHP = m_iHP = m_iMaxHP + n * value;
      break;
    case E_BUFFTYPE::HpUp:
      m_iMaxHP = m_iHP = m_iMaxHP + value;
      break;
    default:
      break;
  }
}

}  // namespace tavoril
