/*
 * Keeps a world's colliders in one list and answers two questions from it: which spheres have
 * newly come to overlap a trigger, and which ones a ray meets. Colliders join in Awake and leave
 * in OnDestroy; disabled ones stay listed and are passed over by Live. Step runs in the world's
 * Physics phase, compares the overlaps it finds with those of the step before, and then calls the
 * listeners.
 */
#include "engine/physics/physics.h"

#include <algorithm>
#include <cmath>
#include <exception>
#include <set>
#include <utility>

#include "engine/anim/world_service.h"
#include "engine/core/log.h"
#include "engine/core/world.h"

namespace engine::physics {

namespace {

bool Live(const Collider* c) { return c && c->IsActiveAndEnabled() && !c->IsDestroying(); }

// The colliders of a world in creation order, and the trigger contacts of the last fixed step.
struct ColliderList {
  std::vector<Collider*> colliders;
  std::vector<uint64_t> serialOf;  // parallel to colliders: a number never reused
  std::set<std::pair<uint64_t, uint64_t>> touching;  // (trigger, other) by serial
  uint64_t next = 0;
  World* world = nullptr;
  int systemId = 0;

  ColliderList() {
    world = &World::Current();
    systemId = world->AddSystem(SystemPhase::Physics, [this] { Step(); });
  }
  ~ColliderList() {
    // The stored pointer is used only while it is still the current world; otherwise that world
    // may be gone.
    if (World::TryCurrent() == world) world->RemoveSystem(systemId);
  }
  ColliderList(const ColliderList&) = delete;
  ColliderList& operator=(const ColliderList&) = delete;

  void Add(Collider* c) {
    colliders.push_back(c);
    serialOf.push_back(++next);
  }
  void Remove(Collider* c) {
    auto it = std::find(colliders.begin(), colliders.end(), c);
    if (it == colliders.end()) return;
    const size_t i = static_cast<size_t>(it - colliders.begin());
    const uint64_t serial = serialOf[i];
    colliders.erase(it);
    serialOf.erase(serialOf.begin() + static_cast<std::ptrdiff_t>(i));
    std::erase_if(touching, [serial](const auto& p) { return p.first == serial || p.second == serial; });
  }

  static void Tell(Collider& self, Collider& other) {
    for (auto* listener : self.GetObject().GetComponents<TriggerListener>()) {
      try {
        listener->OnTriggerEnter(other);
      } catch (const std::exception& e) {
        log::Error("OnTriggerEnter on {} failed: {}", self.GetObject().Path(), e.what());
      }
    }
  }

  void Step() {
    // Contacts first, callbacks after, so a listener that moves or destroys things does not
    // change what this step found.
    std::set<std::pair<uint64_t, uint64_t>> now;
    std::vector<std::pair<Handle<Collider>, Handle<Collider>>> entered;
    for (size_t i = 0; i < colliders.size(); ++i) {
      Collider* a = colliders[i];
      if (!Live(a) || !a->isTrigger) continue;
      for (size_t j = 0; j < colliders.size(); ++j) {
        Collider* b = colliders[j];
        if (i == j || !Live(b) || &b->GetObject() == &a->GetObject()) continue;
        // The earlier collider thus comes first in the key. Remove keeps the list's order, so the
        // same pair gets the same key at the next step.
        if (b->isTrigger && j < i) continue;  // two triggers make one contact
        const float reach = a->WorldRadius() + b->WorldRadius();
        // Squares save a square root, and exact touching counts: two radii of 0.5 at distance 1
        // compare 1 > 1, which is false, so they are in contact.
        if ((a->WorldCenter() - b->WorldCenter()).SqrMagnitude() > reach * reach) continue;
        auto key = std::make_pair(serialOf[i], serialOf[j]);
        now.insert(key);
        if (!touching.contains(key)) entered.emplace_back(HandleOf(a), HandleOf(b));
      }
    }
    // Stored before the callbacks, so that when a listener destroys a collider, Remove cleans the
    // new set. Pairs no longer found drop out here and enter again at their next overlap.
    touching = std::move(now);
    for (auto& [a, b] : entered) {
      if (!a || !b) continue;
      Tell(*a, *b);
      // The first call may have destroyed either collider, so both handles are tested again.
      if (a && b) Tell(*b, *a);
    }
  }
};

}  // namespace

void Collider::Awake() { WorldServices::Get<ColliderList>().Add(this); }

void Collider::OnDestroy() {
  if (auto* list = WorldServices::Find<ColliderList>()) list->Remove(this);
}

Vec3 SphereCollider::WorldCenter() const { return GetObject().TransformPoint(center); }

float SphereCollider::WorldRadius() const {
  const Vec3 s = GetObject().LossyScale();
  return radius * std::max({std::fabs(s.x), std::fabs(s.y), std::fabs(s.z)});
}

std::vector<RaycastHit> RaycastAll(Vec3 origin, Vec3 direction, float maxDistance, uint32_t layerMask) {
  std::vector<RaycastHit> hits;
  auto* list = WorldServices::Find<ColliderList>();
  if (!list || direction.SqrMagnitude() == 0 || maxDistance < 0) return hits;
  const Vec3 d = direction.Normalized();
  for (Collider* c : list->colliders) {
    if (!Live(c) || !(layerMask & LayerMask(c->GetObject().Layer()))) continue;
    const Vec3 centre = c->WorldCenter();
    const float r = c->WorldRadius();
    const Vec3 m = origin - centre;
    const float b = Vec3::Dot(m, d);
    const float k = Vec3::Dot(m, m) - r * r;
    float t = 0;
    // With a unit direction the distance solves t*t + 2*b*t + k = 0. From the origin along +z to a
    // sphere of radius 1 at z = 5, b is -5, k is 24 and disc is 1, so t is 4, the nearer crossing.
    // With k at or below 0 the ray starts inside or on the surface and t stays 0.
    if (k > 0) {  // outside the sphere
      if (b > 0) continue;  // pointing away
      const float disc = b * b - k;
      if (disc < 0) continue;
      t = -b - std::sqrt(disc);
    }
    if (t > maxDistance) continue;
    const Vec3 point = origin + d * t;
    Vec3 normal = point - centre;
    // A ray that starts at the very centre has no outward direction, so its normal faces back
    // along the ray.
    normal = normal.SqrMagnitude() > 0 ? normal.Normalized() : d * -1.0f;
    hits.push_back({HandleOf(c), point, normal, t});
  }
  std::stable_sort(hits.begin(), hits.end(), [](const RaycastHit& x, const RaycastHit& y) { return x.distance < y.distance; });
  return hits;
}

std::vector<RaycastHit> RaycastAll(const Ray& ray, float maxDistance, uint32_t layerMask) {
  return RaycastAll(ray.origin, ray.direction, maxDistance, layerMask);
}

// Takes the first of the sorted hits, so it costs as much as RaycastAll.
std::optional<RaycastHit> Raycast(Vec3 origin, Vec3 direction, float maxDistance, uint32_t layerMask) {
  auto hits = RaycastAll(origin, direction, maxDistance, layerMask);
  if (hits.empty()) return std::nullopt;
  return hits.front();
}

std::optional<RaycastHit> Raycast(const Ray& ray, float maxDistance, uint32_t layerMask) {
  return Raycast(ray.origin, ray.direction, maxDistance, layerMask);
}

}  // namespace engine::physics
