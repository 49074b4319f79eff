#pragma once
// Materials without drawing: a shader named by the art assets, and the named float, colour and
// texture properties that scripts read and set at run time ("_Emission", "_Flash" ...). A
// renderer holds its own materials and an optional property block whose values stand in for the
// materials' when the renderer draws. Shaders are looked up by name in the current world: a scene
// or a test registers those its assets provide.
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/math.h"
#include "engine/core/object.h"

namespace engine::render {

class Shader {
 public:
  // Makes `name` known in the current world with the float properties it declares and their
  // defaults; registering a name again replaces it.
  static std::shared_ptr<const Shader> Register(std::string name, std::map<std::string, float, std::less<>> floats = {});
  // The shader of that name in the current world, or null.
  static std::shared_ptr<const Shader> Find(std::string_view name);

  explicit Shader(std::string name, std::map<std::string, float, std::less<>> floats = {})
      : name_(std::move(name)), floats_(std::move(floats)) {}
  const std::string& Name() const { return name_; }
  bool HasFloat(std::string_view name) const { return floats_.contains(name); }
  std::optional<float> DefaultFloat(std::string_view name) const;

 private:
  std::string name_;
  std::map<std::string, float, std::less<>> floats_;
};

// Named values, as a material or a property block holds them.
class PropertySheet {
 public:
  void SetFloat(std::string_view name, float value) { floats_.insert_or_assign(std::string(name), value); }
  void SetColor(std::string_view name, Color value) { colors_.insert_or_assign(std::string(name), value); }
  void SetTexture(std::string_view name, std::string texture) {
    textures_.insert_or_assign(std::string(name), std::move(texture));
  }
  std::optional<float> FindFloat(std::string_view name) const;
  std::optional<Color> FindColor(std::string_view name) const;
  std::optional<std::string> FindTexture(std::string_view name) const;
  bool Empty() const { return floats_.empty() && colors_.empty() && textures_.empty(); }
  void Clear();

 private:
  std::map<std::string, float, std::less<>> floats_;
  std::map<std::string, Color, std::less<>> colors_;
  std::map<std::string, std::string, std::less<>> textures_;  // texture asset names
};

class Material {
 public:
  explicit Material(std::shared_ptr<const Shader> shader = nullptr, std::string name = {})
      : shader_(std::move(shader)), name_(std::move(name)) {}

  const std::shared_ptr<const Shader>& GetShader() const { return shader_; }
  void SetShader(std::shared_ptr<const Shader> shader) { shader_ = std::move(shader); }
  const std::string& Name() const { return name_; }

  // Set on the material, or declared by its shader.
  bool HasProperty(std::string_view name) const;
  void SetFloat(std::string_view name, float value) { values_.SetFloat(name, value); }
  // The value set, else the shader's default, else 0.
  float GetFloat(std::string_view name) const;
  void SetColor(std::string_view name, Color value) { values_.SetColor(name, value); }
  Color GetColor(std::string_view name) const;  // white when never set
  void SetTexture(std::string_view name, std::string texture) { values_.SetTexture(name, std::move(texture)); }
  std::string GetTexture(std::string_view name) const;  // empty when never set
  const PropertySheet& Values() const { return values_; }

 private:
  std::shared_ptr<const Shader> shader_;
  std::string name_;
  PropertySheet values_;
};

// Per-renderer values laid over its materials without changing them.
class MaterialPropertyBlock : public PropertySheet {};

class Renderer : public Component {
 public:
  // The renderer's own materials, in slot order.
  const std::vector<std::shared_ptr<Material>>& Materials() const { return materials_; }
  void SetMaterials(std::vector<std::shared_ptr<Material>> materials) { materials_ = std::move(materials); }
  // The first material, or null.
  Material* GetMaterial() const { return materials_.empty() ? nullptr : materials_.front().get(); }
  void SetMaterial(std::shared_ptr<Material> material);

  void SetPropertyBlock(const MaterialPropertyBlock& block) { block_ = block; }
  void GetPropertyBlock(MaterialPropertyBlock& out) const { out = block_; }
  bool HasPropertyBlock() const { return !block_.Empty(); }

  // What the renderer would draw with for material `slot`: the block's value, else the material's.
  float EffectiveFloat(std::string_view name, size_t slot = 0) const;

 private:
  std::vector<std::shared_ptr<Material>> materials_;
  MaterialPropertyBlock block_;
};

class MeshRenderer final : public Renderer {};
// A skinned model's renderer; the pose itself is the animator's.
class SkinnedMeshRenderer final : public Renderer {};

}  // namespace engine::render
