#pragma once
// Templates and scenes registered by name. A template is a builder that makes an object tree with
// the exact child names that game code looks up and wires references between its components;
// Instantiate calls it inside a build batch, so components wake once the tree is complete.
#include <functional>
#include <string>
#include <vector>

#include "engine/core/object.h"

namespace engine {

using TemplateBuilder = std::function<Object*(Object* parent)>;
using SceneBuilderFn = std::function<void(Scene&)>;

class Templates {
 public:
  static void Register(const std::string& name, TemplateBuilder builder);
  static bool Has(const std::string& name);
  static std::vector<std::string> Names();
  // The built root, or null (with an error line) for an unknown name.
  static Object* Instantiate(const std::string& name, Object* parent = nullptr);
  // Instantiate, then the component T of the root; null when either is missing.
  template <typename T>
  static T* InstantiateAs(const std::string& name, Object* parent = nullptr) {
    Object* o = Instantiate(name, parent);
    return o ? o->GetComponent<T>() : nullptr;
  }
};

// Scenes registered from static initialisers; every World starts with them.
class SceneRegistry {
 public:
  static void Register(const std::string& name, SceneBuilderFn builder);
  static const std::vector<std::pair<std::string, SceneBuilderFn>>& All();
};

}  // namespace engine

#define ENGINE_CONCAT_INNER(a, b) a##b
#define ENGINE_CONCAT(a, b) ENGINE_CONCAT_INNER(a, b)
#define REGISTER_TEMPLATE(name, builder) \
  static const bool ENGINE_CONCAT(kTemplateRegistered_, __LINE__) = (::engine::Templates::Register(name, builder), true)
#define REGISTER_SCENE(name, builder) \
  static const bool ENGINE_CONCAT(kSceneRegistered_, __LINE__) = (::engine::SceneRegistry::Register(name, builder), true)
