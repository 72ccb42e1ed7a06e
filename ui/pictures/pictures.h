#pragma once

// Resource paths of the pictures compiled into the program (ui/pictures/pictures.qrc).
// The art is drawn by tools/art and kept in assets/pictures. Each picture of the windows has a
// twin at twice its size beside it, "NAME@2x.EXT", for screens of device pixel ratio 2.

#include <QIcon>

namespace mekanor::pictures {

inline constexpr char kGeneral[] = ":/pictures/general.png";           // 90 x 212, General portrait
inline constexpr char kGovernor[] = ":/pictures/governor.png";         // 90 x 212, Governor portrait
inline constexpr char kCalculator[] = ":/pictures/calculator.png";     // 80 x 106
inline constexpr char kMusicOn[] = ":/pictures/music_on.png";          // 32 x 32
inline constexpr char kMusicOff[] = ":/pictures/music_off.png";        // 32 x 32
inline constexpr char kSettings[] = ":/pictures/settings.png";         // 32 x 32
inline constexpr char kInformation[] = ":/pictures/information.png";   // 65 x 65 badge
inline constexpr char kDonateBadge[] = ":/pictures/donate_badge.png";  // 65 x 65 badge
inline constexpr char kDonatePanel[] = ":/pictures/donate_panel.jpg";  // 467 x 115, JPEG

// The program icon, drawn at each of these sizes: ":/pictures/icons/mekanor_SIZE.png".
inline constexpr int kProgramIconSizes[] = {16, 24, 32, 48, 64, 128, 256};

// Makes the pictures above available; call once before the first window is built. A static
// library's resources are otherwise dropped by the linker when nothing refers to them.
void registerPictures();

// The program icon with every size drawn, for the windows' title bars, the task bar and the
// window switcher; its pictures are decoded when first asked for. Needs the application object.
QIcon programIcon();

}  // namespace mekanor::pictures
