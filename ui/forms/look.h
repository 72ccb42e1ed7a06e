#pragma once
// The named colours and fonts the windows are designed with, as fixed values so the windows
// look the same on every desktop theme.

#include "ui/kit/colours.h"

#include <QColor>
#include <QFont>
#include <QStringList>

namespace mekanor::forms::look {

// System colours of the classic desktop scheme the windows were drawn for.
inline const QColor kInactiveCaptionText{67, 78, 84};  // window background
inline const QColor kMenuBar{kit::colours::kMenuBar.red, kit::colours::kMenuBar.green,
                             kit::colours::kMenuBar.blue};  // plain labels of the main window
inline const QColor kWindow{kit::colours::kWindow.red, kit::colours::kWindow.green,
                            kit::colours::kWindow.blue};  // the group and mode captions
inline const QColor kWindowText{0, 0, 0};
// Named colours, the same the shared handlers give.
inline const QColor kBlue{kit::colours::kBlue.red, kit::colours::kBlue.green, kit::colours::kBlue.blue};
inline const QColor kRed{kit::colours::kRed.red, kit::colours::kRed.green, kit::colours::kRed.blue};
inline const QColor kMoneyGreen{kit::colours::kMoneyGreen.red, kit::colours::kMoneyGreen.green,
                                kit::colours::kMoneyGreen.blue};

// `family` where it is installed, else the first installed of `standIns`, else a sans-serif
// with Cyrillic glyphs. The installed family is found once per designed family, by name.
// `pixelHeight` is the character height the design gives (8 point = 11 px, 10 point = 13 px at
// 96 dots per inch).
QFont font(const QString& family, const QStringList& standIns, int pixelHeight, bool bold = false);
// The same with the stand-ins of the plain faces: DejaVu Sans, then Liberation Sans.
QFont font(const QString& family, int pixelHeight, bool bold = false);

}  // namespace mekanor::forms::look
