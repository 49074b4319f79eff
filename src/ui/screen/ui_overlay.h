#pragma once
// The always-present overlay canvas "UI/UnderCanvas": the black fade cover, the dissolve cover,
// the server notice and the anchors under which tickers, listed-popup backgrounds, system popups
// and the loading screen sit. The screen manager owns one and binds it once.
#include "engine/core/object.h"
#include "engine/ui/canvas.h"
#include "engine/ui/graphic.h"

namespace tavoril {

struct UIOverlay {
  static constexpr const char* kTemplate = "UI/UnderCanvas";
  static constexpr int kSortingOrder = 100;  // above every screen canvas

  engine::Handle<engine::ui::Canvas> UnderCanvas;
  engine::Handle<engine::ui::Image> TopBlack;       // "TopBlackCover"
  engine::Handle<engine::ui::Text> ServerMSG;       // "ServerMSG"
  engine::Handle<engine::ui::Image> dissolveCover;  // "DissolveCover"
  engine::Handle<engine::Object> Ticker_TF;         // "Panel/SafeArea/TickerTransform"
  engine::Handle<engine::Object> Popup_TF;          // "Panel/SafeArea/PopupTransform"
  engine::Handle<engine::ui::Image> PopupBG;        // "Panel/SafeArea/PopupTransform/BG"
  engine::Handle<engine::Object> SystemPopup_TF;    // "Panel/SafeArea/SystemPopupTransform"
  engine::Handle<engine::Object> LoadingUI_TF;      // "Panel/SafeArea/LoadingUITransform"

  bool IsBound() const { return static_cast<bool>(UnderCanvas); }
  // Once: builds the overlay under `owner` (world placement kept), binds the fields by path and
  // hides the popup background, the notice and the black cover. False when it cannot be built.
  bool CheckCanvas(engine::Object* owner);
  // Binds the fields under an overlay canvas that exists.
  void Bind(engine::ui::Canvas& canvas);
};

}  // namespace tavoril
