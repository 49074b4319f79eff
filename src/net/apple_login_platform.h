#pragma once
// Apple sign-in: the identity service signs in through its own Apple provider.
#include <optional>
#include <string>

#include "engine/identity/identity.h"
#include "net/social_platform.h"

namespace tavoril {

class AppleLoginPlatform final : public ISocialPlatform {
 public:
  // The identity service's identifier of its Apple provider; a setting.
  static inline std::string AppleProviderId = "apple.com";

  std::optional<engine::identity::OAuthProviderData> provider;

  eSocialPlatform PlatformType() const override { return eSocialPlatform::AppleLogin; }
  void Init(SocialCallback callback) override;
  void SignIn(SocialCallback callback) override;
  // The provider keeps no session of its own; the identity service's sign-out ends it.
  void SignOut() override {}
};

}  // namespace tavoril
