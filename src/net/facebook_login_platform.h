#pragma once
// Facebook sign-in: the Facebook component's access token becomes a credential of the identity
// service. While the component's own screens cover the game, the game's clock stops.
#include <string>

#include "net/social_platform.h"

namespace tavoril {

class FaceBookLoginPlatform final : public ISocialPlatform {
 public:
  eSocialPlatform PlatformType() const override { return eSocialPlatform::Facebook; }
  void Init(SocialCallback callback) override;
  void SignIn(SocialCallback callback) override;
  void SignOut() override;
  void GetAccessToken(const std::function<void(const std::string&)>& callback) const { callback(m_Token); }
  const std::string& Token() const { return m_Token; }

 private:
  void InitCallback();
  static void OnHideUnity(bool isGameShown);
  void FinishSignIn(bool success);

  SocialCallback m_SignInCallback;
  SocialCallback m_InitCallback;
  std::string m_Token;
};

}  // namespace tavoril
