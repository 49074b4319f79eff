#pragma once
// Physics-lite: sphere colliders on objects, ray casts that select colliders by the objects'
// layers and report hits nearest first, and trigger enter: in each fixed step, after
// FixedUpdate, a trigger collider that has come to overlap another collider since the last step
// tells the components of both objects that listen (TriggerListener). No bodies, no forces.
//
//   auto* hit = target->AddComponent<physics::SphereCollider>();
//   hit->radius = 0.5f;
//   target->SetLayer(11);
//   auto hits = physics::RaycastAll(from, dir, 10, physics::LayerMask(11));
#include <cstdint>
#include <optional>
#include <vector>

#include "engine/core/handle.h"
#include "engine/core/math.h"
#include "engine/core/object.h"
#include "engine/scene/camera.h"

namespace engine::physics {

constexpr uint32_t kAllLayers = 0xffffffffu;
constexpr uint32_t LayerMask(int layer) { return 1u << (layer & 31); }

class Collider : public Component {
 public:
  bool isTrigger = false;

  // The collider's sphere in world space.
  virtual Vec3 WorldCenter() const = 0;
  virtual float WorldRadius() const = 0;

 protected:
  void Awake() override;
  void OnDestroy() override;
};

class SphereCollider final : public Collider {
 public:
  Vec3 center;  // in the object's space
  float radius = 0.5f;

  Vec3 WorldCenter() const override;
  // The radius scaled by the largest of the object's world scale factors.
  float WorldRadius() const override;
};

// Implemented by components that want to hear of trigger contacts on their object.
class TriggerListener {
 public:
  virtual ~TriggerListener() = default;
  virtual void OnTriggerEnter(Collider& other) = 0;
};

struct RaycastHit {
  Handle<Collider> collider;
  Vec3 point;
  Vec3 normal;
  float distance = 0;
};

// Every active, enabled collider of the current world whose object's layer is in `layerMask`
// and whose sphere the ray meets within `maxDistance`, nearest first (ties in creation order).
// A ray that starts inside a sphere meets it at distance 0. A zero direction meets nothing.
std::vector<RaycastHit> RaycastAll(Vec3 origin, Vec3 direction, float maxDistance, uint32_t layerMask = kAllLayers);
std::vector<RaycastHit> RaycastAll(const Ray& ray, float maxDistance, uint32_t layerMask = kAllLayers);
// The nearest of those, or none.
std::optional<RaycastHit> Raycast(Vec3 origin, Vec3 direction, float maxDistance, uint32_t layerMask = kAllLayers);
std::optional<RaycastHit> Raycast(const Ray& ray, float maxDistance, uint32_t layerMask = kAllLayers);

}  // namespace engine::physics
