#pragma once
// The sign-in state against the identity service: the current provider, whether the service
// holds an account, the ID token turned into the game server's sign-in or guest link, the guest
// road and sign-out. Not reset at a reboot: its provider object outlives it.
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string_view>

#include "app/csingleton_mono.h"
#include "engine/identity/identity.h"
#include "net/social_platform.h"

namespace tavoril {

class SocialManager final : public CSingletonMono<SocialManager> {
 public:
  static constexpr std::string_view kTitle = "SocialManager";

  eSocialPlatform SocialType() const { return m_SocialType; }
  bool SignedIn() const { return signedIn; }
  // The device holds a guest token.
  bool GuestLogin() const;
  ISocialPlatform* Social() const { return ISocial.get(); }

  // Binds the identity service and follows its sign-in state; binding again adds nothing.
  void InitializeAuthInfo();
  void AuthStateChanged();
  eSocialPlatform GetSignInSocialPlatform() const;
  void Init(eSocialPlatform platform, SocialCallback callback);
  void OnSignIn(SocialCallback callback);
  void RequestSocialLogin();
  void StartGuestLogin();
  // `LinkSocialType` is a wire AuthType; only Google, Apple, Facebook and Twitter are taken.
  void RequestGuestLinkToSocialPlatform(int32_t LinkSocialType);
  void RequestGuestLink();
  void OnSignOut();
  void CreateGuest(std::function<void()> callback);
  // The server refused to link the guest account: the identity account is signed out again and
  // the guest stays the device's account.
  void OnGuestLinkRefused();

  // Set by the guest-creation reply.
  bool guestCreatePacketRe = false;

 protected:
  void OnDestroy() override;

 private:
  // Asks the current account's ID token and, once the sign-in's auth type is known, runs `then`.
  void RequestIdToken(std::function<void()> then);
  engine::Routine WaitGuestCreated(std::function<void()> callback);

  eSocialPlatform m_SocialType = eSocialPlatform::None;
  std::shared_ptr<ISocialPlatform> ISocial;
  std::shared_ptr<engine::identity::IdentityService> auth;
  int authSubscription = 0;
  std::optional<engine::identity::Account> user;
  bool signedIn = false;
};

}  // namespace tavoril
