#pragma once
// The particle-layer descriptor model: an effect file of layers, each with its emitter and its
// stochastic parameters, read from element nodes. Nothing in the game makes these objects.
#include <array>
#include <map>
#include <string>
#include <string_view>
#include <vector>

namespace tavoril::ParticleLayer {

inline constexpr std::string_view kGroupDescriptorElement = "groupdescriptor";  // older files
inline constexpr std::string_view kParticleLayerElement = "particlelayer";
inline constexpr std::string_view kConstraintElement = "constraint";
inline constexpr std::string_view kCurrentFileVersion = "1,0,0,0";

// A parsed document's element: its name, attributes and child elements.
struct ElementNode {
  std::string name;
  std::map<std::string, std::string> attributes;
  std::vector<ElementNode> children;
  const ElementNode* FirstChild(std::string_view childName) const;
};

// A value spread around an average: average × (1 ± variation).
struct StochasticParameter {
  float fAverage = 0;
  float fVariation = 0;

  void Set(float average, float variation) {
    fAverage = average;
    fVariation = variation;
  }
  bool IsDefined() const { return fAverage > 0; }
  float GetRandomValue() const;  // from the seeded source
  float GetMinValue() const { return fAverage * (1 - fVariation); }
  float GetMaxValue() const { return fAverage * (1 + fVariation); }
  // Reads the child element `szName`'s "average" and "variation"; false without it. Never writes.
  bool DataExchangeXML(std::string_view szName, const ElementNode* pParent, bool bWrite);
};

enum class EmitterType : int { None = -1, Point = 0, Sphere = 1, Box = 2, Plane = 3, Path = 4, Ray = 5, Mesh = 6 };

struct Emitter {
  EmitterType type = EmitterType::None;
  float shape[3] = {0, 0, 0};
  float coneAngleMin = 0;
  float coneAngleMax = 0;
  StochasticParameter particlesPerSecond;
  StochasticParameter fixedParticleCount;
  StochasticParameter startUpFillPercentage;

  // "point", "sphere" and "box"; any other text is no kind.
  void SetEmitterType(std::string_view emitterType);
};

// A layer's plain settings, by the kinds an effect file groups them in; nothing reads them.
struct LayerSettings {
  int topology = 0;
  std::string textureFile, meshFile;
  int transparencyMode = 0;
  int animationSubdivisionX = 1, animationSubdivisionY = 1;
  std::vector<std::array<float, 4>> colours;  // red, green, blue, opacity over the particle's life
  int sortingOrder = 0;
  float fadeIn = 0, fadeOut = 0;
  float rotation = 0, rotationSpeed = 0;
  std::array<float, 3> gravity{0, 0, 0};
  float distortion = 0;
  bool relativePlacement = false;
};

struct LayerDescriptor {
  Emitter defaultEmitter;
  StochasticParameter groupLifetime, particleLifetime, timeScaling, initialDelay, animationTime, speed, startSize,
      sizeGrowth, inertia, onDestroyCreateCount, fixedDistortionLength, speedMultiplier;
  LayerSettings settings;
};

struct EffectFile {
  std::vector<LayerDescriptor> layers;
  void Clear() { layers.clear(); }
};

// Property names of shaders, by shader name.
class ShaderRegistry {
 public:
  static std::map<std::string, std::vector<std::string>>& PropertyNameDic();
  static void ClearPropertyNameDic() { PropertyNameDic().clear(); }
  static bool ExistPropertyNameList(const std::string& shaderName) { return PropertyNameDic().count(shaderName) > 0; }
  // Entry `index` of the list registered under `shaderName`; empty when it has none.
  static std::string GetPropertyName(const std::string& shaderName, size_t index);
};

}  // namespace tavoril::ParticleLayer
