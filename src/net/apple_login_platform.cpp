#include "net/apple_login_platform.h"

#include "engine/core/log.h"

namespace tavoril {

namespace id = engine::identity;

void AppleLoginPlatform::Init(SocialCallback callback) {
  provider = id::OAuthProviderData{AppleProviderId, {"email", "name"}, {{"language", "ko"}}};
  callback(true);
}

void AppleLoginPlatform::SignIn(SocialCallback callback) {
  auto identity = id::Installed().identity;
  if (!identity || !provider) {
    engine::log::Error("Apple sign-in: no identity service or provider");
    callback(false);
    return;
  }
  identity->SignInWithProvider(*provider, OnMainThread<id::Outcome>([callback](id::Outcome outcome) {
    // The account's name and id stay out of the log.
    engine::log::Info("Apple sign-in {}", outcome == id::Outcome::Succeeded   ? "succeeded"
                                          : outcome == id::Outcome::Cancelled ? "cancelled"
                                                                              : "failed");
    callback(outcome == id::Outcome::Succeeded);
  }));
}

}  // namespace tavoril
