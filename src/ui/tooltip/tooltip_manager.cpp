/*
 * Hands out one tooltip per kind and looks after the one that is active. A getter goes through
 * Get, which creates the tooltip if needed, hides the one showing and records the new one as
 * active; the tooltip's own SetToolTip then fills and shows it. From then on Update keeps it
 * within the canvas width and closes it after a press, using CheckTooltip to carry the request
 * from one update to the next.
 */
#include "ui/tooltip/tooltip_manager.h"

#include <algorithm>

#include "app/assets/prefab_const_data.h"
#include "app/assets/resource_manager.h"
#include "engine/core/world.h"
#include "engine/scene/templates.h"
#include "engine/ui/event_system.h"
#include "ui/screen/ui_manager.h"

namespace tavoril {

// For a canvas from 0 to 100, a tooltip from 90 to 130 gets max(-30, -90) = -30 and ends at the
// right edge. One from 10 to 130 is too wide and gets max(-30, -10) = -10; at 0 to 120 the next
// call returns 0, so it rests there.
float TooltipManager::ClampShift(float tooltipMin, float tooltipMax, float canvasMin, float canvasMax) {
  if (tooltipMin < canvasMin) return canvasMin - tooltipMin;
  // Moving left stops at the canvas's left edge, so a tooltip wider than the canvas settles there
  // instead of being pushed back and forth.
  if (tooltipMax > canvasMax) return std::max(canvasMax - tooltipMax, canvasMin - tooltipMin);
  return 0;
}

template <typename T>
T* TooltipManager::Get(engine::Handle<T>& slot, const std::string& templateName, bool identityRotation) {
  // The handle is empty before first use and again if the tooltip was destroyed; either way a new
  // one is made below.
  T* tooltip = slot.get();
  if (!tooltip) {
    engine::Object* made =
        ResourceManager::Instance().InstantiatePrefab(PrefabConstData::GetPrefab(templateName));
    if (!made) return nullptr;
    made->SetParent(&GetObject(), true);
    tooltip = made->GetComponent<T>();
    if (!tooltip) {
      engine::log::Error("tooltip template {} carries no tooltip", templateName);
      // Without the component the new object is of no use, and it is already parented here, so it
      // is destroyed rather than left behind.
      engine::Destroy(made);
      return nullptr;
    }
    if (identityRotation) made->GetTransform().localRotation = engine::Quat::Identity();
    slot = engine::HandleOf(tooltip);
  }
  // Applies even if the active tooltip is the one requested. Clearing the flag keeps a close
  // request meant for the old tooltip from closing the new one.
  if (auto* active = activeTooltip.get(); active && active->GetObject().ActiveSelf()) {
    active->GetObject().SetActive(false);
    CheckTooltip = false;
  }
  activeTooltip = engine::HandleOf<Tooltip>(tooltip);
  // Update compares against this frame to ignore the press that led to this call.
  activatedFrame_ = engine::Time().frameCount;
  return tooltip;
}

TextTooltip* TooltipManager::GetTextTooltip() { return Get(textTooltip, "TextTooltip", false); }
CardTooltip* TooltipManager::GetCardTooltip() { return Get(cardTooltip, "CardTooltip", false); }
tavoril::CardClassTooltip* TooltipManager::GetCardClassTooltip() { return Get(CardClassTooltip, "CardClassTooltip", true); }
MonsterTooltip* TooltipManager::GetMonsterTooltip() { return Get(monsterTooltip, "MonsterTooltip", false); }
CardPackTooltip* TooltipManager::GetCardPackTooltip() { return Get(cardPackTooltip, "CardPackTooltip", true); }

void TooltipManager::Update() {
  auto* active = activeTooltip.get();
  if (!active) return;
  CheckTooltipPos();
  // Closing takes two updates: a press sets the flag at the end of one, and the next hides the
  // tooltip here, so it stays up for the rest of the frame of the press.
  if (CheckTooltip) {
    active->GetObject().SetActive(false);
    activeTooltip.reset();
    CheckTooltip = false;
    return;
  }
  // The press that opened a tooltip is not a press after it.
  if (engine::ui::Input::PointerDownThisFrame() && engine::Time().frameCount != activatedFrame_) CheckTooltip = true;
}

void TooltipManager::CheckTooltipPos() {
  auto* active = activeTooltip.get();
  if (!active) return;
  auto* rect = active->TooltipRectTransform.get();
  auto* canvas = UIManager::IsInstancing() ? UIManager::Instance()->UnderCanvas.get() : nullptr;
  if (!rect || !canvas) return;
  // Takes the extremes of all four corners, so the range holds whatever the corner order or
  // rotation.
  auto xRange = [](const std::array<engine::Vec3, 4>& corners) {
    auto [lo, hi] = std::minmax({corners[0].x, corners[1].x, corners[2].x, corners[3].x});
    return std::pair{lo, hi};
  };
  auto [tMin, tMax] = xRange(rect->WorldCorners());
  auto [cMin, cMax] = xRange(engine::ui::RectOf(canvas->GetObject()).WorldCorners());
  float shift = ClampShift(tMin, tMax, cMin, cMax);
  if (shift == 0) return;
  engine::Object& placed = rect->GetObject();
  // Only x is corrected; the height stays where SetPos put it.
  placed.SetPosition(placed.Position() + engine::Vec3{shift, 0, 0});
}

}  // namespace tavoril
