/*
 * Plays the identity service, the Google sign-in and the Facebook login from one list of accounts.
 * Calls settle their result at once under mutex_, then put the callback on jobs_, which a single
 * worker thread runs in order and outside the lock. A result therefore reflects the moment of the
 * call, not of its delivery. A provider sign-in hands out an account's providerToken;
 * SignInWithCredential matches that token back to the account, and SetCurrent makes it current and
 * queues the listeners. mutex_ is not recursive: Queue takes it, while TakeScripted, SetCurrent
 * and CompleteSignIn expect it held.
 */
#include "engine/identity/local_identity.h"

#include <algorithm>
#include <nlohmann/json.hpp>
#include <stdexcept>

namespace engine::identity {

namespace {
bool Lists(const LocalAccount& account, std::string_view providerId) {
  return std::find(account.providerIds.begin(), account.providerIds.end(), providerId) != account.providerIds.end();
}
}  // namespace

// Starts the worker last, once the members it reads exist. accounts_ is not resized afterwards, so
// pointers into it, such as current_, stay valid.
LocalIdentity::LocalIdentity(std::vector<LocalAccount> accounts) : accounts_(std::move(accounts)) {
  worker_ = std::thread([this] { WorkerLoop(); });
}

// Jobs not yet begun are dropped and their callbacks never run; one already running is waited for.
// Must not run on the worker itself, since a thread cannot join itself.
LocalIdentity::~LocalIdentity() {
  {
    std::lock_guard lock(mutex_);
    stop_ = true;
    jobs_.clear();
  }
  changed_.notify_all();
  worker_.join();
}

void LocalIdentity::Install(const std::shared_ptr<LocalIdentity>& self) {
  // The aliasing pointer to google_ shares ownership with `self`, so holding the Google service
  // alone keeps the whole object and its worker alive.
  Installed() = Services{self, std::shared_ptr<GoogleSignIn>(self, &self->google_), self};
}

void LocalIdentity::Uninstall() { Installed() = Services{}; }

std::vector<LocalAccount> LocalIdentity::ReadAccounts(std::string_view json) {
  std::vector<LocalAccount> accounts;
  try {
    for (const auto& entry : nlohmann::json::parse(json)) {
      LocalAccount account;
      // at() throws on a missing key, so one incomplete entry rejects the whole list; only
      // displayName may be absent, and is then empty.
      account.providerIds = entry.at("providers").get<std::vector<std::string>>();
      account.uid = entry.at("uid").get<std::string>();
      account.displayName = entry.value("displayName", "");
      account.providerToken = entry.at("providerToken").get<std::string>();
      account.idToken = entry.at("idToken").get<std::string>();
      accounts.push_back(std::move(account));
    }
  } catch (const nlohmann::json::exception& e) {
    throw std::invalid_argument(std::string("identity accounts: ") + e.what());
  }
  return accounts;
}

void LocalIdentity::Script(Step step, Outcome outcome) {
  std::lock_guard lock(mutex_);
  scripted_.emplace(step, outcome);
}

void LocalIdentity::HoldAccount(std::string_view uid) {
  std::lock_guard lock(mutex_);
  // An unknown uid gives null, which leaves nobody signed in. Assigning current_ directly bypasses
  // SetCurrent and so the listeners.
  current_ = FindByUid(uid);
}

void LocalIdentity::Drain() {
  std::unique_lock lock(mutex_);
  // An empty queue is not enough: the last job has already left jobs_ while it runs, hence
  // running_. A completion that called this would wait for itself.
  changed_.wait(lock, [&] { return (jobs_.empty() && !running_) || stop_; });
}

int LocalIdentity::IdentitySignOuts() const {
  std::lock_guard lock(mutex_);
  return identitySignOuts_;
}
int LocalIdentity::GoogleSignOuts() const {
  std::lock_guard lock(mutex_);
  return googleSignOuts_;
}
int LocalIdentity::FacebookLogOuts() const {
  std::lock_guard lock(mutex_);
  return facebookLogOuts_;
}
std::vector<Credential> LocalIdentity::CredentialRequests() const {
  std::lock_guard lock(mutex_);
  return credentialRequests_;
}

std::vector<OAuthProviderData> LocalIdentity::ProviderRequests() const {
  std::lock_guard lock(mutex_);
  return providerRequests_;
}
std::vector<GoogleSignInConfiguration> LocalIdentity::GoogleConfigurations() const {
  std::lock_guard lock(mutex_);
  return googleConfigurations_;
}
std::vector<std::vector<std::string>> LocalIdentity::FacebookPermissions() const {
  std::lock_guard lock(mutex_);
  return facebookPermissions_;
}
int LocalIdentity::ForcedTokenRequests() const {
  std::lock_guard lock(mutex_);
  return forcedTokenRequests_;
}

void LocalIdentity::Queue(std::function<void()> job) {
  {
    std::lock_guard lock(mutex_);
    if (stop_) return;
    jobs_.push_back(std::move(job));
  }
  changed_.notify_all();
}

void LocalIdentity::WorkerLoop() {
  std::unique_lock lock(mutex_);
  for (;;) {
    changed_.wait(lock, [&] { return stop_ || !jobs_.empty(); });
    if (stop_) return;
    std::function<void()> job = std::move(jobs_.front());
    jobs_.pop_front();
    running_ = true;
    // Released while the job runs, so that a callback can call back into this object, even to
    // start the next sign-in, without deadlock.
    lock.unlock();
    job();
    lock.lock();
    running_ = false;
    // Drain waits on the same condition variable as the worker, and this is what tells it the job
    // has ended.
    changed_.notify_all();
  }
}

std::optional<Outcome> LocalIdentity::TakeScripted(Step step) {
  auto it = scripted_.find(step);
  if (it == scripted_.end()) return std::nullopt;
  Outcome outcome = it->second;
  // Erasing by iterator removes this one entry; erasing by key would drop every outcome scripted
  // for the step.
  scripted_.erase(it);
  return outcome;
}

const LocalAccount* LocalIdentity::FindByProvider(std::string_view providerId) const {
  // When several accounts list the provider, the first one wins.
  for (const auto& account : accounts_)
    if (Lists(account, providerId)) return &account;
  return nullptr;
}

const LocalAccount* LocalIdentity::FindByUid(std::string_view uid) const {
  for (const auto& account : accounts_)
    if (account.uid == uid) return &account;
  return nullptr;
}

void LocalIdentity::SetCurrent(const LocalAccount* account) {
  // Signing in the account already current, or signing out with nobody signed in, raises no event.
  if (current_ == account) return;
  current_ = account;
  // Copied because the job runs without the lock, when listeners_ may have changed. A listener
  // unsubscribed after this point still hears this event.
  std::vector<Listener> listeners;
  for (auto& [id, listener] : listeners_) listeners.push_back(listener);
  // Pushed directly, as Queue would lock mutex_ a second time.
  jobs_.push_back([listeners] {
    for (auto& listener : listeners) listener();
  });
  changed_.notify_all();
}

std::optional<Account> LocalIdentity::CurrentUser() const {
  std::lock_guard lock(mutex_);
  if (!current_) return std::nullopt;
  return Account{current_->uid, current_->displayName, current_->providerIds};
}

int LocalIdentity::SubscribeStateChanged(Listener listener) {
  std::lock_guard lock(mutex_);
  const int id = nextListener_++;
  listeners_[id] = listener;
  // As a real service does, a new listener hears the present state once.
  jobs_.push_back([listener] { listener(); });
  changed_.notify_all();
  return id;
}

void LocalIdentity::Unsubscribe(int id) {
  std::lock_guard lock(mutex_);
  listeners_.erase(id);
}

void LocalIdentity::GetIdToken(bool forceRefresh, std::function<void(TokenResult)> done) {
  TokenResult result;
  {
    std::lock_guard lock(mutex_);
    if (forceRefresh) ++forcedTokenRequests_;
    const auto scripted = TakeScripted(Step::IdToken);
    // A scripted Succeeded falls through to the natural path. With nobody signed in, the result
    // keeps its defaults: Failed and an empty token.
    if (scripted && *scripted != Outcome::Succeeded) {
      result.outcome = *scripted;
    } else if (current_) {
      result = TokenResult{Outcome::Succeeded, current_->idToken};
    }
  }
  Queue([done = std::move(done), result] { done(result); });
}

void LocalIdentity::SignInWithCredential(Credential credential, std::function<void(Outcome)> done) {
  std::lock_guard lock(mutex_);
  credentialRequests_.push_back({credential.providerId, {}, {}, credential.nonce});
  // The ID token takes precedence. A Facebook login that returned "t" matches when idToken is
  // empty and accessToken is "t", provided the account lists that provider and its providerToken
  // is "t".
  const std::string& proof = credential.idToken.empty() ? credential.accessToken : credential.idToken;
  const LocalAccount* match = nullptr;
  for (const auto& account : accounts_)
    if (Lists(account, credential.providerId) && account.providerToken == proof) match = &account;
  CompleteSignIn(Step::CredentialSignIn, match, std::move(done));
}

void LocalIdentity::SignInWithProvider(OAuthProviderData provider, std::function<void(Outcome)> done) {
  std::lock_guard lock(mutex_);
  providerRequests_.push_back(provider);
  CompleteSignIn(Step::ProviderSignIn, FindByProvider(provider.providerId), std::move(done));
}

void LocalIdentity::CompleteSignIn(Step step, const LocalAccount* match, std::function<void(Outcome)> done) {
  Outcome outcome = Outcome::Failed;
  const auto scripted = TakeScripted(step);
  if (scripted && *scripted != Outcome::Succeeded) {
    outcome = *scripted;
  } else if (match) {
    // Queues the listeners before `done` is pushed below, so they hear of the new account before
    // the caller learns the outcome.
    SetCurrent(match);
    outcome = Outcome::Succeeded;
  }
  jobs_.push_back([done = std::move(done), outcome] { done(outcome); });
  changed_.notify_all();
}

void LocalIdentity::SignOut() {
  std::lock_guard lock(mutex_);
  // Counts calls, including those made with nobody signed in.
  ++identitySignOuts_;
  SetCurrent(nullptr);
}

bool LocalIdentity::GoogleComponent::IsConfigured() const {
  std::lock_guard lock(owner_.mutex_);
  return !owner_.googleConfigurations_.empty();
}

void LocalIdentity::GoogleComponent::Configure(GoogleSignInConfiguration configuration) {
  std::lock_guard lock(owner_.mutex_);
  owner_.googleConfigurations_.push_back(std::move(configuration));
}

void LocalIdentity::GoogleComponent::SignIn(std::function<void(GoogleSignInResult)> done) {
  GoogleSignInResult result;
  {
    std::lock_guard lock(owner_.mutex_);
    const auto scripted = owner_.TakeScripted(Step::GoogleSignIn);
    const LocalAccount* account = owner_.FindByProvider("google.com");
    if (scripted && *scripted != Outcome::Succeeded) {
      result.outcome = *scripted;
      // A scripted failure carries status 10 and a message; a scripted cancel keeps status 0 and
      // an empty message.
      if (*scripted == Outcome::Failed) result = {Outcome::Failed, "", 10, "DEVELOPER_ERROR"};
    } else if (account) {
      result = {Outcome::Succeeded, account->providerToken, 0, ""};
    } else {
      result = {Outcome::Failed, "", 12501, "no Google account on this device"};
    }
  }
  owner_.Queue([done = std::move(done), result] { done(result); });
}

void LocalIdentity::GoogleComponent::SignOut() {
  std::lock_guard lock(owner_.mutex_);
  ++owner_.googleSignOuts_;
}

bool LocalIdentity::IsInitialized() const {
  std::lock_guard lock(mutex_);
  return facebookInitialized_;
}

void LocalIdentity::Init(std::function<void()> onInit, std::function<void(bool)> onVisibility) {
  {
    std::lock_guard lock(mutex_);
    facebookInitialized_ = true;
    facebookVisibility_ = std::move(onVisibility);
  }
  // Queued after the block above has released mutex_, which Queue locks itself. By the time onInit
  // runs, IsInitialized is already true.
  Queue(std::move(onInit));
}

void LocalIdentity::ActivateApp() {}

bool LocalIdentity::IsLoggedIn() const {
  std::lock_guard lock(mutex_);
  return facebookLoggedIn_;
}

std::string LocalIdentity::CurrentAccessToken() const {
  std::lock_guard lock(mutex_);
  return facebookToken_;
}

void LocalIdentity::LogInWithReadPermissions(std::vector<std::string> permissions,
                                             std::function<void(FacebookLoginResult)> done) {
  FacebookLoginResult result;
  {
    std::lock_guard lock(mutex_);
    facebookPermissions_.push_back(std::move(permissions));
    const auto scripted = TakeScripted(Step::FacebookLogin);
    const LocalAccount* account = FindByProvider("facebook.com");
    // Scripted Cancelled and Failed look alike to the caller: loggedIn is false. Neither clears an
    // earlier login, whose token stays until LogOut. Success leaves current_ alone; the identity
    // service changes account only through its own sign-in.
    if ((!scripted || *scripted == Outcome::Succeeded) && account) {
      facebookLoggedIn_ = true;
      facebookToken_ = account->providerToken;
      result = {true, facebookToken_};
    }
  }
  Queue([done = std::move(done), result] { done(result); });
}

void LocalIdentity::LogOut() {
  std::lock_guard lock(mutex_);
  ++facebookLogOuts_;
  facebookLoggedIn_ = false;
  facebookToken_.clear();
}

void LocalIdentity::CoverGame(bool covered) {
  std::function<void(bool)> visibility;
  {
    std::lock_guard lock(mutex_);
    visibility = facebookVisibility_;
  }
  // The callback is told whether the game is shown, so covered = true arrives as false. Before
  // Init has supplied a callback, nothing is queued.
  if (visibility) Queue([visibility, covered] { visibility(!covered); });
}

}  // namespace engine::identity
