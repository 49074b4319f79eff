#pragma once
// A graphic that shows a texture as it is, such as a camera's render texture.
#include <memory>

#include "engine/scene/render_texture.h"
#include "engine/ui/graphic.h"

namespace engine::ui {

class RawImage final : public Graphic {
 public:
  std::shared_ptr<RenderTexture> texture;
};

}  // namespace engine::ui
