/*
 * Keeps two registries, templates in a map sorted by name and scenes in a list in order of first
 * registration, and builds templates on request. Both tables are function-local statics made on
 * first use, so static initialisers in other source files can register in whatever order they run.
 * Registering a name again replaces its builder in either table.
 */
#include "engine/scene/templates.h"

#include <map>
#include <stdexcept>

#include "engine/assets/pack.h"
#include "engine/core/log.h"
#include "engine/core/world.h"

namespace engine {

namespace {
std::map<std::string, TemplateBuilder>& TemplateTable() {
  static std::map<std::string, TemplateBuilder> table;
  return table;
}
}  // namespace

void Templates::Register(const std::string& name, TemplateBuilder builder) { TemplateTable()[name] = std::move(builder); }

bool Templates::Has(const std::string& name) { return TemplateTable().count(name) > 0; }

std::vector<std::string> Templates::Names() {
  std::vector<std::string> names;
  for (auto& [n, _] : TemplateTable()) names.push_back(n);
  return names;
}

Object* Templates::Instantiate(const std::string& name, Object* parent) {
  auto it = TemplateTable().find(name);
  if (it == TemplateTable().end()) {
    log::Error("template '{}' is not registered", name);
    return nullptr;
  }
  auto& world = World::Current();
  // Begin and end must pair on both ways out: the catch closes the batch before it rethrows, so a
  // builder that fails does not leave the world in the middle of a build.
  world.BeginBuild();
  Object* root = nullptr;
  try {
    root = it->second(parent);
  } catch (...) {
    world.EndBuild();
    throw;
  }
  world.EndBuild();
  return root;
}

void SceneRegistry::Register(const std::string& name, SceneBuilderFn inner) {
  // A scene held by a pack builds only while that pack is loaded; refusing by a throw fails the
  // load the way any failed builder does.
  SceneBuilderFn builder = [name, inner = std::move(inner)](Scene& scene) {
    // Asked at each build, not at registration, so a scene can be registered before its pack is
    // loaded.
    if (!assets::SceneAvailable(name)) throw std::runtime_error("its asset pack is not loaded");
    inner(scene);
  };
  // The list behind All() is not itself const, which makes writing through the cast well defined.
  auto& all = const_cast<std::vector<std::pair<std::string, SceneBuilderFn>>&>(All());
  for (auto& [n, b] : all)
    if (n == name) {
      // Replaced in place, so the scene keeps its position in the list.
      b = std::move(builder);
      return;
    }
  // Appending may reallocate: references to entries of All() do not outlive a registration.
  all.emplace_back(name, std::move(builder));
}

const std::vector<std::pair<std::string, SceneBuilderFn>>& SceneRegistry::All() {
  static std::vector<std::pair<std::string, SceneBuilderFn>> all;
  return all;
}

}  // namespace engine
