#pragma once
// Apple sign-in: the identity service signs in through its own Apple provider.
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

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
  // The device's own Apple sign-in ended: its ID token and a fresh nonce sign the identity service
  // in. The nonce is the lower-case hexadecimal SHA-256 of a random string of kNonceLength.
  void OnNativeSignIn(const engine::identity::AppleSignInResult& result, SocialCallback callback);
  static constexpr size_t kNonceLength = 32;
  // A string of `length` characters of a 64-character alphabet, from a cryptographic source.
  static std::string GenerateRandomString(size_t length);
  static std::string Sha256Hex(std::string_view text);
  // The provider keeps no session of its own; the identity service's sign-out ends it.
  void SignOut() override {}
};

}  // namespace tavoril
