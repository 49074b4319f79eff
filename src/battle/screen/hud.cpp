/*
 * Keeps a battle character's bar above it and its layers up to date. HP_Type chooses the fill
 * image for the character's side, and SetHP and Setrule work on that image through CurrentHPImage,
 * so it has to run before them. SetHP writes the health and shield fills; FixedUpdate follows the
 * target and drains the lag layer towards the shield layer. Start finds the canvas that Follow
 * needs.
 */
#include "battle/screen/hud.h"

#include <fmt/format.h>

#include "battle/field/battle_character.h"
#include "battle/flow/game_manager.h"
#include "engine/core/world.h"
#include "engine/scene/camera.h"
#include "engine/ui/builders.h"

namespace tavoril {

namespace {

void Show(engine::ui::Image* image, bool on) {
  if (image) image->GetObject().SetActive(on);
}

float Fill(const engine::Handle<engine::ui::Image>& image) { return image ? image->FillAmount() : 0; }

void SetFill(const engine::Handle<engine::ui::Image>& image, float fill) {
  if (auto* i = image.get()) i->SetFillAmount(fill);
}

}  // namespace

// The character adds its support icons right after it makes the bar, before the bar's first
// frame: the count starts over here, not when the bar starts.
void HUD::Awake() { SupportEffectCount = 0; }

void HUD::Start() {
  GetTransform().localScale = engine::Vec3::One();
  // Without a game manager or its canvas, rectTransformCanvas is not set here and Follow leaves
  // the bar where it is.
  if (GameManager* game = GameManager::Existing())
    if (engine::ui::Canvas* c = game->UICanvas.get()) {
      canvas = game->UICanvas;
      rectTransformCanvas = engine::ui::RectOf(c->GetObject()).GetHandle<engine::ui::RectTransform>();
    }
}

void HUD::HP_Type(AllianceType type) {
  const std::pair<engine::ui::Image*, AllianceType> fills[] = {{HP_Image.get(), AllianceType::Mine},
                                                               {Enemy_HP_Image.get(), AllianceType::Enemy},
                                                               {Alliance_HP_Image.get(), AllianceType::Alience}};
  for (auto [image, side] : fills) {
    Show(image, side == type);
    if (image && side == type) CurrentHPImage = image->GetHandle<engine::ui::Image>();
  }
  Show(HP_DamageImage.get(), true);
  Show(HP_ShieldImage.get(), true);
  SetFill(HP_ShieldImage, 0);
  MaxShieldHP = 0;
}

void HUD::SetStar(int32_t count) {
  // Badge i stands for i + 1 stars: a count of 2 shows Grade[1] alone, and 0 shows none.
  for (size_t i = 0; i < Grade.size(); ++i)
    if (engine::Object* badge = Grade[i].get()) badge->SetActive(count == static_cast<int32_t>(i) + 1);
  GetObject().SetActive(true);
}

void HUD::SetCharacterID(bool visible, int32_t id) {
  if (engine::ui::Text* text = CharacterIDText.get()) {
    text->GetObject().SetActive(visible);
    text->SetText(fmt::format("{}", id));
  }
}

void HUD::SetHP(int32_t hp, int32_t maxHp, int32_t shieldHp) {
  // The shield's peak is kept while some shield is left, so the scale holds still as it wears off.
  // With maxHp 1000, hp 600 and a shield of 200, the total is 1200: health fills 0.5 and the
  // shield layer 800 / 1200, about 0.67. When the shield drops to 100 the total stays 1200 and the
  // layer falls to about 0.58.
  MaxShieldHP = shieldHp > 0 ? std::max(MaxShieldHP, shieldHp) : 0;
  const float total = static_cast<float>(maxHp) + static_cast<float>(MaxShieldHP);
  auto part = [total](float value) { return total != 0 ? value / total : 0.0f; };
  SetFill(CurrentHPImage, part(static_cast<float>(hp)));
  SetFill(HP_ShieldImage, part(static_cast<float>(hp) + static_cast<float>(shieldHp)));
  // Healing (or a full bar) lifts the lag layer at once; a loss leaves it to drain.
  const float shield = Fill(HP_ShieldImage);
  if (shield >= 1 || shield > Fill(HP_DamageImage)) SetFill(HP_DamageImage, shield);
}

void HUD::Setrule(int32_t max) {
  if (RuleIndex <= 0) RuleIndex = kDefaultRuleIndex;
  engine::ui::Image* bar = CurrentHPImage.get();
  const size_t needed = max > 0 ? static_cast<size_t>(max / RuleIndex) : 0;
  if (needed > kMaxRuleMarks) {
    // Marks this close together would read as a solid line: the bar goes without them.
    for (auto& mark : ruleList) Show(mark.get(), false);
    return;
  }
  while (bar && ruleList.size() < needed)
    if (engine::ui::Image* mark = NewMark(*bar)) ruleList.push_back(mark->GetHandle<engine::ui::Image>());
  // Hiding all marks first clears those left over from a larger max.
  for (auto& mark : ruleList) Show(mark.get(), false);
  if (!bar || max <= 0) return;
  const float width = bar->Rect().GetRect().width;
  // With width 100, max 2500 and RuleIndex 1000 the spacing is 40, and the marks land at -10 and
  // 30 from the centre.
  const float spacing = width / (static_cast<float>(max) / static_cast<float>(RuleIndex));
  if (spacing >= width) return;
  size_t next = 0;
  // Stopping one unit short of the right edge keeps a mark off the bar's end when max is a
  // multiple of RuleIndex: for width 100 and spacing 50 the mark at 0 is placed, the one at 50 is
  // not.
  for (float x = spacing - width / 2; x < width / 2 - 1 && next < ruleList.size(); x += spacing) {
    engine::ui::Image* mark = ruleList[next++].get();
    if (!mark) continue;
    engine::Vec3& at = mark->GetTransform().localPosition;
    at.x = x;
    // The position was written straight through a reference, so the rect has to be told that it
    // changed.
    mark->Rect().MarkChanged();
    Show(mark, true);
  }
}

engine::ui::Image* HUD::NewMark(engine::ui::Image& parent) {
  engine::ui::Image* pattern = rule.get();
  if (!pattern) return nullptr;
  engine::ui::Image& mark = engine::ui::MakeImage(&parent.GetObject(), pattern->GetObject().Name());
  mark.sprite = pattern->sprite;
  mark.color = pattern->color;
  mark.raycastTarget = false;
  mark.Rect().SetSize(pattern->Rect().sizeDelta);
  // Setrule later replaces only x, so the pattern's height on the bar is kept.
  mark.GetTransform().localPosition = pattern->GetTransform().localPosition;
  return &mark;
}

void HUD::SetSP(float fill) { SetFill(SP_Image, fill); }

void HUD::AddSupportEffectIcon(const std::string& iconPath) {
  if (iconPath.empty() || SupportEffectCount >= static_cast<int32_t>(SupportEffects.size())) return;
  if (engine::ui::Image* icon = SupportEffects[SupportEffectCount].get()) {
    icon->SetSprite(iconPath);
    icon->GetObject().SetActive(true);
  }
  // A slot whose image is missing is still used up, while an empty path takes none.
  ++SupportEffectCount;
}

void HUD::FixedUpdate() {
  if (!Target) return;
  Follow();
  const float shield = Fill(HP_ShieldImage), lag = Fill(HP_DamageImage);
  // The drain is a fixed fill amount per second. Its last step may end slightly below the shield
  // layer; the next tick then takes the other branch and sets the two equal.
  if (shield < lag)
    SetFill(HP_DamageImage, lag - kLagDrainPerSecond * engine::Time().fixedDeltaTime);
  else
    SetFill(HP_DamageImage, shield);
}

void HUD::Follow() {
  const engine::ui::RectTransform* area = rectTransformCanvas.get();
  if (!area) return;
  // The target's position goes from world to screen through the main camera, then into the
  // canvas's own space through the canvas's camera. If the second step fails, the bar keeps its
  // last place.
  const engine::Vec2 screen = engine::ui::WorldToScreenPoint(engine::Camera::Main(), Target->Position());
  engine::Vec2 local;
  const engine::Camera* camera = canvas ? canvas->worldCamera.get() : nullptr;
  if (!engine::ui::ScreenPointToLocalPointInRectangle(*area, screen, camera, local)) return;
  GetTransform().localPosition = {local.x, local.y + kRaise, 0};
}

}  // namespace tavoril
