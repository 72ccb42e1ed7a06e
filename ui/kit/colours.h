#pragma once
// The named colours the handlers give the link labels.

#include "ui/kit/control.h"

namespace mekanor::kit::colours {

inline constexpr Colour kBlue{0, 0, 255};
inline constexpr Colour kRed{255, 0, 0};
inline constexpr Colour kMoneyGreen{192, 220, 192};

}  // namespace mekanor::kit::colours
