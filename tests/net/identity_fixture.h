#pragma once
// A network client with the stand-in identity service installed (one Google, one Apple and one
// Facebook account) and a captured log, which must hold none of the fixture's tokens, names or
// account ids when the client goes.
#include <memory>
#include <string_view>

#include "engine/core/log.h"
#include "engine/identity/local_identity.h"
#include "net/social_manager.h"
#include "net_fixture.h"

namespace tavoril {

inline constexpr std::string_view kFixtureTokens[] = {"google-id-token", "google-provider-token", "apple-id-token",
                                                      "facebook-id-token", "facebook-access-token",
                                                      "guest-token-17", "guest-sub-17", "Gildong Hong",
                                                      "uid-google-1"};

// A successful S2C_Login, with the guest tokens a new guest receives.
inline auto LoginOk(int32_t uaid, std::string guest = "", std::string sub = "") {
  return [=](flatbuffers::FlatBufferBuilder& b) {
    auto ip = b.CreateString("");
    auto uid = b.CreateString("");
    auto g = b.CreateString(guest);
    auto s = b.CreateString(sub);
    return NetworkTavoril::CreateS2C_Login(b, 0, uaid, ip, 0, uid, g, s);
  };
}

struct IdentityClient : NetClient {
  engine::log::Capture log;
  std::shared_ptr<engine::identity::LocalIdentity> identity;
  SocialManager* social = nullptr;

  IdentityClient()
      : identity(std::make_shared<engine::identity::LocalIdentity>(std::vector<engine::identity::LocalAccount>{
            {{"google.com"}, "uid-google-1", "Gildong Hong", "google-provider-token", "google-id-token"},
            {{"apple.com"}, "uid-apple-1", "Apple Kim", "apple-provider-token", "apple-id-token"},
            {{"facebook.com"}, "uid-facebook-1", "Facebook Lee", "facebook-access-token", "facebook-id-token"},
        })) {
    engine::identity::LocalIdentity::Install(identity);
    social = SocialManager::Instance();
    social->InitializeAuthInfo();
    Settle();
  }
  ~IdentityClient() {
    ExpectNoTokenLogged();
    // The manager lets go of the service before the service joins its worker.
    CSingletonMono<SocialManager>::Reset();
    world.Step();
    engine::identity::LocalIdentity::Uninstall();
    identity.reset();
  }

  // Lets the service's completions reach the main thread and run.
  void Settle() {
    for (int i = 0; i < 4; ++i) {
      identity->Drain();
      world.Step();
    }
  }
  void ExpectNoTokenLogged() const {
    for (std::string_view token : kFixtureTokens) EXPECT_FALSE(log.Contains(token)) << token;
  }
  void StoreGuest() {
    auto& config = DeviceConfigManager::Instance();
    config.SetString(DeviceConfigKey::GuestToken, "guest-token-17");
    config.SetString(DeviceConfigKey::SubToken, "guest-sub-17");
  }
  bool HoldsGuest() const {
    auto& config = DeviceConfigManager::Instance();
    return config.HasKey(DeviceConfigKey::GuestToken) && config.HasKey(DeviceConfigKey::SubToken);
  }
};

}  // namespace tavoril
