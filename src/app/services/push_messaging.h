#pragma once
// The push-message service's stand-in: there is no push service here, so the dependency check,
// the handlers and the topic subscriptions are recorded, and tests play the service's side.
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "app/singleton.h"

namespace tavoril {

enum class DependencyStatus { Available, UnavailableMissing, UnavailableUpdating, UnavailableOther };

struct PushMessage {
  std::string from;
  std::string notificationTitle;
  std::map<std::string, std::string> data;
};

class PushMessaging : public Singleton<PushMessaging> {
 public:
  using TokenHandler = std::function<void(const std::string& token)>;
  using MessageHandler = std::function<void(const PushMessage& message)>;

  // What the next dependency check reports; the check answers on the next frame.
  DependencyStatus nextCheckResult = DependencyStatus::Available;
  void CheckAndFixDependenciesAsync(std::function<void(DependencyStatus)> done);

  void SetTokenHandler(TokenHandler handler) { tokenHandler_ = std::move(handler); }
  void SetMessageHandler(MessageHandler handler) { messageHandler_ = std::move(handler); }
  void Subscribe(const std::string& topic);
  const std::vector<std::string>& Subscriptions() const { return subscriptions_; }
  int DependencyChecks() const { return checks_; }

  // The service's side, for tests.
  void DeliverToken(const std::string& token);
  void DeliverMessage(const PushMessage& message);

 private:
  TokenHandler tokenHandler_;
  MessageHandler messageHandler_;
  std::vector<std::string> subscriptions_;
  int checks_ = 0;
};

}  // namespace tavoril
