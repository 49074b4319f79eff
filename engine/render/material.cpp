/*
 * Resolves named render properties through layers: for floats the renderer's block comes first,
 * then the material's own value, then the default its shader declares. Shaders are kept in a
 * registry reached through WorldServices, and materials share ownership of the one they use.
 */
#include "engine/render/material.h"

#include "engine/anim/world_service.h"

namespace engine::render {

namespace {
struct ShaderRegistry {
  std::map<std::string, std::shared_ptr<const Shader>, std::less<>> shaders;
};

// Returns a copy, so the result stays valid when the map changes later.
template <typename Map>
auto FindIn(const Map& map, std::string_view name) -> std::optional<typename Map::mapped_type> {
  auto it = map.find(name);
  if (it == map.end()) return std::nullopt;
  return it->second;
}
}  // namespace

std::shared_ptr<const Shader> Shader::Register(std::string name, std::map<std::string, float, std::less<>> floats) {
  auto shader = std::make_shared<const Shader>(name, std::move(floats));
  // Materials that hold a shader replaced here keep the old one; only later calls of Find see the
  // new.
  WorldServices::Get<ShaderRegistry>().shaders.insert_or_assign(std::move(name), shader);
  return shader;
}

std::shared_ptr<const Shader> Shader::Find(std::string_view name) {
  auto* registry = WorldServices::Find<ShaderRegistry>();
  if (!registry) return nullptr;
  auto it = registry->shaders.find(name);
  return it == registry->shaders.end() ? nullptr : it->second;
}

std::optional<float> Shader::DefaultFloat(std::string_view name) const { return FindIn(floats_, name); }

std::optional<float> PropertySheet::FindFloat(std::string_view name) const { return FindIn(floats_, name); }
std::optional<Color> PropertySheet::FindColor(std::string_view name) const { return FindIn(colors_, name); }
std::optional<std::string> PropertySheet::FindTexture(std::string_view name) const { return FindIn(textures_, name); }

void PropertySheet::Clear() {
  floats_.clear();
  colors_.clear();
  textures_.clear();
}

// A shader declares only floats, so a colour that was never set is absent here although GetColor
// still gives white.
bool Material::HasProperty(std::string_view name) const {
  return values_.FindFloat(name) || values_.FindColor(name) || values_.FindTexture(name) ||
         (shader_ && shader_->HasFloat(name));
}

float Material::GetFloat(std::string_view name) const {
  // A value set to 0 counts as set: with a shader default of 1, the result is 0.
  if (auto v = values_.FindFloat(name)) return *v;
  if (shader_)
    if (auto v = shader_->DefaultFloat(name)) return *v;
  return 0;
}

Color Material::GetColor(std::string_view name) const { return values_.FindColor(name).value_or(Color::White()); }

std::string Material::GetTexture(std::string_view name) const { return values_.FindTexture(name).value_or(""); }

void Renderer::SetMaterial(std::shared_ptr<Material> material) {
  if (materials_.empty())
    materials_.push_back(std::move(material));
  else
    materials_.front() = std::move(material);
}

float Renderer::EffectiveFloat(std::string_view name, size_t slot) const {
  // The block applies to all slots and is asked before the slot is checked, so its value is
  // returned even for a slot that has no material.
  if (auto v = block_.FindFloat(name)) return *v;
  return slot < materials_.size() && materials_[slot] ? materials_[slot]->GetFloat(name) : 0;
}

}  // namespace engine::render
