#pragma once
// The loading screen's own component: a random loading tip, another one at each tap.
#include "engine/core/handle.h"
#include "engine/core/object.h"
#include "engine/ui/graphic.h"

namespace tavoril {

class LoadingUI final : public engine::Component {
 public:
  // An index in [0, count) drawn from the seeded source, other than `current` when there are at
  // least two to choose from; -1 when there are none.
  static int DrawTipIndex(int count, int current);

  void ShowTip(int current);

  engine::Handle<engine::ui::Text> TipText;
  int CurTipID = -1;

 protected:
  void OnEnable() override;
  void Update() override;
  void OnDisable() override;
};

}  // namespace tavoril
