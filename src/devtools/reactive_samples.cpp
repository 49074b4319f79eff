/*
 * Implements a one-time signal, OneShot, and small components that use routines and drag events.
 * Foobar and FoobarPool follow one pattern: they create a OneShot, start a routine that holds a
 * share of it, and return it at once for the caller to subscribe to. The routine fires the signal
 * when its wait or its work is done.
 */
#include "devtools/reactive_samples.h"

#include "engine/scene/templates.h"
#include "engine/ui/pointer.h"

namespace tavoril {

void OneShot::Subscribe(std::function<void()> listener) {
  if (fired_) {
    listener();
    return;
  }
  listeners_.push_back(std::move(listener));
}

void OneShot::Fire() {
  if (fired_) return;
  // Set before the listeners run, so one that subscribes again from inside the loop is called
  // directly instead of growing the vector being iterated.
  fired_ = true;
  for (auto& listener : listeners_) listener();
  // Releases whatever the listeners captured, as they will not be called again.
  listeners_.clear();
}

namespace {

// The event trigger put on the dragged object: every drag moves it to where the drag began.
class DragTrigger final : public engine::Component,
                          public engine::ui::IBeginDragHandler,
                          public engine::ui::IDragHandler,
                          public engine::ui::IEndDragHandler {
 public:
  void OnBeginDrag(engine::ui::PointerEventData& data) override {
    // Keeps the position of the press, not the current pointer position; OnDrag writes it back
    // with z 0.
    begin_ = data.pressPosition;
    dragging_ = true;
  }
  void OnDrag(engine::ui::PointerEventData&) override {
    if (dragging_) GetTransform().localPosition = {begin_.x, begin_.y, 0};
  }
  void OnEndDrag(engine::ui::PointerEventData&) override { dragging_ = false; }

 private:
  engine::Vec2 begin_;
  bool dragging_ = false;
};

}  // namespace

void DragDropAsObservable::Start() {
  // An empty _owner is ignored, and the GetComponent test prevents a second trigger on the same
  // object.
  if (_owner && !_owner->GetComponent<DragTrigger>()) _owner->AddComponent<DragTrigger>();
}

std::shared_ptr<OneShot> Foobar::ActionAsync() {
  auto shot = std::make_shared<OneShot>();
  StartRoutine(EmitLater(shot));
  return shot;
}

// The pointer is taken by value so that the coroutine keeps the signal alive during the wait, even
// if the caller drops its own copy.
engine::Routine Foobar::EmitLater(std::shared_ptr<OneShot> shot) {
  co_await engine::Seconds(3);
  shot->Fire();
}

FoobarPool::FoobarPool(std::string prefabTemplate, engine::Object* parent)
    : template_(std::move(prefabTemplate)), hierarchyParent(parent ? parent->GetHandle() : engine::Handle<engine::Object>()) {}

engine::Object* FoobarPool::CreateInstance() {
  engine::Object* instance = engine::Templates::Instantiate(template_, hierarchyParent.get());
  // A failed instantiation returns null and is not counted. Nothing takes entries out of pooled_,
  // so Count gives the instances made so far.
  if (instance) pooled_.push_back(instance->GetHandle());
  return instance;
}

std::shared_ptr<OneShot> FoobarPool::PreloadAsync(engine::Component& host, int preloadCount, int threshold) {
  auto done = std::make_shared<OneShot>();
  host.StartRoutine(Preload(preloadCount, threshold, done));
  return done;
}

// Runs over several frames on the pool's members, so the pool must outlive the routine, and
// threshold must be above 0 for the count to grow. With preloadCount 10 and threshold 3 the
// batches are 3, 3, 3 and 1, and done fires after the wait that follows the last batch. A pool
// that is already full fires without waiting.
engine::Routine FoobarPool::Preload(int preloadCount, int threshold, std::shared_ptr<OneShot> done) {
  while (static_cast<int>(pooled_.size()) < preloadCount) {
    for (int i = 0; i < threshold && static_cast<int>(pooled_.size()) < preloadCount; ++i)
      if (!CreateInstance()) co_return;  // no such template
    co_await engine::NextFrame();
  }
  done->Fire();
}

void ObjectPoolAsObservable::Start() {
  // prefab must be set before Start, because the pool is built from it here; the instances are
  // parented to this object.
  pool = std::make_unique<FoobarPool>(prefab, &GetObject());
  pool->PreloadAsync(*this, 10, 3)->Subscribe([] {});
}

void GunParticleCollisionInstancer::OnTriggerEnter(engine::Object& other) {
  (void)(other.Name() == "aa");  // the comparison's result is unused
}

}  // namespace tavoril
