/*
 * Hands a provider's credential to the identity service and reduces the outcome to success or
 * failure, delivered on the main thread.
 */
#include "net/social_platform.h"

#include "engine/core/log.h"

namespace tavoril {

void SignInIdentity(engine::identity::IdentityService& identity, engine::identity::Credential credential,
                    std::function<void(bool)> done) {
  // Copied first because the credential is moved into the call, and the completion still needs the
  // name for its log line.
  const std::string provider = credential.providerId;
  identity.SignInWithCredential(
      std::move(credential), OnMainThread<engine::identity::Outcome>([provider, done](engine::identity::Outcome outcome) {
        const bool success = outcome == engine::identity::Outcome::Succeeded;
        if (!success) engine::log::Info("identity sign-in with {} did not succeed", provider);
        done(success);
      }));
}

}  // namespace tavoril
