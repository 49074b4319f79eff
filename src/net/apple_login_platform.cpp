/*
 * Signs the player in through the identity service, either by its own Apple provider flow or with
 * the ID token of the device's native sign-in. Init must run before SignIn, because it builds the
 * provider data that SignIn passes on. Results of the identity service come back through
 * OnMainThread and become a plain true or false for the caller's callback.
 */
#include "net/apple_login_platform.h"

#include <openssl/evp.h>
#include <openssl/rand.h>

#include <array>
#include <stdexcept>

#include <fmt/format.h>

#include "engine/core/log.h"

namespace tavoril {

namespace id = engine::identity;

void AppleLoginPlatform::Init(SocialCallback callback) {
  provider = id::OAuthProviderData{AppleProviderId, {"email", "name"}, {{"language", "ko"}}};
  callback(true);
}

void AppleLoginPlatform::SignIn(SocialCallback callback) {
  auto identity = id::Installed().identity;
  if (!identity || !provider) {
    engine::log::Error("Apple sign-in: no identity service or provider");
    callback(false);
    return;
  }
  identity->SignInWithProvider(*provider, OnMainThread<id::Outcome>([callback](id::Outcome outcome) {
    // The account's name and id stay out of the log.
    engine::log::Info("Apple sign-in {}", outcome == id::Outcome::Succeeded   ? "succeeded"
                                          : outcome == id::Outcome::Cancelled ? "cancelled"
                                                                              : "failed");
    // Cancelling and failing both report false; only the log line tells them apart.
    callback(outcome == id::Outcome::Succeeded);
  }));
}

std::string AppleLoginPlatform::GenerateRandomString(size_t length) {
  static constexpr std::string_view kAlphabet =
      "0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz-_";
  static_assert(kAlphabet.size() == 64);
  std::string out;
  // Only byte values 0 to 63 are used, on average 4 of each batch of 16, so 32 characters take
  // around 8 batches. The inner length test keeps the last batch from running past the requested
  // length.
  while (out.size() < length) {
    std::array<unsigned char, 16> batch{};
    if (RAND_bytes(batch.data(), static_cast<int>(batch.size())) != 1)
      throw std::runtime_error("no cryptographic random bytes for the sign-in nonce");
    // Bytes of 64 and above are skipped, so every character is equally likely.
    for (unsigned char byte : batch)
      if (byte < kAlphabet.size() && out.size() < length) out += kAlphabet[byte];
  }
  return out;
}

std::string AppleLoginPlatform::Sha256Hex(std::string_view text) {
  // EVP_MAX_MD_SIZE has room for any digest; for SHA-256 size becomes 32, giving 64 characters.
  std::array<unsigned char, EVP_MAX_MD_SIZE> digest{};
  unsigned int size = 0;
  if (EVP_Digest(text.data(), text.size(), digest.data(), &size, EVP_sha256(), nullptr) != 1)
    throw std::runtime_error("SHA-256 failed");
  std::string hex;
  // Two padded digits per byte keep the length fixed: 10 becomes 0a, not a.
  for (unsigned int i = 0; i < size; ++i) hex += fmt::format("{:02x}", digest[i]);
  return hex;
}

void AppleLoginPlatform::OnNativeSignIn(const id::AppleSignInResult& result, SocialCallback callback) {
  if (result.error) {
    engine::log::Error("Apple sign-in: {}", *result.error);
    return;
  }
  auto identity = id::Installed().identity;
  if (!identity) {
    engine::log::Error("Apple sign-in: no identity service");
    callback(false);
    return;
  }
  id::Credential credential{AppleProviderId, result.idToken, {}, Sha256Hex(GenerateRandomString(kNonceLength))};
  identity->SignInWithCredential(std::move(credential),
                                 OnMainThread<id::Outcome>([callback](id::Outcome outcome) {
                                   callback(outcome == id::Outcome::Succeeded);
                                 }));
}

}  // namespace tavoril
