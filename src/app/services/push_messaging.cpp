/*
 * Keeps the handlers and topics it is given and calls the handlers when something is delivered.
 */
#include "app/services/push_messaging.h"

#include <algorithm>

#include "engine/core/world.h"

namespace tavoril {

void PushMessaging::CheckAndFixDependenciesAsync(std::function<void(DependencyStatus)> done) {
  ++checks_;
  // Copied now, so changing nextCheckResult afterwards does not alter a check already waiting.
  DependencyStatus result = nextCheckResult;
  engine::World::Current().Post([done = std::move(done), result] {
    if (done) done(result);
  });
}

void PushMessaging::Subscribe(const std::string& topic) {
  // A repeated topic is kept once, in its first place.
  if (std::find(subscriptions_.begin(), subscriptions_.end(), topic) == subscriptions_.end())
    subscriptions_.push_back(topic);
}

void PushMessaging::DeliverToken(const std::string& token) {
  // Without a handler the token is dropped, not kept for a later one.
  if (tokenHandler_) tokenHandler_(token);
}

void PushMessaging::DeliverMessage(const PushMessage& message) {
  if (messageHandler_) messageHandler_(message);
}

}  // namespace tavoril
