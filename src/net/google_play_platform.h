#pragma once
// Google sign-in: the Google component's ID token becomes a credential of the identity service.
#include <string>

#include "net/social_platform.h"

namespace tavoril {

class GooglePlayPlatform final : public ISocialPlatform {
 public:
  // The application's OAuth web client id; a setting.
  static inline std::string DefaultWebClientId = "tavoril-web-client";

  std::string WebClientId = DefaultWebClientId;
  SocialCallback SignInCallback;

  eSocialPlatform PlatformType() const override { return eSocialPlatform::GooglePlay; }
  void Init(SocialCallback callback) override;
  void SignIn(SocialCallback callback) override;
  void SignOut() override;

 private:
  void Finish(bool success);
};

}  // namespace tavoril
