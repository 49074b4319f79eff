/*
 * Keeps one flag and one time per sign-in milestone in two parallel vectors. InitFlags must size
 * them before ValidateSet can store anything, since an index past the end is ignored. The queries
 * read the flags, and a disconnect clears them if the session then marked as connected is the
 * login one.
 */
#include "net/network_validator.h"

#include "net/session_manager.h"

namespace tavoril {

namespace {
constexpr std::size_t kSteps = static_cast<std::size_t>(ValidateEnum::TOTAL_ENUMCOUNT);
std::size_t IndexOf(ValidateEnum valid) { return static_cast<std::size_t>(valid); }
}  // namespace

void NetworkValidator::InitFlags() {
  ValidateDatas.assign(kSteps, false);
  ValidateTimestamp.assign(kSteps, 0);
}

void NetworkValidator::ValidateSet(ValidateEnum valid, bool value) {
  const std::size_t i = IndexOf(valid);
  if (i >= ValidateDatas.size()) return;
  ValidateDatas[i] = value;
  const auto ms = SessionManager::Instance()->TimeInSession().time_since_epoch().count();
  // Only the remainder is kept: a count of 12345 is stored as 345, so times from different seconds
  // can't be put in order.
  ValidateTimestamp[i] = ms % 1000;
}

bool NetworkValidator::IsValidate(ValidateEnum valid) const {
  const std::size_t i = IndexOf(valid);
  return i < ValidateDatas.size() && ValidateDatas[i];
}

bool NetworkValidator::IsValidateAll() const {
  for (std::size_t i = 0; i < kSteps; ++i)
    if (!IsValidate(static_cast<ValidateEnum>(i))) return false;
  return true;
}

int64_t NetworkValidator::GetTimeStamp(ValidateEnum valid) const {
  // A count that is a multiple of 1000 also gives 0, so IsValidate tells whether the milestone is
  // set.
  return IsValidate(valid) ? ValidateTimestamp[IndexOf(valid)] : 0;
}

void NetworkValidator::OnConnectedSession() {
  if (SessionManager::Instance()->Connected) ValidateSign(ValidateEnum::TIME_SYNC);
}

void NetworkValidator::OnDisconnectedSession() {
  Session* connected = SessionManager::Instance()->Connected;
  if (connected && connected->SessionTitle == "Login") InitFlags();
}

}  // namespace tavoril
