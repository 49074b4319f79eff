#pragma once
// A scene's light maps as data: three textures a light map, by name. Nothing reads them
// headless; scenes carry them as they are authored.
#include <string>
#include <vector>

namespace tavoril {

struct Lightmap {
  std::string dir;
  std::string light;
  std::string shadow;
};

struct LightMapData {
  std::vector<Lightmap> lightmapData;
};

}  // namespace tavoril
