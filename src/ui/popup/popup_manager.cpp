/*
 * Opens popups from templates, registers them, closes them and hands out the tickers. A show runs
 * from PopupObjectFor, which finds or builds the object, through Prepare, which checks its
 * component, to Present, which registers and activates it. Closing goes through RemovePopup, which
 * drops the entry and leaves the hiding to the popup's ActiveFalse. The registry holds handles, so
 * an object destroyed elsewhere reads as null.
 */
#include "ui/popup/popup_manager.h"

#include <algorithm>

#include "engine/core/world.h"
#include "ui/popup/ticker.h"

namespace tavoril {

namespace {
// Drops entries whose popup is gone or going; CloseLastPopup calls back() without a null check and
// relies on this.
void Prune(std::vector<engine::Handle<UIPopupBase>>& list) {
  std::erase_if(list, [](const engine::Handle<UIPopupBase>& h) { return !h || h->IsDestroying(); });
}
}  // namespace

void PopupManager::Init_PopupManager(engine::Object* tickerAnchor, engine::Object* systemPopupAnchor) {
  // Each start makes its own five; those of an earlier start (before a reboot) go.
  for (auto& h : TickerList)
    if (auto* ticker = h.get()) engine::Destroy(&ticker->GetObject());
  TickerList.clear();
  TickerTransform = tickerAnchor ? tickerAnchor->GetHandle() : nullptr;
  SystemTransform = systemPopupAnchor ? systemPopupAnchor->GetHandle() : nullptr;
  OverlayCanvas = engine::HandleOf(
      systemPopupAnchor ? systemPopupAnchor->GetComponentInParent<engine::ui::Canvas>() : nullptr);
  for (int i = 0; i < kTickerCount; ++i) {
    engine::Object* made = ResourceManager::Instance().InstantiatePrefab("UI/Ticker", tickerAnchor);
    Ticker* ticker = made ? made->GetComponent<Ticker>() : nullptr;
    // A failed build ends the loop, and the tickers made so far stay usable.
    if (!ticker) {
      engine::log::Error("popups: the ticker template did not build");
      return;
    }
    auto& t = ticker->GetObject().GetTransform();
    t.localScale = engine::Vec3::One();
    t.localPosition = engine::Vec3::Zero();
    TickerList.push_back(ticker->GetHandle<Ticker>());
    // ShowTicker takes an inactive ticker as free, so each starts hidden.
    ticker->GetObject().SetActive(false);
  }
}

void PopupManager::Clear() {
  RemovePopupAll();
  // The reboot drops the delayed callbacks that would have hidden a ticker showing now.
  for (auto& h : TickerList)
    if (auto* ticker = h.get()) ticker->Disable();
}

// A matching popup is reused through MatchingPopup and never enters PopupCached. Other kinds share
// one object per path.
engine::Object* PopupManager::PopupObjectFor(const std::string& path, POPUP_TYPE type) {
  if (type == POPUP_TYPE::Matching) {
    if (auto* m = MatchingPopup.get()) return &m->GetObject();
    return ResourceManager::Instance().InstantiatePrefab(path);
  }
  if (auto it = PopupCached.find(path); it != PopupCached.end()) {
    // An object already being destroyed counts as missing: its entry goes and the template is
    // built again.
    if (auto* o = it->second.get(); o && !o->IsDestroying()) return o;
    PopupCached.erase(it);
  }
  engine::Object* o = ResourceManager::Instance().InstantiatePrefab(path);
  // A failed build is not cached, so the next show tries again.
  if (o) PopupCached[path] = o->GetHandle();
  return o;
}

UIPopupBase* PopupManager::Prepare(engine::Object* popup, UIPopupBase* component) {
  if (component) return component;
  engine::log::Error("popups: '{}' carries no popup of the asked kind", popup->Name());
  // The cache entry goes with the object, or the next show of this path would find the same
  // unusable one.
  std::erase_if(PopupCached, [popup](auto& entry) { return entry.second.get() == popup; });
  engine::World::Current().Destroy(popup);
  return nullptr;
}

UIPopupBase* PopupManager::Present(UIPopupBase* popup, POPUP_TYPE type, PopupButtonClick callback,
                                   bool isShow) {
  // Replaced, not added: a cached popup shown again must not run the earlier show's callback.
  popup->OnCallback_Click = std::move(callback);
  // Set before PushPopup, which chooses the list or the stack by it.
  popup->PopupType = type;
  // Registered before it is activated: SetCanvas sets the scale to 1, and would undo the 0.8 that
  // OnEnable starts the opening animation from. With isShow false the popup is listed but stays
  // hidden.
  PushPopup(popup);
  if (isShow) popup->GetObject().SetActive(true);
  return popup;
}

engine::ui::Canvas* PopupManager::ListedCanvasFor(const UIPopupBase& popup) const {
  if (auto* canvas = NowUICanvas ? NowUICanvas() : nullptr) return canvas;
  // Left without a canvas it would be neither drawn nor reachable.
  engine::log::Warn("popups: no screen canvas for '{}'; it opens on the overlay", popup.GetObject().Name());
  return OverlayCanvas.get();
}

bool PopupManager::PushPopup(UIPopupBase* popup) {
  if (!popup) return false;
  switch (popup->PopupType) {
    case POPUP_TYPE::Matching:
      MatchingPopup = popup->GetHandle<UIPopupBase>();
      [[fallthrough]];
    case POPUP_TYPE::Normal:
    case POPUP_TYPE::Message:
    case POPUP_TYPE::Common:
      PopupList.push_back(popup->GetHandle<UIPopupBase>());
      popup->SetCanvas(ListedCanvasFor(*popup));
      return true;
    case POPUP_TYPE::System:
      // A system popup gets no canvas here; it stays under the parent it was built with.
      SystemStack.push_back(popup->GetHandle<UIPopupBase>());
      return true;
    default:
      return false;
  }
}

void PopupManager::RemovePopup(UIPopupBase* popup) {
  if (!popup) return;
  if (popup->PopupType == POPUP_TYPE::System) {
    Prune(SystemStack);
    if (!SystemStack.empty()) SystemStack.pop_back();
  } else {
    // A popup that is not listed is still hidden below.
    auto it = std::find_if(PopupList.begin(), PopupList.end(),
                           [popup](const engine::Handle<UIPopupBase>& h) { return h.get() == popup; });
    if (it != PopupList.end()) PopupList.erase(it);
  }
  // Called after the entry is gone, because it may only start the closing animation and return
  // before the popup is hidden.
  popup->ActiveFalse();
}

void PopupManager::RemovePopupAll() {
  auto& world = engine::World::Current();
  // Destroys the objects directly instead of going through RemovePopup, so no click callback and
  // no close delegate is run from here.
  for (auto& [path, object] : PopupCached)
    if (auto* o = object.get()) world.Destroy(o);
  PopupCached.clear();
  PopupList.clear();
}

// Closes at most one popup per call, a system one before any listed one. False means nothing was
// open, so the caller can use the key itself.
bool PopupManager::CloseLastPopup() {
  Prune(SystemStack);
  if (!SystemStack.empty()) {
    SystemStack.back()->OnClick_Close();
    return true;
  }
  Prune(PopupList);
  if (!PopupList.empty()) {
    PopupList.back()->OnClick_Close();
    return true;
  }
  return false;
}

// MatchingPopup keeps its handle, so the next matching show reuses the hidden object.
void PopupManager::CloseMatchingPopup() {
  auto* m = MatchingPopup.get();
  if (!m) return;
  m->GetObject().SetActive(false);
  RemovePopup(m);
}

// The first hidden ticker takes the text: with the first two showing, it goes to the third.
// SetText activates it, which starts its countdown.
void PopupManager::ShowTicker(const std::string& text) {
  for (auto& h : TickerList)
    if (auto* t = h.get(); t && !t->GetObject().ActiveSelf()) {
      t->SetText(text);
      return;
    }
  // All five are showing: this text is dropped.
}

}  // namespace tavoril
