/*
 * Drives sign-in by joining three parts: the identity service that holds the account, the provider
 * object made for the chosen platform, and the network manager that talks to the game server. A
 * social login or guest link first fetches an ID token, stores it with its auth type on the
 * network manager, and then sends the request. The guest road skips the identity service and uses
 * the token kept in the device config. Callbacks that may outlive the manager hold an engine
 * handle and test it before use.
 */
#include "net/social_manager.h"

#include "app/device_config_manager.h"
#include "engine/core/log.h"
#include "net/apple_login_platform.h"
#include "net/facebook_login_platform.h"
#include "net/google_play_platform.h"
#include "net/network_manager.h"

namespace tavoril {

namespace id = engine::identity;
namespace NT = NetworkTavoril;

namespace {

// Matches by substring, so "google.com" gives GooglePlay; the tests run in order and the first hit
// wins.
std::optional<eSocialPlatform> PlatformOfProvider(std::string_view providerId) {
  if (providerId.find("google") != std::string_view::npos) return eSocialPlatform::GooglePlay;
  if (providerId.find("apple") != std::string_view::npos) return eSocialPlatform::AppleLogin;
  if (providerId.find("facebook") != std::string_view::npos) return eSocialPlatform::Facebook;
  return std::nullopt;
}

// The account's first recognised provider decides: ids "password", "apple.com" give AppleLogin,
// because the unknown one is skipped.
std::optional<eSocialPlatform> PlatformOfAccount(const id::Account& account) {
  for (const auto& providerId : account.providerIds)
    if (auto platform = PlatformOfProvider(providerId)) return platform;
  return std::nullopt;
}

// Guest falls to AuthType_None here; StartGuestLogin sets the guest type itself.
NT::AuthType AuthTypeOf(eSocialPlatform platform) {
  switch (platform) {
    case eSocialPlatform::GooglePlay: return NT::AuthType_Google;
    case eSocialPlatform::AppleLogin: return NT::AuthType_Apple;
    case eSocialPlatform::Facebook: return NT::AuthType_Facebook;
    default: return NT::AuthType_None;
  }
}

void DeleteGuestTokens() {
  auto& config = DeviceConfigManager::Instance();
  config.DeleteKey(DeviceConfigKey::GuestToken);
  config.DeleteKey(DeviceConfigKey::SubToken);
  config.Save();
}

}  // namespace

bool SocialManager::GuestLogin() const { return DeviceConfigManager::Instance().HasKey(DeviceConfigKey::GuestToken); }

// Can be called again: the same service with a live subscription returns early, while a different
// one replaces the old after unsubscribing from it. A subscription id of 0 means none is held.
void SocialManager::InitializeAuthInfo() {
  auto service = id::Installed().identity;
  if (service == auth && authSubscription != 0) return;
  if (auth && authSubscription != 0) auth->Unsubscribe(authSubscription);
  authSubscription = 0;
  auth = std::move(service);
  if (!auth) {
    engine::log::Warn("no identity service: only the guest road signs in");
    return;
  }
  engine::World* world = &engine::World::Current();
  authSubscription = auth->SubscribeStateChanged([world, self = engine::HandleOf(this)] {
    // The notification may come on another thread, so the work is posted to the world captured at
    // subscription. The handle is resolved only inside the posted step, since the manager may be
    // gone by then.
    world->Post([self] {
      if (auto* manager = self.get()) manager->AuthStateChanged();
    });
  });
}

void SocialManager::AuthStateChanged() {
  if (!auth) return;
  std::optional<id::Account> current = auth->CurrentUser();
  // Unchanged means both are empty or both hold the same uid. The `!current` test comes before the
  // uid comparison, so two empty values are never dereferenced.
  const bool same = current.has_value() == user.has_value() && (!current || current->uid == user->uid);
  if (same) return;
  signedIn = current.has_value();
  user = std::move(current);
  engine::log::Info("identity service {}", signedIn ? "holds an account" : "holds no account");
}

// Asks the service directly instead of the cached `user`, which is updated only when a posted
// notification runs.
eSocialPlatform SocialManager::GetSignInSocialPlatform() const {
  if (!auth) return eSocialPlatform::None;
  auto current = auth->CurrentUser();
  if (!current) return eSocialPlatform::None;
  return PlatformOfAccount(*current).value_or(eSocialPlatform::None);
}

// Guest drops the provider object and reports success before returning. A platform without a case
// of its own reuses the provider already held, or reports false when there is none.
void SocialManager::Init(eSocialPlatform platform, SocialCallback callback) {
  m_SocialType = platform;
  switch (platform) {
    case eSocialPlatform::Guest:
      ISocial.reset();
      callback(true);
      return;
    case eSocialPlatform::GooglePlay: ISocial = std::make_shared<GooglePlayPlatform>(); break;
    case eSocialPlatform::AppleLogin: ISocial = std::make_shared<AppleLoginPlatform>(); break;
    case eSocialPlatform::Facebook: ISocial = std::make_shared<FaceBookLoginPlatform>(); break;
    default:
      if (!ISocial) {
        callback(false);
        return;
      }
      break;
  }
  ISocial->Init(std::move(callback));
}

void SocialManager::OnSignIn(SocialCallback callback) {
  if (ISocial) ISocial->SignIn(std::move(callback));
}

// `then` runs only after a token has arrived and the platform is known; a missing account, a
// cancelled or failed request, or an unknown provider ends the chain with a log line.
void SocialManager::RequestIdToken(std::function<void()> then) {
  std::optional<id::Account> account = auth ? auth->CurrentUser() : std::nullopt;
  if (!account) {
    engine::log::Warn("sign-in stopped: the identity service holds no account");
    return;
  }
  // The account is captured by copy, so the platform is derived from the account that asked for
  // the token, even if the service's user changes before the reply.
  auth->GetIdToken(/*forceRefresh=*/true,
                   OnMainThread<id::TokenResult>([self = engine::HandleOf(this), account = *account,
                                                  then = std::move(then)](id::TokenResult result) {
                     SocialManager* manager = self.get();
                     if (!manager) return;
                     if (result.outcome != id::Outcome::Succeeded) {
                       engine::log::Info("ID token request {}",
                                         result.outcome == id::Outcome::Cancelled ? "cancelled" : "failed");
                       return;
                     }
                     NetworkManager& network = *NetworkManager::Instance();
                     network.RequestSocialAuthToken = std::move(result.token);
                     // The account's provider overrides the platform chosen earlier; if none is
                     // recognised, the value set by Init stays.
                     if (auto platform = PlatformOfAccount(account)) manager->m_SocialType = *platform;
                     if (manager->m_SocialType == eSocialPlatform::None) {
                       engine::log::Warn("sign-in stopped: the account names no known provider");
                       return;
                     }
                     network.RequestSocialAuthType = AuthTypeOf(manager->m_SocialType);
                     then();
                   }));
}

void SocialManager::RequestSocialLogin() {
  RequestIdToken([] { NetworkManager::Instance()->StartSocialLogin(); });
}

void SocialManager::RequestGuestLink() {
  RequestIdToken([] {
    NetworkManager& network = *NetworkManager::Instance();
    network.SendGuestLink(network.RequestSocialAuthType, network.RequestSocialAuthToken);
  });
}

void SocialManager::StartGuestLogin() {
  NetworkManager& network = *NetworkManager::Instance();
  network.RequestSocialAuthToken = DeviceConfigManager::Instance().GetString(DeviceConfigKey::GuestToken, "");
  m_SocialType = eSocialPlatform::Guest;
  network.RequestSocialAuthType = NT::AuthType_Guest;
  network.StartSocialLogin();
}

void SocialManager::RequestGuestLinkToSocialPlatform(int32_t LinkSocialType) {
  if (LinkSocialType < NT::AuthType_Google || LinkSocialType > NT::AuthType_Twitter) return;
  auto self = engine::HandleOf(this);
  // Wire auth types are one higher than eSocialPlatform, so 3 becomes 2, GooglePlay. Init, sign-in
  // and link request run in sequence, and a failure or a destroyed manager stops the chain.
  Init(static_cast<eSocialPlatform>(LinkSocialType - 1), [self](bool initialised) {
    if (!initialised || !self) return;
    self->OnSignIn([self](bool signedIn) {
      if (signedIn && self) self->RequestGuestLink();
    });
  });
}

void SocialManager::OnSignOut() {
  if (ISocial && m_SocialType != eSocialPlatform::Guest) {
    ISocial->SignOut();
    ISocial.reset();
  }
  // Removed whatever the platform, so GuestLogin() no longer finds a token after a sign-out.
  DeleteGuestTokens();
  if (auth) auth->SignOut();
  m_SocialType = eSocialPlatform::None;
}

// Unlike OnSignOut, this keeps the stored guest tokens. The type must return to Guest because the
// link attempt had switched it to the provider's.
void SocialManager::OnGuestLinkRefused() {
  if (ISocial) {
    ISocial->SignOut();
    ISocial.reset();
  }
  if (auth) auth->SignOut();
  m_SocialType = eSocialPlatform::Guest;
}

void SocialManager::CreateGuest(std::function<void()> callback) {
  // Cleared before the request goes out; a true left by an earlier creation would end the wait at
  // once.
  guestCreatePacketRe = false;
  NetworkManager::Instance()->CreateGuest();
  StartRoutine(WaitGuestCreated(std::move(callback)));
}

// The callback is taken by value so that it lives in the coroutine's frame across the wait; an
// empty one is allowed.
engine::Routine SocialManager::WaitGuestCreated(std::function<void()> callback) {
  co_await engine::Until([this] { return guestCreatePacketRe; });
  if (callback) callback();
}

void SocialManager::OnDestroy() {
  // Unsubscribes while `auth` is still held, as the subscription belongs to that service.
  if (auth && authSubscription != 0) auth->Unsubscribe(authSubscription);
  authSubscription = 0;
  auth.reset();
}

}  // namespace tavoril
