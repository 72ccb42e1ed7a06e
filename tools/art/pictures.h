#pragma once

// Every picture of the program as a paint function over its own pixel grid.

#include <QPainter>

namespace art {

void paintGeneral(QPainter& p);      // 90 x 212
void paintGovernor(QPainter& p);     // 90 x 212
void paintCalculator(QPainter& p);   // 80 x 106
void paintMusicOn(QPainter& p);      // 32 x 32
void paintMusicOff(QPainter& p);     // 32 x 32
void paintSettings(QPainter& p);     // 32 x 32
void paintInformation(QPainter& p);  // 65 x 65
void paintDonateBadge(QPainter& p);  // 65 x 65
void paintDonatePanel(QPainter& p);  // 467 x 115
void paintProgramIcon(QPainter& p);  // 256 x 256
// The program icon for the sizes up to 32 x 32, where the full one blurs.
void paintSmallProgramIcon(QPainter& p);  // 32 x 32

}  // namespace art
