#pragma once
// A stand-in for the identity service and the Google and Facebook sign-in components, for tests
// and the runner: its accounts come from settings, each step's outcome can be scripted, and every
// completion arrives on a worker thread of its own, in call order, as a real service's would.
// Tokens are never logged.
#include <condition_variable>
#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <mutex>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

#include "engine/identity/identity.h"

namespace engine::identity {

struct LocalAccount {
  std::vector<std::string> providerIds;  // e.g. "google.com", "apple.com", "facebook.com"
  std::string uid;
  std::string displayName;
  std::string providerToken;  // what the provider's own sign-in hands out
  std::string idToken;        // what the identity service issues for the account
};

class LocalIdentity final : public IdentityService, public FacebookSdk {
 public:
  enum class Step { GoogleSignIn, FacebookLogin, CredentialSignIn, ProviderSignIn, IdToken };

  explicit LocalIdentity(std::vector<LocalAccount> accounts);
  ~LocalIdentity() override;
  LocalIdentity(const LocalIdentity&) = delete;
  LocalIdentity& operator=(const LocalIdentity&) = delete;

  // Makes `self` the installed identity service, Google component and Facebook component.
  static void Install(const std::shared_ptr<LocalIdentity>& self);
  // Empties the installed services (joins nothing: the stand-in joins its worker when it goes).
  static void Uninstall();

  // Accounts from a JSON array of {"providers": [...], "uid", "displayName", "providerToken",
  // "idToken"}; std::invalid_argument when it does not read.
  static std::vector<LocalAccount> ReadAccounts(std::string_view json);

  // The next call of `step` ends with `outcome` instead of its natural one.
  void Script(Step step, Outcome outcome);
  // The service already holds this account (signed in on an earlier run); no event is raised.
  void HoldAccount(std::string_view uid);
  // Blocks until every queued completion has run.
  void Drain();

  int IdentitySignOuts() const;
  int GoogleSignOuts() const;
  int FacebookLogOuts() const;
  std::vector<OAuthProviderData> ProviderRequests() const;
  // The provider and nonce of each credential sign-in, in call order (tokens are not kept).
  std::vector<Credential> CredentialRequests() const;
  std::vector<GoogleSignInConfiguration> GoogleConfigurations() const;
  std::vector<std::vector<std::string>> FacebookPermissions() const;
  // Token requests asked with a forced refresh, and without.
  int ForcedTokenRequests() const;

  // IdentityService
  std::optional<Account> CurrentUser() const override;
  int SubscribeStateChanged(Listener listener) override;
  void Unsubscribe(int id) override;
  void GetIdToken(bool forceRefresh, std::function<void(TokenResult)> done) override;
  void SignInWithCredential(Credential credential, std::function<void(Outcome)> done) override;
  void SignInWithProvider(OAuthProviderData provider, std::function<void(Outcome)> done) override;
  void SignOut() override;

  // The Google component, apart because its sign-out shares the identity service's name.
  GoogleSignIn& Google() { return google_; }

  // FacebookSdk
  bool IsInitialized() const override;
  void Init(std::function<void()> onInit, std::function<void(bool gameShown)> onVisibility) override;
  void ActivateApp() override;
  bool IsLoggedIn() const override;
  std::string CurrentAccessToken() const override;
  void LogInWithReadPermissions(std::vector<std::string> permissions,
                                std::function<void(FacebookLoginResult)> done) override;
  void LogOut() override;
  // Shows or hides the component's own screen over the game.
  void CoverGame(bool covered);

 private:
  class GoogleComponent final : public GoogleSignIn {
   public:
    explicit GoogleComponent(LocalIdentity& owner) : owner_(owner) {}
    bool IsConfigured() const override;
    void Configure(GoogleSignInConfiguration configuration) override;
    void SignIn(std::function<void(GoogleSignInResult)> done) override;
    void SignOut() override;

   private:
    LocalIdentity& owner_;
  };

  // Runs on the worker, in order.
  void Queue(std::function<void()> job);
  void WorkerLoop();
  // Under mutex_: the scripted outcome of `step`, if any, used up.
  std::optional<Outcome> TakeScripted(Step step);
  const LocalAccount* FindByProvider(std::string_view providerId) const;
  const LocalAccount* FindByUid(std::string_view uid) const;
  // Under mutex_: the outcome of a sign-in that would sign in `match`, queued for `done`.
  void CompleteSignIn(Step step, const LocalAccount* match, std::function<void(Outcome)> done);
  // Under mutex_: makes `account` current and queues the listeners when it changed.
  void SetCurrent(const LocalAccount* account);

  std::vector<LocalAccount> accounts_;
  mutable std::mutex mutex_;
  std::condition_variable changed_;
  std::deque<std::function<void()>> jobs_;
  bool running_ = false;
  bool stop_ = false;
  std::thread worker_;

  const LocalAccount* current_ = nullptr;
  std::map<int, Listener> listeners_;
  int nextListener_ = 1;
  std::multimap<Step, Outcome> scripted_;
  int identitySignOuts_ = 0;
  int googleSignOuts_ = 0;
  int facebookLogOuts_ = 0;
  int forcedTokenRequests_ = 0;
  std::vector<OAuthProviderData> providerRequests_;
  std::vector<Credential> credentialRequests_;
  std::vector<GoogleSignInConfiguration> googleConfigurations_;
  std::vector<std::vector<std::string>> facebookPermissions_;
  bool facebookInitialized_ = false;
  bool facebookLoggedIn_ = false;
  std::string facebookToken_;
  std::function<void(bool)> facebookVisibility_;
  GoogleComponent google_{*this};
};

}  // namespace engine::identity
