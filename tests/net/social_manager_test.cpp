// The social manager against the stand-in identity service and the loopback server: provider
// roads, the ID token turned into the sign-in request, the guest road, linking and sign-out.
#include <gtest/gtest.h>

#include "identity_fixture.h"
#include "engine/core/log.h"
#include "net/apple_login_platform.h"
#include "net/facebook_login_platform.h"
#include "protocol/field_reads.h"

namespace tavoril {
namespace {

namespace NT = NetworkTavoril;
using engine::identity::Outcome;
using Step = engine::identity::LocalIdentity::Step;


// Init and sign-in of one provider; the outcomes each callback reported, in order.
std::vector<bool> SignInThrough(IdentityClient& client, eSocialPlatform platform) {
  // Sign-in starts only if Init reported true, so {true, true} is a full success, {true, false} a
  // failed sign-in and a lone false a refused Init. The callbacks write into this local vector by
  // reference, which is why Settle runs before it is returned.
  std::vector<bool> outcomes;
  client.social->Init(platform, [&](bool ok) {
    outcomes.push_back(ok);
    if (ok) client.social->OnSignIn([&](bool signedIn) { outcomes.push_back(signedIn); });
  });
  client.Settle();
  return outcomes;
}

// Follows one Google account from the provider to the game server. The guest stored at the start
// supplies the sub id in the request, and it must be given up only once the server has accepted
// the new account.
TEST(SocialManager, GoogleSignInHoldsTheAccountAndSendsItsFreshIdTokenAsGoogle) {
  IdentityClient client;
  client.StoreGuest();
  loopback::GameServer server;
  server.ExpectConnect()
      .Expect<NT::C2S_AuthLogin>([](const NT::C2S_AuthLogin& m) {
        EXPECT_EQ(m.EAuthType(), NT::AuthType_Google);
        EXPECT_EQ(ReadText(m.SAuthToken()), "google-id-token");
        EXPECT_EQ(ReadText(m.SSubAuthToken()), "guest-sub-17");
      })
      .Reply<NT::S2C_Login>(LoginOk(31))
      .Expect<NT::C2S_User_Load_Data>();
  server.Start();

  EXPECT_EQ(SignInThrough(client, eSocialPlatform::GooglePlay), (std::vector<bool>{true, true}));
  EXPECT_TRUE(client.social->SignedIn());
  EXPECT_EQ(client.social->GetSignInSocialPlatform(), eSocialPlatform::GooglePlay);
  // Stops the test here if the count is wrong, since the next lines index the first element.
  ASSERT_EQ(client.identity->GoogleConfigurations().size(), 1u);
  EXPECT_TRUE(client.identity->GoogleConfigurations()[0].requestIdToken);
  EXPECT_TRUE(client.identity->GoogleConfigurations()[0].requestEmail);

  // RequestSocialLogin takes no address, so the server's address is placed in the network manager
  // first.
  client.network->ServerIP = "127.0.0.1";
  client.network->ServerPort = server.Port();
  client.social->RequestSocialLogin();
  EXPECT_TRUE(client.HoldsGuest());  // until the server has accepted the Google account
  EXPECT_TRUE(client.Pump([&] { return server.Done(); }));
  EXPECT_TRUE(server.Failures().empty()) << server.Failures().front();
  // Exactly one token request with a forced refresh: the token that is sent must be a new one, and
  // must not be asked for twice.
  EXPECT_EQ(client.identity->ForcedTokenRequests(), 1);
  EXPECT_EQ(client.network->AccountUID, 31);
  EXPECT_EQ(client.network->SocialAuthType, NT::AuthType_Google);
  EXPECT_FALSE(client.HoldsGuest());
  client.ExpectNoTokenLogged();
}

// The account lists "password", "facebook.com" and "google.com". The first is no known provider
// and is passed over; Facebook then wins over Google by its place in the list.
TEST(SocialManager, TheFirstKnownProviderOfTheAccountDecidesItsAuthType) {
  IdentityClient client;
  auto identity = std::make_shared<engine::identity::LocalIdentity>(std::vector<engine::identity::LocalAccount>{
      {{"password", "facebook.com", "google.com"}, "uid-2", "Two", "facebook-access-token", "facebook-id-token"}});
  // The account is held before the service is installed and InitializeAuthInfo runs, so it is
  // found as one left from an earlier session. No provider sign-in is started in this test.
  identity->HoldAccount("uid-2");
  engine::identity::LocalIdentity::Install(identity);
  client.social->InitializeAuthInfo();
  // The fixture's pointer has to follow the newly installed service, or later checks through the
  // client would look at the old one.
  client.identity = identity;
  client.Settle();
  EXPECT_TRUE(client.social->SignedIn());
  EXPECT_EQ(client.social->GetSignInSocialPlatform(), eSocialPlatform::Facebook);

  loopback::GameServer server;
  server.ExpectConnect().Expect<NT::C2S_AuthLogin>([](const NT::C2S_AuthLogin& m) {
    EXPECT_EQ(m.EAuthType(), NT::AuthType_Facebook);
  });
  server.Start();
  client.network->ServerIP = "127.0.0.1";
  client.network->ServerPort = server.Port();
  client.social->RequestSocialLogin();
  EXPECT_TRUE(client.Pump([&] { return server.Done(); }));
  EXPECT_TRUE(server.Failures().empty()) << server.Failures().front();
  EXPECT_EQ(client.social->SocialType(), eSocialPlatform::Facebook);
  client.ExpectNoTokenLogged();
}

// The device's own Apple sign-in: its ID token signs the identity service in with a nonce that is
// the lower-case hexadecimal SHA-256 of a fresh 32-character random string; an error only logs.
TEST(SocialManager, ANativeAppleResultSignsInWithAFreshHashedNonce) {
  IdentityClient client;
  AppleLoginPlatform apple;
  std::vector<bool> outcomes;
  // Two sign-ins, so that their nonces can be compared further down.
  for (int i = 0; i < 2; ++i)
    apple.OnNativeSignIn({std::nullopt, "apple-provider-token"}, [&](bool ok) { outcomes.push_back(ok); });
  engine::log::Capture log;
  // With an error present the callback must not run at all: `outcomes` is expected to stay at the
  // two earlier successes, with no false added.
  apple.OnNativeSignIn({std::string("the user cancelled"), ""}, [&](bool ok) { outcomes.push_back(ok); });
  client.Settle();
  EXPECT_EQ(outcomes, (std::vector<bool>{true, true}));
  EXPECT_TRUE(log.Contains("Apple sign-in: the user cancelled")) << log.All();
  const auto requests = client.identity->CredentialRequests();
  ASSERT_EQ(requests.size(), 2u);
  for (const auto& request : requests) {
    EXPECT_EQ(request.providerId, "apple.com");
    // SHA-256 gives 32 bytes, and two hexadecimal digits for each make 64 characters.
    EXPECT_EQ(request.nonce.size(), 64u);
    EXPECT_EQ(request.nonce.find_first_not_of("0123456789abcdef"), std::string::npos) << request.nonce;
  }
  EXPECT_NE(requests[0].nonce, requests[1].nonce);
  // A fixed input pins the digest itself. The checks on the random nonces can only show that
  // length and letters are right.
  EXPECT_EQ(AppleLoginPlatform::Sha256Hex("abc"), "ba7816bf8f01cfea414140de5dae2223b00361a396177a9cb410ff61f20015ad");
  const std::string raw = AppleLoginPlatform::GenerateRandomString(AppleLoginPlatform::kNonceLength);
  EXPECT_EQ(raw.size(), 32u);
  // Ten digits, 52 letters and the two signs make 64 allowed characters.
  EXPECT_EQ(raw.find_first_not_of("0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz-_"),
            std::string::npos);
}

// One step of the identity service and the outcome it is scripted to end with, for the provider
// whose sign-in runs through that step.
struct FailedStep {
  eSocialPlatform platform;
  Step step;
  Outcome outcome;
};

// Google and Facebook are tried at two points: in the provider's own step, and in the credential
// sign-in that follows it. A failure in the second must leave no account held even though the
// provider itself agreed.
TEST(SocialManager, AProviderStepThatDoesNotSucceedReportsFalseOnceAndHoldsNoAccount) {
  for (auto [platform, step, outcome] : std::initializer_list<FailedStep>{
           {eSocialPlatform::GooglePlay, Step::GoogleSignIn, Outcome::Failed},
           {eSocialPlatform::GooglePlay, Step::GoogleSignIn, Outcome::Cancelled},
           {eSocialPlatform::GooglePlay, Step::CredentialSignIn, Outcome::Failed},
           {eSocialPlatform::AppleLogin, Step::ProviderSignIn, Outcome::Cancelled},
           {eSocialPlatform::Facebook, Step::FacebookLogin, Outcome::Cancelled},
           {eSocialPlatform::Facebook, Step::CredentialSignIn, Outcome::Failed}}) {
    // Puts platform and step into one number for the trace: platform value 2 with step value 3
    // would read 23.
    SCOPED_TRACE(static_cast<int>(platform) * 10 + static_cast<int>(step));
    IdentityClient client;
    client.identity->Script(step, outcome);
    // Init still reports true, because only the sign-in is scripted to fail. Comparing the whole
    // vector also catches a callback that runs twice.
    EXPECT_EQ(SignInThrough(client, platform), (std::vector<bool>{true, false}));
    EXPECT_FALSE(client.social->SignedIn());
    client.ExpectNoTokenLogged();
  }
}

// Covers two ways to end up without a token: an account is held but the request for its token is
// cancelled, or there is no account to ask for one.
TEST(SocialManager, AnIdTokenRequestThatFailsOrHasNoAccountSendsNothing) {
  for (bool withAccount : {true, false}) {
    SCOPED_TRACE(withAccount);
    IdentityClient client;
    loopback::GameServer server;
    // Started without a script, so that a connection made by mistake would be accepted and
    // counted.
    server.Start();
    if (withAccount) {
      SignInThrough(client, eSocialPlatform::GooglePlay);
      // Scripted after the sign-in, so the cancelled outcome is in place for the token request
      // made by RequestSocialLogin.
      client.identity->Script(Step::IdToken, Outcome::Cancelled);
    }
    client.network->ServerIP = "127.0.0.1";
    client.network->ServerPort = server.Port();
    client.social->RequestSocialLogin();
    client.Settle();
    // The auth type of a request under way must not stay behind when nothing was sent.
    EXPECT_EQ(client.network->RequestSocialAuthType, NT::AuthType_None);
    EXPECT_EQ(server.Accepted(), 0u);
  }
}

// Apple goes through the identity service's general provider request, so its provider id, scopes
// and language parameter are checked there. The scopes are compared as a list, so their order
// counts.
TEST(SocialManager, AppleAsksForMailAndNameInKorean) {
  IdentityClient client;
  EXPECT_EQ(SignInThrough(client, eSocialPlatform::AppleLogin), (std::vector<bool>{true, true}));
  ASSERT_EQ(client.identity->ProviderRequests().size(), 1u);
  const auto request = client.identity->ProviderRequests()[0];
  EXPECT_EQ(request.providerId, "apple.com");
  EXPECT_EQ(request.scopes, (std::vector<std::string>{"email", "name"}));
  EXPECT_EQ(request.customParameters.at("language"), "ko");
  EXPECT_EQ(client.social->GetSignInSocialPlatform(), eSocialPlatform::AppleLogin);
  EXPECT_FALSE(client.log.Contains("Apple Kim"));
  EXPECT_FALSE(client.log.Contains("uid-apple-1"));
}

TEST(SocialManager, FacebookKeepsItsAccessTokenAndStopsTheClockWhileItCoversTheGame) {
  IdentityClient client;
  EXPECT_EQ(SignInThrough(client, eSocialPlatform::Facebook), (std::vector<bool>{true, true}));
  // Social() is used here through the provider's own class, because Token() is read from it. The
  // cast gives null if another provider is active, and the assertion then ends the test.
  auto* facebook = dynamic_cast<FaceBookLoginPlatform*>(client.social->Social());
  ASSERT_NE(facebook, nullptr);
  EXPECT_EQ(facebook->Token(), "facebook-access-token");
  EXPECT_EQ(client.identity->FacebookPermissions().at(0), (std::vector<std::string>{"public_profile", "email"}));

  // Covering the game sets the time scale to 0 and uncovering sets it back to 1. Settle is needed
  // after each change before the result is read.
  client.identity->CoverGame(true);
  client.Settle();
  EXPECT_EQ(client.world.Time().timeScale, 0.0f);
  client.identity->CoverGame(false);
  client.Settle();
  EXPECT_EQ(client.world.Time().timeScale, 1.0f);
  client.ExpectNoTokenLogged();
}

// Without a provider chosen by Init there is nothing to sign in to, and the callback is dropped,
// not called with false. Init with a platform it does not take does report false.
TEST(SocialManager, OnSignInBeforeAnyInitNeverCallsBack) {
  IdentityClient client;
  int calls = 0;
  client.social->OnSignIn([&](bool) { ++calls; });
  client.Settle();
  EXPECT_EQ(calls, 0);
  // Starts as true, so a false can only come from the callback. It is checked without Settle, so
  // the callback has to run before Init returns.
  bool reported = true;
  client.social->Init(eSocialPlatform::Twitter, [&](bool ok) { reported = ok; });
  EXPECT_FALSE(reported);
}

// A stored guest sends its token and sub id. Without a stored token the request still goes out as
// a guest, with an empty token and the sub id found in the device settings.
TEST(SocialManager, TheGuestRoadSendsTheStoredOrAnEmptyTokenAsGuest) {
  for (bool stored : {false, true}) {
    SCOPED_TRACE(stored);
    IdentityClient client;
    auto& config = DeviceConfigManager::Instance();
    if (stored) client.StoreGuest();
    else config.SetString(DeviceConfigKey::SubToken, "guest-sub-17");
    loopback::GameServer server;
    // `stored` is copied into the check, which runs when the server receives the message.
    server.ExpectConnect().Expect<NT::C2S_AuthLogin>([stored](const NT::C2S_AuthLogin& m) {
      EXPECT_EQ(m.EAuthType(), NT::AuthType_Guest);
      EXPECT_EQ(ReadText(m.SAuthToken()), stored ? "guest-token-17" : "");
      EXPECT_EQ(ReadText(m.SSubAuthToken()), "guest-sub-17");
    });
    server.Start();
    client.network->ServerIP = "127.0.0.1";
    client.network->ServerPort = server.Port();
    client.social->StartGuestLogin();
    EXPECT_TRUE(client.Pump([&] { return server.Done(); }));
    EXPECT_TRUE(server.Failures().empty()) << server.Failures().front();
    EXPECT_EQ(client.social->SocialType(), eSocialPlatform::Guest);
    client.ExpectNoTokenLogged();
  }
}

// A guest redirected by its sign-in's reply signs in at the new address as the guest that reply
// left: a first-time guest with the guest id and sub id just given, not the empty token that
// would make a second account; a returning one with its stored pair.
TEST(SocialManager, ARedirectedGuestSignsInAtTheNewAddressWithThePairTheReplyLeft) {
  for (bool stored : {false, true}) {
    SCOPED_TRACE(stored);
    IdentityClient client;
    if (stored) client.StoreGuest();
    loopback::GameServer server;
    const std::size_t second = server.AddListener();
    // The first connection shows the starting point: an empty token for a new guest, the stored
    // one for a returning guest.
    server.ExpectConnect().Expect<NT::C2S_AuthLogin>([stored](const NT::C2S_AuthLogin& m) {
      EXPECT_EQ(ReadText(m.SAuthToken()), stored ? "guest-token-17" : "");
    });
    // The reply gives a new guest its pair together with the redirect. To a returning guest it
    // gives empty strings, which must not overwrite the stored pair. The port is read through a
    // reference to the server, while the strings are finished before the table is begun.
    server.Reply<NT::S2C_Login>([&, stored](flatbuffers::FlatBufferBuilder& b) {
      auto ip = b.CreateString("127.0.0.1");
      auto uid = b.CreateString("");
      auto guest = b.CreateString(stored ? "" : "guest-token-17");
      auto sub = b.CreateString(stored ? "" : "guest-sub-17");
      return NT::CreateS2C_Login(b, 0, 0, ip, server.Port(second), uid, guest, sub);
    });
    // Both cases expect the same pair here, whether it came from the reply or from the device.
    server.ExpectClosedByPeer().ExpectConnect(second).Expect<NT::C2S_AuthLogin>([](const NT::C2S_AuthLogin& m) {
      EXPECT_EQ(m.EAuthType(), NT::AuthType_Guest);
      EXPECT_EQ(ReadText(m.SAuthToken()), "guest-token-17");
      EXPECT_EQ(ReadText(m.SSubAuthToken()), "guest-sub-17");
    });
    server.Reply<NT::S2C_Login>(LoginOk(31)).Expect<NT::C2S_User_Load_Data>();
    server.Start();
    client.network->ServerIP = "127.0.0.1";
    client.network->ServerPort = server.Port();
    client.social->StartGuestLogin();
    EXPECT_TRUE(client.Pump([&] { return server.Done(); })) << client.Screen();
    EXPECT_TRUE(server.Failures().empty()) << server.Failures().front();
    EXPECT_EQ(client.network->AccountUID, 31);
    EXPECT_TRUE(client.HoldsGuest());
  }
}

// None of these four values may start a link. The type must stay None and no provider object may
// be created, so the refusal has to come before any provider is set up.
TEST(SocialManager, LinkingTakesOnlyProviderAuthTypes) {
  IdentityClient client;
  for (int32_t type : {0, 1, 2, 7}) {
    SCOPED_TRACE(type);
    client.social->RequestGuestLinkToSocialPlatform(type);
    client.Settle();
    EXPECT_EQ(client.social->SocialType(), eSocialPlatform::None);
    EXPECT_EQ(client.social->Social(), nullptr);
  }
}

// A guest signed in over the loopback server links to Google; the server answers `result`.
void LinkToGoogle(IdentityClient& client, int32_t result) {
  // The whole script runs over one connection: the link request follows the guest's login on the
  // same session, without a new connect. `result` is what the server answers, and the callers
  // check what the client keeps afterwards.
  client.StoreGuest();
  loopback::GameServer server;
  server.ExpectConnect()
      .Expect<NT::C2S_AuthLogin>()
      .Reply<NT::S2C_Login>(LoginOk(7))
      .Expect<NT::C2S_User_Load_Data>()
      .Expect<NT::C2S_Guest_Link>([](const NT::C2S_Guest_Link& m) {
        EXPECT_EQ(m.EAuthType(), NT::AuthType_Google);
        EXPECT_EQ(ReadText(m.SAuthToken()), "google-id-token");
      })
      .Reply<NT::S2C_Guest_Link>([result](flatbuffers::FlatBufferBuilder& b) { return NT::CreateS2C_Guest_Link(b, result); });
  server.Start();
  // Starts at -1 so that an answer of 0 can be told from no answer yet.
  int shown = -1;
  NetHooks::OnRecvGuestLinkResult = [&](int32_t r) { shown = r; };
  client.network->ServerIP = "127.0.0.1";
  client.network->ServerPort = server.Port();
  client.social->StartGuestLogin();
  // The link must not start before the login reply has been handled, as it links the guest signed
  // in here.
  ASSERT_TRUE(client.Pump([&] { return client.network->AccountUID == 7; }));
  client.social->RequestGuestLinkToSocialPlatform(NT::AuthType_Google);
  EXPECT_TRUE(client.Pump([&] { return shown == result; }));
  EXPECT_TRUE(server.Failures().empty()) << server.Failures().front();
  // The hook outlives this function but refers to the local `shown`, so it is cleared before the
  // return.
  NetHooks::OnRecvGuestLinkResult = nullptr;
  // Lets the work that follows the answer finish, such as the sign-out after a refusal, before the
  // caller checks its results.
  client.Settle();
}

// With result 0 the account belongs to Google from now on, so the guest's stored data goes and the
// auth type changes.
TEST(SocialManager, AnAcceptedLinkForgetsTheGuest) {
  IdentityClient client;
  LinkToGoogle(client, 0);
  EXPECT_FALSE(client.HoldsGuest());
  EXPECT_TRUE(client.social->SignedIn());
  EXPECT_EQ(client.network->SocialAuthType, NT::AuthType_Google);
  client.ExpectNoTokenLogged();
}

// With result 3 the Google account that was signed in for the link must go again, both at the
// identity service and at the provider. The guest token stays, and the type returns to Guest, so
// the player can go on as before.
TEST(SocialManager, ARefusedLinkSignsTheIdentityAccountOutAndKeepsTheGuest) {
  IdentityClient client;
  LinkToGoogle(client, 3);
  EXPECT_TRUE(client.HoldsGuest());
  EXPECT_EQ(DeviceConfigManager::Instance().GetString(DeviceConfigKey::GuestToken, ""), "guest-token-17");
  EXPECT_FALSE(client.social->SignedIn());
  EXPECT_EQ(client.identity->IdentitySignOuts(), 1);
  EXPECT_EQ(client.identity->GoogleSignOuts(), 1);
  EXPECT_EQ(client.social->SocialType(), eSocialPlatform::Guest);
  client.ExpectNoTokenLogged();
}

TEST(SocialManager, SignOutOfAGuestCallsNoProviderButForgetsTheGuestAndTheAccount) {
  IdentityClient client;
  client.StoreGuest();
  // An identity account is held although the active type is Guest. This shows that the identity
  // sign-out depends on neither provider being active.
  client.identity->HoldAccount("uid-google-1");
  client.social->Init(eSocialPlatform::Guest, [](bool) {});
  client.social->OnSignOut();
  client.Settle();
  EXPECT_FALSE(DeviceConfigManager::Instance().HasKey(DeviceConfigKey::GuestToken));
  EXPECT_FALSE(DeviceConfigManager::Instance().HasKey(DeviceConfigKey::SubToken));
  EXPECT_EQ(client.identity->IdentitySignOuts(), 1);
  // Provider sign-outs follow the active type, not the account that is held: this one is a Google
  // account, yet Google is not called.
  EXPECT_EQ(client.identity->GoogleSignOuts(), 0);
  EXPECT_EQ(client.identity->FacebookLogOuts(), 0);
  EXPECT_EQ(client.social->SocialType(), eSocialPlatform::None);
}

TEST(SocialManager, CreateGuestCompletesOnTheServersAnswer) {
  IdentityClient client;
  loopback::GameServer server;
  server.ExpectConnect().Expect<NT::C2S_CreateGuest>().Reply<NT::S2C_CreateGuest>([](flatbuffers::FlatBufferBuilder& b) {
    auto token = b.CreateString("guest-token-17");
    auto sub = b.CreateString("guest-sub-17");
    return NT::CreateS2C_CreateGuest(b, 0, token, sub);
  });
  server.Start();
  bool connected = false;
  // CreateGuest is sent over an existing connection, so the test connects first and waits for the
  // callback.
  client.network->ReqConnect_ToLoginServer("127.0.0.1", server.Port(), [&] { connected = true; });
  ASSERT_TRUE(client.Pump([&] { return connected; }));
  int done = 0;
  client.social->CreateGuest([&] { ++done; });
  // Completion is tied to the server's reply, not to the sending of the request, and the callback
  // is expected once.
  EXPECT_TRUE(client.Pump([&] { return done == 1; }));
  EXPECT_TRUE(client.social->guestCreatePacketRe);
  client.ExpectNoTokenLogged();
}

}  // namespace
}  // namespace tavoril
