#pragma once
// The trash can of the card phase: a card dropped while the pointer is over it is deleted.
#include "engine/core/handle.h"
#include "engine/core/object.h"
#include "engine/ui/pointer.h"

namespace tavoril {

class TrashCan : public engine::Component,
                 public engine::ui::IPointerEnterHandler,
                 public engine::ui::IPointerExitHandler {
 public:
  engine::Handle<engine::Object> SoulEffectUnit;  // the soul effect kept inside the can

  // Plays the soul effect from its start.
  void SoulEffect();

  void OnPointerEnter(engine::ui::PointerEventData& data) override;
  void OnPointerExit(engine::ui::PointerEventData& data) override;

 protected:
  void Awake() override;
};

}  // namespace tavoril
