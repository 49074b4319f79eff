#pragma once
// Records when the sign-in milestones were reached (the millisecond part of the server clock).
#include <cstdint>
#include <vector>

#include "engine/core/object.h"

namespace tavoril {

enum class ValidateEnum : int32_t { USER_LOGIN_COMPLETE = 0, USER_LOAD_DATA = 1, USER_DECK_UPDATE = 2, TIME_SYNC = 3, TOTAL_ENUMCOUNT = 4 };

class NetworkValidator final : public engine::Component {
 public:
  void ValidateSign(ValidateEnum valid) { ValidateSet(valid, true); }
  void ValidateSet(ValidateEnum valid, bool value);
  bool IsValidate(ValidateEnum valid) const;
  bool IsValidateAll() const;
  int64_t GetTimeStamp(ValidateEnum valid) const;
  void InitFlags();
  void OnConnectedSession();
  void OnDisconnectedSession();

  std::vector<bool> ValidateDatas;
  std::vector<int64_t> ValidateTimestamp;

 protected:
  // Made on waking rather than at start, so a milestone reached in the first frame is kept.
  void Awake() override { InitFlags(); }
};

}  // namespace tavoril
