// The built-in templates of the loading and download screens. The child paths are the ones the
// screen manager binds.
#include "engine/scene/templates.h"
#include "engine/ui/builders.h"
#include "ui/screen/download_ui.h"
#include "ui/screen/loading_ui.h"

namespace tavoril {

namespace {

// Filled makes the fill amount decide how much of the image is drawn; 0 agrees with the "0%" the
// texts start with.
engine::ui::Image& MakeGaugeBar(engine::Object* parent, std::string_view path) {
  auto& bar = engine::ui::MakeImage(parent, path);
  bar.type = engine::ui::ImageType::Filled;
  bar.SetFillAmount(0);
  return bar;
}

engine::Object* BuildLoadingUI(engine::Object* parent) {
  engine::Object* root = engine::ui::MakeStretchedPanel(parent, "LoadingUI");
  auto& blackBG = engine::ui::MakeImage(root, "BlackBG");
  blackBG.color = engine::Color::Black();
  blackBG.Rect().Stretch();
  auto& bg = engine::ui::MakeImage(root, "BG");
  bg.Rect().Stretch();
  bg.SetSprite("ImageResource/Load/loading_bg");
  // The gauge sits under BG, so hiding BG hides it as well. The path must stay as spelled:
  // UIManager::LoadingUI_Init looks for BG/Guage_obj/Guage/Bar and Text.
  engine::Object* gauge = engine::ui::MakePanel(&bg.GetObject(), "Guage_obj/Guage");
  engine::ui::RectOf(*gauge).sizeDelta = {900, 40};
  MakeGaugeBar(gauge, "Bar").Rect().Stretch();
  engine::ui::MakeText(gauge, "Text", "0%");
  auto& tip = engine::ui::MakeText(&bg.GetObject(), "TipText");
  tip.Rect().sizeDelta = {960, 120};
  // Only the tip is handed to the component; the screen manager finds the bar, the percentage and
  // both backgrounds by path and drives them itself.
  auto* screen = root->AddComponent<LoadingUI>();
  screen->TipText = tip.GetHandle<engine::ui::Text>();
  return root;
}
REGISTER_TEMPLATE("UI/LoadingUI", BuildLoadingUI);

engine::Object* BuildDownloadUI(engine::Object* parent) {
  engine::Object* root = engine::ui::MakeStretchedPanel(parent, "DownloadUI");
  auto& bg = engine::ui::MakeImage(root, "BG");
  bg.Rect().Stretch();
  engine::Object* gauge = engine::ui::MakePanel(root, "Guage");
  engine::ui::RectOf(*gauge).sizeDelta = {900, 40};
  auto& bar = MakeGaugeBar(gauge, "Bar");
  bar.Rect().Stretch();
  auto& text = engine::ui::MakeText(gauge, "Text", "0%");
  // This screen drives its own gauge, so it gets handles to the bar and the text. The component
  // must be on the root, where UIManager::DownloadUI_Init looks for it; without it the screen is
  // destroyed.
  auto* screen = root->AddComponent<DownloadUI>();
  screen->BG = bg.GetHandle<engine::ui::Image>();
  screen->ProgressBar = bar.GetHandle<engine::ui::Image>();
  screen->ProgressText = text.GetHandle<engine::ui::Text>();
  return root;
}
REGISTER_TEMPLATE("UI/DownloadUI", BuildDownloadUI);

}  // namespace

}  // namespace tavoril
