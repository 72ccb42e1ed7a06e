#pragma once
// The named colours of the windows' texts, which the descriptions and the handlers give them.

#include "ui/kit/control.h"

namespace mekanor::kit::colours {

inline constexpr Colour kBlue{0, 0, 255};
inline constexpr Colour kRed{255, 0, 0};
inline constexpr Colour kMoneyGreen{192, 220, 192};
// System colours of the classic desktop scheme the windows were drawn for.
inline constexpr Colour kMenuBar{240, 240, 240};  // plain labels of the main window
inline constexpr Colour kWindow{255, 255, 255};   // the group and mode captions

}  // namespace mekanor::kit::colours
