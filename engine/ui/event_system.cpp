#include "engine/ui/event_system.h"

#include <algorithm>
#include <tuple>

#include "engine/core/log.h"
#include "engine/core/world.h"
#include "engine/ui/canvas.h"
#include "engine/ui/graphic.h"
#include "engine/ui/layout_rebuilder.h"
#include "engine/ui/ui_registry.h"

namespace engine::ui {

namespace {
constexpr float kDragThreshold = 10;  // pixels

struct Hit {
  int sortingOrder;
  size_t canvasIndex;
  size_t drawIndex;
  Object* object;
};

void Collect(Object* o, Vec2 point, bool reachable, int order, size_t canvasIndex, size_t& drawIndex,
             std::vector<Hit>& hits) {
  if (!o->ActiveInHierarchy() || o->IsDestroying()) return;
  if (auto* canvas = o->GetComponent<Canvas>()) {
    if (!canvas->Enabled()) return;
    if (auto* raycaster = o->GetComponent<GraphicRaycaster>()) reachable = raycaster->Enabled();
  }
  for (auto* g : o->GetComponents<Graphic>()) {
    ++drawIndex;
    if (reachable && g->raycastTarget && g->IsActiveAndEnabled() && g->Rect().ContainsWorldPoint(point))
      hits.push_back({order, canvasIndex, drawIndex, o});
  }
  for (Object* child : o->Children()) Collect(child, point, reachable, order, canvasIndex, drawIndex, hits);
}

// What the queued pointer is doing.
struct PointerState {
  Handle<Object> press;  // the object that took the down (or would take the click)
  Handle<Object> drag;   // the object that takes drags
  bool dragging = false;
  bool down = false;
  PointerEventData data;
};

PointerState& Pointer() { return WorldServices::Get<PointerState>(); }

Object* ClickHandlerOf(Object* o) {
  for (; o; o = o->Parent())
    for (auto& c : o->Components())
      if (c->IsActiveAndEnabled() && dynamic_cast<IPointerClickHandler*>(c.get())) return o;
  return nullptr;
}

Object* DragHandlerOf(Object* o) {
  for (; o; o = o->Parent())
    for (auto& c : o->Components())
      if (c->IsActiveAndEnabled() && dynamic_cast<IDragHandler*>(c.get())) return o;
  return nullptr;
}

void MarkPointerUp() {
  auto& world = World::Current();
  UiRegistry::Get().pointerUpFrame = world.Time().frameCount + (world.InFrame() ? 0 : 1);
}

void MarkPointerDown() {
  auto& world = World::Current();
  UiRegistry::Get().pointerDownFrame = world.Time().frameCount + (world.InFrame() ? 0 : 1);
}

void RouteDown(Vec2 p) {
  auto& s = Pointer();
  s = PointerState{};
  s.down = true;
  MarkPointerDown();
  s.data.position = s.data.pressPosition = p;
  Object* hit = EventSystem::Raycast(p);
  s.data.target = hit;
  if (!hit) return;
  Object* press =
      EventSystem::ExecuteHierarchy<IPointerDownHandler>(hit, [&](auto& h) { h.OnPointerDown(s.data); });
  if (!press) press = ClickHandlerOf(hit);
  if (press) s.press = press->GetHandle();
  if (Object* d = DragHandlerOf(hit)) s.drag = d->GetHandle();
}

void RouteMove(Vec2 p) {
  auto& s = Pointer();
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

void RouteUp(Vec2 p) {
  auto& s = Pointer();
  if (!s.down) return;
  if (p != s.data.position) RouteMove(p);
  s.data.position = p;
  MarkPointerUp();
  if (Object* press = s.press.get()) {
    EventSystem::ExecuteHierarchy<IPointerUpHandler>(press, [&](auto& h) { h.OnPointerUp(s.data); });
    Object* hit = EventSystem::Raycast(p);
    if (s.data.eligibleForClick && hit && ClickHandlerOf(hit) == press)
      EventSystem::ExecuteHierarchy<IPointerClickHandler>(press, [&](auto& h) { h.OnPointerClick(s.data); });
  }
  if (s.dragging)
    if (Object* drag = s.drag.get())
      EventSystem::ExecuteHierarchy<IEndDragHandler>(drag, [&](auto& h) { h.OnEndDrag(s.data); });
  s = PointerState{};
}

Vec2 CenterOf(Object* o) {
  auto* rt = o->GetComponent<RectTransform>();
  if (!rt) return {o->Position().x, o->Position().y};
  return LocalPointToScreenPoint(*rt, rt->GetRect().Center());
}
}  // namespace

// The registry.

UiRegistry::UiRegistry() {
  world = &World::Current();
  // Made again after its host went (the world's service object destroyed): take in what exists.
  for (Scene* scene : world->LoadedScenes(true))
    for (Object* root : scene->Roots()) {
      for (auto* c : root->GetComponentsInChildren<Canvas>(true)) canvases.push_back(c->GetHandle<Canvas>());
      for (auto* r : root->GetComponentsInChildren<RectTransform>(true))
        rects.push_back(r->GetHandle<RectTransform>());
    }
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
          RouteDown(cmd.position);
          break;
        case PointerCommand::Kind::Move:
          RouteMove(cmd.position);
          break;
        case PointerCommand::Kind::Up:
          RouteUp(cmd.position);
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
  for (Canvas* c : Canvas::All())
    if (c->IsActiveAndEnabled()) c->UpdateRoot();
  std::erase_if(rects, [](const Handle<RectTransform>& h) { return !h; });
  for (auto& h : std::vector(rects))
    if (auto* r = h.get()) r->SyncToParent();
  LayoutRebuilder::RebuildDirtyLayouts();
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

void Input::InjectKeyDown(KeyCode key) { UiRegistry::Get().keyQueue.push_back(key); }

// The event system.

std::vector<Object*> EventSystem::RaycastAll(Vec2 point) {
  UiRegistry::Get().Refresh();
  std::vector<Hit> hits;
  auto canvases = Canvas::All();
  for (size_t i = 0; i < canvases.size(); ++i) {
    Canvas* c = canvases[i];
    if (!c->IsRootCanvas() || !c->IsActiveAndEnabled()) continue;
    size_t draw = 0;
    bool reachable = false;  // a root canvas needs its own raycaster
    Collect(&c->GetObject(), point, reachable, c->sortingOrder, i, draw, hits);
  }
  std::sort(hits.begin(), hits.end(), [](const Hit& a, const Hit& b) {
    return std::tie(a.sortingOrder, a.canvasIndex, a.drawIndex) >
           std::tie(b.sortingOrder, b.canvasIndex, b.drawIndex);
  });
  std::vector<Object*> out;
  for (auto& h : hits) out.push_back(h.object);
  return out;
}

Object* EventSystem::Raycast(Vec2 point) {
  auto all = RaycastAll(point);
  return all.empty() ? nullptr : all.front();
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
  PointerEventData data;
  data.position = data.pressPosition = CenterOf(o);
  data.target = o;
  MarkPointerDown();
  ExecuteHierarchy<IPointerDownHandler>(o, [&](auto& h) { h.OnPointerDown(data); });
  ExecuteHierarchy<IPointerUpHandler>(o, [&](auto& h) { h.OnPointerUp(data); });
  MarkPointerUp();
  return ExecuteHierarchy<IPointerClickHandler>(o, [&](auto& h) { h.OnPointerClick(data); }) != nullptr;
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
  steps = std::max(1, steps);
  PointerEventData data;
  data.position = data.pressPosition = CenterOf(o);
  data.target = o;
  data.dragging = true;
  data.eligibleForClick = false;
  // A drag begins with the movement that started it, as a routed one does.
  data.delta = delta / static_cast<float>(steps);
  ExecuteHierarchy<IBeginDragHandler>(target, [&](auto& h) { h.OnBeginDrag(data); });
  for (int i = 0; i < steps; ++i) {
    data.position = data.position + data.delta;
    ExecuteHierarchy<IDragHandler>(target, [&](auto& h) { h.OnDrag(data); });
  }
  ExecuteHierarchy<IEndDragHandler>(target, [&](auto& h) { h.OnEndDrag(data); });
  MarkPointerUp();
  return true;
}

}  // namespace engine::ui
