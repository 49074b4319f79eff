#pragma once
// The sign-in platforms and the provider interface that the social manager drives. Completions
// of the identity service and the provider components arrive on their own threads; every step
// after one runs on the main thread (OnMainThread).
#include <cstdint>
#include <functional>
#include <memory>
#include <type_traits>

#include "engine/core/world.h"
#include "engine/identity/identity.h"

namespace tavoril {

enum class eSocialPlatform : int32_t { None = 0, Guest = 1, GooglePlay = 2, AppleLogin = 3, Facebook = 4, Twitter = 5 };

using SocialCallback = std::function<void(bool)>;

class ISocialPlatform : public std::enable_shared_from_this<ISocialPlatform> {
 public:
  virtual ~ISocialPlatform() = default;
  virtual eSocialPlatform PlatformType() const = 0;
  // Each callback is called once, on the main thread, with the outcome.
  virtual void Init(SocialCallback callback) = 0;
  virtual void SignIn(SocialCallback callback) = 0;
  virtual void SignOut() = 0;
};

// `f` wrapped so that, called from any thread, it runs on the current world's main thread.
template <typename... Args>
std::function<void(Args...)> OnMainThread(std::type_identity_t<std::function<void(Args...)>> f) {
  engine::World* world = &engine::World::Current();
  return [world, f = std::move(f)](Args... args) { world->Post([f, args...] { f(args...); }); };
}

// Signs the identity service in with a provider's credential; `done` (success) on the main thread.
void SignInIdentity(engine::identity::IdentityService& identity, engine::identity::Credential credential,
                    std::function<void(bool)> done);

}  // namespace tavoril
