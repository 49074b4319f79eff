// The scenes built into the client: "AppInit" with the root object, "AppStart" with the start
// screen, "Login" and the empty scene "scene_empty" that scene changes pass through. The others
// come from asset packs.
#include "client/app_init.h"
#include "client/app_start.h"
#include "engine/core/world.h"
#include "engine/scene/templates.h"
#include "engine/ui/builders.h"
#include "net/login.h"
#include "ui/tween/tween_image_color.h"

namespace tavoril {
namespace {

void BuildAppInit(engine::Scene&) { engine::Object::Create("AppInit")->AddComponent<AppInit>(); }
REGISTER_SCENE("AppInit", BuildAppInit);

// The start screen: a black cover over the title fades out; its end leads to "Login".
constexpr float kIntroSeconds = 1.0f;

void BuildAppStart(engine::Scene&) {
  auto& canvas = engine::ui::MakeCanvas(nullptr, "AppStart");
  engine::Object* ui = engine::ui::MakeStretchedPanel(&canvas.GetObject(), "UIObj");
  engine::ui::MakeImage(ui, "BG").Rect().Stretch();
  engine::ui::MakeText(ui, "Title", "Tavoril");
  auto& cover = engine::ui::MakeImage(ui, "Cover");
  cover.Rect().Stretch();
  auto* intro = cover.GetObject().AddComponent<TweenImageColor>();
  intro->colorTo = engine::Color::Black();
  intro->colorFrom = engine::Color::Clear();
  intro->duration = kIntroSeconds;
  auto* start = canvas.GetObject().AddComponent<AppStart>();
  start->UIObj = ui->GetHandle();
  start->EndTween = intro->GetHandle<Tween>();
}
REGISTER_SCENE("AppStart", BuildAppStart);

// The login scene's root with the login screen under it.
void BuildLogin(engine::Scene&) { Login::BuildScreen(engine::Object::Create("Login")); }
REGISTER_SCENE("Login", BuildLogin);

void BuildEmpty(engine::Scene&) {}
REGISTER_SCENE("scene_empty", BuildEmpty);

}  // namespace
}  // namespace tavoril
