#pragma once
// The registry of popups: opens them from templates (caching the listed ones by path), keeps the
// listed ones in order and the system ones on a stack, closes the top one for the back key, and
// shows the five tickers.
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "app/assets/resource_manager.h"
#include "app/singleton.h"
#include "engine/core/log.h"
#include "engine/core/world.h"
#include "engine/scene/templates.h"
#include "engine/ui/canvas.h"
#include "ui/popup/popup_types.h"
#include "ui/popup/ui_popup_base.h"

namespace tavoril {

class Ticker;

class PopupManager : public Singleton<PopupManager> {
 public:
  static constexpr int kTickerCount = 5;

  std::vector<engine::Handle<UIPopupBase>> PopupList;    // last = topmost
  std::vector<engine::Handle<UIPopupBase>> SystemStack;  // back = top
  std::map<std::string, engine::Handle<engine::Object>> PopupCached;
  engine::Handle<UIPopupBase> MatchingPopup;
  engine::Handle<engine::Object> TickerTransform;
  engine::Handle<engine::Object> SystemTransform;
  std::vector<engine::Handle<Ticker>> TickerList;
  // The canvas listed popups open on: the screen manager's current canvas.
  std::function<engine::ui::Canvas*()> NowUICanvas;
  // Where they open when there is no current canvas: the overlay that holds the anchors.
  engine::Handle<engine::ui::Canvas> OverlayCanvas;

  // Binds the overlay's ticker and system-popup anchors (and the overlay's canvas above them) and
  // makes the five tickers.
  void Init_PopupManager(engine::Object* tickerAnchor, engine::Object* systemPopupAnchor);

  template <typename T>
  T* ShowPopup(const std::string& path, POPUP_TYPE type, PopupButtonClick callback = {}, bool isShow = true) {
    return Take<T>(PopupObjectFor(path, type), type, std::move(callback), isShow);
  }
  template <typename T>
  T* ShowPopup(engine::Object* popup, POPUP_TYPE type, PopupButtonClick callback, bool isShow) {
    return Take<T>(popup, type, std::move(callback), isShow);
  }
  // A new popup from the template under the system-popup anchor, never cached.
  template <typename T>
  T* ShowMsgPopup(const std::string& path, POPUP_TYPE type, PopupButtonClick callback = {},
                  bool isShow = true) {
    engine::Object* o = ResourceManager::Instance().InstantiatePrefab(path, SystemTransform.get());
    return Take<T>(o, type, std::move(callback), isShow);
  }
  template <typename T>
  T* GetPopup(const std::string& path) {
    auto it = PopupCached.find(path);
    return it != PopupCached.end() && it->second ? it->second->GetComponent<T>() : nullptr;
  }

  bool PushPopup(UIPopupBase* popup);
  void RemovePopup(UIPopupBase* popup);
  void RemovePopupAll();
  // The reboot's reset: every popup closed and the tickers hidden.
  void Clear();
  bool CloseLastPopup();
  void CloseMatchingPopup();
  void ShowTicker(const std::string& text);

 private:
  engine::Object* PopupObjectFor(const std::string& path, POPUP_TYPE type);
  // Hides the object and finds its popup component; an object without one is destroyed.
  UIPopupBase* Prepare(engine::Object* popup, UIPopupBase* component);
  UIPopupBase* Present(UIPopupBase* popup, POPUP_TYPE type, PopupButtonClick callback, bool isShow);
  engine::ui::Canvas* ListedCanvasFor(const UIPopupBase& popup) const;

  template <typename T>
  T* Take(engine::Object* popup, POPUP_TYPE type, PopupButtonClick callback, bool isShow) {
    if (!popup) return nullptr;
    popup->SetActive(false);
    T* component = popup->GetComponent<T>();
    if (!Prepare(popup, component)) return nullptr;
    Present(component, type, std::move(callback), isShow);
    return component;
  }
};

template <typename T>
T* UIPopupBase::ShowPopup(const std::string& path, POPUP_TYPE type, PopupButtonClick callback, bool isShow) {
  auto& manager = PopupManager::Instance();
  if (type == POPUP_TYPE::System) return manager.ShowMsgPopup<T>(path, type, std::move(callback), isShow);
  // Listed popups always show at once, whatever isShow says; callers rely on it.
  return manager.ShowPopup<T>(path, type, std::move(callback), true);
}

template <typename T>
T* UIPopupBase::ShowPopup(engine::Object* popup, POPUP_TYPE type, PopupButtonClick callback, bool isShow) {
  return PopupManager::Instance().ShowPopup<T>(popup, type, std::move(callback), isShow);
}

template <typename T>
T* UIPopupBase::GetPopup(const std::string& path) {
  return PopupManager::Instance().GetPopup<T>(path);
}

}  // namespace tavoril
