#pragma once
// On a panel: plays its music each time the panel is enabled.
#include "engine/core/object.h"

namespace tavoril {

class UIPanelBGMSound final : public engine::Component {
 public:
  int32_t UIPanel_BGMSoundID = 0;

 protected:
  void OnEnable() override;
};

}  // namespace tavoril
