#pragma once
// On the battle scene: plays the battle's music for the kind of battle zone when created.
#include <functional>

#include "engine/core/object.h"
#include "protocol/enums_generated.h"

namespace tavoril {

class BGMSound final : public engine::Component {
 public:
  int32_t PVP_BGM_SoundID = 0;
  int32_t PVE_BGM_SoundID = 0;
  int32_t COOP_BGM_SoundID = 0;

  // The kind of the current battle zone; the network side sets it.
  static inline std::function<NetworkTavoril::BattleZoneType()> CurrentBattleZoneType;

  // The id for a kind of battle zone, 0 for none.
  int32_t SoundIdFor(NetworkTavoril::BattleZoneType type) const;

 protected:
  void Awake() override;
};

}  // namespace tavoril
