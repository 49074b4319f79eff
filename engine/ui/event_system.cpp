#include "engine/ui/event_system.h"

#include <algorithm>
#include <tuple>

#include "engine/core/log.h"
#include "engine/core/world.h"
#include "engine/ui/canvas.h"
#include "engine/ui/graphic.h"
#include "engine/ui/layout_rebuilder.h"
#include "engine/ui/scroll_rect.h"
#include "engine/ui/ui_registry.h"

namespace engine::ui {

namespace {
constexpr float kDragThreshold = 10;  // pixels

struct Hit {
  int sortingOrder;
  uint64_t canvasIndex;
  size_t drawIndex;
  Object* object;
};

bool Above(const Hit& a, const Hit& b) {
  return std::tie(a.sortingOrder, a.canvasIndex, a.drawIndex) > std::tie(b.sortingOrder, b.canvasIndex, b.drawIndex);
}

// One walk of a root canvas for a point. The vectors are kept from walk to walk.
struct HitWalk {
  std::vector<Hit> hits;
  std::vector<const RectTransform*> viewports;  // of the scroll views above the node: they clip
  const Object* root = nullptr;
  size_t draw = 0;
};

HitWalk& Walker() {
  static HitWalk walk;
  return walk;
}

// A point in a child's space from the same point in its parent's, as Object::InverseTransformPoint.
[[gnu::always_inline]] inline Vec3 IntoChild(const Transform& t, Vec3 p) {
  Vec3 d = p - t.localPosition;
  if (!(t.localRotation == Quat::Identity())) d = t.localRotation.Inverse() * d;
  auto safe = [](float v, float s) { return s == 0 ? 0 : v / s; };
  const Vec3& s = t.localScale;
  if (s == Vec3::One()) return d;
  return {safe(d.x, s.x), safe(d.y, s.y), safe(d.z, s.z)};
}

template <typename T>
void Prefetch(const T* p) {
  if (!p) return;
  const char* at = reinterpret_cast<const char*>(p);
  for (size_t line = 0; line < sizeof(T) && line < 192; line += 64) __builtin_prefetch(at + line);
}

// Hits are numbered in the order the walk meets them, which is the drawing order.
void AddHits(const Object& o, const NodeParts& parts, int order, uint64_t canvasIndex, HitWalk& w) {
  for (Graphic* g : parts.graphics)
    if (g->IsActiveAndEnabled()) w.hits.push_back({order, canvasIndex, ++w.draw, const_cast<Object*>(&o)});
}

// `local` is the point in o's space and `rect` o's rectangle. Canvases without a sorting of their
// own draw with the canvas above them; a mask or a scroll view's viewport that misses the point
// hides everything under it.
void Collect(const Object& o, const RectTransform* rt, Vec3 local, Rect rect, bool reachable, int order,
             uint64_t canvasIndex, HitWalk& w) {
  size_t viewportsAbove = w.viewports.size();
  bool inside = rect.Contains({local.x, local.y});
  Vec2 size{rect.width, rect.height};
  if (rt) {
    const NodeParts& parts = rt->Parts();
    if (Canvas* canvas = parts.canvas) {
      if (!canvas->IsActiveAndEnabled()) return;
      if (&o != w.root && canvas->overrideSorting) {
        order = canvas->sortingOrder;
        canvasIndex = canvas->CreationIndex();
      }
      if (parts.raycaster) reachable = parts.raycaster->Enabled();
    }
    if (reachable && inside) AddHits(o, parts, order, canvasIndex, w);
    if (!inside) {
      if (parts.mask && parts.mask->IsActiveAndEnabled()) return;
      if (std::find(w.viewports.begin(), w.viewports.end(), rt) != w.viewports.end())
        return;
    }
    if (ScrollRect* scroll = parts.scroll; scroll && scroll->IsActiveAndEnabled()) {
      const RectTransform& view = scroll->View();
      if (&view != rt)
        w.viewports.push_back(&view);
      else if (!inside)
        return;
    }
    const auto& children = rt->ChildRects(size);
    // The children lie apart in memory: ask for all that may be hit before reading the first.
    for (const auto& child : children)
      if (!child.inert && !child.bounds.Misses(local)) {
        Prefetch(child.object);
        Prefetch(child.rect);
      }
    for (const auto& child : children) {
      if (child.inert || child.bounds.Misses(local)) continue;  // a label, say, or a panel elsewhere
      const Object& c = *child.object;
      if (!c.ActiveInHierarchy() || c.IsDestroying()) continue;
      Rect childRect = child.rect ? child.rect->RectIn(size) : Rect{};
      Vec3 childLocal = IntoChild(c.GetTransform(), local);
      if (child.leaf) {  // a button, say: only its own graphics
        if (reachable && childRect.Contains({childLocal.x, childLocal.y}))
          AddHits(c, child.rect->Parts(), order, canvasIndex, w);
        continue;
      }
      Collect(c, child.rect, childLocal, childRect, reachable, order, canvasIndex, w);
    }
  } else {
    for (size_t i = 0; i < o.ChildCount(); ++i) {
      const Object& c = *o.Child(i);
      if (!c.ActiveInHierarchy() || c.IsDestroying()) continue;
      auto* childRt = c.GetComponent<RectTransform>();
      Rect childRect = childRt ? childRt->RectIn({0, 0}) : Rect{};
      Collect(c, childRt, IntoChild(c.GetTransform(), local), childRect, reachable, order, canvasIndex, w);
    }
  }
  w.viewports.resize(viewportsAbove);
}

// Every graphic under the point that takes pointers, in no order.
const std::vector<Hit>& CollectHits(Vec2 point) {
  auto& reg = UiRegistry::Get();
  reg.Refresh();
  HitWalk& w = Walker();
  w.hits.clear();
  for (size_t i = 0; i < reg.canvases.size(); ++i) {
    Canvas* c = reg.canvases[i].get();
    if (!c || !c->IsActiveAndEnabled() || !c->IsRootCanvas()) continue;
    const Object& o = c->GetObject();
    auto* rt = o.GetComponent<RectTransform>();
    w.root = &o;
    w.draw = 0;
    w.viewports.clear();
    // A root canvas needs its own raycaster.
    Collect(o, rt, o.InverseTransformPoint({point.x, point.y, 0}), rt ? rt->GetRect() : Rect{}, false,
            c->sortingOrder, c->CreationIndex(), w);
  }
  return w.hits;
}

// What a pointer at one place is doing: the press and the drag that follow it.
struct PressState {
  Handle<Object> press;  // the object that took the down (or would take the click)
  Handle<Object> drag;   // the object that takes drags
  bool dragging = false;
  bool down = false;
  PointerEventData data;
};

// The queued pointer, and the chain of objects under it from the root down.
struct PointerState {
  PressState press;
  std::vector<Handle<Object>> hovered;
};

PointerState& Pointer() { return WorldServices::Get<PointerState>(); }

template <typename Handler>
Object* HandlerOf(Object* o) {
  for (; o; o = o->Parent())
    for (auto& c : o->Components())
      if (c->IsActiveAndEnabled() && dynamic_cast<Handler*>(c.get())) return o;
  return nullptr;
}

Object* ClickHandlerOf(Object* o) { return HandlerOf<IPointerClickHandler>(o); }
Object* DragHandlerOf(Object* o) { return HandlerOf<IDragHandler>(o); }

// The object that a press on `o` goes to, as RouteDown picks it.
Object* PressTargetOf(Object* o) {
  if (Object* down = HandlerOf<IPointerDownHandler>(o)) return down;
  return ClickHandlerOf(o);
}

// Sends an event to every component of `o` that takes it (no bubbling: enter and exit).
template <typename Handler, typename F>
void SendToEach(Object* o, F&& send) {
  for (auto& c : std::vector(o->Components()))
    if (c->IsActiveAndEnabled())
      if (auto* h = dynamic_cast<Handler*>(c.get())) send(*h);
}

// The pointer is now over `hit`: exit for what it left, deepest first, then enter from below the
// common ancestor down to the hit.
void UpdateHover(Object* hit, const PointerEventData& from) {
  std::vector<Handle<Object>> chain;
  for (Object* o = hit; o; o = o->Parent()) chain.push_back(o->GetHandle());
  std::reverse(chain.begin(), chain.end());
  auto& hovered = Pointer().hovered;
  size_t common = 0;
  while (common < hovered.size() && common < chain.size() && hovered[common].get() &&
         hovered[common].get() == chain[common].get())
    ++common;
  if (common == hovered.size() && common == chain.size()) return;
  std::vector<Handle<Object>> left(hovered.begin() + static_cast<std::ptrdiff_t>(common), hovered.end());
  hovered = chain;
  PointerEventData data = from;
  data.target = hit;
  for (size_t i = left.size(); i-- > 0;)
    if (Object* o = left[i].get()) SendToEach<IPointerExitHandler>(o, [&](auto& h) { h.OnPointerExit(data); });
  for (size_t i = common; i < chain.size(); ++i)
    if (Object* o = chain[i].get()) SendToEach<IPointerEnterHandler>(o, [&](auto& h) { h.OnPointerEnter(data); });
}

void MarkPointerUp() {
  auto& world = World::Current();
  UiRegistry::Get().pointerUpFrame = world.Time().frameCount + (world.InFrame() ? 0 : 1);
}

void MarkPointerDown() {
  auto& world = World::Current();
  UiRegistry::Get().pointerDownFrame = world.Time().frameCount + (world.InFrame() ? 0 : 1);
}

void RouteDown(PressState& s, Vec2 p) {
  s = PressState{};
  s.down = true;
  MarkPointerDown();
  s.data.position = s.data.pressPosition = p;
  Object* hit = EventSystem::Raycast(p);
  UpdateHover(hit, s.data);
  s.data.target = hit;
  if (!hit) return;
  Object* press =
      EventSystem::ExecuteHierarchy<IPointerDownHandler>(hit, [&](auto& h) { h.OnPointerDown(s.data); });
  if (!press) press = ClickHandlerOf(hit);
  if (press) s.press = press->GetHandle();
  if (Object* d = DragHandlerOf(hit)) s.drag = d->GetHandle();
}

void RouteMove(PressState& s, Vec2 p) {
  PointerEventData at = s.data;
  at.position = p;
  UpdateHover(EventSystem::Raycast(p), at);
  if (!s.down) return;
  s.data.delta = p - s.data.position;
  s.data.position = p;
  Object* drag = s.drag.get();
  if (!drag) return;
  if (!s.dragging && (p - s.data.pressPosition).Magnitude() >= kDragThreshold) {
    s.dragging = s.data.dragging = true;
    s.data.eligibleForClick = false;
    EventSystem::ExecuteHierarchy<IBeginDragHandler>(drag, [&](auto& h) { h.OnBeginDrag(s.data); });
  }
  if (s.dragging) EventSystem::ExecuteHierarchy<IDragHandler>(drag, [&](auto& h) { h.OnDrag(s.data); });
}

// True when a click handler took the release.
bool RouteUp(PressState& s, Vec2 p) {
  if (!s.down) return false;
  if (p != s.data.position) RouteMove(s, p);
  s.data.position = p;
  MarkPointerUp();
  bool clicked = false;
  if (Object* press = s.press.get()) {
    EventSystem::ExecuteHierarchy<IPointerUpHandler>(press, [&](auto& h) { h.OnPointerUp(s.data); });
    Object* hit = EventSystem::Raycast(p);
    if (s.data.eligibleForClick && hit && ClickHandlerOf(hit) == press)
      clicked = EventSystem::ExecuteHierarchy<IPointerClickHandler>(
                    press, [&](auto& h) { h.OnPointerClick(s.data); }) != nullptr;
  }
  if (s.dragging)
    if (Object* drag = s.drag.get())
      EventSystem::ExecuteHierarchy<IEndDragHandler>(drag, [&](auto& h) { h.OnEndDrag(s.data); });
  s = PressState{};
  return clicked;
}

Vec2 CenterOf(Object* o) {
  auto* rt = o->GetComponent<RectTransform>();
  if (!rt) return {o->Position().x, o->Position().y};
  return LocalPointToScreenPoint(*rt, rt->GetRect().Center());
}

bool IsWithin(const Object* o, const Object* ancestor) {
  for (; o; o = o->Parent())
    if (o == ancestor) return true;
  return false;
}

// An injected tap or drag at the centre of `o` goes where a finger's would: refused, with a
// warning, when the hit test would give it to another node.
bool ReachesCentre(Object* o, Vec2 centre, const char* what, Object* (*targetOf)(Object*)) {
  Object* hit = EventSystem::Raycast(centre);
  if (!hit) {
    log::Warn("{}: nothing takes a tap at the centre of '{}'", what, o->Path());
    return false;
  }
  Object* wanted = targetOf(o);
  Object* got = targetOf(hit);
  if (wanted ? got == wanted : IsWithin(hit, o)) return true;
  log::Warn("{}: '{}' is covered; '{}' would take it", what, o->Path(), (got ? got : hit)->Path());
  return false;
}
}  // namespace

// The registry.

UiRegistry::UiRegistry() {
  world = &World::Current();
  // Made again after its host went (the world's service object destroyed): take in what exists.
  for (Scene* scene : world->LoadedScenes(true))
    for (Object* root : scene->Roots()) {
      for (auto* c : root->GetComponentsInChildren<Canvas>(true)) canvases.push_back(c->GetHandle<Canvas>());
      for (auto* r : root->GetComponentsInChildren<RectTransform>(true)) {
        r->changed_ = true;
        changedRects.push_back(r->GetHandle<RectTransform>());
      }
    }
  for (auto& h : canvases) canvasCount = std::max(canvasCount, h->CreationIndex());
  systemId = world->AddSystem(SystemPhase::Input, [] {
    auto* reg = UiRegistry::Find();
    if (!reg) return;
    reg->keysDownThisFrame.clear();
    reg->keysDownThisFrame.insert(reg->keyQueue.begin(), reg->keyQueue.end());
    reg->keyQueue.clear();
    reg->keysFrame = Time().frameCount;
    reg->Refresh();
    auto queue = std::move(reg->pointerQueue);
    reg->pointerQueue.clear();
    for (auto& cmd : queue) {
      switch (cmd.kind) {
        case PointerCommand::Kind::Down:
          RouteDown(Pointer().press, cmd.position);
          break;
        case PointerCommand::Kind::Move:
          RouteMove(Pointer().press, cmd.position);
          break;
        case PointerCommand::Kind::Up:
          RouteUp(Pointer().press, cmd.position);
          break;
      }
    }
  });
}

UiRegistry::~UiRegistry() {
  if (World::TryCurrent() == world) world->RemoveSystem(systemId);
}

UiRegistry& UiRegistry::Get() { return WorldServices::Get<UiRegistry>(); }
UiRegistry* UiRegistry::Find() { return WorldServices::Find<UiRegistry>(); }

void UiRegistry::Refresh() {
  std::erase_if(canvases, [](const Handle<Canvas>& h) { return !h; });
  for (auto& h : canvases)
    if (Canvas* c = h.get(); c && c->IsActiveAndEnabled()) c->UpdateRoot();
  RefreshChangedRects();
  LayoutRebuilder::RebuildDirtyLayouts();
  // Layouts may have resized what they place.
  RefreshChangedRects();
}

void UiRegistry::RefreshChangedRects() {
  // The list grows while it is read: a rectangle whose own changed queues its children.
  for (size_t i = 0; i < changedRects.size(); ++i) {
    RectTransform* r = changedRects[i].get();
    if (!r) continue;
    r->changed_ = false;
    r->SyncToParent();
    Rect now = r->GetRect();
    if (now == r->lastRect_) continue;
    r->lastRect_ = now;
    const Object& o = r->GetObject();
    for (size_t c = 0; c < o.ChildCount(); ++c)
      if (auto* child = o.Child(c)->GetComponent<RectTransform>()) child->QueueRefresh();
  }
  changedRects.clear();
}

// Input.

bool Input::GetKeyDown(KeyCode key) {
  auto* reg = UiRegistry::Find();
  return reg && reg->keysFrame == Time().frameCount && reg->keysDownThisFrame.count(key) > 0;
}

bool Input::PointerUpThisFrame() {
  auto* reg = UiRegistry::Find();
  return reg && reg->pointerUpFrame == Time().frameCount;
}

bool Input::PointerDownThisFrame() {
  auto* reg = UiRegistry::Find();
  return reg && reg->pointerDownFrame == Time().frameCount;
}

Vec2 Input::PointerPosition() {
  auto* pointer = WorldServices::Find<PointerState>();
  return pointer ? pointer->press.data.position : Vec2{};
}

void Input::InjectKeyDown(KeyCode key) { UiRegistry::Get().keyQueue.push_back(key); }

// The event system.

std::vector<Object*> EventSystem::RaycastAll(Vec2 point) {
  std::vector<Hit> hits = CollectHits(point);
  std::sort(hits.begin(), hits.end(), Above);
  std::vector<Object*> out;
  out.reserve(hits.size());
  for (auto& h : hits) out.push_back(h.object);
  return out;
}

Object* EventSystem::Raycast(Vec2 point) {
  const auto& hits = CollectHits(point);
  const Hit* top = nullptr;
  for (const Hit& h : hits)
    if (!top || Above(h, *top)) top = &h;
  return top ? top->object : nullptr;
}

void EventSystem::QueuePointerDown(Vec2 p) {
  UiRegistry::Get().pointerQueue.push_back({PointerCommand::Kind::Down, p});
}
void EventSystem::QueuePointerMove(Vec2 p) {
  UiRegistry::Get().pointerQueue.push_back({PointerCommand::Kind::Move, p});
}
void EventSystem::QueuePointerUp(Vec2 p) {
  UiRegistry::Get().pointerQueue.push_back({PointerCommand::Kind::Up, p});
}
void EventSystem::QueueTap(Vec2 p) {
  QueuePointerDown(p);
  QueuePointerUp(p);
}

Object* EventSystem::FindByPath(std::string_view path) {
  auto& world = World::Current();
  for (Scene* scene : world.LoadedScenes(true))
    if (Object* o = scene->Find(path)) return o;
  return nullptr;
}

bool EventSystem::CanReceiveInput(const Object* object) {
  if (!object || !object->ActiveInHierarchy() || object->IsDestroying()) return false;
  bool sawCanvas = false;
  bool raycasterFound = false, raycasterOn = false;
  for (const Object* o = object; o; o = o->Parent()) {
    if (auto* canvas = o->GetComponent<Canvas>()) {
      sawCanvas = true;
      if (!canvas->Enabled()) return false;
      if (auto* r = o->GetComponent<GraphicRaycaster>(); r && !raycasterFound) {
        raycasterFound = true;
        raycasterOn = r->Enabled();
      }
    }
  }
  return sawCanvas && raycasterFound && raycasterOn;
}

bool EventSystem::Click(std::string_view path) {
  Object* o = FindByPath(path);
  if (!o) {
    log::Warn("click: no node at '{}'", path);
    return false;
  }
  return Click(o);
}

bool EventSystem::Click(Object* o) {
  UiRegistry::Get().Refresh();
  if (!CanReceiveInput(o)) {
    log::Warn("click: '{}' cannot take input now", o ? o->Path() : std::string("(none)"));
    return false;
  }
  Vec2 centre = CenterOf(o);
  if (!ReachesCentre(o, centre, "click", PressTargetOf)) return false;
  // Its own press: a queued pointer that is down stays as it is.
  PressState tap;
  RouteDown(tap, centre);
  return RouteUp(tap, centre);
}

bool EventSystem::Drag(std::string_view path, Vec2 delta, int steps) {
  Object* o = FindByPath(path);
  if (!o) {
    log::Warn("drag: no node at '{}'", path);
    return false;
  }
  return Drag(o, delta, steps);
}

bool EventSystem::Drag(Object* o, Vec2 delta, int steps) {
  UiRegistry::Get().Refresh();
  if (!CanReceiveInput(o)) {
    log::Warn("drag: '{}' cannot take input now", o ? o->Path() : std::string("(none)"));
    return false;
  }
  Object* target = DragHandlerOf(o);
  if (!target) return false;
  Vec2 centre = CenterOf(o);
  if (!ReachesCentre(o, centre, "drag", DragHandlerOf)) return false;
  steps = std::max(1, steps);
  PointerEventData data;
  data.position = data.pressPosition = centre;
  UpdateHover(Raycast(centre), data);
  data.target = o;
  data.dragging = true;
  data.eligibleForClick = false;
  // A drag begins with the movement that started it, as a routed one does.
  data.delta = delta / static_cast<float>(steps);
  ExecuteHierarchy<IBeginDragHandler>(target, [&](auto& h) { h.OnBeginDrag(data); });
  for (int i = 0; i < steps; ++i) {
    data.position = data.position + data.delta;
    UpdateHover(Raycast(data.position), data);
    ExecuteHierarchy<IDragHandler>(target, [&](auto& h) { h.OnDrag(data); });
  }
  ExecuteHierarchy<IEndDragHandler>(target, [&](auto& h) { h.OnEndDrag(data); });
  MarkPointerUp();
  return true;
}

}  // namespace engine::ui
