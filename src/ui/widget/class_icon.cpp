#include "ui/widget/class_icon.h"

namespace tavoril {

void ClassIcon::SetClassIcon(const std::string& imagePath, const std::string&, int starCount) {
  if (auto* image = IconImage.get()) image->SetSprite(imagePath);
  for (auto& star : starObj)
    if (auto* o = star.get()) o->SetActive(false);
  if (starCount > 0 && static_cast<size_t>(starCount) <= starObj.size())
    if (auto* o = starObj[starCount - 1].get()) o->SetActive(true);
}

}  // namespace tavoril
