/*
 * Fills a floating label with its text, colour and size, places it and activates its object;
 * Disable deactivates that object again, which ends one showing.
 */
#include "battle/screen/hud_text.h"

namespace tavoril {

void HUD_Text::Enable(const std::string& text, HUDTextStyle style, engine::Vec3 localPosition) {
  engine::ui::Text* label = HudText.get();
  if (label) {
    label->SetText(text);
    auto look = [&](engine::Color color, int size) {
      label->color = color;
      label->fontSize = size;
    };
    switch (style) {
      case HUDTextStyle::MyDamage: look(MyDamageColor, MyDamageSize); break;
      case HUDTextStyle::MyCriticalDamage: look(MyCriticalColor, MyCriticalDamageSize); break;
      case HUDTextStyle::EnemyDamage: look(EnemyDamageColor, EnemyDamageSize); break;
      case HUDTextStyle::EnemyCriticalDamage: look(EnemyCriticalColor, EnemyCriticalDamageSize); break;
      case HUDTextStyle::Heal: look(HealColor, HealSize); break;
      case HUDTextStyle::AttackBuff: look(AttackBuffColor, AttackBuffSize); break;
      case HUDTextStyle::None: break;
    }
  }
  // Set on every call, so a reused label that last showed a critical hides the mark again when its
  // next style is, say, Heal.
  if (engine::ui::Image* critical = CriticalImage.get())
    critical->GetObject().SetActive(style == HUDTextStyle::MyCriticalDamage ||
                                    style == HUDTextStyle::EnemyCriticalDamage);
  GetTransform().localPosition = localPosition;
  // Activated last, so an inactive label appears with its text, look and position already in
  // place.
  GetObject().SetActive(true);
}

void HUD_Text::Disable() { GetObject().SetActive(false); }

}  // namespace tavoril
