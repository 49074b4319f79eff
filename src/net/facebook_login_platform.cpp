/*
 * Drives the Facebook component through start-up and login, holding one pending callback for each
 * of the two. The component's replies come back through OnMainThread, and both operations end by
 * taking the stored callback out and calling it. A fresh login stores the access token and hands
 * it to the identity service, whose result decides success.
 */
#include "net/facebook_login_platform.h"

#include "engine/core/log.h"
#include "engine/identity/identity.h"

namespace tavoril {

namespace id = engine::identity;

void FaceBookLoginPlatform::Init(SocialCallback callback) {
  m_InitCallback = std::move(callback);
  auto facebook = id::Installed().facebook;
  if (!facebook) {
    engine::log::Error("Facebook sign-in: no Facebook component");
    // The member is cleared before the call, so a stored callback runs at most once and may itself
    // start a new attempt.
    if (auto cb = std::exchange(m_InitCallback, nullptr)) cb(false);
    return;
  }
  if (!facebook->IsInitialized()) {
    // The shared pointer keeps this object alive until the component answers; it requires that a
    // shared_ptr already owns the object.
    auto self = std::static_pointer_cast<FaceBookLoginPlatform>(shared_from_this());
    facebook->Init(OnMainThread<>([self] { self->InitCallback(); }), OnMainThread<bool>(OnHideUnity));
    return;
  }
  facebook->ActivateApp();
  if (auto cb = std::exchange(m_InitCallback, nullptr)) cb(true);
}

void FaceBookLoginPlatform::InitCallback() {
  auto facebook = id::Installed().facebook;
  // The component is asked again, since its callback carries no result of its own.
  const bool ready = facebook && facebook->IsInitialized();
  if (ready) facebook->ActivateApp();
  else engine::log::Error("Facebook component did not initialise");
  if (auto cb = std::exchange(m_InitCallback, nullptr)) cb(ready);
}

void FaceBookLoginPlatform::OnHideUnity(bool isGameShown) {
  engine::World::Current().SetTimeScale(isGameShown ? 1.0f : 0.0f);
}

void FaceBookLoginPlatform::SignIn(SocialCallback callback) {
  m_SignInCallback = std::move(callback);
  auto facebook = id::Installed().facebook;
  auto identity = id::Installed().identity;
  if (!facebook || !identity) {
    engine::log::Error("Facebook sign-in: no Facebook component or identity service");
    FinishSignIn(false);
    return;
  }
  if (facebook->IsLoggedIn()) {
    m_Token = facebook->CurrentAccessToken();
    FinishSignIn(true);
    return;
  }
  auto self = std::static_pointer_cast<FaceBookLoginPlatform>(shared_from_this());
  facebook->LogInWithReadPermissions(
      {"public_profile", "email"},
      OnMainThread<id::FacebookLoginResult>([self, identity](id::FacebookLoginResult result) {
        if (!result.loggedIn) {
          engine::log::Info("Facebook login cancelled");
          self->FinishSignIn(false);
          return;
        }
        // Stored before the identity sign-in, so Token returns it even if that step fails.
        self->m_Token = result.accessToken;
        SignInIdentity(*identity, {"facebook.com", "", self->m_Token, ""},
                       [self](bool success) { self->FinishSignIn(success); });
      }));
}

void FaceBookLoginPlatform::FinishSignIn(bool success) {
  if (auto cb = std::exchange(m_SignInCallback, nullptr)) cb(success);
}

void FaceBookLoginPlatform::SignOut() {
  if (auto facebook = id::Installed().facebook) facebook->LogOut();
}

}  // namespace tavoril
