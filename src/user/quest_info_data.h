#pragma once
// One quest slot's state as the battle results report it to the result popup.
#include <cstdint>

#include "protocol/enums_generated.h"

namespace tavoril {

struct QuestInfoData {
  int32_t QuestSlotID = 0;
  int32_t QuestID = 0;
  NetworkTavoril::QuestState QuestState = NetworkTavoril::QuestState_None;
  int32_t QuestCompleteCount = 0;
};

}  // namespace tavoril
