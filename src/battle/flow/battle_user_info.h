#pragma once
// One participant of the battle as the battle keeps it: set up from the network layer's record
// (or, in the tutorial, made up), read by the intros, the user displays and the soul-point and
// result logic.
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "protocol/enums_generated.h"

namespace tavoril {

struct BattleUserInfo {
  int32_t UAID = 0;
  std::string NickName;
  int32_t Class = 0;
  int32_t Level = 0;
  int32_t MaxEnergy = 0;
  int32_t Energy = 0;
  NetworkTavoril::BattleTeamType TeamType = NetworkTavoril::BattleTeamType_None;
  NetworkTavoril::BattleLocationType LocationType = NetworkTavoril::BattleLocationType_None;
  int32_t SoulPoint = 0;
  int32_t ChargedSoulPoint = 0;  // soul charges held in the participant's soul stone
  int32_t RoundReward_Gold = 0;
  std::vector<int32_t> MasterySkills;
  std::vector<int32_t> Emoticons;
  bool BattleGiveup = false;

  BattleUserInfo() = default;
  BattleUserInfo(int32_t uaid, std::string nickName, int32_t userClass, int32_t level, int32_t maxEnergy,
                 int32_t energy, NetworkTavoril::BattleTeamType team, NetworkTavoril::BattleLocationType side)
      : UAID(uaid),
        NickName(std::move(nickName)),
        Class(userClass),
        Level(level),
        MaxEnergy(maxEnergy),
        Energy(energy),
        TeamType(team),
        LocationType(side) {}

  void Reset() { *this = BattleUserInfo(); }
  // The signed-in account's own record.
  bool IsMyBattleUserInfo() const;
  void ClearMasterySkills() { MasterySkills.clear(); }
  void ClearEmoticons() { Emoticons.clear(); }
  // Ids of 0 or less and ids already held are not added.
  void AddMasterySkill(int32_t id) { AddOnce(MasterySkills, id); }
  void AddEmoticon(int32_t id) { AddOnce(Emoticons, id); }

 private:
  static void AddOnce(std::vector<int32_t>& list, int32_t id);
};

}  // namespace tavoril
