/*
 * Start only asks PushMessaging for its dependency check; the rest happens in the callback. When
 * the status is Available, both handlers are set and then the topic is subscribed. With another
 * status the error is logged and no handler or subscription is made.
 */
#include "app/services/online_services_init.h"

#include "app/services/push_messaging.h"
#include "engine/core/log.h"

namespace tavoril {

namespace {
const char* StatusName(DependencyStatus s) {
  switch (s) {
    case DependencyStatus::Available:
      return "Available";
    case DependencyStatus::UnavailableMissing:
      return "UnavailableMissing";
    case DependencyStatus::UnavailableUpdating:
      return "UnavailableUpdating";
    case DependencyStatus::UnavailableOther:
      return "UnavailableOther";
  }
  // Reached only by a value outside the enum. With no default case, compilers that warn about
  // unhandled enumerators can point out a newly added status.
  return "Unknown";
}
}  // namespace

void OnlineServicesInit::Start() {
  // The callback captures nothing, so it does not depend on this component still existing when it
  // runs.
  PushMessaging::Instance().CheckAndFixDependenciesAsync([](DependencyStatus status) {
    if (status != DependencyStatus::Available) {
      engine::log::Error("online services unavailable: {}", StatusName(status));
      return;
    }
    auto& push = PushMessaging::Instance();
    // The client acts on neither; the token never goes to the log.
    push.SetTokenHandler([](const std::string&) { engine::log::Debug("push: new registration token"); });
    push.SetMessageHandler([](const PushMessage& message) {
      engine::log::Debug("push: message with {} data entries", message.data.size());
    });
    push.Subscribe(kPushTopic);
  });
}

}  // namespace tavoril
