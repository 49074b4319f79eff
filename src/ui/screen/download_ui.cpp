/*
 * Copies the progress source's value to the bar and the text each frame; while the source has
 * none, the last values stay.
 */
#include "ui/screen/download_ui.h"

#include <fmt/format.h>

#include "app/patch/patch_manager.h"
#include "app/tavoril_app.h"

namespace tavoril {

std::optional<float> DownloadUI::PatchManagerProgress() {
  auto* manager = TavorilApp::PatchManager();
  if (!manager) return std::nullopt;
  return manager->ProgressInfo().totalProgress;
}

void DownloadUI::OnEnable() {
  if (auto* bar = ProgressBar.get()) bar->SetFillAmount(0);
}

void DownloadUI::Update() {
  if (!progressSource) return;
  if (auto progress = progressSource()) ShowProgress(*progress);
}

void DownloadUI::ShowProgress(float totalProgress) {
  if (auto* bar = ProgressBar.get()) bar->SetFillAmount(totalProgress);
  // The cast drops the fraction, so 0.456 shows as 45%.
  if (auto* text = ProgressText.get()) text->SetText(fmt::format("{}%", static_cast<int>(totalProgress * 100.0f)));
}

}  // namespace tavoril
