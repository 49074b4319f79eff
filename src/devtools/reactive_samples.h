#pragma once
// Trials of reactive streams that no screen uses: dragging an object, a value after a delay and
// an object pool that prepares instances ahead.
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/handle.h"
#include "engine/core/math.h"
#include "engine/core/object.h"
#include "engine/core/routine.h"

namespace tavoril {

// A stream that emits one value once; a late subscriber to a finished one hears it at once.
class OneShot {
 public:
  void Subscribe(std::function<void()> listener);
  void Fire();
  bool Fired() const { return fired_; }

 private:
  bool fired_ = false;
  std::vector<std::function<void()>> listeners_;
};

class DragDropAsObservable final : public engine::Component {
 public:
  engine::Handle<engine::Object> _owner;

 protected:
  void Start() override;
};

class Foobar final : public engine::Component {
 public:
  // Emits one value 3 s (game time) from now.
  std::shared_ptr<OneShot> ActionAsync();

 private:
  engine::Routine EmitLater(std::shared_ptr<OneShot> shot);
};

// Instances of one template, parented to hierarchyParent.
class FoobarPool {
 public:
  FoobarPool(std::string prefabTemplate, engine::Object* hierarchyParent);
  engine::Object* CreateInstance();
  // Makes instances on `host` until the pool holds preloadCount, at most threshold a frame.
  std::shared_ptr<OneShot> PreloadAsync(engine::Component& host, int preloadCount, int threshold);
  size_t Count() const { return pooled_.size(); }

 private:
  engine::Routine Preload(int preloadCount, int threshold, std::shared_ptr<OneShot> done);

  std::string template_;
  engine::Handle<engine::Object> hierarchyParent;
  std::vector<engine::Handle<engine::Object>> pooled_;
};

class ObjectPoolAsObservable final : public engine::Component {
 public:
  std::string prefab;  // the pooled ManagedPrefab's template
  std::unique_ptr<FoobarPool> pool;

 protected:
  void Start() override;
};

class GunParticleCollisionInstancer final : public engine::Component {
 public:
  float LifeTime = 1.5f;
  engine::Vec3 RotationOffset;

  void OnTriggerEnter(engine::Object& other);
  void OnParticleTrigger() {}
};

}  // namespace tavoril
