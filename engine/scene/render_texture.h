#pragma once
// An off-screen target a camera draws into and raw images show. Nothing is drawn headless: the
// texture records the settings it was made with, so the screens that make one can be checked.
#include <cstdint>

namespace engine {

enum class RenderTextureFormat : int32_t { ARGB32 = 0, ARGBHalf = 2 };  // ARGBHalf: four 16-bit floats

struct RenderTexture {
  int width = 0;
  int height = 0;
  int depth = 0;  // bits of the depth buffer
  RenderTextureFormat format = RenderTextureFormat::ARGB32;
  int antiAliasing = 1;  // samples per pixel
};

}  // namespace engine
