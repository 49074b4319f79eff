/*
 * Runs a Google sign-in as one pending request: SignIn keeps the callback, the component's answer
 * goes on to SignInIdentity, and success, failure and cancel all end in Finish, which reports one
 * bool.
 */
#include "net/google_play_platform.h"

#include "engine/core/log.h"
#include "engine/identity/identity.h"

namespace tavoril {

namespace id = engine::identity;

void GooglePlayPlatform::Init(SocialCallback callback) {
  auto google = id::Installed().google;
  if (!google) {
    engine::log::Error("Google sign-in: no Google component");
    callback(false);
    return;
  }
  // An already configured component keeps its settings when Init runs again.
  if (!google->IsConfigured()) google->Configure({WebClientId, /*requestEmail=*/true, /*requestIdToken=*/true});
  callback(true);
}

void GooglePlayPlatform::SignIn(SocialCallback callback) {
  // Stored before the checks, because Finish(false) below reports through this member.
  SignInCallback = std::move(callback);
  auto google = id::Installed().google;
  auto identity = id::Installed().identity;
  if (!google || !identity) {
    engine::log::Error("Google sign-in: no Google component or identity service");
    Finish(false);
    return;
  }
  // The shared pointer keeps this object alive until the asynchronous answers have come.
  auto self = std::static_pointer_cast<GooglePlayPlatform>(shared_from_this());
  google->SignIn(OnMainThread<id::GoogleSignInResult>([self, identity](id::GoogleSignInResult result) {
    if (result.outcome == id::Outcome::Failed) {
      engine::log::Error("Google sign-in failed: {} {}", result.statusCode, result.message);
      self->Finish(false);
      return;
    }
    if (result.outcome == id::Outcome::Cancelled) {
      engine::log::Info("Google sign-in cancelled");
      self->Finish(false);
      return;
    }
    SignInIdentity(*identity, {"google.com", result.idToken, "", ""}, [self](bool success) { self->Finish(success); });
  }));
}

void GooglePlayPlatform::Finish(bool success) {
  // The exchange empties the member before the call, so a callback runs once and may start another
  // SignIn without losing the new callback.
  if (auto callback = std::exchange(SignInCallback, nullptr)) callback(success);
}

void GooglePlayPlatform::SignOut() {
  if (auto google = id::Installed().google) google->SignOut();
}

}  // namespace tavoril
