#pragma once
// The base of every manager that lives on a scene object. Instance finds the live one, else one
// active in a loaded scene, else builds the template "Manager/<Title>" when one is registered,
// else an empty object named Title; an instance so made survives scene changes.
// Instance is main-thread only.
#include <string>
#include <string_view>
#include <typeinfo>

#include "app/type_name.h"
#include "engine/core/handle.h"
#include "engine/core/log.h"
#include "engine/core/object.h"
#include "engine/core/world.h"
#include "engine/scene/templates.h"

namespace tavoril {

namespace detail {
template <typename T>
concept HasTitle = requires {
  { T::kTitle } -> std::convertible_to<std::string_view>;
};
}  // namespace detail

template <typename T>
class CSingletonMono : public engine::Component {
 public:
  static T* Instance() {
    if (T* live = _instance.get(); live && !live->IsDestroying()) return live;
    auto& world = engine::World::Current();
    T* found = world.FindObjectOfType<T>();
    if (!found) {
      const std::string title = Title();
      engine::Object* object = nullptr;
      if (engine::Templates::Has("Manager/" + title)) {
        object = engine::Templates::Instantiate("Manager/" + title);
        found = object ? object->GetComponent<T>() : nullptr;
        if (object && !found) {
          engine::log::Error("template Manager/{} carries no {}", title, title);
          world.Destroy(object);
        }
      }
      if (!found) {
        // Known before it wakes, so an Awake that asks for Instance gets this one.
        object = engine::Object::Create(title);
        world.BeginBuild();
        found = object->AddComponent<T>();
        _instance = engine::HandleOf(found);
        world.EndBuild();
      }
      world.DontDestroyOnLoad(object);
    }
    _instance = engine::HandleOf(found);
    return found;
  }
  static bool IsInstancing() {
    T* live = _instance.get();
    return live && !live->IsDestroying();
  }
  static std::string Title() {
    if constexpr (detail::HasTitle<T>)
      return std::string(T::kTitle);
    else
      return TypeTitle(typeid(T));
  }
  static bool ApplicationIsQuitting() { return applicationIsQuitting; }
  // Destroys the instance's whole object, then forgets it.
  static void Reset() {
    if (T* live = _instance.get()) engine::World::Current().Destroy(&live->GetObject());
    _instance.reset();
  }
  // Drops the manager's state; the reboot calls it.
  virtual void Clear() {}

 protected:
  void OnApplicationQuit() override {
    _instance.reset();
    applicationIsQuitting = true;
  }

 private:
  static inline engine::Handle<T> _instance;
  static inline bool applicationIsQuitting = false;
};

}  // namespace tavoril
