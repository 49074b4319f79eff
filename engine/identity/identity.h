#pragma once
// The identity service and the providers' own sign-in components, as the game sees them. None of
// them exists on this host: `LocalIdentity` stands in for all three. Completions may arrive on any
// thread; callers hand them to the main thread themselves.
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace engine::identity {

enum class Outcome { Succeeded, Cancelled, Failed };

// An account of the identity service; `providerIds` in the order the service lists them.
struct Account {
  std::string uid;
  std::string displayName;
  std::vector<std::string> providerIds;
};

struct TokenResult {
  Outcome outcome = Outcome::Failed;
  std::string token;
};

// A provider's proof of sign-in, handed to the identity service.
struct Credential {
  std::string providerId;
  std::string idToken;
  std::string accessToken;
  std::string nonce;
};

// What the device's own Apple sign-in hands back: an error, or the account's ID token.
struct AppleSignInResult {
  std::optional<std::string> error;
  std::string idToken;
};

// A provider the identity service signs in with itself (its own web flow).
struct OAuthProviderData {
  std::string providerId;
  std::vector<std::string> scopes;
  std::map<std::string, std::string> customParameters;
};

class IdentityService {
 public:
  using Listener = std::function<void()>;
  virtual ~IdentityService() = default;

  virtual std::optional<Account> CurrentUser() const = 0;
  // `listener` runs after every change of the current account, on any thread; returns its id.
  virtual int SubscribeStateChanged(Listener listener) = 0;
  virtual void Unsubscribe(int id) = 0;
  virtual void GetIdToken(bool forceRefresh, std::function<void(TokenResult)> done) = 0;
  virtual void SignInWithCredential(Credential credential, std::function<void(Outcome)> done) = 0;
  virtual void SignInWithProvider(OAuthProviderData provider, std::function<void(Outcome)> done) = 0;
  virtual void SignOut() = 0;
};

struct GoogleSignInConfiguration {
  std::string webClientId;
  bool requestEmail = false;
  bool requestIdToken = false;
};

struct GoogleSignInResult {
  Outcome outcome = Outcome::Failed;
  std::string idToken;
  int statusCode = 0;  // of the first inner error, when failed
  std::string message;
};

class GoogleSignIn {
 public:
  virtual ~GoogleSignIn() = default;
  virtual bool IsConfigured() const = 0;
  virtual void Configure(GoogleSignInConfiguration configuration) = 0;
  virtual void SignIn(std::function<void(GoogleSignInResult)> done) = 0;
  virtual void SignOut() = 0;
};

struct FacebookLoginResult {
  bool loggedIn = false;
  std::string accessToken;
};

class FacebookSdk {
 public:
  virtual ~FacebookSdk() = default;
  virtual bool IsInitialized() const = 0;
  // `onInit` once initialisation has ended; `onVisibility` (shown) whenever the game is covered
  // by the component's own screens or shown again.
  virtual void Init(std::function<void()> onInit, std::function<void(bool gameShown)> onVisibility) = 0;
  virtual void ActivateApp() = 0;
  virtual bool IsLoggedIn() const = 0;
  virtual std::string CurrentAccessToken() const = 0;
  virtual void LogInWithReadPermissions(std::vector<std::string> permissions,
                                        std::function<void(FacebookLoginResult)> done) = 0;
  virtual void LogOut() = 0;
};

// The services the client uses, installed by the runner or a test; empty until then.
struct Services {
  std::shared_ptr<IdentityService> identity;
  std::shared_ptr<GoogleSignIn> google;
  std::shared_ptr<FacebookSdk> facebook;
};
Services& Installed();

}  // namespace engine::identity
