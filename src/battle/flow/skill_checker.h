#pragma once
// The skill and trap range marker the battle screen keeps per board cell; for now only its type.
#include "engine/core/object.h"

namespace tavoril {

class SkillChecker : public engine::Component {};

}  // namespace tavoril
