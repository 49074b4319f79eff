#pragma once
// The overhead bar of one battle character: the health fill in its side's colour, a shield layer,
// a damage-lag layer that drains behind lost health, tick marks every RuleIndex health points, the
// grade badge, the support-effect icons, the skill-point fill and the character's id. It follows
// its character's anchor on the battle canvas.
#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/handle.h"
#include "engine/core/object.h"
#include "engine/ui/canvas.h"
#include "engine/ui/graphic.h"
#include "engine/ui/rect_transform.h"

namespace tavoril {

enum class AllianceType : int32_t;

class HUD : public engine::Component {
 public:
  static constexpr int32_t kDefaultRuleIndex = 400;
  // Past this many tick marks a bar shows none.
  static constexpr size_t kMaxRuleMarks = 100;
  static constexpr float kLagDrainPerSecond = 0.5f;  // of the bar's length
  static constexpr float kRaise = 50;                // above the anchor's screen point

  engine::Handle<engine::Object> Target;  // the anchor the bar follows
  engine::Handle<engine::ui::Image> HP_DamageImage, HP_ShieldImage;
  engine::Handle<engine::ui::Image> HP_Image, Enemy_HP_Image, Alliance_HP_Image;  // Mine, Enemy, Alience
  engine::Handle<engine::ui::Image> CurrentHPImage;
  engine::Handle<engine::ui::Image> SP_Image;
  engine::Handle<engine::ui::RectTransform> rectTransformCanvas;
  engine::Handle<engine::ui::Canvas> canvas;
  std::vector<engine::Handle<engine::Object>> Grade;  // one badge per star count
  std::vector<engine::Handle<engine::ui::Image>> SupportEffects;
  int32_t SupportEffectCount = 0;
  engine::Handle<engine::ui::Image> rule;  // the tick mark the marks are copied from
  engine::Handle<engine::ui::Text> CharacterIDText;
  std::vector<engine::Handle<engine::ui::Image>> ruleList;
  int32_t RuleIndex = kDefaultRuleIndex;  // health points per tick
  int32_t MaxShieldHP = 0;                // the largest shield since the shield was last empty

  // Shows the own, partner or enemy fill; the shield fill and MaxShieldHP go back to 0.
  virtual void HP_Type(AllianceType type);
  // Shows the badge of that star count (none for 0) and the bar.
  virtual void SetStar(int32_t count);
  virtual void SetCharacterID(bool visible, int32_t id);
  // A zero total fills nothing.
  virtual void SetHP(int32_t hp, int32_t maxHp, int32_t shieldHp);
  // One tick mark per RuleIndex HP of `max`.
  virtual void Setrule(int32_t max);
  virtual void SetSP(float fill);
  // Into the next free support icon; nothing once all are used.
  virtual void AddSupportEffectIcon(const std::string& iconPath);

 protected:
  void Awake() override;
  void Start() override;
  void FixedUpdate() override;

 private:
  void Follow();
  engine::ui::Image* NewMark(engine::ui::Image& parent);
};

}  // namespace tavoril
