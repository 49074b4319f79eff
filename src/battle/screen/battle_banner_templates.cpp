// The battle screen's intros, banners, countdown and used-utility entry, as named templates. The
// components and child names are the ones the screen looks up; the layout and timings are this
// client's own. A banner's art only scales in: its scale tween is what its completion check watches.
#include <string>

#include "battle/flow/cards/used_util_card.h"
#include "battle/screen/round_result_effect.h"
#include "battle/screen/versus_effect.h"
#include "engine/scene/templates.h"
#include "engine/ui/builders.h"
#include "engine/ui/raw_image.h"
#include "ui/tween/tween_scale.h"
#include "ui/tween/ui_tween_complete_check.h"

namespace tavoril {
namespace {

namespace ui = engine::ui;

// The tween length is shared by all scaling panels, and the close delay is added after it: an
// intro takes 0.5 + 1.5 = 2 seconds, a fight or round banner 0.5 + 0.5 = 1 second.
constexpr float kBannerTweenSeconds = 0.5f;
constexpr float kIntroCloseDelay = 1.5f;
constexpr float kRoundCloseDelay = 0.5f;

// Makes a text that takes no pointer hits, so a banner's lettering does not catch presses meant
// for what lies under it. The returned reference lets callers store a handle to the text or to its
// object.
ui::Text& Caption(engine::Object* parent, std::string_view name, std::string text = {}) {
  ui::Text& t = ui::MakeText(parent, name, std::move(text));
  t.raycastTarget = false;
  return t;
}

// The image counterpart of Caption, likewise left out of pointer hits.
ui::Image& Picture(engine::Object* parent, std::string_view name) {
  ui::Image& image = ui::MakeImage(parent, name);
  image.raycastTarget = false;
  return image;
}

// The profiles use a RawImage, added by hand to a plain panel, where the other pictures use the
// Image that MakeImage gives.
ui::RawImage& CameraPicture(engine::Object* parent, std::string_view name) {
  auto* picture = ui::MakePanel(parent, name)->AddComponent<ui::RawImage>();
  picture->raycastTarget = false;
  return *picture;
}

// The art panel "Panel" that scales in under a full-screen root.
engine::Object* ScalingPanel(engine::Object* root) {
  // The name "Panel" is a contract within these builders: they fetch this child again with
  // Find("Panel") and use the result unchecked, so renaming it here alone would hand them a null
  // parent.
  engine::Object* panel = ui::MakeStretchedPanel(root, "Panel");
  auto* scale = panel->AddComponent<TweenScale>();
  scale->To = {0.5f, 0.5f, 1};
  scale->From = engine::Vec3::One();
  scale->duration = kBannerTweenSeconds;
  return panel;
}

// A banner that the battle polls: its check watches the panel's tweens, then waits `closeDelay`.
engine::Object* CheckedBanner(engine::Object* parent, std::string_view name, float closeDelay) {
  engine::Object* root = ui::MakeStretchedPanel(parent, name);
  engine::Object* panel = ScalingPanel(root);
  auto* check = root->AddComponent<UITweenCompleteCheck>();
  // The check sits on the root but watches the panel, because the panel is the object that carries
  // the TweenScale.
  check->CheckObject = panel->GetHandle();
  check->CloseDelayTime = closeDelay;
  return root;
}

// Serves both the PVP and the co-op intro, which differ only in the root's name. The two sides get
// the same child names under "My" and "Enemy", so a lookup by name has to start from the side's
// panel and not from the root.
engine::Object* BuildVersusIntro(engine::Object* parent, std::string_view name) {
  engine::Object* root = CheckedBanner(parent, name, kIntroCloseDelay);
  engine::Object* panel = root->Find("Panel");
  auto* versus = root->AddComponent<VersusEffect>();
  engine::Object* mine = ui::MakePanel(panel, "My");
  engine::Object* enemy = ui::MakePanel(panel, "Enemy");
  versus->MyProfile = engine::HandleOf(&CameraPicture(mine, "Profile"));
  versus->VS_My_NameText = engine::HandleOf(&Caption(mine, "NameText"));
  versus->VS_My_GuildNameText = engine::HandleOf(&Caption(mine, "GuildNameText"));
  versus->VS_My_ClassIcon = engine::HandleOf(&Picture(mine, "ClassIcon"));
  versus->VS_My_CalssValue = engine::HandleOf(&Caption(mine, "ClassValue"));
  versus->EnemyProfile = engine::HandleOf(&CameraPicture(enemy, "Profile"));
  versus->VS_Enemy_NameText = engine::HandleOf(&Caption(enemy, "NameText"));
  versus->VS_Enemy_GuildNameText = engine::HandleOf(&Caption(enemy, "GuildNameText"));
  versus->VS_Enemy_ClassIcon = engine::HandleOf(&Picture(enemy, "ClassIcon"));
  versus->VS_Enemy_CalssValue = engine::HandleOf(&Caption(enemy, "ClassValue"));
  // This caption hangs on the panel, so it scales with the two sides; no handle is kept because
  // its text is fixed.
  Caption(panel, "VS", "VS");
  return root;
}

engine::Object* BuildBossIntro(engine::Object* parent) {
  engine::Object* root = CheckedBanner(parent, "Intro_Boss", kIntroCloseDelay);
  engine::Object* panel = root->Find("Panel");
  auto* boss = root->AddComponent<BossRoundEffect>();
  // Only the picture and the name are handed to BossRoundEffect, as they depend on the boss; the
  // "BOSS ROUND" caption below stays as built.
  boss->BossImage = engine::HandleOf(&Picture(panel, "BossImage"));
  boss->BossName = engine::HandleOf(&Caption(panel, "BossName"));
  Caption(panel, "Text", "BOSS ROUND");
  return root;
}

// Covers the banners that are just one fixed line of text, with the caller choosing how long the
// line stays after the tween.
engine::Object* BuildCaptionBanner(engine::Object* parent, std::string_view name, std::string caption,
                                   float closeDelay) {
  engine::Object* root = CheckedBanner(parent, name, closeDelay);
  Caption(root->Find("Panel"), "Text", std::move(caption));
  return root;
}

engine::Object* BuildRoundResult(engine::Object* parent) {
  engine::Object* root = ui::MakeStretchedPanel(parent, "Round_result");
  // Calls ScalingPanel directly and not CheckedBanner, so this root has the scale tween but no
  // UITweenCompleteCheck to poll.
  engine::Object* panel = ScalingPanel(root);
  auto* result = root->AddComponent<RoundResultEffect>();
  // RoundResultEffect holds handles to whole objects here, not to the text or image components,
  // hence the step through GetObject(). All three captions and both win effects are built together
  // under one panel, and this builder hides none of them.
  result->PerfectEffectObject = Caption(panel, "Perfect", "PERFECT").GetObject().GetHandle();
  result->VictoryEffectObject = Caption(panel, "Victory", "VICTORY").GetObject().GetHandle();
  result->DefeatEffectObject = Caption(panel, "Defeat", "DEFEAT").GetObject().GetHandle();
  result->WinEffect_1 = Picture(panel, "WinEffect_1").GetObject().GetHandle();
  result->WinEffect_2 = Picture(panel, "WinEffect_2").GetObject().GetHandle();
  return root;
}

// Scales in like the other banners, but carries neither a completion check nor a component of its
// own.
engine::Object* BuildEndBattle(engine::Object* parent) {
  engine::Object* root = ui::MakeStretchedPanel(parent, "EndBattle");
  Caption(ScalingPanel(root), "Text", "END");
  return root;
}

// The caption sits right on the stretched root: no "Panel" child, no tween and no check, so code
// that looks for any of these must not be pointed at a plain template.
engine::Object* BuildPlain(engine::Object* parent, std::string_view name, std::string caption) {
  engine::Object* root = ui::MakeStretchedPanel(parent, name);
  Caption(root, "Text", std::move(caption));
  return root;
}

// The entry's root is an ordinary panel and not a stretched one, since it is an item among others
// and not a full-screen layer.
engine::Object* BuildUsedUtilCard(engine::Object* parent) {
  engine::Object* root = ui::MakePanel(parent, "UsedUtilCard");
  auto* card = root->AddComponent<UsedUtilCard>();
  card->BackGroundImage = engine::HandleOf(&Picture(root, "BackGround"));
  card->UtilCardImage = engine::HandleOf(&Picture(root, "UtilCardImage"));
  card->UseCount = engine::HandleOf(&Caption(root, "UseCount"));
  return root;
}

// Each template is registered under "UI/" plus the name its builder gives the root, so the two
// have to be changed together. Builders that need more than a parent are wrapped in a lambda;
// those that take only the parent are passed as they are.
REGISTER_TEMPLATE("UI/Intro_PVP",
                  [](engine::Object* parent) { return BuildVersusIntro(parent, "Intro_PVP"); });
REGISTER_TEMPLATE("UI/Intro_CoOp",
                  [](engine::Object* parent) { return BuildVersusIntro(parent, "Intro_CoOp"); });
REGISTER_TEMPLATE("UI/Intro_Boss", BuildBossIntro);
REGISTER_TEMPLATE("UI/Intro_Fight", [](engine::Object* parent) {
  return BuildCaptionBanner(parent, "Intro_Fight", "FIGHT", kRoundCloseDelay);
});
REGISTER_TEMPLATE("UI/Round_Normal", [](engine::Object* parent) {
  return BuildCaptionBanner(parent, "Round_Normal", "NORMAL ROUND", kRoundCloseDelay);
});
REGISTER_TEMPLATE("UI/Round_Hard", [](engine::Object* parent) {
  return BuildCaptionBanner(parent, "Round_Hard", "HARD ROUND", kRoundCloseDelay);
});
REGISTER_TEMPLATE("UI/Round_result", BuildRoundResult);
REGISTER_TEMPLATE("UI/EndBattle", BuildEndBattle);
REGISTER_TEMPLATE("UI/BurningTime",
                  [](engine::Object* parent) { return BuildPlain(parent, "BurningTime", "BURNING TIME"); });
REGISTER_TEMPLATE("UI/Counter", [](engine::Object* parent) { return BuildPlain(parent, "Counter", ""); });
REGISTER_TEMPLATE("UI/UsedUtilCard", BuildUsedUtilCard);

}  // namespace
}  // namespace tavoril
