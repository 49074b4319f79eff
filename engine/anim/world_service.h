#pragma once
// State that lives exactly as long as the current world: made on first use and dropped with the
// world (or with its hidden host object), so one test's tweens or screen settings never leak into
// the next.
#include <functional>
#include <memory>
#include <typeindex>
#include <unordered_map>

#include "engine/core/object.h"
#include "engine/core/world.h"

namespace engine {

class WorldServices final : public Component {
 public:
  // The service of type T of the current world, default-constructed on first use.
  template <typename T>
  static T& Get() {
    auto& slot = Host().services_[std::type_index(typeid(T))];
    if (!slot) slot = std::make_shared<T>();
    return *static_cast<T*>(slot.get());
  }
  // The service when it exists, else null; never creates one.
  template <typename T>
  static T* Find() {
    WorldServices* host = Existing();
    if (!host) return nullptr;
    auto it = host->services_.find(std::type_index(typeid(T)));
    return it == host->services_.end() ? nullptr : static_cast<T*>(it->second.get());
  }

 protected:
  void OnDestroy() override;

 private:
  static WorldServices& Host();
  static WorldServices* Existing();

  std::unordered_map<std::type_index, std::shared_ptr<void>> services_;
};

}  // namespace engine
