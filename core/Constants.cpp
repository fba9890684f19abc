#include "core/Constants.h"

namespace game {

namespace Constants::Value {

// Both multipliers must be positive and distinct: a zero would accept any file whose
// check count wraps to zero, equal ones would make the second number redundant.
static_assert(SAVE_CHECK_CODE_RATE_1 > 0 && SAVE_CHECK_CODE_RATE_2 > 0);
static_assert(SAVE_CHECK_CODE_RATE_1 != SAVE_CHECK_CODE_RATE_2);
static_assert(WinType::EXJP + 1 == WinType::Count);

}  // namespace Constants::Value

}  // namespace game
