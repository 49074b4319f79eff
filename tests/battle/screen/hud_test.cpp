// The overhead bar built from its template, and the floating text.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "battle/field/battle_character.h"
#include "battle/screen/hud.h"
#include "battle/screen/hud_text.h"
#include "engine/scene/templates.h"
#include "testing/test_world.h"

namespace tavoril {
namespace {

constexpr float kStep = 0.02f;

// Each Bar brings its own world and a new HUD from the template, so a test can make several in a
// loop without marks or shields carrying over from one case to the next.
struct Bar {
  engine::TestWorld world;
  HUD* hud = nullptr;

  Bar() {
    world.SetFixedDeltaTime(kStep);
    hud = engine::Templates::InstantiateAs<HUD>("UI/HUD");
    hud->Target = world.CreateObject("Anchor")->GetHandle();
    // Choosing a side is what sets CurrentHPImage, and Health() reads through that pointer.
    hud->HP_Type(AllianceType::Mine);
  }
  float Health() const { return hud->CurrentHPImage->FillAmount(); }
  float Shield() const { return hud->HP_ShieldImage->FillAmount(); }
  float Lag() const { return hud->HP_DamageImage->FillAmount(); }
  // Hidden marks stay in ruleList for later use, so its size does not tell what is on screen. This
  // gives the local x of the active ones, in list order.
  std::vector<float> ShownMarks() const {
    std::vector<float> xs;
    for (auto& mark : hud->ruleList)
      if (mark->GetObject().ActiveSelf()) xs.push_back(mark->GetTransform().localPosition.x);
    return xs;
  }
};

TEST(HUD, TickMarksFallEveryRuleIndexPointsAndAreKeptForReuse) {
  struct Case {
    int32_t maxHp;
    // The length of ruleList afterwards, hidden marks included.
    size_t made;
    std::vector<float> shown;  // on a 120-unit bar from -60 to 60
  };
  // With a mark every 400 points, 1200 gives 1200 / 400 = 3 marks. The first two stand at -60 +
  // 120 * 400 / 1200 = -20 and -60 + 120 * 800 / 1200 = 20. The third would fall on the bar's
  // right end and is not shown, which is why a maximum of 400 makes one mark and shows none.
  for (const Case& c : std::initializer_list<Case>{
           {1200, 3, {-20, 20}}, {800, 2, {0}}, {400, 1, {}}, {300, 0, {}}, {0, 0, {}}}) {
    SCOPED_TRACE(c.maxHp);
    Bar bar;
    bar.hud->Setrule(c.maxHp);
    EXPECT_EQ(bar.hud->ruleList.size(), c.made);
    const std::vector<float> shown = bar.ShownMarks();
    // The sizes must agree before the loop below indexes both lists.
    ASSERT_EQ(shown.size(), c.shown.size());
    for (size_t i = 0; i < shown.size(); ++i) EXPECT_NEAR(shown[i], c.shown[i], 1e-3);
  }
  Bar bar;
  bar.hud->Setrule(1200);
  // The smaller maximum needs two marks and shows one. The list stays at three, since surplus
  // marks are hidden and not removed.
  bar.hud->Setrule(800);
  EXPECT_EQ(bar.hud->ruleList.size(), 3u);
  EXPECT_EQ(bar.ShownMarks().size(), 1u);
  bar.hud->RuleIndex = 0;  // found unset: back to 400
  bar.hud->Setrule(1200);
  EXPECT_EQ(bar.hud->RuleIndex, 400);
  EXPECT_EQ(bar.ShownMarks().size(), 2u);
}

// At one mark per 400 points, 400 * 1000 would already ask for 1000 objects and two billion for
// five million. Setrule has to give up on such a maximum without leaving the marks of the previous
// one on screen.
TEST(HUD, AHugeMaximumMakesNoTickMarks) {
  for (int32_t maxHp : {400 * 1000, 2'000'000'000}) {
    SCOPED_TRACE(maxHp);
    Bar bar;
    bar.hud->Setrule(1200);
    bar.hud->Setrule(maxHp);
    EXPECT_EQ(bar.hud->ruleList.size(), 3u);  // none made for it, the earlier ones hidden
    EXPECT_TRUE(bar.ShownMarks().empty());
  }
  // The character's health and its largest shield together pass the 32-bit range.
  Bar bar;
  auto* character = bar.world.CreateObject("Character")->AddComponent<BattleCharacter>();
  character->CharacterHUD = bar.hud->GetHandle<HUD>();
  // Health and shield add up to 4,000,000,000, above the 32-bit limit of 2,147,483,647, so the sum
  // has to be formed in a wider type before it reaches the tick marks.
  character->RefreshCharacterHP(2'000'000'000, 2'000'000'000, 2'000'000'000);
  EXPECT_EQ(bar.hud->MaxShieldHP, 2'000'000'000);
  EXPECT_TRUE(bar.hud->ruleList.empty());
}

// Both fills share one scale, the maximum health plus the largest shield seen. Health is 1000 /
// (1000 + 200), and the shield layer lies under it, reaching (1000 + 200) / 1200 = 1.
TEST(HUD, AShieldStretchesTheBarUntilItIsGone) {
  Bar bar;
  bar.hud->SetHP(1000, 1000, 200);
  EXPECT_FLOAT_EQ(bar.Health(), 1000.0f / 1200);
  EXPECT_FLOAT_EQ(bar.Shield(), 1);
  EXPECT_EQ(bar.hud->MaxShieldHP, 200);
  bar.hud->SetHP(1000, 1000, 100);  // the largest shield still sets the scale
  EXPECT_FLOAT_EQ(bar.Shield(), 1100.0f / 1200);
  // A shield of 0 forgets the largest one, so the scale returns to 1000 and both layers are full
  // again.
  bar.hud->SetHP(1000, 1000, 0);
  EXPECT_EQ(bar.hud->MaxShieldHP, 0);
  EXPECT_FLOAT_EQ(bar.Health(), 1);
  EXPECT_FLOAT_EQ(bar.Shield(), 1);
  bar.hud->SetHP(0, 0, 0);  // nothing to divide by
  EXPECT_EQ(bar.Health(), 0);
  EXPECT_EQ(bar.Shield(), 0);
}

TEST(HUD, TheLagLayerDrainsHalfTheBarASecondAndAHealLiftsItAtOnce) {
  Bar bar;
  bar.hud->SetHP(1000, 1000, 0);
  EXPECT_FLOAT_EQ(bar.Lag(), 1);
  bar.hud->SetHP(500, 1000, 0);
  EXPECT_FLOAT_EQ(bar.Lag(), 1);  // a loss leaves it where it was
  bar.world.Advance(0.5, kStep);
  // Half a second at half a bar per second takes 0.25 off the full bar. One step drains 0.02 * 0.5
  // = 0.01, so the tolerance allows a single step of difference.
  EXPECT_NEAR(bar.Lag(), 0.75f, 0.011f);
  // Another 0.6 s would drain 0.3 and end near 0.45 if the layer did not stop at the health's 0.5.
  bar.world.Advance(0.6, kStep);
  EXPECT_FLOAT_EQ(bar.Lag(), 0.5f);  // it met the health and stays with it
  // No step runs between the heal and the check, so SetHP itself must lift the layer.
  bar.hud->SetHP(900, 1000, 0);
  EXPECT_FLOAT_EQ(bar.Lag(), 0.9f);
}

TEST(HUD, IconsFillTheSlotsInTurnFromCreationAndAFourthIsIgnored) {
  Bar bar;
  HUD& hud = *bar.hud;
  ASSERT_EQ(hud.SupportEffects.size(), 3u);
  // The character adds its first icons before the bar's first frame.
  hud.AddSupportEffectIcon("Icon/A");
  // An empty name takes no slot: Icon/B still lands in the second one.
  hud.AddSupportEffectIcon("");
  // The bar's first frame runs between the icons. If it reset the count, Icon/B would overwrite
  // Icon/A.
  bar.world.Step(kStep);
  hud.AddSupportEffectIcon("Icon/B");
  hud.AddSupportEffectIcon("Icon/C");
  hud.AddSupportEffectIcon("Icon/D");
  EXPECT_EQ(hud.SupportEffectCount, 3);
  std::vector<std::string> sprites;
  for (auto& icon : hud.SupportEffects) sprites.push_back(icon->sprite);
  EXPECT_EQ(sprites, (std::vector<std::string>{"Icon/A", "Icon/B", "Icon/C"}));
}

TEST(HUD, TheSideChoosesTheFillAndTheStarCountTheBadge) {
  Bar bar;
  HUD& hud = *bar.hud;
  // Bar's constructor had chosen Mine, so the change must also hide that side's fill.
  hud.HP_Type(AllianceType::Enemy);
  EXPECT_EQ(hud.CurrentHPImage.get(), hud.Enemy_HP_Image.get());
  EXPECT_TRUE(hud.Enemy_HP_Image->GetObject().ActiveSelf());
  EXPECT_FALSE(hud.HP_Image->GetObject().ActiveSelf());
  hud.HP_Type(AllianceType::Alience);
  EXPECT_EQ(hud.CurrentHPImage.get(), hud.Alliance_HP_Image.get());

  // Hidden first, to show that SetStar brings the bar back even when the count lights no badge.
  hud.GetObject().SetActive(false);
  hud.SetStar(0);
  EXPECT_TRUE(hud.GetObject().ActiveSelf());
  for (auto& badge : hud.Grade) EXPECT_FALSE(badge->ActiveSelf());
  // Badges are exclusive, not cumulative: two stars light Grade[1] alone.
  hud.SetStar(2);
  EXPECT_EQ(std::vector<bool>({hud.Grade[0]->ActiveSelf(), hud.Grade[1]->ActiveSelf(), hud.Grade[2]->ActiveSelf()}),
            std::vector<bool>({false, true, false}));
  // The flag only hides the label; the number is written all the same.
  hud.SetCharacterID(false, 1001);
  EXPECT_FALSE(hud.CharacterIDText->GetObject().ActiveSelf());
  EXPECT_EQ(hud.CharacterIDText->GetText(), "1001");
}

TEST(HUDText, EachStyleHasItsColourAndSizeAndCriticalsTheirImage) {
  engine::TestWorld world;
  auto* text = engine::Templates::InstantiateAs<HUD_Text>("UI/HUD_TEXT");
  ASSERT_NE(text, nullptr);
  struct Case {
    HUDTextStyle style;
    engine::Color color;
    int size;
    bool critical;
  };
  // One text object runs through the cases in order. None must follow AttackBuff, whose colour and
  // size it is expected to keep. A plain style follows both critical ones, so an image left on
  // would be noticed. The sizes come from the instance, so the template may change them freely.
  for (const Case& c : std::initializer_list<Case>{
           {HUDTextStyle::MyDamage, {1, 0, 0, 1}, text->MyDamageSize, false},
           {HUDTextStyle::MyCriticalDamage, {0, 1, 1, 1}, text->MyCriticalDamageSize, true},
           {HUDTextStyle::EnemyDamage, {1, 1, 1, 1}, text->EnemyDamageSize, false},
           {HUDTextStyle::EnemyCriticalDamage, {1, 0.92f, 0.016f, 1}, text->EnemyCriticalDamageSize, true},
           {HUDTextStyle::Heal, {0, 1, 0, 1}, text->HealSize, false},
           {HUDTextStyle::AttackBuff, {1, 0, 1, 1}, text->AttackBuffSize, false},
           {HUDTextStyle::None, {1, 0, 1, 1}, text->AttackBuffSize, false}}) {  // keeps the last look
    SCOPED_TRACE(static_cast<int>(c.style));
    text->Enable("+25", c.style, {10, 20, 0});
    EXPECT_EQ(text->HudText->GetText(), "+25");
    EXPECT_EQ(text->HudText->color, c.color);
    EXPECT_EQ(text->HudText->fontSize, c.size);
    EXPECT_EQ(text->CriticalImage->GetObject().ActiveSelf(), c.critical);
    EXPECT_EQ(text->GetTransform().localPosition, (engine::Vec3{10, 20, 0}));
    EXPECT_TRUE(text->GetObject().ActiveSelf());
  }
  text->Disable();
  EXPECT_FALSE(text->GetObject().ActiveSelf());
}

}  // namespace
}  // namespace tavoril
