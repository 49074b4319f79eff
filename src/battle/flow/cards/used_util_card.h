#pragma once
// The icon of a used utility card in the battle screen's strip, with its use count.
#include <cstdint>

#include "engine/core/handle.h"
#include "engine/core/object.h"
#include "engine/ui/graphic.h"

namespace tavoril {

class UsedUtilCard : public engine::Component {
 public:
  engine::Handle<engine::ui::Image> BackGroundImage, UtilCardImage;
  engine::Handle<engine::ui::Text> UseCount;
  int32_t m_iUtilCardID = 0;
  int32_t m_iUtilCardUseCount = 1;

  int32_t UtilCardID() const { return m_iUtilCardID; }
  void SetUtilCardID(int32_t id) { m_iUtilCardID = id; }
  void IncreaseUtilCardUseCount();

 protected:
  void Start() override;

 private:
  // The number from the second use on.
  void RefreshCount();
};

}  // namespace tavoril
