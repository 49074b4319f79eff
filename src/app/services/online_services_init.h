#pragma once
// On a start-up object: checks the online services and, when they are available, subscribes the
// client to the push topic "ALL".
#include "engine/core/object.h"

namespace tavoril {

class OnlineServicesInit final : public engine::Component {
 public:
  static constexpr const char* kPushTopic = "ALL";

 protected:
  void Start() override;
};

}  // namespace tavoril
