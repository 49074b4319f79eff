#pragma once
// Objects and components. An object has a name, an active flag, a parent with ordered children,
// a transform and components; it is owned by its scene (or its parent). Everything else refers to
// it through a Handle. Destroy is deferred to the end of the frame.
#include <cstdint>
#include <limits>
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <unordered_map>
#include <vector>

#include "engine/core/handle.h"
#include "engine/core/math.h"
#include "engine/core/routine.h"

namespace engine {

class Object;
class Scene;
class World;

struct Transform {
  Vec3 localPosition;
  Quat localRotation;
  Vec3 localScale = Vec3::One();
};

class Component : public std::enable_shared_from_this<Component> {
 public:
  virtual ~Component();
  Component(const Component&) = delete;
  Component& operator=(const Component&) = delete;

  Object& GetObject() const { return *object_; }
  Transform& GetTransform() const;
  const std::string& Name() const;

  bool Enabled() const { return enabled_; }
  void SetEnabled(bool enabled);
  bool IsActiveAndEnabled() const;
  // True from Destroy until the component is gone at the end of the frame.
  bool IsDestroying() const { return destroying_; }

  // The per-frame callbacks and the starts of a frame run by this key, lower first, and by
  // creation order among equal keys (0 by default). A manager that must step before the objects
  // it drives takes a lower key, so it goes first even when they are older (pooled ones).
  int ExecutionOrder() const { return executionOrder_; }
  void SetExecutionOrder(int order);

  // Starts a routine on this component; it runs at once up to its first wait. A routine cannot
  // start on a component whose object is inactive (it would never run): an empty handle returns.
  RoutineHandle StartRoutine(Routine routine);
  void StopRoutine(RoutineHandle& routine) { routine.Stop(); }
  void StopAllRoutines();

  template <typename T = Component>
  Handle<T> GetHandle() {
    return HandleOf(static_cast<T*>(this));
  }

 protected:
  Component() = default;

  virtual void Awake() {}
  virtual void OnEnable() {}
  virtual void Start() {}
  // The defaults note that they ran, so the world stops calling a per-frame callback that a type
  // leaves alone. An override therefore never calls them.
  virtual void Update() { notOverridden_ |= 1 << kUpdateList; }
  virtual void LateUpdate() { notOverridden_ |= 1 << kLateUpdateList; }
  virtual void FixedUpdate() { notOverridden_ |= 1 << kFixedUpdateList; }
  virtual void OnDisable() {}
  virtual void OnDestroy() {}
  // The object, or one above it, was moved under another parent (SetParent).
  virtual void OnParentChanged() {}
  // A child of the object came, went (or is going: destroyed) or moved among its siblings.
  virtual void OnChildrenChanged() {}
  virtual void OnApplicationQuit() {}

 private:
  friend class Object;
  friend class World;

  // The world's lists of components, in execution order; slots_ is this component's index in each.
  enum List : uint8_t { kAllList, kFixedUpdateList, kUpdateList, kLateUpdateList, kListCount };
  static constexpr uint32_t kNoSlot = std::numeric_limits<uint32_t>::max();

  // Whether this runs before `other` in the per-frame lists.
  bool RunsBefore(const Component& other) const {
    return executionOrder_ != other.executionOrder_ ? executionOrder_ < other.executionOrder_ : order_ < other.order_;
  }

  Object* object_ = nullptr;
  uint64_t order_ = 0;  // creation order
  int executionOrder_ = 0;
  uint32_t slots_[kListCount] = {kNoSlot, kNoSlot, kNoSlot, kNoSlot};
  uint8_t notOverridden_ = 0;  // one bit a List
  bool startQueued_ = false;
  bool enabled_ = true;
  bool awoken_ = false;
  bool onEnableCalled_ = false;
  bool started_ = false;
  bool destroying_ = false;
  bool destroyed_ = false;
};

// A component with no behaviour of its own: a host for routines, a marker.
class Behaviour : public Component {};

class Object : public std::enable_shared_from_this<Object> {
 public:
  // Creates an object under `parent`, or as a root of the active scene when parent is null.
  static Object* Create(std::string name, Object* parent = nullptr);

  Object(const Object&) = delete;
  Object& operator=(const Object&) = delete;
  ~Object();

  const std::string& Name() const { return name_; }
  void SetName(std::string name) { name_ = std::move(name); }

  bool ActiveSelf() const { return activeSelf_; }
  bool ActiveInHierarchy() const { return activeInHierarchy_; }
  void SetActive(bool active);
  bool IsDestroying() const { return destroying_; }

  Object* Parent() const { return parent_; }
  // Moves this object under `parent` (or to the root of its scene when null), last among the
  // siblings. Keeps the local transform unless `worldPositionStays`.
  void SetParent(Object* parent, bool worldPositionStays = false);
  size_t ChildCount() const { return children_.size(); }
  // Changes whenever a child comes, goes or moves among its siblings.
  uint64_t ChildrenVersion() const { return childrenVersion_; }
  Object* Child(size_t index) const { return index < children_.size() ? children_[index].get() : nullptr; }
  std::vector<Object*> Children() const;
  int SiblingIndex() const;
  void SetSiblingIndex(int index);
  void SetAsLastSibling() { SetSiblingIndex(std::numeric_limits<int>::max()); }
  void SetAsFirstSibling() { SetSiblingIndex(0); }
  // The descendant at a path of names separated by "/", inactive ones included; null when absent.
  Object* Find(std::string_view path) const;
  // The names from the scene root down to this object, separated by "/".
  std::string Path() const;
  Object* Root();
  Scene* GetScene() const;

  // The writable transform counts as a move (see PlacementChanged); read through a const object.
  Transform& GetTransform() {
    NotePlacementChanged();
    return transform_;
  }
  const Transform& GetTransform() const { return transform_; }
  // Set when this object or one below it may have moved, changed its children or been resized
  // since ClearPlacementChanged: what the UI keeps of a subtree's extent holds until then. A set
  // flag is set on every ancestor too, so marking stops at the first one already marked.
  bool PlacementChanged() const { return placementChanged_; }
  void NotePlacementChanged() {
    if (!placementChanged_) MarkPlacementChanged();
  }
  void ClearPlacementChanged() { placementChanged_ = false; }
  // The physics layer, 0 to 31: ray casts and layer masks select colliders by it.
  int Layer() const { return layer_; }
  void SetLayer(int layer) { layer_ = layer & 31; }
  Vec3 Position() const;
  void SetPosition(Vec3 world);
  Quat Rotation() const;
  void SetRotation(Quat world);
  Vec3 LossyScale() const;
  Vec3 TransformPoint(Vec3 local) const;
  Vec3 InverseTransformPoint(Vec3 world) const;

  template <typename T, typename... Args>
  T* AddComponent(Args&&... args) {
    auto c = std::shared_ptr<T>(new T(std::forward<Args>(args)...));
    T* raw = c.get();
    Attach(std::move(c));
    return raw;
  }
  // Found once per type and kept until a component comes or goes.
  template <typename T>
  T* GetComponent() const {
    const void* key = &kTypeKey<std::remove_cv_t<T>>;
    if (auto it = lookups_.find(key); it != lookups_.end()) return static_cast<T*>(it->second);
    T* found = nullptr;
    for (auto& c : components_)
      if (auto* t = dynamic_cast<T*>(c.get()); t && !c->destroyed_) {
        found = t;
        break;
      }
    lookups_.emplace(key, const_cast<std::remove_cv_t<T>*>(found));
    return found;
  }
  template <typename T>
  std::vector<T*> GetComponents() const {
    std::vector<T*> out;
    for (auto& c : components_)
      if (auto* t = dynamic_cast<T*>(c.get()); t && !c->destroyed_) out.push_back(t);
    return out;
  }
  // This object first, then its descendants depth first.
  template <typename T>
  T* GetComponentInChildren(bool includeInactive = false) const {
    if (!includeInactive && !activeInHierarchy_) return nullptr;
    if (auto* t = GetComponent<T>()) return t;
    for (auto& child : children_)
      if (auto* t = child->GetComponentInChildren<T>(includeInactive)) return t;
    return nullptr;
  }
  template <typename T>
  std::vector<T*> GetComponentsInChildren(bool includeInactive = false) const {
    std::vector<T*> out;
    CollectInChildren<T>(out, includeInactive);
    return out;
  }
  template <typename T>
  T* GetComponentInParent() const {
    for (const Object* o = this; o; o = o->parent_)
      if (auto* t = o->GetComponent<T>()) return t;
    return nullptr;
  }
  const std::vector<std::shared_ptr<Component>>& Components() const { return components_; }

  Handle<Object> GetHandle() { return HandleOf(this); }

 private:
  friend class World;
  friend class Scene;
  friend class Component;
  explicit Object(std::string name) : name_(std::move(name)) {}

  template <typename T>
  void CollectInChildren(std::vector<T*>& out, bool includeInactive) const {
    if (!includeInactive && !activeInHierarchy_) return;
    for (auto* t : GetComponents<T>()) out.push_back(t);
    for (auto& child : children_) child->CollectInChildren<T>(out, includeInactive);
  }
  template <typename T>
  static inline const char kTypeKey = 0;
  void ComponentsChanged() { lookups_.clear(); }
  void Attach(std::shared_ptr<Component> component);
  void UpdateActiveInHierarchy(bool parentActive);
  void NotifyParentChanged();
  std::shared_ptr<Object> DetachFromOwner();
  void MarkPlacementChanged();
  void ChildrenChanged();

  std::string name_;
  bool activeSelf_ = true;
  bool activeInHierarchy_ = true;
  bool destroying_ = false;
  bool placementChanged_ = true;
  int layer_ = 0;
  Object* parent_ = nullptr;
  Scene* scene_ = nullptr;  // the owning scene, for roots
  Transform transform_;
  std::vector<std::shared_ptr<Object>> children_;
  uint64_t childrenVersion_ = 0;
  std::vector<std::shared_ptr<Component>> components_;
  // GetComponent's answers by type (null ones too).
  mutable std::unordered_map<const void*, void*> lookups_;
};

// A loaded scene: owns its root objects.
class Scene {
 public:
  explicit Scene(std::string name) : name_(std::move(name)) {}
  Scene(const Scene&) = delete;
  Scene& operator=(const Scene&) = delete;

  const std::string& Name() const { return name_; }
  std::vector<Object*> Roots() const;
  // The object at a path whose first name is a root of this scene.
  Object* Find(std::string_view path) const;
  bool IsLoaded() const { return loaded_; }

 private:
  friend class World;
  friend class Object;
  std::string name_;
  bool loaded_ = true;
  std::vector<std::shared_ptr<Object>> roots_;
};

}  // namespace engine
