#pragma once
// The battle simulator's manager, in "SimulateBattleScene" in the battle manager's stead: two
// teams from the simulator's tables fight on a fake maze zone by the client's own combat rules,
// run by the battle flow's client-run round; nothing goes to a server.
#include <cstdint>
#include <string>
#include <vector>

#include "battle/flow/battle_manager.h"
#include "devtools/simulate_card_info.h"

namespace tavoril {

class SimulateManager final : public BattleManager {
 public:
  static constexpr std::string_view kSceneName = "SimulateBattleScene";
  static constexpr std::string_view kObstacleName = "장애물";

  // The scene's buttons.
  void StartSimulate();
  void ResetSimulate();
  // Empties both simulator tables, loads them again from their texts and rebuilds the teams.
  void ReLoadBattleSimulateTable();
  // Both simulator tables from their text assets; a missing or malformed text leaves both empty.
  void LoadBattleSimulateTable();
  CameraShake* GetCameraShaker() const { return CameraShaker.get(); }

  void CharacterDie(int32_t iDieCharacterID, int32_t iPositionIndex, bool bIsSuicideBombing, int32_t iSoulPoint,
                    int32_t uaid) override;

  void RefreshCharacterGenderInfo();
  void ResetBattleZoneCharacterGenderInfo() { SetBattleZoneCharacterGenderInfo(0, 0, 0, 0); }
  void InlitializeCardInfos();
  void RefreshSimulateInfos();
  void CreateSimulateBattleCard(int32_t iCharacterID, const SimulateCardInfo* info, bool bIsRedTeam);
  // The simulator's own form of a client-run round's step: on a result it only stops the AI and
  // clears the path-finding marks. The battle flow's fixed step runs the manager's driver, which
  // the simulator's rounds fight with; nothing in the flow calls this one.
  void ProcessPVEBattleAI();

  std::vector<SimulateCardInfo> m_BlueTeamInfos, m_RedTeamInfos;
  // The simulator's card catalogue, names and ids side by side.
  std::vector<std::string> m_ArrCardInfo_Name;
  std::vector<int32_t> m_ArrCardInfo_ID;
  int32_t MapID = 2;
  engine::Handle<engine::Object> CameraLooAtObject;
  bool ShowCharacterID = false;

 protected:
  void Awake() override;
  // The simulator's set-up replaces the battle's.
  void Start() override;
  void Update() override;

 private:
  void PrepareEffectPools();
  uint64_t starts_ = 0;  // bumped by every start and reset: a pending Play goes stale
};

}  // namespace tavoril
