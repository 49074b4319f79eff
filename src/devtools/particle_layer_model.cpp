/*
 * Reads stochastic parameters from parsed element nodes, maps emitter names to types and looks up
 * shader property names. Absent input does not throw: lookups answer with null, false or an empty
 * string, and a missing attribute reads as 0.
 */
#include "devtools/particle_layer_model.h"

#include <charconv>

#include "engine/core/random.h"

namespace tavoril::ParticleLayer {

namespace {

float ReadFloat(const ElementNode& node, const std::string& attribute) {
  const auto it = node.attributes.find(attribute);
  if (it == node.attributes.end()) return 0;
  float value = 0;
  // Parses the leading number and ignores what follows, so "1.5x" gives 1.5. Text that does not
  // start with a number, including one with a leading space or plus sign, leaves the 0.
  std::from_chars(it->second.data(), it->second.data() + it->second.size(), value);
  return value;
}

}  // namespace

// Searches direct children only. The pointer refers into the children vector and is invalid once
// that vector is changed.
const ElementNode* ElementNode::FirstChild(std::string_view childName) const {
  for (const ElementNode& child : children)
    if (child.name == childName) return &child;
  return nullptr;
}

// With average 10, variation 0.2 and a draw of 0.5 the result is 11; variation 0 gives the average
// itself.
float StochasticParameter::GetRandomValue() const { return fAverage * (1 + fVariation * engine::Random::Value()); }

bool StochasticParameter::DataExchangeXML(std::string_view szName, const ElementNode* pParent, bool) {
  const ElementNode* element = pParent ? pParent->FirstChild(szName) : nullptr;
  // Without the element the old values stay. With it both are overwritten, and a missing attribute
  // sets its field to 0.
  if (!element) return false;
  fAverage = ReadFloat(*element, "average");
  fVariation = ReadFloat(*element, "variation");
  return true;
}

// The match is exact and case-sensitive, so "Box" gives None.
void Emitter::SetEmitterType(std::string_view emitterType) {
  if (emitterType == "point")
    type = EmitterType::Point;
  else if (emitterType == "sphere")
    type = EmitterType::Sphere;
  else if (emitterType == "box")
    type = EmitterType::Box;
  else
    type = EmitterType::None;
}

std::map<std::string, std::vector<std::string>>& ShaderRegistry::PropertyNameDic() {
  // Built on first use and shared by all callers, who may edit it through the reference.
  static std::map<std::string, std::vector<std::string>> names;
  return names;
}

std::string ShaderRegistry::GetPropertyName(const std::string& shaderName, size_t index) {
  // Uses find because operator[] would add an empty list, which ExistPropertyNameList would then
  // report as present.
  const auto it = PropertyNameDic().find(shaderName);
  if (it == PropertyNameDic().end() || index >= it->second.size()) return {};
  return it->second[index];
}

}  // namespace tavoril::ParticleLayer
