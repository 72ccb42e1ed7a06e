#pragma once
// The picker rows of the main window: the three gear rows inside the gear group and the eight
// extra-bonus rows inside the extra-bonus group, made in designer order.

#include "ui/windows_core/Unit1_controls.h"

class QWidget;

// Makes the gear rows inside `group` and fills `ui.gearRows`.
void addGearRows(QWidget* group, Form1Controls& ui);
// Makes the extra-bonus rows inside `group` and fills `ui.extraRows`.
void addExtraRows(QWidget* group, Form1Controls& ui);
