/*
 * Keeps the object tree and its components consistent, and hands lifecycle work to the current
 * World. A placed object is owned by either its parent's child list or its scene's root list, with
 * parent_ or scene_ pointing back. World transforms are not cached: each query walks the parent
 * chain. Structural changes update the lists and flags first and then run callbacks, which may
 * change the tree again; that is why loops that call out work on copies.
 */
#include "engine/core/object.h"

#include <algorithm>
#include <stdexcept>

#include "engine/core/world.h"

namespace engine {

Component::~Component() {
  // A component can outlive the destroy that should have unlisted it (one added during OnDestroy).
  if (auto* world = World::TryCurrent()) world->Unlist(this);
}

// This picks the non-const overload, so even a read through a component marks the object's
// placement as changed.
Transform& Component::GetTransform() const { return object_->GetTransform(); }
const std::string& Component::Name() const { return object_->Name(); }

void Component::SetEnabled(bool enabled) {
  // Once destroyed, a component keeps its last flag and triggers nothing more.
  if (enabled_ == enabled || destroyed_) return;
  enabled_ = enabled;
  auto& world = World::Current();
  // Under an inactive object only the flag is stored; UpdateActiveInHierarchy passes the component
  // to the world when the object becomes active.
  if (!object_->ActiveInHierarchy()) return;
  if (enabled)
    world.OnActivated(this);
  else
    world.OnDeactivated(this);
}

bool Component::IsActiveAndEnabled() const {
  return enabled_ && !destroyed_ && object_ && object_->ActiveInHierarchy();
}

void Component::SetExecutionOrder(int order) {
  if (order == executionOrder_) return;
  // Stored before the world is told, so a reorder sees the new key.
  executionOrder_ = order;
  if (auto* world = World::TryCurrent()) world->ExecutionOrderChanged(this);
}

RoutineHandle Component::StartRoutine(Routine routine) { return World::Current().StartRoutine(this, std::move(routine)); }
void Component::StopAllRoutines() { World::Current().StopAllRoutines(this); }

Object* Object::Create(std::string name, Object* parent) {
  return World::Current().CreateObject(std::move(name), parent);
}

Object::~Object() = default;

void Object::Attach(std::shared_ptr<Component> component) {
  // The back pointer, the list entry and the cleared lookup cache must all precede Register, so
  // that code run from there can reach the object and find the component. The cache also holds
  // null answers, which would otherwise hide the new component.
  component->object_ = this;
  components_.push_back(component);
  ComponentsChanged();
  World::Current().Register(std::move(component));
}

void Object::SetActive(bool active) {
  if (activeSelf_ == active) return;
  activeSelf_ = active;
  UpdateActiveInHierarchy(parent_ ? parent_->activeInHierarchy_ : true);
}

void Object::UpdateActiveInHierarchy(bool parentActive) {
  bool now = parentActive && activeSelf_;
  // Descendants depend on this object only through this value, so an unchanged result ends the
  // walk. Switching off a child of an inactive parent therefore calls nothing.
  if (now == activeInHierarchy_) {
    return;
  }
  activeInHierarchy_ = now;
  auto& world = World::Current();
  // Copies: lifecycle callbacks may add components or children.
  auto components = components_;
  for (auto& c : components) {
    // An earlier callback in this loop may have destroyed this one; the copy still keeps it alive.
    if (c->destroyed_) continue;
    if (now)
      world.OnActivated(c.get());
    else
      world.OnDeactivated(c.get());
  }
  auto children = children_;
  for (auto& child : children) child->UpdateActiveInHierarchy(now);
}

void Object::ChildrenChanged() {
  ++childrenVersion_;
  NotePlacementChanged();
  for (auto& c : std::vector(components_))
    if (c->awoken_ && !c->destroyed_) c->OnChildrenChanged();
}

std::vector<Object*> Object::Children() const {
  std::vector<Object*> out;
  out.reserve(children_.size());
  for (auto& c : children_) out.push_back(c.get());
  return out;
}

std::shared_ptr<Object> Object::DetachFromOwner() {
  // Taken before the list entry goes, since that may be the last owner. The caller must store the
  // returned pointer or the object dies.
  auto self = shared_from_this();
  auto remove = [&](std::vector<std::shared_ptr<Object>>& list) {
    list.erase(std::remove(list.begin(), list.end(), self), list.end());
  };
  if (parent_) {
    remove(parent_->children_);
    // parent_ is still set here, so a callback finds the child gone from the list while its
    // Parent() is still the old one.
    parent_->ChildrenChanged();
  } else if (scene_)
    remove(scene_->roots_);
  parent_ = nullptr;
  scene_ = nullptr;
  return self;
}

void Object::SetParent(Object* parent, bool worldPositionStays) {
  // The second condition lets an object with neither parent nor scene go on and become a root.
  if (parent == parent_ && (parent || scene_)) return;
  // Starts at `parent` itself, so parenting an object to itself throws too. Nothing has changed
  // yet at that point.
  for (Object* p = parent; p; p = p->parent_)
    if (p == this) throw std::logic_error("SetParent would make a cycle: " + name_);
  // Pose and scene are read now because detaching clears the links they are computed from.
  Vec3 worldPos = Position();
  Quat worldRot = Rotation();
  Scene* scene = GetScene();
  auto self = DetachFromOwner();
  if (parent) {
    parent_ = parent;
    parent->children_.push_back(self);
    parent->ChildrenChanged();
  } else {
    scene_ = scene ? scene : World::Current().ActiveScene();
    scene_->roots_.push_back(self);
  }
  // Only position and rotation are kept; the local scale stays, so the world size follows the new
  // parent.
  if (worldPositionStays) {
    SetPosition(worldPos);
    SetRotation(worldRot);
  }
  UpdateActiveInHierarchy(parent_ ? parent_->activeInHierarchy_ : true);
  // Comes last, so OnParentChanged sees the final pose and active state, here and in the whole
  // subtree.
  NotifyParentChanged();
}

void Object::NotifyParentChanged() {
  for (auto& c : std::vector(components_))
    if (c->awoken_ && !c->destroyed_) c->OnParentChanged();
  for (auto& child : std::vector(children_)) child->NotifyParentChanged();
}

int Object::SiblingIndex() const {
  const auto& list = parent_ ? parent_->children_ : scene_->roots_;
  for (size_t i = 0; i < list.size(); ++i)
    if (list[i].get() == this) return static_cast<int>(i);
  return -1;
}

void Object::SetSiblingIndex(int index) {
  auto& list = parent_ ? parent_->children_ : scene_->roots_;
  int current = SiblingIndex();
  if (current < 0) return;
  auto self = list[current];
  list.erase(list.begin() + current);
  // The index counts positions after removal: moving A to 1 in A, B, C gives B, A, C. Negative
  // values go first and values past the end go last.
  size_t at = index < 0 ? 0 : std::min<size_t>(static_cast<size_t>(index), list.size());
  list.insert(list.begin() + at, self);
  if (parent_) parent_->ChildrenChanged();
}

Object* Object::Find(std::string_view path) const {
  const Object* at = this;
  while (!path.empty()) {
    size_t slash = path.find('/');
    std::string_view name = path.substr(0, slash);
    path = slash == std::string_view::npos ? std::string_view{} : path.substr(slash + 1);
    // Empty names are skipped, so "a//b" equals "a/b" and an empty path returns this object.
    if (name.empty()) continue;
    const Object* next = nullptr;
    // The first live child of that name is followed without backtracking: with two children "a", a
    // "b" under the second is not found by "a/b".
    for (auto& child : at->children_)
      if (child->name_ == name && !child->destroying_) {
        next = child.get();
        break;
      }
    if (!next) return nullptr;
    at = next;
  }
  return const_cast<Object*>(at);
}

std::string Object::Path() const {
  std::string path = name_;
  for (const Object* p = parent_; p; p = p->parent_) path = p->name_ + "/" + path;
  return path;
}

Object* Object::Root() {
  Object* o = this;
  while (o->parent_) o = o->parent_;
  return o;
}

// Only a root stores its scene, so the search climbs first.
Scene* Object::GetScene() const {
  const Object* o = this;
  while (o->parent_) o = o->parent_;
  return o->scene_;
}

// Multiplies scales axis by axis and ignores rotations between levels: 2 under a parent of 3 gives
// 6.
Vec3 Object::LossyScale() const {
  Vec3 s = transform_.localScale;
  for (const Object* p = parent_; p; p = p->parent_) s = Vec3::Scale(s, p->transform_.localScale);
  return s;
}

Quat Object::Rotation() const {
  Quat r = transform_.localRotation;
  // The parent's turn acts after the child's, so it goes on the left.
  for (const Object* p = parent_; p; p = p->parent_) r = p->transform_.localRotation * r;
  return r;
}

Vec3 Object::TransformPoint(Vec3 local) const {
  Vec3 p = local;
  // Each level scales, rotates, then translates. With scale 2, 90 degrees about y and position (0,
  // 0, 5), the point (1, 0, 0) becomes (2, 0, 0), then (0, 0, -2), then (0, 0, 3).
  for (const Object* o = this; o; o = o->parent_)
    p = o->transform_.localPosition + o->transform_.localRotation * Vec3::Scale(o->transform_.localScale, p);
  return p;
}

Vec3 Object::Position() const { return parent_ ? parent_->TransformPoint(transform_.localPosition) : transform_.localPosition; }

// Undoes TransformPoint from the root down, with the steps reversed at each level.
Vec3 Object::InverseTransformPoint(Vec3 world) const {
  Vec3 inParent = parent_ ? parent_->InverseTransformPoint(world) : world;
  Vec3 d = transform_.localRotation.Inverse() * (inParent - transform_.localPosition);
  // A zero scale has flattened that axis, so 0 is returned instead of dividing by zero.
  auto safe = [](float v, float s) { return s == 0 ? 0 : v / s; };
  return {safe(d.x, transform_.localScale.x), safe(d.y, transform_.localScale.y), safe(d.z, transform_.localScale.z)};
}

void Object::SetPosition(Vec3 world) {
  const Vec3 local = parent_ ? parent_->InverseTransformPoint(world) : world;
  // The write goes through GetTransform, which marks the placement; comparing first leaves an
  // unmoved object unmarked.
  if (!(local == transform_.localPosition)) GetTransform().localPosition = local;
}

void Object::SetRotation(Quat world) {
  const Quat local = parent_ ? parent_->Rotation().Inverse() * world : world;
  if (!(local == transform_.localRotation)) GetTransform().localRotation = local;
}

void Object::MarkPlacementChanged() {
  for (Object* o = this; o && !o->placementChanged_; o = o->parent_) o->placementChanged_ = true;
}

std::vector<Object*> Scene::Roots() const {
  std::vector<Object*> out;
  out.reserve(roots_.size());
  for (auto& r : roots_) out.push_back(r.get());
  return out;
}

Object* Scene::Find(std::string_view path) const {
  size_t slash = path.find('/');
  std::string_view first = path.substr(0, slash);
  for (auto& r : roots_)
    if (r->Name() == first && !r->IsDestroying())
      return slash == std::string_view::npos ? r.get() : r->Find(path.substr(slash + 1));
  return nullptr;
}

}  // namespace engine
